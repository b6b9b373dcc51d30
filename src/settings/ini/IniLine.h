#pragma once
// What one line of a settings file means, by the reading rules of the Windows
// private-profile functions.

#include <QString>
#include <QStringView>

namespace kestrune::ini {

struct IniLine {
    enum class Kind {
        Other,   // blank, or text without "=": never found
        Comment, // first non-blank character is ";"
        Section, // first non-blank character is "["
        Key,     // has an "=" (split at the first one)
    };
    Kind kind = Kind::Other;
    QString name;  // section or key name, blanks stripped (ini/Blanks.h)
    QString value; // key value, blanks stripped and one outer pair of quotes removed
};

IniLine parseIniLine(QStringView text);

// Name comparison: without regard to case, using Unicode case folding.
bool sameName(QStringView a, QStringView b);

} // namespace kestrune::ini
