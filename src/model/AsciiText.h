#pragma once
// Typed text read the same in every locale and from every input method.
//
// Keys, choice words and numbers are ASCII. Their case is folded in ASCII
// only: tolower() follows the C locale that QCoreApplication sets from the
// environment (Turkish 'I' is no 'i' there), and Unicode folding lets
// characters such as the Kelvin sign pass for a letter of a key.
//
// A Chinese or Japanese input method types digits, letters and the comma in
// their full-width forms ("４８Ｆ", "2E，87") and a blank as the ideographic
// space. Those, and only those, are read as the ASCII characters they stand
// for (their NFKC forms); every other character stays as it is, so that the
// strict check still refuses it (NFKC as a whole would turn "²" into "2" or
// the ligature "ﬀ" into "ff").

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

namespace kestrune {

constexpr char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// s with A-Z as a-z; every other byte as it is.
std::string asciiLowerCase(std::string_view s);

// Whether text and word are equal, A-Z and a-z taken as one; any other
// character must match exactly.
bool equalsIgnoringAsciiCase(QStringView text, QLatin1StringView word);
bool equalsIgnoringAsciiCase(QStringView text, QStringView word);
bool startsWithIgnoringAsciiCase(QStringView text, QLatin1StringView prefix);

// The ASCII character a full-width form (U+FF01 to U+FF5E) or the
// ideographic space (U+3000) stands for, or 0 for any other character.
constexpr char32_t asciiFormOf(char32_t c)
{
    if (c >= 0xFF01 && c <= 0xFF5E)
        return c - 0xFF01 + 0x21;
    return c == 0x3000 ? U' ' : 0;
}

// text with every full-width form and ideographic space as its ASCII form.
QString withAsciiForms(QStringView text);
// The same for UTF-8 text (the command line, read before any Qt code runs).
std::string withAsciiForms(std::string_view utf8);

} // namespace kestrune
