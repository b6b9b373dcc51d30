// kestrunectl: the drawer commands and model settings of Kestrune from a
// terminal or a script, without a window.

#include "cli/CliArguments.h"
#include "cli/CliRunner.h"
#include "cli/CliSettings.h"
#include "cli/CommandLineText.h"
#include "cli/ExitStatus.h"
#include "cli/JsonOutput.h"
#include "core/TextLayout.h"
#include "core/Translations.h"
#include "ports/IoPrivilege.h"
#include "ports/ProcessSignals.h"

#include <QCoreApplication>
#include <QFile>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using namespace kestrune::cli;
    // Before any thread starts, so that every thread has them. A reader
    // that has gone ends the command by SIGPIPE, as it ends any command-line
    // tool, but never before a pulse's close is out (ports/ProcessSignals.h).
    kestrune::installProcessSignals();
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The command line is read once, with plain C++, before any Qt code runs
    // or any file is read: the raw port privilege is taken only when real
    // ports will be used (not for the settings commands); then every
    // capability goes, in any case.
    const ParsedCommandLine parsed = parseCommandLine(args);
    const auto* options = std::get_if<CliOptions>(&parsed);
    if (options && options->realPorts() && commandUsesPorts(options->command))
        kestrune::acquireIoPrivilege();
    if (!kestrune::dropAllCapabilities()) {
        // Said before Qt runs: nothing may run with the capabilities still held.
        std::fputs("kestrunectl: cannot drop the process's capabilities\n", stderr);
        return kExitRefused;
    }

    // What a person reads comes in the user's language.
    QCoreApplication app(argc, argv);
    kestrune::installTranslations();
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        const QString message = shown(error->message);
        std::fputs((QStringLiteral("kestrunectl: ") + message + u'\n' + tryHelpHint() + u'\n').toUtf8().constData(),
                   stderr);
        if (error->json)
            std::fputs(jsonLine(errorJson(message, QString(), kExitUsage)).constData(), stdout);
        return kExitUsage;
    }
    if (const auto* help = std::get_if<HelpRequest>(&parsed)) {
        std::fputs(helpText(*help, translatedText, kestrune::helpWidth()).c_str(), stdout);
        if (!help->command) {
            std::fputs((settingsFileNow(help->options) + u'\n').toUtf8().constData(), stdout);
        }
        return kExitDone;
    }
    if (std::holds_alternative<VersionRequest>(parsed)) {
        std::fputs("kestrunectl " KESTRUNE_VERSION "\n", stdout);
        return kExitDone;
    }

    QFile out;
    QFile err;
    out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(STDERR_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    return exitStatus(runCommandLine(*options, out, err));
}
