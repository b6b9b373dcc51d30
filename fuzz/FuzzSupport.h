#pragma once
// Shared pieces of the fuzz targets: a crash that says why, text made from
// fuzz bytes, and small reference models of the reading rules (written
// independently of the engine from ini-notes.md and NumberText.h, kept simple
// rather than fast) to compare the engine against.

#include "settings/ini/IniEncoding.h"
#include "settings/ini/IniLine.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace kestrune::fuzz {

// Ends the run with a message; libFuzzer records the input as a crash.
[[noreturn]] inline void failed(const char* what, const QString& detail = QString())
{
    std::fprintf(stderr, "FUZZ CHECK FAILED: %s\n%s\n", what, detail.toUtf8().constData());
    std::abort();
}

#define FUZZ_CHECK(cond, detail)                                                            \
    do {                                                                                   \
        if (!(cond))                                                                       \
            ::kestrune::fuzz::failed(#cond, (detail));                                     \
    } while (false)

inline QString shown(const QString& s)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : s) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return out + u'"';
}

inline QString shown(const std::optional<QString>& s)
{
    return s ? shown(*s) : QStringLiteral("<none>");
}

// The legacy code pages the targets try, multi-byte ones among them (their
// second bytes can be "[", "]", "\\" or letters). Index 0 is the default.
inline ini::LegacyEncoding legacyEncodingNumber(unsigned index)
{
    static const char* const names[] = {"1252", "950", "936", "932", "949", "1251", "54936", "950"};
    const unsigned i = index % 8;
    const std::optional<ini::CodePage> page = ini::CodePage::named(QString::fromLatin1(names[i]));
    // The last one: Big5 chosen by the user, so files of ASCII only take it.
    return {page.value_or(ini::CodePage()), i == 7};
}

// UTF-8 decoded exactly, a leading U+FEFF included (QString::fromUtf8 drops
// it); invalid sequences become U+FFFD.
inline QString exactUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

// Text from fuzz bytes: as UTF-8, or as raw UTF-16 units so that lone
// surrogates and every BMP character can occur.
inline QString textFromBytes(const QByteArray& bytes, bool rawUtf16)
{
    if (!rawUtf16)
        return exactUtf8(bytes);
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text.append(QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[i])
                                                | (static_cast<unsigned char>(bytes[i + 1]) << 8))));
    return text;
}

// A fuzz input as text: the first byte chooses the reading (bit 0 set: raw
// UTF-16LE), the rest is the text. nullopt for an empty input.
inline std::optional<QString> textInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return std::nullopt;
    return textFromBytes(QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)),
                         (data[0] & 1) != 0);
}

// The section names and key names that occur in a file (each key name once,
// at most `limit` of each), found line by line with the engine's own line
// rules: the lists only say which names to ask the document about.
struct NamesInFile {
    QStringList sections;
    QStringList keys;
};

inline NamesInFile namesInFile(const QByteArray& bytes, qsizetype limit = 64,
                               const ini::LegacyEncoding& legacy = {})
{
    NamesInFile names;
    const ini::DetectedEncoding enc = ini::detectEncoding(bytes, legacy);
    const QByteArrayView body = QByteArrayView(bytes).sliced(enc.byteOrderMark.size());
    for (const ini::RawLine& raw : ini::splitLines(enc.encoding, body)) {
        const ini::IniLine line = ini::parseIniLine(ini::decodeText(enc.encoding, raw.content));
        if (line.kind == ini::IniLine::Kind::Section && names.sections.size() < limit)
            names.sections.append(line.name);
        else if (line.kind == ini::IniLine::Kind::Key && names.keys.size() < limit
                 && !names.keys.contains(line.name))
            names.keys.append(line.name);
    }
    return names;
}

// What a written value reads back as: blanks (space, tab, vertical tab)
// trimmed, then one outer pair of equal quotes removed.
inline QString readBackValue(const QString& written)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\v'; };
    qsizetype b = 0;
    qsizetype e = written.size();
    while (b < e && blank(written[b]))
        ++b;
    while (e > b && blank(written[e - 1]))
        --e;
    QString v = written.mid(b, e - b);
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

// ---------------------------------------------------------------------------
// Reference model of the INI reading rules, for files of ASCII bytes only
// (where encoding and case folding are trivial).

namespace ref {

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v';
}

inline std::string trim(const std::string& s)
{
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

inline std::string lower(std::string s)
{
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

inline std::string unquote(const std::string& v)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

struct Key {
    std::string name;
    std::string value;
};
struct Section {
    std::string name;
    std::vector<Key> keys;
};

// Every section in file order with its keys in file order.
inline std::vector<Section> parse(const QByteArray& bytes)
{
    std::vector<Section> sections;
    std::vector<std::string> lines;
    std::string line;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    for (const std::string& raw : lines) {
        const std::string t = trim(raw);
        if (!t.empty() && t[0] == '[') {
            std::string name = t.substr(1);
            if (const auto close = name.find(']'); close != std::string::npos)
                name = name.substr(0, close);
            sections.push_back({trim(name), {}});
        } else if (!t.empty() && t[0] == ';') {
            continue;
        } else if (const auto eq = t.find('='); eq != std::string::npos && !sections.empty()) {
            sections.back().keys.push_back({trim(t.substr(0, eq)), unquote(trim(t.substr(eq + 1)))});
        }
    }
    return sections;
}

// The value the Windows reader finds: the first section of that name, the
// first key of that name in it.
inline std::optional<std::string> value(const std::vector<Section>& sections,
                                        const std::string& section, const std::string& key)
{
    const std::string s = lower(trim(section));
    const std::string k = lower(trim(key));
    for (const Section& sec : sections) {
        if (lower(sec.name) != s)
            continue;
        for (const Key& kv : sec.keys) {
            if (lower(kv.name) == k)
                return kv.value;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Reference model of the number rules (NumberText.h). "White space" is
// QChar::isSpace; digits are ASCII only.

struct Scan {
    bool any = false;
    bool negative = false;
    unsigned __int128 magnitude = 0;  // saturated far above 2^64
};

inline int digit(char16_t c, int base)
{
    int d = -1;
    if (c >= u'0' && c <= u'9')
        d = c - u'0';
    else if (c >= u'a' && c <= u'z')
        d = c - u'a' + 10;
    else if (c >= u'A' && c <= u'Z')
        d = c - u'A' + 10;
    return d >= 0 && d < base ? d : -1;
}

inline Scan scan(QStringView t, int base)
{
    Scan s;
    qsizetype i = 0;
    while (i < t.size() && t[i].isSpace())
        ++i;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        s.negative = t[i++] == u'-';
    if (base == 16 && t.sliced(i).startsWith(u"0x", Qt::CaseInsensitive) && i + 2 < t.size()
        && digit(t[i + 2].unicode(), 16) >= 0)
        i += 2;
    constexpr unsigned __int128 cap = static_cast<unsigned __int128>(1) << 100;
    for (; i < t.size() && digit(t[i].unicode(), base) >= 0; ++i) {
        s.any = true;
        s.magnitude = s.magnitude * static_cast<unsigned>(base)
                      + static_cast<unsigned>(digit(t[i].unicode(), base));
        if (s.magnitude > cap)
            s.magnitude = cap;
    }
    return s;
}

// The low 32 bits of the digits, negated modulo 2^32 for a minus sign. (The
// low bits of a saturated magnitude are wrong, so the dialog reference keeps
// its own modular sum.)
inline std::optional<std::uint32_t> dialogScan(QStringView t, int base)
{
    qsizetype i = 0;
    while (i < t.size() && t[i].isSpace())
        ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        negative = t[i++] == u'-';
    if (base == 16 && t.sliced(i).startsWith(u"0x", Qt::CaseInsensitive) && i + 2 < t.size()
        && digit(t[i + 2].unicode(), 16) >= 0)
        i += 2;
    bool any = false;
    std::uint32_t low = 0;
    for (; i < t.size() && digit(t[i].unicode(), base) >= 0; ++i) {
        any = true;
        low = low * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit(t[i].unicode(), base));
    }
    if (!any)
        return std::nullopt;
    return negative ? 0u - low : low;
}

inline std::uint32_t settingNumber(QStringView t, int base)
{
    const Scan s = scan(t.left(64), base);
    if (!s.any)
        return 0;
    if (s.magnitude > 0xFFFFFFFFu)
        return 0xFFFFFFFFu;
    const auto m = static_cast<std::uint32_t>(s.magnitude);
    return s.negative ? 0u - m : m;
}

inline std::int32_t flagNumber(QStringView t)
{
    const Scan s = scan(t.left(64), 10);
    if (!s.any)
        return 0;
    const auto m = static_cast<__int128>(s.magnitude);
    const __int128 v = s.negative ? -m : m;
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

} // namespace ref
} // namespace kestrune::fuzz
