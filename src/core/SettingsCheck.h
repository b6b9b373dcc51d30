#pragma once
// kestrunectl check: every value of a settings file that is not clean, per
// model, without touching any port. The file is read by the same rules as
// the start-up load (the Windows rules); what those rules turn into
// something other than what was written, or what Kestrune refuses to use,
// is an error, and what reads the same everywhere but could be misread by a
// person (or another reader) is a warning.
//
// Errors: a number with stray characters or without digits, a number over
// 16 bits, a GPIO list with an odd count or an item that is not a number, a
// system port (model/SystemPorts), an open port of 0 on a port model, a
// Sleep over the limit, printer keys that cannot work, a section whose name
// an earlier section already has (any case of A-Z: its keys are never read,
// the earlier section's values are used under its name).
// Warnings: a number written in a form Windows reads the same but the
// property dialog would not take (a sign, leading zeros past 4 digits), a
// GPIO flag that is neither a number nor true/yes/false/no, empty items in a
// GPIO list, a key that appears twice in a section (only the first is read),
// a key no reader knows; system ports when they are allowed.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace kestrune {

struct SettingsFinding {
    enum class Severity { Error, Warning };
    Severity severity = Severity::Error;
    QString section;  // the model; empty: the file as a whole
    QString key;      // as spelled in the file; empty: the section as a whole
    QString value;    // the stored value as read (blanks and quotes removed)
    QString message;  // what is wrong and how it reads
};

struct SettingsCheckReport {
    QString path;                    // the file, as an absolute path
    QList<SettingsFinding> findings; // file order: section by section
    int sectionCount = 0;

    // No errors (warnings may remain).
    bool clean() const;
    int errorCount() const;
    int warningCount() const;

    // For a terminal: one line per finding, grouped under a line per model
    // ("[Name]"), then a summary line, e.g.
    //   [Generic 0x48F]
    //     error: openaddr=48G: stray characters after the number: it reads as 0x48
    //   /home/ana/cashdrawer.ini: 2 models, 1 error, 0 warnings
    QStringList textLines() const;
    // {"file": ..., "clean": bool, "models": n, "errors": n, "warnings": n,
    //  "findings": [{"section", "key", "value", "severity": "error"|"warning",
    //                "message"}]}
    QJsonObject toJson() const;
};

// Reads the file at path (never writes it) and checks every section. A file
// that does not exist, is not a regular file or cannot be read is one error
// of the file as a whole.
SettingsCheckReport checkSettingsFile(const QString& path, bool allowSystemPorts);

} // namespace kestrune
