#include "settings/ini/IniNames.h"

#include "settings/ini/Blanks.h"
#include "settings/ini/IniLine.h"

namespace kestrune::ini {

namespace {

// A line break would end the line early; a zero character ends the text for
// the Windows readers of the same file.
QString checkText(const QString& text, const QString& what)
{
    if (text.contains(u'\r') || text.contains(u'\n'))
        return QStringLiteral("the %1 contains a line break").arg(what);
    if (text.contains(QChar(0)))
        return QStringLiteral("the %1 contains a zero character").arg(what);
    return {};
}

} // namespace

QString checkSectionName(const QString& name)
{
    const QString problem = checkText(name, QStringLiteral("section name"));
    if (!problem.isEmpty())
        return problem;
    // "]" would end the header early: the section would read back shorter.
    if (name.contains(u']'))
        return QStringLiteral("the section name contains \"]\"");
    return {};
}

QString checkKeyName(const QString& name)
{
    const QString problem = checkText(name, QStringLiteral("key name"));
    if (!problem.isEmpty())
        return problem;
    const QStringView trimmed = stripLineBlanks(name);
    if (trimmed.isEmpty())
        return QStringLiteral("the key name is empty");
    // The key ends at the first "=", and a line starting with "[" or ";"
    // reads as a section header or a comment.
    if (trimmed.contains(u'='))
        return QStringLiteral("the key name contains \"=\"");
    if (trimmed.startsWith(u'[') || trimmed.startsWith(u';'))
        return QStringLiteral("the key name starts with \"%1\"").arg(trimmed.front());
    return {};
}

QString checkValue(const QString& value)
{
    return checkText(value, QStringLiteral("value"));
}

} // namespace kestrune::ini
