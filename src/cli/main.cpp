// kestrunectl: the drawer commands and model settings of Kestrune from a
// terminal or a script, without a window.

#include "cli/CliArguments.h"
#include "cli/CliRunner.h"
#include "cli/CliSettings.h"
#include "cli/ExitStatus.h"
#include "cli/JsonOutput.h"
#include "core/Translations.h"
#include "ports/IoPrivilege.h"

#include <QCoreApplication>
#include <QFile>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using namespace kestrune::cli;
    // The command line is read with plain C++ first: the raw port privilege
    // is taken before any Qt code runs or any file is read, and only when
    // real ports will be used (not for the settings commands); then every
    // capability goes, in any case.
    const ParsedCommandLine parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    const auto* options = std::get_if<CliOptions>(&parsed);
    if (options && options->realPorts() && commandUsesPorts(options->command))
        kestrune::acquireIoPrivilege();
    if (!kestrune::dropAllCapabilities()) {
        std::fputs("kestrunectl: cannot drop the process's capabilities\n", stderr);
        return kExitRefused;
    }

    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        std::fprintf(stderr, "kestrunectl: %s\nTry 'kestrunectl --help'.\n", error->message.c_str());
        if (error->json) {
            const QJsonObject json = errorJson(QString::fromStdString(error->message), QString(), kExitUsage);
            std::fputs(jsonLine(json).constData(), stdout);
        }
        return kExitUsage;
    }
    if (const auto* help = std::get_if<HelpRequest>(&parsed)) {
        std::fputs(help->text.c_str(), stdout);
        if (help->wholeProgram) {
            const QString settings = QStringLiteral("Settings file now: ") + describeSettings(help->options);
            std::fputs((settings + u'\n').toUtf8().constData(), stdout);
        }
        return kExitDone;
    }
    if (std::holds_alternative<VersionRequest>(parsed)) {
        std::fputs("kestrunectl " KESTRUNE_VERSION "\n", stdout);
        return kExitDone;
    }

    QCoreApplication app(argc, argv);
    kestrune::installTranslations();
    QFile out;
    QFile err;
    out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(STDERR_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    return exitStatus(runCommandLine(*options, out, err));
}
