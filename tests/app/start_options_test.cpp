// Which runs take the real-port privilege (decided before the toolkit
// starts), and how the options are read.

#include "app/StartOptions.h"
#include "core/SharedOptions.h"
#include "core/TextLayout.h"

#include "ScopedTranslations.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

using namespace kestrune;
using namespace kestrune::app;

// Checks how the command line is read by two functions that must agree: usesRealPorts, which gets
// a plain argument count and array, and parseStartOptions, which gets a string list and returns
// the options, or an exit status with a text to print. Qt Test runs the slots in the order
// declared; a slot whose name ends in _data fills a table, and the slot without that ending runs
// once per row. The code page is also read from the environment, which the slots share, so a slot
// that sets the variable must clear it again. One slot starts the built program as a child
// process, and the others call the two functions directly.
class StartOptionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void realPorts_data();
    void realPorts();
    void parse_data();
    void parse();
    void simulatedDrawer();
    void settingsAndCodePage();
    void simulatedPortsWithRealPrinters_data();
    void simulatedPortsWithRealPrinters();
    void programStartsWithQtOptions();
    void helpDescribesSharedOptionsInTheTableWords();
    void helpLinesFitTheTerminal_data();
    void helpLinesFitTheTerminal();
};

// True means the run goes on to use the real ports. False covers two kinds of row: runs that
// simulate the ports, and command lines that parseStartOptions ends with a status, such as --help
// or an unknown option.
void StartOptionsTest::realPorts_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("real");
    QTest::newRow("no options") << QStringList{} << true;
    QTest::newRow("--trace FILE") << QStringList{QStringLiteral("--trace"), QStringLiteral("t.log")}
                                  << true;
    QTest::newRow("--trace=FILE") << QStringList{QStringLiteral("--trace=t.log")} << true;
    QTest::newRow("--simulate") << QStringList{QStringLiteral("--simulate")} << false;
    QTest::newRow("--simulate-ports") << QStringList{QStringLiteral("--simulate-ports")} << false;
    QTest::newRow("--trace with --simulate")
        << QStringList{QStringLiteral("--trace"), QStringLiteral("t.log"), QStringLiteral("--simulate")}
        << false;
    // The parser reads a word after --trace as its file, whatever it looks like.
    QTest::newRow("--simulate as the trace file")
        << QStringList{QStringLiteral("--trace"), QStringLiteral("--simulate")} << true;
    // With no word left to be the file, the command line is an error, so the answer is false
    // although --trace t.log gives true.
    QTest::newRow("--trace without file") << QStringList{QStringLiteral("--trace")} << false;
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << false;
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << false;
    QTest::newRow("--screenshot=dir") << QStringList{QStringLiteral("--screenshot=out")} << false;
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--simulated")} << false;
    QTest::newRow("stray argument") << QStringList{QStringLiteral("file.ini")} << false;
    QTest::newRow("--settings FILE and --codepage NAME")
        << QStringList{QStringLiteral("--settings"), QStringLiteral("a.ini"), QStringLiteral("--codepage"),
                       QStringLiteral("950"), QStringLiteral("--trace=t.log")}
        << true;
    // Both options are accepted with the value joined by an equals sign as well as in the next
    // word, as the row before has them.
    QTest::newRow("--settings=FILE --codepage=NAME")
        << QStringList{QStringLiteral("--settings=a.ini"), QStringLiteral("--codepage=Big5")} << true;
    QTest::newRow("--settings with --simulate")
        << QStringList{QStringLiteral("--settings=a.ini"), QStringLiteral("--simulate")} << false;
    QTest::newRow("--codepage without name") << QStringList{QStringLiteral("--codepage")} << false;
    // The name has to match as a whole. A test for words that merely begin with --settings would
    // answer true here.
    QTest::newRow("--settingsx=FILE") << QStringList{QStringLiteral("--settingsx=a.ini")} << false;
    // The drawer option does not simulate anything by itself. simulatedDrawer() shows that
    // parseStartOptions ends such a run with status 2, so no real port is wanted either.
    QTest::newRow("--simulate-drawer alone")
        << QStringList{QStringLiteral("--simulate-drawer"), QStringLiteral("never-open")} << false;
    // Qt's own options change nothing about the ports.
    QTest::newRow("-platform NAME") << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")} << true;
    QTest::newRow("-platform NAME --simulate")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--simulate")} << false;
    QTest::newRow("--platform NAME --simulate")
        << QStringList{QStringLiteral("--platform"), QStringLiteral("offscreen"), QStringLiteral("--simulate")}
        << false;
    // Mixes Qt options that take the next word, one that takes none (-reverse) and one with a
    // joined value (-style=windows). Words such as fusion, :1 and 640x480 must be skipped together
    // with their option; counted as stray arguments they would turn the answer to false, as
    // file.ini does above.
    QTest::newRow("Qt's options around --settings")
        << QStringList{QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("-reverse"),
                       QStringLiteral("--settings"), QStringLiteral("a.ini"), QStringLiteral("-style=windows"),
                       QStringLiteral("-display"), QStringLiteral(":1"), QStringLiteral("-geometry"),
                       QStringLiteral("640x480"), QStringLiteral("-qwindowgeometry"), QStringLiteral("640x480+0+0")}
        << true;
    // Qt takes the word after -qwindowtitle as the title, whatever it
    // looks like: it does not simulate.
    QTest::newRow("--simulate as a window title")
        << QStringList{QStringLiteral("-qwindowtitle"), QStringLiteral("--simulate")} << true;
    // A Qt option that lacks its value does not end the run, unlike --trace without its file.
    QTest::newRow("-platform as the last word") << QStringList{QStringLiteral("-platform")} << true;
    // Starts like -platform but is another word, so it counts as an unknown option.
    QTest::newRow("a word like a Qt option") << QStringList{QStringLiteral("-platforms")} << false;
    // Here -reverse does not serve as the file name, and the answer is the same as for --trace
    // without a file. In parse_data the word is joined on with an equals sign, and there it is the
    // trace file.
    QTest::newRow("Qt's option as the trace file")
        << QStringList{QStringLiteral("--trace"), QStringLiteral("-reverse")} << false;
}

void StartOptionsTest::realPorts()
{
    QFETCH(QStringList, args);
    QFETCH(bool, real);
    // Owns the text that argv points into, so it has to outlive the call below. The program name
    // comes first, as in main's arguments: the row --trace t.log gives a count of 3.
    std::vector<QByteArray> bytes{QByteArray("kestrune")};
    for (const QString& a : args)
        bytes.push_back(a.toLocal8Bit());
    std::vector<const char*> argv;
    for (const QByteArray& b : bytes)
        argv.push_back(b.constData());
    // The array has no null pointer after its last entry, as main's argv would have, so
    // usesRealPorts may rely on the count alone.
    QCOMPARE(usesRealPorts(static_cast<int>(argv.size()), argv.data()), real);
}

// In rows with an exit status of 0 or more, the simulate and trace columns only fill the row;
// parse() compares them just for runs that go on.
void StartOptionsTest::parse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("simulate");
    QTest::addColumn<QString>("trace");
    QTest::addColumn<int>("exitStatus");  // -1: the program runs
    QTest::newRow("nothing") << QStringList{} << false << QString() << -1;
    QTest::newRow("simulate and trace")
        << QStringList{QStringLiteral("--simulate"), QStringLiteral("--trace"), QStringLiteral("t.log")}
        << true << QStringLiteral("t.log") << -1;
    // The pictures for the documentation are made by a tool of their own.
    QTest::newRow("no screenshot option")
        << QStringList{QStringLiteral("--screenshot"), QStringLiteral("out")} << false << QString()
        << 2;
    // Help and version end the run with 0, and a command line that cannot be used ends it with 2.
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << false << QString() << 0;
    QTest::newRow("version") << QStringList{QStringLiteral("--version")} << false << QString() << 0;
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--bogus")} << false << QString()
                                    << 2;
    QTest::newRow("stray argument") << QStringList{QStringLiteral("file.ini")} << false << QString()
                                    << 2;
    // The word after --trace is used up as the file name, so trace is "--simulate" and simulate
    // stays false. realPorts_data expects true for the same words; the two must change together.
    QTest::newRow("--simulate as the trace file")
        << QStringList{QStringLiteral("--trace"), QStringLiteral("--simulate")} << false
        << QStringLiteral("--simulate") << -1;
    QTest::newRow("-platform offscreen --simulate")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--simulate")} << true
        << QString() << -1;
    // The program's own options stand before, between and after Qt's here, and t.log must still
    // reach --trace although -widgetcount follows it.
    QTest::newRow("Qt's options with and without values")
        << QStringList{QStringLiteral("--simulate"), QStringLiteral("-style"), QStringLiteral("fusion"),
                       QStringLiteral("-reverse"), QStringLiteral("-display"), QStringLiteral(":1"),
                       QStringLiteral("-qwindowgeometry"), QStringLiteral("640x480"), QStringLiteral("-stylesheet=a.qss"),
                       QStringLiteral("--trace"), QStringLiteral("t.log"), QStringLiteral("-widgetcount")}
        << true << QStringLiteral("t.log") << -1;
    QTest::newRow("--simulate as a window title")
        << QStringList{QStringLiteral("-qwindowtitle"), QStringLiteral("--simulate")} << false << QString() << -1;
    // If offscreen or gtk3 were taken for a stray argument, the status would be 2, as for
    // file.ini.
    QTest::newRow("a Qt option's value is no stray argument")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-platformtheme"),
                       QStringLiteral("gtk3")}
        << false << QString() << -1;
    // Not one of Qt's options.
    QTest::newRow("unknown single-dash option") << QStringList{QStringLiteral("-platforms")} << false << QString()
                                                << 2;
    // The trace file, though it looks like one of Qt's options.
    QTest::newRow("Qt's option as the trace file")
        << QStringList{QStringLiteral("--trace=-reverse"), QStringLiteral("--simulate")} << true
        << QStringLiteral("-reverse") << -1;
}

void StartOptionsTest::simulatedDrawer()
{
    // Puts the program name in front, because parseStartOptions expects it as the first entry of
    // the list.
    const auto parse = [](const QStringList& args) {
        return parseStartOptions(QStringList{QStringLiteral("kestrune")} + args);
    };
    const StartOptions none = parse({QStringLiteral("--simulate")});
    // Without the option the optional stays empty, so callers can tell it from a drawer given with
    // default behaviour.
    QVERIFY(!none.simulatedDrawer);

    // One value holds several items separated by commas: open-ms=30 sets a number, never-close
    // sets a flag, and neverOpen, which is not named, stays false.
    const StartOptions given = parse({QStringLiteral("--simulate"), QStringLiteral("--simulate-drawer=open-ms=30,never-close")});
    QVERIFY(!given.exitStatus);
    QVERIFY(given.simulatedDrawer);
    QCOMPARE(given.simulatedDrawer->openMs, 30u);
    QVERIFY(given.simulatedDrawer->neverClose);
    QVERIFY(!given.simulatedDrawer->neverOpen);

    // On the real ports there is no bus to put it on; a bad item is named.
    const StartOptions real = parse({QStringLiteral("--simulate-drawer=never-open")});
    // An absent status becomes -1 here, so a run that was wrongly accepted fails the comparison
    // with a readable number and no empty optional is read.
    QCOMPARE(real.exitStatus.value_or(-1), 2);
    QVERIFY2(real.output.contains(QStringLiteral("needs --simulate")), qPrintable(real.output));
    // --simulate is present this time, so the complaint has to be about the item and not about the
    // missing bus.
    const StartOptions bad = parse({QStringLiteral("--simulate"), QStringLiteral("--simulate-drawer=open-ms=soon")});
    QCOMPARE(bad.exitStatus.value_or(-1), 2);
    QVERIFY2(bad.output.startsWith(QStringLiteral("--simulate-drawer: open-ms=soon needs whole milliseconds")),
             qPrintable(bad.output));
}

void StartOptionsTest::settingsAndCodePage()
{
    // A value inherited from the shell would be used in place of the locale, and the check of the
    // source below would then fail.
    qunsetenv("KESTRUNE_CODEPAGE");
    const StartOptions none = parseStartOptions({QStringLiteral("kestrune")});
    QVERIFY(!none.exitStatus);
    QVERIFY(none.settingsFile.isEmpty());
    QCOMPARE(none.codePage.source, ini::CodePageSource::Locale);

    const StartOptions given = parseStartOptions({QStringLiteral("kestrune"), QStringLiteral("--settings"),
                                                  QStringLiteral("/x/a.ini"), QStringLiteral("--codepage=GBK")});
    QVERIFY(!given.exitStatus);
    QCOMPARE(given.settingsFile, QStringLiteral("/x/a.ini"));
    // The name is resolved to a number: GBK becomes code page 936.
    QCOMPARE(given.codePage.codePage.number(), 936);
    QCOMPARE(given.codePage.source, ini::CodePageSource::Option);

    // An empty file name is an error. It is not treated as though the option had been left out,
    // which gives an empty settingsFile and no exit status.
    QCOMPARE(parseStartOptions({QStringLiteral("kestrune"), QStringLiteral("--settings=")}).exitStatus.value_or(-1), 2);

    // An unknown name ends the run as a bad option does, given either way.
    for (const QString& bad : {QStringLiteral("--codepage=klingon"), QStringLiteral("--codepage=")}) {
        const StartOptions o = parseStartOptions({QStringLiteral("kestrune"), bad});
        QCOMPARE(o.exitStatus.value_or(-1), 2);
        QVERIFY2(o.output.startsWith(QStringLiteral("--codepage: unknown code page")), qPrintable(o.output));
    }
    // The variable is read anew on each call: the earlier calls saw it unset, and this one must
    // see 949.
    qputenv("KESTRUNE_CODEPAGE", "949");
    QCOMPARE(parseStartOptions({QStringLiteral("kestrune")}).codePage.codePage.number(), 949);
    // The variable still holds 949 at this point, so 1251 shows that the option wins over it.
    QCOMPARE(parseStartOptions({QStringLiteral("kestrune"), QStringLiteral("--codepage=1251")}).codePage.codePage.number(),
             1251);
    qputenv("KESTRUNE_CODEPAGE", "klingon");
    const StartOptions o = parseStartOptions({QStringLiteral("kestrune")});
    // Cleared before the checks, since a failing check leaves the slot at once. The bad name would
    // then stay set for the later slots and for the child process, which copies this environment.
    qunsetenv("KESTRUNE_CODEPAGE");
    QCOMPARE(o.exitStatus.value_or(-1), 2);
    QVERIFY2(o.output.startsWith(QStringLiteral("KESTRUNE_CODEPAGE: unknown code page \"klingon\"")),
             qPrintable(o.output));
}

void StartOptionsTest::parse()
{
    QFETCH(QStringList, args);
    QFETCH(bool, simulate);
    QFETCH(QString, trace);
    QFETCH(int, exitStatus);
    const StartOptions o = parseStartOptions(QStringList{QStringLiteral("kestrune")} + args);
    QCOMPARE(o.exitStatus.value_or(-1), exitStatus);
    if (exitStatus < 0) {
        QCOMPARE(o.simulate, simulate);
        QCOMPARE(o.traceFile, trace);
    } else {
        // Whatever ends the run, be it help, version or an error, must also give the user
        // something to read.
        QVERIFY(!o.output.isEmpty());
    }
}

// At most one of the two flags is set after parsing: when both options are given, simulate is true
// and simulatePorts is false, in whichever order they stand.
void StartOptionsTest::simulatedPortsWithRealPrinters_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("simulate");
    QTest::addColumn<bool>("simulatePorts");
    QTest::newRow("ports only") << QStringList{QStringLiteral("--simulate-ports")} << false << true;
    QTest::newRow("with a trace") << QStringList{QStringLiteral("--trace=t.log"), QStringLiteral("--simulate-ports")}
                                  << false << true;
    // --simulate simulates the printers as well, whatever else is given.
    QTest::newRow("both") << QStringList{QStringLiteral("--simulate-ports"), QStringLiteral("--simulate")} << true
                          << false;
}

void StartOptionsTest::simulatedPortsWithRealPrinters()
{
    QFETCH(QStringList, args);
    QFETCH(bool, simulate);
    QFETCH(bool, simulatePorts);
    const StartOptions o = parseStartOptions(QStringList{QStringLiteral("kestrune")} + args);
    QVERIFY(!o.exitStatus);
    QCOMPARE(o.simulate, simulate);
    QCOMPARE(o.simulatePorts, simulatePorts);
}

void StartOptionsTest::programStartsWithQtOptions()
{
    // The real program, with no display and no platform in its environment:
    // only -platform can make it start.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With these left in place the child could find a platform by itself, and the test would pass
    // even if -platform were ignored.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QLatin1String(name));
    // Holds the configuration, the settings file and the trace. It is declared before the
    // processes and so destroyed after them, which keeps the folder there while a child may still
    // use it.
    QTemporaryDir dir;
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());  // whatever it keeps, it keeps here
    QFile settings(dir.filePath(QStringLiteral("cashdrawer.ini")));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[M]\nopenaddr=48F\nstatus=48E\n");
    // Writes out what is still buffered, so that the child reads the whole file.
    settings.close();
    const QString trace = dir.filePath(QStringLiteral("trace.txt"));

    // The first run ends by itself, which tests the start and the exit code without having to stop
    // a window.
    QProcess version;
    version.setProcessEnvironment(env);
    version.start(QStringLiteral(KESTRUNE_PROGRAM), {QStringLiteral("-platform"), QStringLiteral("offscreen"),
                                                     QStringLiteral("--version")});
    QVERIFY(version.waitForFinished(60000));
    QCOMPARE(version.exitCode(), 0);
    QVERIFY(version.readAllStandardOutput().startsWith("kestrune "));

    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(KESTRUNE_PROGRAM),
                  {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-style"),
                   QStringLiteral("fusion"), QStringLiteral("-reverse"), QStringLiteral("--simulate"),
                   QStringLiteral("--settings"), settings.fileName(), QStringLiteral("--trace"), trace});
    QVERIFY(program.waitForStarted(60000));
    // The trace is opened once the options are read and the window system
    // is up; the window then stays until it is stopped.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(trace) || program.state() == QProcess::NotRunning, 60000);
    // The wait above also ends when the program stops early, so that a failed start is noticed
    // without waiting the full minute. This check tells the two cases apart and shows the
    // program's error output.
    QVERIFY2(program.state() == QProcess::Running, program.readAllStandardError().constData());
    // The window would stay open for good, so the program is asked to stop. Its exit code is not
    // checked, because it does not end of its own accord.
    program.terminate();
    QVERIFY(program.waitForFinished(60000));
    const QByteArray errors = program.readAllStandardError();
    QVERIFY2(!errors.contains("Unknown option"), errors.constData());
}

// kestrunectl --help describes these options in the same words
// (tests/cli); only the line breaks differ between the two helps.
void StartOptionsTest::helpDescribesSharedOptionsInTheTableWords()
{
    // Drops white space altogether instead of reducing it to one blank, so "a b" and "a", line
    // break, indent, "b" both become "ab" wherever the layout breaks a line.
    const auto unbroken = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s+"))); };
    const StartOptions help = parseStartOptions({QStringLiteral("kestrune"), QStringLiteral("--help")});
    QCOMPARE(help.exitStatus, std::optional<int>(0));
    const QString text = unbroken(help.output);
    // Goes through the shared table itself, so an option added there is checked here with no
    // change to this test.
    for (const SharedOptionText& option : sharedOptions()) {
        QVERIFY2(help.output.contains(QStringLiteral("--") + QString::fromLatin1(option.name)), option.name);
        QVERIFY2(text.contains(unbroken(QCoreApplication::translate(kSharedOptionsContext, option.description))),
                 option.name);
    }
}

void StartOptionsTest::helpLinesFitTheTerminal_data()
{
    QTest::addColumn<QString>("language");  // empty: English
    QTest::addColumn<QString>("usage");
    QTest::addColumn<QString>("heading");
    // The usage line must open the output. The heading is searched for with its line breaks, so
    // that it has to stand on a line of its own.
    QTest::newRow("English") << QString() << QStringLiteral("Usage: kestrune [options]\n")
                             << QStringLiteral("\nOptions:\n");
    QTest::newRow("zh_TW") << QStringLiteral("zh_TW") << QStringLiteral("用法：kestrune [選項]\n")
                           << QStringLiteral("\n選項：\n");
    QTest::newRow("zh_CN") << QStringLiteral("zh_CN") << QStringLiteral("用法：kestrune [选项]\n")
                           << QStringLiteral("\n选项：\n");
}

// Each line of --help fits the terminal it is laid out for, in each
// language; QCommandLineParser's own parts in Qt's words.
void StartOptionsTest::helpLinesFitTheTerminal()
{
    QFETCH(QString, language);
    QFETCH(QString, usage);
    QFETCH(QString, heading);
    // Stays empty for English. For the other rows it lives to the end of the slot, because the
    // help text is translated while parseStartOptions runs inside the loop below.
    std::optional<test::ScopedTranslations> translations;
    if (!language.isEmpty()) {
        translations.emplace(language);
        QVERIFY(translations->loaded());
    }
    // The width is passed in, so the result does not depend on the terminal the tests run in. The
    // narrow width forces more line breaks than the wide one.
    for (const std::size_t width : {60u, 100u}) {
        const StartOptions help = parseStartOptions({QStringLiteral("kestrune"), QStringLiteral("--help")}, width);
        QCOMPARE(help.exitStatus, std::optional<int>(0));
        QVERIFY2(help.output.startsWith(usage), qPrintable(help.output));
        QVERIFY2(help.output.contains(heading), qPrintable(help.output));
        for (const QString& line : help.output.split(QLatin1Char('\n'))) {
            // Counts terminal columns, not characters: the zh_TW usage line has 16 characters, but
            // five of them are double width, so it takes 21 columns.
            QVERIFY2(displayWidth(line.toUtf8().toStdString()) <= width,
                     qPrintable(QStringLiteral("%1 columns: %2").arg(width).arg(line)));
        }
    }
}

// Creates a QCoreApplication only, so these tests need no display, and Qt's window options reach
// parseStartOptions just as the rows give them.
QTEST_GUILESS_MAIN(StartOptionsTest)
#include "start_options_test.moc"
