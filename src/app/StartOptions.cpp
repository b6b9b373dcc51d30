#include "app/StartOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstring>

namespace kestrune::app {

bool usesRealPorts(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--trace") == 0) {
            if (++i == argc)
                return false;  // missing value: the run ends with an error
        } else if (std::strncmp(argv[i], "--trace=", 8) != 0) {
            return false;
        }
    }
    return true;
}

StartOptions parseStartOptions(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Opens point-of-sale cash drawers through I/O ports or a receipt printer, and reads their status.\n"
        "The drawer models are read from ./cashdrawer.ini."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption simulate(
        QStringLiteral("simulate"),
        QStringLiteral("Use a simulated port bus and simulated receipt printers, with a port monitor."));
    const QCommandLineOption simulatePorts(
        QStringLiteral("simulate-ports"),
        QStringLiteral("Use a simulated port bus, with a port monitor, but the real receipt printers."));
    const QCommandLineOption trace(QStringLiteral("trace"),
                                   QStringLiteral("Write every port access and all printer traffic to <file>."),
                                   QStringLiteral("file"));
    QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                  QStringLiteral("Save the dialogs as PNG files in <dir> and end."),
                                  QStringLiteral("dir"));
    screenshot.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({simulate, simulatePorts, trace, screenshot});

    StartOptions o;
    if (!parser.parse(arguments)) {
        o.exitStatus = 2;
        o.output = parser.errorText() + QStringLiteral("\nTry --help.\n");
        return o;
    }
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        o.exitStatus = 0;
        o.output = parser.helpText();
        return o;
    }
    if (parser.isSet(version)) {
        o.exitStatus = 0;
        o.output = QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                 QCoreApplication::applicationVersion());
        return o;
    }
    if (!parser.positionalArguments().isEmpty()) {
        o.exitStatus = 2;
        o.output = QStringLiteral("Unexpected argument: %1\nTry --help.\n")
                       .arg(parser.positionalArguments().constFirst());
        return o;
    }
    o.screenshotDir = parser.value(screenshot);
    o.simulate = parser.isSet(simulate) || !o.screenshotDir.isEmpty();
    o.simulatePorts = parser.isSet(simulatePorts) && !o.simulate;
    o.traceFile = parser.value(trace);
    return o;
}

} // namespace kestrune::app
