/*
 * Compares and rewrites text one character at a time under ASCII rules. The comparisons pass both
 * sides through asciiLower16, and the Latin-1 equality test is a length check on top of the prefix
 * test. The two withAsciiForms overloads share asciiFormOf: the QString one replaces units in
 * place, the UTF-8 one decodes three-byte sequences itself. No state is kept between calls.
 */
#include "model/AsciiText.h"

#include <algorithm>

namespace kestrune {

std::string asciiLowerCase(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), asciiLower);
    return out;
}

namespace {

char16_t asciiLower16(QChar c)
{
    const char16_t u = c.unicode();
    return u >= u'A' && u <= u'Z' ? static_cast<char16_t>(u - u'A' + u'a') : u;
}

} // namespace

bool equalsIgnoringAsciiCase(QStringView text, QLatin1StringView word)
{
    // Once the lengths are equal, a matching prefix is the whole text.
    return text.size() == word.size() && startsWithIgnoringAsciiCase(text, word);
}

bool equalsIgnoringAsciiCase(QStringView text, QStringView word)
{
    if (text.size() != word.size())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (asciiLower16(text[i]) != asciiLower16(word[i]))
            return false;
    }
    return true;
}

bool startsWithIgnoringAsciiCase(QStringView text, QLatin1StringView prefix)
{
    // Keeps text[i] in the loop within bounds; an empty prefix matches any text.
    if (text.size() < prefix.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        if (asciiLower16(text[i]) != asciiLower16(prefix[i]))
            return false;
    }
    return true;
}

QString withAsciiForms(QStringView text)
{
    // Every form mapped is one UTF-16 unit and becomes one: positions (a
    // cursor in a line edit) stay where they were.
    QString out = text.toString();
    for (QChar& c : out) {
        if (const char32_t a = asciiFormOf(c.unicode()))
            c = QChar(static_cast<char16_t>(a));
    }
    return out;
}

std::string withAsciiForms(std::string_view utf8)
{
    std::string out;
    // A mapped form shrinks from three bytes to one, so the output never outgrows this.
    out.reserve(utf8.size());
    const auto continuation = [](unsigned char b) { return (b & 0xC0) == 0x80; };
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // Both ranges are three-byte sequences (lead byte 1110xxxx).
        if ((lead & 0xF0) == 0xE0 && i + 2 < utf8.size()) {
            const auto b1 = static_cast<unsigned char>(utf8[i + 1]);
            const auto b2 = static_cast<unsigned char>(utf8[i + 2]);
            if (continuation(b1) && continuation(b2)) {
                // Joins 4 + 6 + 6 payload bits: EF BC 94 gives F000 + F00 + 14 = U+FF14, which
                // asciiFormOf turns into 0x34, '4'.
                const char32_t c = (char32_t{lead} & 0x0F) << 12 | (char32_t{b1} & 0x3F) << 6 | (char32_t{b2} & 0x3F);
                if (const char32_t a = asciiFormOf(c)) {
                    out += static_cast<char>(a);
                    // Skips the two continuation bytes; the loop's own ++i passes the lead byte.
                    i += 2;
                    continue;
                }
            }
        }
        // Everything else is copied byte by byte, so a broken or truncated sequence comes out as
        // it went in.
        out += static_cast<char>(lead);
    }
    return out;
}

} // namespace kestrune
