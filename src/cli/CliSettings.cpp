/*
 * Turns a run's options into its settings file and code page, and into the text that reports them.
 * describeSettings joins both lookups, so a bad code page still gives a line, with the reason in
 * place of how the file reads.
 */
#include "cli/CliSettings.h"

#include <QCoreApplication>
#include <QFile>

namespace kestrune::cli {

SettingsLocation settingsLocation(const CliOptions& options)
{
    return findSettingsFile(QFile::decodeName(options.settings.c_str()));
}

std::optional<ini::CodePageChoice> codePageChoice(const CliOptions& options, QString* why)
{
    std::optional<QString> option;
    // Left unset without --codepage, so chooseCodePage can tell that from a name given as empty
    // text.
    if (options.codePage)
        option = QString::fromStdString(*options.codePage);
    return ini::chooseCodePage(option, why);
}

QString describeSettings(const CliOptions& options)
{
    const SettingsLocation location = settingsLocation(options);
    QString why;
    const std::optional<ini::CodePageChoice> codePage = codePageChoice(options, &why);
    if (!codePage)
        return QStringLiteral("%1 (%2); %3").arg(location.path, location.origin(), why);
    return describeSettingsFile(location, *codePage);
}

QString settingsFileNow(const CliOptions& options)
{
    return QCoreApplication::translate("CliSettings", "Settings file now: %1").arg(describeSettings(options));
}

} // namespace kestrune::cli
