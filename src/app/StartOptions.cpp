#include "app/StartOptions.h"

#include "app/ToolkitOptions.h"
#include "ports/DrawerBehaviourText.h"
#include "settings/ini/CodePage.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <string>
#include <string_view>
#include <vector>

namespace kestrune::app {

bool usesRealPorts(int argc, const char* const* argv)
{
    // The options that take a value and leave the real ports in use.
    constexpr std::string_view kValueOptions[] = {"--trace", "--settings", "--codepage"};
    const std::vector<std::string> args = withoutToolkitOptions(argc, argv);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        bool known = false;
        for (const std::string_view option : kValueOptions) {
            if (arg == option) {
                if (++i == args.size())
                    return false;  // missing value: the run ends with an error
                known = true;
            } else if (arg.starts_with(option) && arg.substr(option.size()).starts_with('=')) {
                known = true;
            }
            if (known)
                break;
        }
        if (!known)
            return false;
    }
    return true;
}

namespace {

// An error, and where to read how it is done right.
QString tryHelp(const QString& error)
{
    return QCoreApplication::translate("StartOptions", "%1\nTry --help.\n").arg(error);
}

} // namespace

StartOptions parseStartOptions(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "StartOptions",
        "Opens point-of-sale cash drawers through I/O ports or a receipt printer, and reads\n"
        "their status. The drawer models are read from the file given with --settings; else\n"
        "from ./cashdrawer.ini when it exists; else from $XDG_CONFIG_HOME/kestrune/cashdrawer.ini\n"
        "(~/.config/kestrune/), which the first save creates. Hover over the window to\n"
        "see which file it uses."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption simulate(
        QStringLiteral("simulate"),
        QCoreApplication::translate(
            "StartOptions", "Use a simulated port bus and simulated receipt printers, with a port monitor."));
    const QCommandLineOption simulatePorts(
        QStringLiteral("simulate-ports"),
        QCoreApplication::translate(
            "StartOptions", "Use a simulated port bus, with a port monitor, but the real receipt printers."));
    const QCommandLineOption trace(
        QStringLiteral("trace"),
        QCoreApplication::translate("StartOptions", "Write every port access and all printer traffic to <file>."),
        QStringLiteral("file"));
    const QCommandLineOption settings(
        QStringLiteral("settings"),
        QCoreApplication::translate("StartOptions", "Read and write the drawer models in <file>."),
        QStringLiteral("file"));
    const QCommandLineOption codePage(
        QStringLiteral("codepage"),
        QCoreApplication::translate("StartOptions",
                                    "The code page of a settings file from Windows that is neither UTF-16 with "
                                    "byte-order mark nor UTF-8: 950 or Big5, 936 or GBK, 932 or Shift-JIS, 949, "
                                    "1250 to 1258, ... (default: $KESTRUNE_CODEPAGE, else the locale's). A new "
                                    "settings file is written in it too."),
        QStringLiteral("name"));
    const QCommandLineOption simulateDrawer(
        QStringLiteral("simulate-drawer"),
        QCoreApplication::translate("StartOptions",
                                    "Put a drawer on the simulated bus, on the ports of the selected model: <items> "
                                    "are open-ms=MS, close-after=MS, fail-every=N, never-open, never-close, "
                                    "separated by commas. Needs --simulate or --simulate-ports."),
        QStringLiteral("items"));
    parser.addOptions({simulate, simulatePorts, simulateDrawer, trace, settings, codePage});

    StartOptions o;
    // Qt's own options are QApplication's to read.
    if (!parser.parse(withoutToolkitOptions(arguments))) {
        o.exitStatus = 2;
        o.output = tryHelp(parser.errorText());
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
        o.output = tryHelp(QCoreApplication::translate("StartOptions", "Unexpected argument: %1")
                               .arg(parser.positionalArguments().constFirst()));
        return o;
    }
    o.simulate = parser.isSet(simulate);
    o.simulatePorts = parser.isSet(simulatePorts) && !o.simulate;
    o.traceFile = parser.value(trace);
    o.settingsFile = parser.value(settings);
    if (parser.isSet(settings) && o.settingsFile.isEmpty()) {
        o.exitStatus = 2;
        o.output = tryHelp(QCoreApplication::translate("StartOptions", "--settings needs a file name"));
        return o;
    }
    if (parser.isSet(simulateDrawer)) {
        std::string error;
        o.simulatedDrawer = parseDrawerBehaviour(parser.value(simulateDrawer).toStdString(), error);
        if (!o.simulatedDrawer || !(o.simulate || o.simulatePorts)) {
            o.exitStatus = 2;
            o.output = tryHelp(o.simulatedDrawer
                                   ? QCoreApplication::translate(
                                         "StartOptions", "--simulate-drawer puts a drawer on the simulated bus: "
                                                         "it needs --simulate")
                                   : QString::fromStdString(error));
            return o;
        }
    }
    QString why;
    const std::optional<ini::CodePageChoice> choice = ini::chooseCodePage(
        parser.isSet(codePage) ? std::optional<QString>(parser.value(codePage)) : std::nullopt, &why);
    if (!choice) {
        o.exitStatus = 2;
        o.output = tryHelp(why);
        return o;
    }
    o.codePage = *choice;
    return o;
}

} // namespace kestrune::app
