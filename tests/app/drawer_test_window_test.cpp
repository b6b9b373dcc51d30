// The drawer test window against a simulated drawer: a run whose drawer
// opens, one that never opens, one left open, Stop, Escape and the close
// button during a run (each after the close value), the log, a log that
// cannot be written, a receipt-printer model; and through the main dialog, "10 Sec." and the window
// menu opening one window for the selected model.

#include "AppTestSupport.h"
#include "DrawerFixtures.h"
#include "HeldWait.h"

#include "app/DrawerTestJob.h"
#include "app/DrawerTestWindow.h"
#include "app/OpenTimeChart.h"
#include "app/Templates.h"
#include "drawer/printer/SimulatedPrinter.h"
#include "ports/SimulatedDrawer.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>

using namespace kestrune;
using namespace kestrune::test;
using Kind = PortAccessRecord::Kind;
using namespace std::chrono_literals;

namespace {

using kestrune::testing::tillModel;
using kestrune::testing::drawerBehaviour;

CycleSettings quickCycles(int count, std::uint32_t withinMs = 500, std::chrono::milliseconds closeTimeout = 2s)
{
    CycleSettings s;
    s.count = count;
    s.open.withinMs = withinMs;
    s.closeTimeout = closeTimeout;
    s.pauseMs = 0;
    return s;
}

// What a run waits on and times by: the real clock (a test that watches the
// window between the steps of a run), a fake clock whose every wait ends at
// once at its deadline (the run's logic, exact and at once), or a fake
// clock whose waits are held until the test lets them go (acting while a
// run waits).
enum class Timing { Real, Fake, Held };

// A drawer test window on a simulated bus with a simulated drawer wired to
// the model's ports; bus, drawer and run on one clock.
struct WindowRig {
    explicit WindowRig(DrawerBehaviour b, DrawerModel m = tillModel(20), Timing timing = Timing::Fake)
        : wait(timing == Timing::Held),
          bus(timing == Timing::Real ? SimulatedPortAccess::Clock{} : wait.clock()),
          drawer(bus, b, timing == Timing::Real ? SimulatedPortAccess::Clock{} : wait.clock()),
          model(m)
    {
        drawer.wire({m.openAddr, m.closeValue, m.statusAddr, m.statusMask});
        window = std::make_unique<app::DrawerTestWindow>(drawer, nullptr, QStringLiteral("/tmp/cashdrawer.ini"),
                                                         nullptr, timing == Timing::Real ? nullptr : &wait);
        window->setModel(m);
        window->show();
    }
    std::vector<PortAccessRecord> writes() const
    {
        std::vector<PortAccessRecord> out;
        for (const PortAccessRecord& r : bus.records()) {
            if (r.kind == Kind::Write)
                out.push_back(r);
        }
        return out;
    }
    bool closedLast() const
    {
        const auto w = writes();
        return !w.empty() && w.back().port == model.openAddr && w.back().value == model.closeValue;
    }
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < window->rows()->count(); ++i)
            out.append(window->rows()->item(i)->text());
        return out;
    }
    void finish() { QTRY_VERIFY_WITH_TIMEOUT(!window->running(), 15000); }
    // With held waits: lets the run go on, one wait at a time, until it
    // waits with `reached` true (the window's events delivered).
    bool stepUntil(const std::function<bool()>& reached)
    {
        QElapsedTimer generous;
        generous.start();
        while (generous.elapsed() < 15000) {
            QCoreApplication::processEvents();
            if (wait.holding()) {
                if (reached())
                    return true;
                // On to the next wait (or the end) before looking again.
                const std::size_t waited = wait.waits().size();
                wait.release();
                while (wait.holding() && wait.waits().size() == waited && generous.elapsed() < 15000)
                    QThread::yieldCurrentThread();
            }
            QThread::msleep(1);
        }
        return false;
    }

    test::HeldWait wait;
    SimulatedPortAccess bus;
    SimulatedDrawer drawer;
    DrawerModel model;
    std::unique_ptr<app::DrawerTestWindow> window;
};

} // namespace

class DrawerTestWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runsShowRowsCountersAndChart_data();
    void runsShowRowsCountersAndChart();
    void promptShowsWhileTheDrawerStandsOpen();
    void stoppingEndsAfterTheCloseValue_data();
    void stoppingEndsAfterTheCloseValue();
    void logGetsTheCycleLines();
    void unwritableLogStartsNothing();
    void printerModelRunsAlike();
    void tenSecAndMenuOpenOneWindowForTheSelectedModel();
    void secondsReadTheSameInEveryLocale();
    void aRunsReportsComeBeforeItsEndAndNoneAfter();
};

void DrawerTestWindowTest::runsShowRowsCountersAndChart_data()
{
    QTest::addColumn<DrawerBehaviour>("drawer");
    QTest::addColumn<CycleSettings>("settings");
    QTest::addColumn<QStringList>("rowPatterns");
    QTest::addColumn<QString>("counters");
    QTest::addColumn<QString>("status");

    QTest::newRow("opens") << drawerBehaviour(30, 300) << quickCycles(3)
                           << QStringList{QStringLiteral("^cycle 1/3: opened after \\d+ ms, closed after 0\\.\\d s$"),
                                          QStringLiteral("^cycle 2/3: opened after"),
                                          QStringLiteral("^cycle 3/3: opened after")}
                           << QStringLiteral("^Opened: 3    Failed: 0    Median: \\d+ ms    95th percentile: \\d+ ms$")
                           << QStringLiteral("^3 cycles: 3 opened, 0 failed to open, median open time \\d+ ms$");
    QTest::newRow("never opens") << drawerBehaviour(30, 60, true) << quickCycles(2, 100)
                                 << QStringList{QStringLiteral("^cycle 1/2: did not report open within 100 ms$"),
                                                QStringLiteral("^cycle 2/2: did not report open within 100 ms$")}
                                 << QStringLiteral("^Opened: 0    Failed: 2    Median: -    95th percentile: -$")
                                 << QStringLiteral("^2 cycles: 0 opened, 2 failed to open\n"
                                                   "2 of 2 cycles did not report open\\.$");
    QTest::newRow("never closes") << drawerBehaviour(30, 60, false, true) << quickCycles(3, 500, 300ms)
                                  << QStringList{QStringLiteral(
                                         "^cycle 1/3: opened after \\d+ ms, did not close within 0\\.3 s$")}
                                  << QStringLiteral("^Opened: 1    Failed: 0")
                                  << QStringLiteral("^1 cycle: 1 opened, 0 failed to open, median open time \\d+ ms\n"
                                                    "The drawer did not close within 0\\.3 s\\.$");
}

void DrawerTestWindowTest::runsShowRowsCountersAndChart()
{
    QFETCH(DrawerBehaviour, drawer);
    QFETCH(CycleSettings, settings);
    QFETCH(QStringList, rowPatterns);
    QFETCH(QString, counters);
    QFETCH(QString, status);

    WindowRig rig(drawer);
    rig.window->setSettings(settings);
    QTest::mouseClick(rig.window->startButton(), Qt::LeftButton);
    QVERIFY(rig.window->running());
    QVERIFY(!rig.window->startButton()->isEnabled());
    rig.finish();

    const QStringList rows = rig.rows();
    QCOMPARE(rows.size(), rowPatterns.size());
    for (int i = 0; i < rows.size(); ++i)
        QVERIFY2(QRegularExpression(rowPatterns[i]).match(rows[i]).hasMatch(), qPrintable(rows[i]));
    QVERIFY2(QRegularExpression(counters).match(rig.window->counters()->text()).hasMatch(),
             qPrintable(rig.window->counters()->text()));
    QVERIFY2(QRegularExpression(status).match(rig.window->statusLine()->text()).hasMatch(),
             qPrintable(rig.window->statusLine()->text()));
    QCOMPARE(static_cast<int>(rig.window->chart()->cycles().size()), rows.size());
    QVERIFY(!rig.window->prompt()->isVisible());
    QVERIFY(rig.window->startButton()->isEnabled());
    QVERIFY(rig.closedLast());
}

void DrawerTestWindowTest::promptShowsWhileTheDrawerStandsOpen()
{
    // The prompt is watched between the steps of the run: on the real clock.
    WindowRig rig(drawerBehaviour(20, 400), tillModel(20), Timing::Real);
    CycleSettings settings = quickCycles(2);
    settings.pauseMs = 400;  // time to see the prompt gone between the cycles
    rig.window->setSettings(settings);
    rig.window->start();
    // The prompt is up only while the drawer reads open, once per cycle.
    QTRY_VERIFY_WITH_TIMEOUT(rig.window->prompt()->isVisible(), 5000);
    QCOMPARE(rig.window->prompt()->text(), QStringLiteral("Close the drawer"));
    QVERIFY(rig.drawer.isOpen());
    QTRY_VERIFY_WITH_TIMEOUT(!rig.window->prompt()->isVisible(), 5000);
    QCOMPARE(rig.rows().size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(rig.window->prompt()->isVisible(), 5000);
    rig.finish();
    QVERIFY(!rig.window->prompt()->isVisible());
    QCOMPARE(rig.rows().size(), 2);
}

void DrawerTestWindowTest::stoppingEndsAfterTheCloseValue_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("duringPulse");
    QTest::addColumn<bool>("windowStays");
    for (const bool pulse : {false, true}) {
        const char* when = pulse ? "during the pulse" : "while it stands open";
        QTest::addRow("Stop %s", when) << QStringLiteral("stop") << pulse << true;
        QTest::addRow("Escape %s", when) << QStringLiteral("escape") << pulse << true;
        QTest::addRow("closing the window %s", when) << QStringLiteral("close") << pulse << false;
    }
}

void DrawerTestWindowTest::stoppingEndsAfterTheCloseValue()
{
    QFETCH(QString, how);
    QFETCH(bool, duringPulse);
    QFETCH(bool, windowStays);

    // A 5 s pulse, or a drawer that opens at once and is never closed (the
    // run would wait 30 s for it), on held waits: the run is stopped while
    // it waits, and the fake clock tells how long it went on.
    constexpr std::uint32_t kPulseMs = 5000;
    constexpr auto kCloseTimeout = 30s;
    WindowRig rig(drawerBehaviour(10, 60, false, true), tillModel(duringPulse ? kPulseMs : 10), Timing::Held);
    rig.window->setSettings(quickCycles(5, 500, kCloseTimeout));
    rig.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
    rig.window->start();
    if (duringPulse)
        QVERIFY(rig.stepUntil([&] { return rig.writes().size() == 1; }));  // the open value is out
    else
        QVERIFY(rig.stepUntil([&] { return rig.window->prompt()->isVisible(); }));
    const auto stoppedAt = rig.wait.now();

    if (how == QStringLiteral("stop"))
        QTest::mouseClick(rig.window->stopButton(), Qt::LeftButton);
    else if (how == QStringLiteral("escape"))
        QTest::keyClick(rig.window.get(), Qt::Key_Escape);
    else
        rig.window->close();
    // Still shown until the run has ended: the close value comes first.
    QVERIFY(rig.window->isVisible());
    rig.finish();
    // Ended when asked: no wait ran on after the stop, none was left held.
    QCOMPARE(rig.wait.now(), stoppedAt);
    QCOMPARE(rig.wait.overran(), 0);
    QVERIFY(rig.closedLast());
    const auto w = rig.writes();
    QCOMPARE(w.size(), std::size_t(2));  // one pulse: open, close
    // Cut when asked: the close value came before the pulse's end, on the
    // run's clock (an uncut pulse is never shorter).
    const auto length = w[1].at - w[0].at;
    if (duringPulse)
        QVERIFY2(length < std::chrono::milliseconds(kPulseMs), qPrintable(QString::number(length.count() / 1000000)));
    QTRY_COMPARE(rig.window->isVisible(), windowStays);
    if (windowStays) {
        QVERIFY(rig.window->statusLine()->text().contains(QStringLiteral("Interrupted after ")));
        QVERIFY(!rig.window->prompt()->isVisible());
        if (!duringPulse) {
            // The drawer did open, so the cycle counts.
            QCOMPARE(rig.rows().size(), 1);
            QVERIFY2(rig.rows().at(0).endsWith(QStringLiteral(", interrupted before it closed")),
                     qPrintable(rig.rows().at(0)));
        } else {
            QVERIFY(rig.rows().isEmpty());
        }
    }
}

void DrawerTestWindowTest::logGetsTheCycleLines()
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("drawer.jsonl"));
    WindowRig rig(drawerBehaviour(20, 300));
    rig.window->setSettings(quickCycles(2));
    rig.window->logEdit()->setText(log);
    rig.window->start();
    rig.finish();

    const QList<QByteArray> lines = readFile(log).trimmed().split('\n');
    QStringList events;
    for (const QByteArray& line : lines) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        events.append(o.value(QStringLiteral("event")).toString());
        QCOMPARE(o.value(QStringLiteral("model")).toString(), QStringLiteral("Till"));
        QVERIFY(o.contains(QStringLiteral("time")));
    }
    QCOMPARE(events, (QStringList{QStringLiteral("start"), QStringLiteral("cycle"), QStringLiteral("cycle"),
                                  QStringLiteral("summary")}));
    const QJsonObject start = QJsonDocument::fromJson(lines.first()).object();
    QCOMPARE(start.value(QStringLiteral("command")).toString(), QStringLiteral("cycle"));
    QCOMPARE(start.value(QStringLiteral("count")).toInt(), 2);
    const QJsonObject summary = QJsonDocument::fromJson(lines.last()).object();
    QCOMPARE(summary.value(QStringLiteral("opened")).toInt(), 2);
    QCOMPARE(summary.value(QStringLiteral("end")).toString(), QStringLiteral("completed"));

    // A second run appends to the same file.
    rig.window->start();
    rig.finish();
    QCOMPARE(readFile(log).trimmed().split('\n').size(), 8);
}

void DrawerTestWindowTest::unwritableLogStartsNothing()
{
    QTemporaryDir dir;
    WindowRig rig(drawerBehaviour(20, 40));
    rig.window->setSettings(quickCycles(2));
    rig.window->logEdit()->setText(dir.filePath(QStringLiteral("no-such-folder/drawer.jsonl")));
    rig.window->start();
    QVERIFY(!rig.window->running());
    QVERIFY(rig.writes().empty());
    QVERIFY2(rig.window->statusLine()->text().contains(QStringLiteral("no-such-folder/drawer.jsonl")),
             qPrintable(rig.window->statusLine()->text()));
}

void DrawerTestWindowTest::printerModelRunsAlike()
{
    constexpr std::uint8_t kShut = 0x12;  // a status byte with the drawer switch (bit 2) low
    SimulatedPrinter printer;
    printer.setAnswer(kShut);
    SimulatedPortAccess bus;
    DrawerModel m;
    m.name = QStringLiteral("Receipt");
    m.connection = QStringLiteral("printer");
    m.device = QStringLiteral("/dev/usb/lp0");
    m.sleepMs = 100;
    m.statusMask = 0x04;
    app::DrawerTestWindow window(bus, &printer, QString());
    window.setModel(m);
    window.setSettings(quickCycles(1, 3000, 10s));
    window.show();
    window.start();

    const auto kicked = [&] {
        for (const PrinterTrafficRecord& r : printer.records()) {
            if (r.kind == PrinterTrafficRecord::Kind::Send && r.bytes.startsWith("\x1b\x70"))
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(kicked(), 5000);
    printer.setAnswer(SimulatedPrinter::kDefaultAnswer);  // the drawer springs open
    QTRY_VERIFY_WITH_TIMEOUT(window.prompt()->isVisible(), 5000);
    printer.setAnswer(kShut);  // and is pushed shut
    QTRY_VERIFY_WITH_TIMEOUT(!window.running(), 10000);
    QCOMPARE(window.rows()->count(), 1);
    const QString row = window.rows()->item(0)->text();
    QVERIFY2(QRegularExpression(QStringLiteral("^cycle 1/1: opened after \\d+ ms, closed after \\d+\\.\\d s$"))
                 .match(row)
                 .hasMatch(),
             qPrintable(row));
    QVERIFY(bus.records().empty());  // a printer model touches no port
}

void DrawerTestWindowTest::tenSecAndMenuOpenOneWindowForTheSelectedModel()
{
    DialogRig rig("zeta-then-alpha.ini");
    rig.start();
    QPushButton* tenSec = rig.dlg->button(app::IDC_TEN_SEC);
    QCOMPARE(tenSec->text(), QStringLiteral("10 Sec."));
    QTest::mouseClick(tenSec, Qt::LeftButton);
    app::DrawerTestWindow* window = rig.dlg->drawerTestWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(!window->isModal());
    QCOMPARE(window->windowTitle(), QStringLiteral("Drawer test - Alpha"));
    QCOMPARE(window->settings().pauseMs, 10000u);
    QCOMPARE(window->model().openAddr, std::uint16_t(0x48F));

    // The menu opens the same window, now for the model chosen since.
    QComboBox* box = rig.dlg->modelBox();
    box->setCurrentIndex(box->findText(QStringLiteral("Zeta")));
    Q_EMIT box->activated(box->currentIndex());
    QAction* entry = nullptr;
    for (QAction* a : rig.dlg->systemMenu()->actions()) {
        if (a->text() == QStringLiteral("Drawer test..."))
            entry = a;
    }
    QVERIFY(entry);
    entry->trigger();
    QCOMPARE(rig.dlg->drawerTestWindow(), window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Drawer test - Zeta"));
    QVERIFY(rig.messages.shown.empty());
}

void DrawerTestWindowTest::secondsReadTheSameInEveryLocale()
{
    // German writes 1,5; the window, like kestrunectl, takes 1.5 whatever
    // the locale.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SimulatedPortAccess bus;
    app::DrawerTestWindow window(bus, nullptr, QString());
    window.show();
    const QList<QDoubleSpinBox*> seconds = window.findChildren<QDoubleSpinBox*>();
    QCOMPARE(seconds.size(), 2);  // close timeout, pause
    for (QDoubleSpinBox* box : seconds) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("2.5"));
        box->interpretText();
        QCOMPARE(box->value(), 2.5);
        QCOMPARE(box->text(), QStringLiteral("2.5 s"));
    }
    QLocale::setDefault(before);
    QCOMPARE(window.settings().closeTimeout, std::chrono::milliseconds(2500));
    QCOMPARE(window.settings().pauseMs, 2500u);
}

// The window waits for a run on its thread when it closes: what the run
// reported before it ended is delivered before finished, and nothing of it
// after, whether the events were waiting in the queue or not.
void DrawerTestWindowTest::aRunsReportsComeBeforeItsEndAndNoneAfter()
{
    SimulatedPortAccess bus;
    SimulatedDrawer drawer(bus, drawerBehaviour(5, 20));
    const DrawerModel m = tillModel(10);
    drawer.wire({m.openAddr, m.closeValue, m.statusAddr, m.statusMask});
    app::DrawerTestJob job(drawer, nullptr);
    QStringList seen;
    connect(&job, &app::DrawerTestJob::cycleDone, this, [&](const CycleResult&) { seen.append(QStringLiteral("cycle")); });
    connect(&job, &app::DrawerTestJob::finished, this,
            [&](const CycleSummary&, const CommandResult&) { seen.append(QStringLiteral("finished")); });
    QVERIFY(job.start({m, quickCycles(3), QString(), QString()}).ok());
    // No event loop runs until the run is over: its reports wait in the queue.
    job.waitForFinished();
    QCOMPARE(seen, (QStringList{QStringLiteral("cycle"), QStringLiteral("cycle"), QStringLiteral("cycle"),
                                QStringLiteral("finished")}));
    QCoreApplication::processEvents();
    QTest::qWait(50);
    QCOMPARE(seen.size(), 4);
}

QTEST_MAIN(DrawerTestWindowTest)
#include "drawer_test_window_test.moc"
