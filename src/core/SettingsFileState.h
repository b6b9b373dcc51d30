#pragma once
// Whether the settings file is there and readable, and the words that say
// why the model list is empty. The INI engine reads a missing or unreadable
// file as one without sections (a missing file is a normal first start), so
// the reason is looked up here, beside the load.

#include <QString>

namespace kestrune {

struct SettingsFileState {
    enum class Kind {
        Readable,    // there and readable (it may still hold no section)
        Missing,     // no file at that path
        Unreadable,  // there, but cannot be read (reason says why)
    };
    Kind kind = Kind::Readable;
    QString reason;  // Unreadable: e.g. "Permission denied", "Is a directory"
};

// Looks at the file at path now. Never blocks (a FIFO is not opened for
// reading) and reads nothing of the file.
SettingsFileState settingsFileState(const QString& path);

// The text for an empty model list, naming the file by its own name and the
// folder by its absolute path:
//   "no cashdrawer.ini in /home/tech/shop"
//   "cashdrawer.ini holds no models"
//   "cashdrawer.ini could not be read: Permission denied"
QString emptyListText(const QString& path, const SettingsFileState& state);

} // namespace kestrune
