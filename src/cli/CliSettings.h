#pragma once
// The settings file and the code page of a kestrunectl run, from its options
// (--settings, --codepage) and its environment (see settings/SettingsLocation.h
// and settings/ini/CodePage.h).

#include "cli/CliArguments.h"
#include "settings/SettingsLocation.h"
#include "settings/ini/CodePage.h"

#include <QString>

#include <optional>

namespace kestrune::cli {

SettingsLocation settingsLocation(const CliOptions& options);

// --codepage, else KESTRUNE_CODEPAGE, else the locale; nothing, with *why
// saying which name is unknown, for a bad name.
std::optional<ini::CodePageChoice> codePageChoice(const CliOptions& options, QString* why);

// Which settings file these options use, why, and how it reads: the line of
// `show --encoding` and the end of --help.
QString describeSettings(const CliOptions& options);

// The last line of --help: "Settings file now: " and describeSettings.
QString settingsFileNow(const CliOptions& options);

} // namespace kestrune::cli
