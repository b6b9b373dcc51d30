#pragma once
// Whether text holds only ASCII: such bytes read the same in UTF-8 and in
// every code page a settings file may be in, so a file (or a line) that is
// ASCII needs no decision about its encoding.

#include <QByteArrayView>
#include <QStringView>

#include <algorithm>

namespace kestrune::ini {

inline bool isAscii(QByteArrayView bytes)
{
    return std::ranges::all_of(bytes, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

inline bool isAscii(QStringView text)
{
    return std::ranges::all_of(text, [](QChar c) { return c.unicode() < 0x80; });
}

// c in lower case when it is A-Z; any other character as it is. Unlike
// tolower() it does not follow the locale, and unlike QChar::toLower() no
// other letter turns into an ASCII one.
constexpr QChar asciiLower(QChar c)
{
    return c >= u'A' && c <= u'Z' ? QChar(static_cast<char16_t>(c.unicode() - u'A' + u'a')) : c;
}

} // namespace kestrune::ini
