#include "settings/ini/IniLine.h"

#include "settings/ini/Blanks.h"

namespace kestrune::ini {

namespace {

// One outer pair of the same quote character goes; the quotes let a value
// keep blanks at its ends. A lone quote or mismatched quotes stay.
QStringView unquote(QStringView value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            return value.sliced(1, value.size() - 2);
    }
    return value;
}

} // namespace

IniLine parseIniLine(QStringView text)
{
    const QStringView line = stripLineBlanks(text);
    IniLine result;
    if (line.startsWith(u'[')) {
        // The name runs to the first "]", or to the end when there is none;
        // whatever follows the "]" is ignored.
        QStringView name = line.sliced(1);
        const qsizetype close = name.indexOf(u']');
        if (close >= 0)
            name = name.first(close);
        result.kind = IniLine::Kind::Section;
        result.name = stripLineBlanks(name).toString();
    } else if (line.startsWith(u';')) {
        result.kind = IniLine::Kind::Comment;
    } else if (const qsizetype eq = line.indexOf(u'='); eq >= 0) {
        result.kind = IniLine::Kind::Key;
        result.name = stripLineBlanks(line.first(eq)).toString();
        result.value = unquote(stripLineBlanks(line.sliced(eq + 1))).toString();
    }
    return result;
}

bool sameName(QStringView a, QStringView b)
{
    // Folding keeps the number of UTF-16 units, so a length check settles
    // most pairs; ASCII, by far the usual case, folds without a table.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x == y)
            continue;
        if (x >= 0x80 || y >= 0x80)  // folds by code point, surrogate pairs included
            return a.compare(b, Qt::CaseInsensitive) == 0;
        const auto lower = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; };
        if (lower(x) != lower(y))
            return false;
    }
    return true;
}

} // namespace kestrune::ini
