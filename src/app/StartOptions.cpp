/*
 * Turns the command line into the settings of a run, in two passes that must read it alike.
 * usesRealPorts scans the raw arguments and answers yes only when each is a shared option that
 * does not simulate, or the value of one. parseStartOptions has QCommandLineParser read the same
 * arguments and fills a StartOptions; help, version and errors come back as exitStatus and output,
 * and nothing here ends the process. Both passes take names and the need for a value from the
 * shared option table.
 */
#include "app/StartOptions.h"

#include "app/OptionsHelp.h"
#include "app/ToolkitOptions.h"
#include "core/SharedOptions.h"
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
    // Only the shared options that leave the ports as they are; each of
    // them takes a value or is a flag, as the parser reads it.
    const auto leavesThePorts = [](std::string_view arg, bool& takesNext) {
        for (const SharedOptionText& option : sharedOptions()) {
            if (option.simulates)
                continue;
            const std::string name = std::string("--") + option.name;
            if (arg == name) {
                takesNext = option.valueName != nullptr;
                return true;
            }
            // The '=' test keeps longer names out: "--trace=out.txt" matches, while "--tracefile"
            // does not and so turns the whole answer to false.
            if (option.valueName && arg.starts_with(name) && arg.substr(name.size()).starts_with('='))
                return true;
        }
        return false;
    };
    const std::vector<std::string> args = withoutToolkitOptions(argc, argv);
    // Starts at index 0, so the list must not hold the program name, which would match no option.
    // An empty list gives true.
    for (std::size_t i = 0; i < args.size(); ++i) {
        bool takesNext = false;
        if (!leavesThePorts(args[i], takesNext))
            return false;
        // The value is skipped unread, as in "--trace --simulate", where the second word is the
        // trace file. With "--trace" alone, i goes from 0 to 1, the size of the list, and the
        // answer is false.
        if (takesNext && ++i == args.size())
            return false;  // missing value: the run ends with an error
    }
    return true;
}

namespace {

// An error, and where to read how it is done right.
QString tryHelp(const QString& error)
{
    return QCoreApplication::translate("StartOptions", "%1\nTry --help.\n").arg(error);
}

// A shared option as core/SharedOptions.h describes it, and then own, a
// sentence of this program (a QT_TRANSLATE_NOOP text of StartOptions).
QCommandLineOption fromTable(SharedOption which, const char* own = nullptr)
{
    const SharedOptionText& option = sharedOption(which);
    QString description = QCoreApplication::translate(kSharedOptionsContext, option.description);
    if (own) {
        // Both texts go in with a single arg call, so a "%2" inside the description is not
        // replaced by the second one.
        description = QCoreApplication::translate(kSharedOptionsContext, withOwnSentence())
                          .arg(description, QCoreApplication::translate("StartOptions", own));
    }
    const QString name = QString::fromLatin1(option.name);
    if (!option.valueName)
        return QCommandLineOption(name, description);
    return QCommandLineOption(name, description, QString::fromLatin1(option.valueName));
}

} // namespace

// The first check that ends the run returns, and fields filled before it stay set, so a caller
// must look at exitStatus before using the rest. Texts are translated during this call, so
// translators have to be installed earlier.
StartOptions parseStartOptions(const QStringList& arguments, std::size_t helpWidth)
{
    QCommandLineParser parser;
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption simulate = fromTable(
        SharedOption::Simulate,
        QT_TRANSLATE_NOOP("StartOptions", "A port monitor shows every access to the simulated bus."));
    const QCommandLineOption simulatePorts = fromTable(
        SharedOption::SimulatePorts,
        QT_TRANSLATE_NOOP("StartOptions", "A port monitor shows every access to the simulated bus."));
    const QCommandLineOption trace = fromTable(SharedOption::Trace);
    const QCommandLineOption settings = fromTable(SharedOption::Settings);
    const QCommandLineOption codePage = fromTable(SharedOption::CodePage);
    const QCommandLineOption simulateDrawer = fromTable(SharedOption::SimulateDrawer);
    // In the order --help lists them.
    const QList<QCommandLineOption> own{simulate, simulatePorts, simulateDrawer, trace, settings, codePage};
    parser.addOptions(own);

    StartOptions o;
    // Qt's own options are QApplication's to read.
    if (!parser.parse(withoutToolkitOptions(arguments))) {
        o.exitStatus = 2;
        o.output = tryHelp(parser.errorText());
        return o;
    }
    // addHelpOption also registers help-all but returns only the help option, hence the test by
    // name.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        o.exitStatus = 0;
        const QString description = QCoreApplication::translate(
            "StartOptions",
            "Opens point-of-sale cash drawers through I/O ports or a receipt printer, and reads their status. The "
            "drawer models are read from the file given with --settings; else from ./cashdrawer.ini when it exists; "
            "else from $XDG_CONFIG_HOME/kestrune/cashdrawer.ini (~/.config/kestrune/), which the first save creates. "
            "Hover over the window to see which file it uses.");
        o.output = optionsHelp(arguments.value(0), description, BuiltInOptions{help, version}, own, helpWidth);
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
    // At most one of the two flags is true: with both options given, the full simulation wins.
    o.simulatePorts = parser.isSet(simulatePorts) && !o.simulate;
    o.traceFile = parser.value(trace);
    o.settingsFile = parser.value(settings);
    // An empty settingsFile means that the usual places are searched, so "--settings=" must be
    // refused here or it would pass for an option not given.
    if (parser.isSet(settings) && o.settingsFile.isEmpty()) {
        o.exitStatus = 2;
        o.output = tryHelp(QCoreApplication::translate("StartOptions", "--settings needs a file name"));
        return o;
    }
    if (parser.isSet(simulateDrawer)) {
        std::string error;
        o.simulatedDrawer = parseDrawerBehaviour(parser.value(simulateDrawer).toStdString(), error);
        // Either kind of simulation will do. A text that does not parse is reported first, with
        // the parser's own error.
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
    // Comes after help and version, so a bad code page name in the environment does not keep those
    // from printing. nullopt stands for an option not given, which differs from one given with an
    // empty name.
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
