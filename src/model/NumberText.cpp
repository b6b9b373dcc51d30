/*
 * Reads numbers from text under several rules that differ in sign, overflow and trailing text, and
 * writes them back. The lenient readers share scan, which reports both the wrapped and the
 * saturated value of the digits; each reader then picks the one its rule needs and applies the
 * sign. strictNumber does its own pass, because a single stray character must refuse the whole
 * text. Nothing is kept between calls.
 */
#include "model/NumberText.h"

#include <algorithm>
#include <limits>

namespace kestrune {
namespace {

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int d = -1;
    if (u >= u'0' && u <= u'9')
        d = u - u'0';
    else if (u >= u'a' && u <= u'f')
        d = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        d = u - u'A' + 10;
    // A digit too large for the base counts as no digit, so "12a" in base 10 ends after 12.
    return d < base ? d : -1;
}

struct Scanned {
    bool any = false;        // at least one digit
    bool negative = false;
    bool overflow = false;   // the magnitude exceeded 32 bits
    std::uint32_t low = 0;   // magnitude modulo 2^32
    std::uint64_t magnitude = 0;  // saturates just above 2^32
};

// The common front end of every rule: white space, sign, optional prefix,
// digits up to the first character that is not one.
Scanned scan(QStringView text, int base)
{
    Scanned r;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        r.negative = text[i] == u'-';
        ++i;
    }
    if (base == 16 && i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        // "0x" with no hex digit after it is the number 0 followed by text.
        if (i + 2 < n && digitValue(text[i + 2], 16) >= 0)
            i += 2;
    }
    constexpr std::uint64_t limit = std::uint64_t{1} << 32;
    for (; i < n; ++i) {
        const int d = digitValue(text[i], base);
        if (d < 0)
            break;
        r.any = true;
        // Unsigned arithmetic wraps, which keeps the low 32 bits: hex 100000001 leaves 1.
        r.low = r.low * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(d);
        // Growth stops once the limit is reached. The last step starts below 2^32, so even times
        // 16 plus 15 it stays far inside 64 bits.
        if (r.magnitude < limit)
            r.magnitude = r.magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
        if (r.magnitude >= limit)
            r.overflow = true;
    }
    return r;
}

std::uint32_t negateIf(bool negative, std::uint32_t v)
{
    return negative ? static_cast<std::uint32_t>(0u - v) : v;
}

} // namespace

std::optional<std::uint32_t> scanHex(QStringView text)
{
    const Scanned s = scan(text, 16);
    if (!s.any)
        return std::nullopt;
    return negateIf(s.negative, s.low);
}

std::optional<std::uint32_t> scanDec(QStringView text)
{
    const Scanned s = scan(text, 10);
    if (!s.any)
        return std::nullopt;
    return negateIf(s.negative, s.low);
}

std::optional<std::uint32_t> scanUnsigned(QStringView text)
{
    const Scanned s = scan(text, 10);
    if (!s.any || s.negative)
        return std::nullopt;
    return s.overflow ? std::numeric_limits<std::uint32_t>::max() : static_cast<std::uint32_t>(s.magnitude);
}

std::uint32_t settingNumber(QStringView value, int base)
{
    const Scanned s = scan(value.left(64), base);
    if (!s.any)
        return 0;
    // Tested before the sign is applied, so a number too large gives the maximum even with a
    // minus, while "-1" reaches it by negation.
    if (s.overflow)
        return std::numeric_limits<std::uint32_t>::max();
    return negateIf(s.negative, static_cast<std::uint32_t>(s.magnitude));
}

std::int32_t flagNumber(QStringView value)
{
    const Scanned s = scan(value.left(64), 10);
    if (!s.any)
        return 0;
    constexpr std::uint64_t maxPos = std::numeric_limits<std::int32_t>::max();
    // The negative side reaches one further than the positive: 2147483648 passes the test and is
    // negated in 64 bits to the exact minimum, and only larger magnitudes are clamped.
    if (s.negative)
        return s.magnitude > maxPos + 1 ? std::numeric_limits<std::int32_t>::min()
                                        : static_cast<std::int32_t>(-static_cast<std::int64_t>(s.magnitude));
    return s.magnitude > maxPos ? std::numeric_limits<std::int32_t>::max()
                                : static_cast<std::int32_t>(s.magnitude);
}

std::optional<std::uint64_t> strictNumber(QStringView text, int base)
{
    QStringView t = text.trimmed();
    if (base == 16 && (t.startsWith(u"0x") || t.startsWith(u"0X")))
        t = t.sliced(2);
    if (t.isEmpty() || (base == 16 && t.size() > 4))
        return std::nullopt;
    constexpr std::uint64_t limit = std::uint64_t{1} << 32;
    std::uint64_t v = 0;
    for (const QChar c : t) {
        const int d = digitValue(c, base);
        if (d < 0)
            return std::nullopt;
        // Clamping at 2^32 prevents overflow yet lets the loop run on, so a wrong character after
        // a very long number still refuses it. 4294967296 and anything larger both return 2^32,
        // which a caller can tell from every 32-bit value.
        v = std::min(limit, v * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d));
    }
    return v;
}

QString hexUpper(std::uint16_t v)
{
    return QString::number(v, 16).toUpper();
}

QString hexLower(std::uint16_t v)
{
    return QString::number(v, 16);
}

QString signedDecimal(std::uint32_t v)
{
    return QString::number(static_cast<std::int32_t>(v));
}

QString unsignedDecimal(std::uint32_t v)
{
    return QString::number(v);
}

} // namespace kestrune
