/*
 * Converts between hex text and raw bytes in both directions. parseHexBytes walks the text once
 * and reads each run of non-separators as one byte; one bad run discards the whole result.
 * hexBytesText writes a form that parseHexBytes reads back to the same bytes.
 */
#include "model/ByteText.h"

namespace kestrune {
namespace {

bool isSeparator(QChar c)
{
    return c == u' ' || c == u'\t' || c == u',';
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

std::optional<QByteArray> parseHexBytes(QStringView text)
{
    QByteArray bytes;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (isSeparator(text[i])) {
            ++i;
            continue;
        }
        int value = 0;
        int digits = 0;
        for (; i < n && !isSeparator(text[i]); ++i, ++digits) {
            const int d = hexDigit(text[i]);
            // Tested before the digit is added, so "1B7" is refused rather than split.
            if (d < 0 || digits == 2)
                return std::nullopt;
            // "64" gives 6, then 6 * 16 + 4 = 100.
            value = value * 16 + d;
        }
        bytes.append(static_cast<char>(value));
    }
    return bytes;
}

QString hexBytesText(const QByteArray& bytes)
{
    QString text;
    for (const char b : bytes) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        // Where char is signed, a byte such as 0xFA would be negative without the cast.
        text += QStringLiteral("%1").arg(static_cast<unsigned char>(b), 2, 16, QLatin1Char('0')).toUpper();
    }
    return text;
}

} // namespace kestrune
