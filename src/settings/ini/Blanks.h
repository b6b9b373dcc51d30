#pragma once
// The blanks that the settings file's two reading rules strip. Lines, names
// and values lose spaces, tabs and vertical tabs at their ends; the items of
// a comma list (CIni::TrimBlanks) lose spaces, tabs, CRs and LFs. Anything
// else, a no-break space say, stays.

#include <QStringView>

namespace kestrune::ini {

// text without the characters Blanks at either end. A template, so the test
// of a character compiles to a few compares: a load strips every line, name
// and value it reads.
template <char16_t... Blanks>
QStringView stripBlanks(QStringView text)
{
    const auto isBlank = [](QChar c) { return ((c.unicode() == Blanks) || ...); };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

inline QStringView stripLineBlanks(QStringView text)
{
    return stripBlanks<u' ', u'\t', u'\v'>(text);
}

inline QStringView stripListItemBlanks(QStringView text)
{
    return stripBlanks<u' ', u'\t', u'\r', u'\n'>(text);
}

} // namespace kestrune::ini
