#include "settings/ini/IniNames.h"

#include "settings/ini/Blanks.h"
#include "settings/ini/IniLine.h"

#include <QCoreApplication>

namespace kestrune::ini {

namespace {

// A line break would end the line early; a zero character ends the text for
// the Windows readers of the same file. The two texts (QT_TRANSLATE_NOOP)
// say so about the name or value checked.
QString checkText(const QString& text, const char* lineBreak, const char* zero)
{
    if (text.contains(u'\r') || text.contains(u'\n'))
        return QCoreApplication::translate("IniNames", lineBreak);
    if (text.contains(QChar(0)))
        return QCoreApplication::translate("IniNames", zero);
    return {};
}

} // namespace

QString checkSectionName(const QString& name)
{
    const QString problem =
        checkText(name, QT_TRANSLATE_NOOP("IniNames", "the section name contains a line break"),
                  QT_TRANSLATE_NOOP("IniNames", "the section name contains a zero character"));
    if (!problem.isEmpty())
        return problem;
    // "]" would end the header early: the section would read back shorter.
    if (name.contains(u']'))
        return QCoreApplication::translate("IniNames", "the section name contains \"]\"");
    return {};
}

QString checkKeyName(const QString& name)
{
    const QString problem = checkText(name, QT_TRANSLATE_NOOP("IniNames", "the key name contains a line break"),
                                      QT_TRANSLATE_NOOP("IniNames", "the key name contains a zero character"));
    if (!problem.isEmpty())
        return problem;
    const QStringView trimmed = stripLineBlanks(name);
    if (trimmed.isEmpty())
        return QCoreApplication::translate("IniNames", "the key name is empty");
    // The key ends at the first "=", and a line starting with "[" or ";"
    // reads as a section header or a comment.
    if (trimmed.contains(u'='))
        return QCoreApplication::translate("IniNames", "the key name contains \"=\"");
    if (trimmed.startsWith(u'[') || trimmed.startsWith(u';'))
        return QCoreApplication::translate("IniNames", "the key name starts with \"%1\"").arg(trimmed.front());
    return {};
}

QString checkValue(const QString& value)
{
    return checkText(value, QT_TRANSLATE_NOOP("IniNames", "the value contains a line break"),
                     QT_TRANSLATE_NOOP("IniNames", "the value contains a zero character"));
}

} // namespace kestrune::ini
