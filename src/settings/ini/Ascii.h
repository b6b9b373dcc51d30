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

} // namespace kestrune::ini
