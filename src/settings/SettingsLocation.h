#pragma once
// Where the settings file is, in this order:
//   1. the file named with --settings (both programs);
//   2. ./cashdrawer.ini, when there is one in the working folder (so that a
//      folder per terminal keeps working);
//   3. cashdrawer.ini in the user's configuration folder,
//      $XDG_CONFIG_HOME/kestrune/ (~/.config/kestrune/ by default), which the
//      first save creates with its folder.
// Started from the desktop menu, the working folder is the home folder: the
// third place is where such a start finds, and keeps, its models.

#include "settings/ini/CodePage.h"

#include <QList>
#include <QString>

namespace kestrune {

inline constexpr char16_t kSettingsFileName[] = u"cashdrawer.ini";

struct SettingsLocation {
    enum class Source { Option, WorkingFolder, ConfigFolder };
    QString path;
    Source source = Source::WorkingFolder;

    // "given with --settings", "in the working folder", "in the configuration folder"
    QString origin() const;
};

// The settings file by the order above; option is the value of --settings
// (empty: not given). "./cashdrawer.ini" counts as there when it is a file or
// a symbolic link, even one to a file still to be made.
SettingsLocation findSettingsFile(const QString& option = QString());

// $XDG_CONFIG_HOME/kestrune/cashdrawer.ini, or ~/.config/kestrune/cashdrawer.ini
// when that variable is not set, empty or not an absolute path (a relative
// one is ignored, as other desktop programs do).
QString configSettingsPath();

// Before a save to path: when path is the configuration folder's settings
// file, makes that folder, and the folders above it, where they are missing
// (mode 0700: only the user's). Any other path is left alone:
// its folder must exist, as for the Windows original. False, with a message
// naming the folder and the reason in *error, when a folder could not be made.
bool prepareSettingsFolder(const QString& path, QString* error = nullptr);

// One line that tells the user which file is used, why that one, and how it
// reads, e.g.
//   /home/ana/.config/kestrune/cashdrawer.ini (in the configuration folder):
//   Big5 (code page 950), from the locale zh_TW.UTF-8; the file is not UTF-8
// (in one line). Reads the file; never writes anything.
// When the file reads in a code page, the note of ini::likelyCodePageNote
// follows, e.g. "...; the file is not UTF-8; its bytes outside ASCII read
// cleanly as Big5 (code page 950) or GBK (code page 936), but were read as
// windows-1252 (code page 1252) (give the code page with --codepage)".
QString describeSettingsFile(const SettingsLocation& location, const ini::CodePageChoice& choice);

// The East Asian code pages the file's bytes read cleanly in (see
// ini/CodePageGuess.h), when it reads in a code page that is none of them;
// empty otherwise. For an offer to read the file again in one of them.
QList<ini::CodePage> likelyCodePages(const QString& path, const ini::CodePageChoice& choice);

} // namespace kestrune
