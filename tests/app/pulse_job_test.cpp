// A pulse from the main window runs off the window's thread: the window
// keeps answering, a click during the pulse starts nothing, a long pulse
// shows its progress with Stop, and Stop, Escape and the close button all
// write the close value at once (the window ends only after it); a pulse
// cut so is said to be stopped, and no "reported open" check follows. A
// serial drawer's line pulse and warm-up show and stop the same way. A
// model whose pulse is over the limit is refused before any port is written.
// The pulse waits on a held fake clock: the test acts while it is in
// progress, whatever the machine's load, and the pulse lengths are exact.

#include "AppTestSupport.h"
#include "HeldWait.h"

#include "app/CProp.h"
#include "app/ReportedOpenLine.h"
#include "app/Templates.h"
#include "drawer/printer/PrinterTrace.h"
#include "drawer/printer/SimulatedPrinter.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>

using namespace kestrune;
using namespace kestrune::test;
using Kind = PortAccessRecord::Kind;
using std::chrono::milliseconds;

namespace {

// Selects the model named `name` as the user would.
void choose(DialogRig& rig, const QString& name)
{
    QComboBox* box = rig.dlg->modelBox();
    const int i = box->findText(name);
    QVERIFY(i >= 0);
    box->setCurrentIndex(i);
    Q_EMIT box->activated(i);
    QCOMPARE(rig.dlg->core().currentModel()->name, name);
}

std::vector<PortAccessRecord> writes(const SimulatedPortAccess& ports)
{
    std::vector<PortAccessRecord> out;
    for (const PortAccessRecord& r : ports.records()) {
        if (r.kind == Kind::Write)
            out.push_back(r);
    }
    return out;
}

// Waits until the pulse's open write is out.
bool openWritten(const SimulatedPortAccess& ports, std::uint16_t port)
{
    for (const PortAccessRecord& r : ports.records()) {
        if (r.kind == Kind::Write && r.port == port)
            return true;
    }
    return false;
}

// A main dialog on the long-pulses file whose pulses wait on a held fake
// clock, which the bus's records share.
struct HeldPulseRig {
    explicit HeldPulseRig(bool holds = true) : wait(holds) {}
    HeldWait wait;  // outlives the dialog, whose job cancels it on the way out
    DialogRig rig{"long-pulses.ini", PortStartFailure::None, &wait, wait.clock()};
};

// Any modal dialog that opens is closed at once and remembered: a click that
// should start nothing must not open one (it would wait for a human).
struct ModalWatch {
    ModalWatch()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                opened.append(m->windowTitle());
                m->close();
            }
        });
        timer.start(20);
    }
    QTimer timer;
    QStringList opened;
};

} // namespace

class PulseJobTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clickDuringPulseStartsNothing_data();
    void clickDuringPulseStartsNothing();
    void windowAnswersDuringPulse();
    void longPulseShowsProgressAndStopClosesAtOnce_data();
    void longPulseShowsProgressAndStopClosesAtOnce();
    void shortPulseShowsNoProgress();
    void serialDrawerWaitShowsProgressAndStopEndsIt_data();
    void serialDrawerWaitShowsProgressAndStopEndsIt();
    void closingDuringPulseWritesCloseFirst_data();
    void closingDuringPulseWritesCloseFirst();
    void pulseOverTheLimitIsRefusedUnwritten_data();
    void pulseOverTheLimitIsRefusedUnwritten();
};

void PulseJobTest::clickDuringPulseStartsNothing_data()
{
    QTest::addColumn<int>("secondId");
    QTest::addColumn<bool>("byKey");  // Space on the focused button instead of a click
    QTest::newRow("OPEN CASHDRAWER1 again") << int(app::IDC_OPEN_DRAWER1) << false;
    QTest::newRow("OPEN CASHDRAWER1 again, by key") << int(app::IDC_OPEN_DRAWER1) << true;
    QTest::newRow("OPEN CASHDRAWER2") << int(app::IDC_OPEN_DRAWER2) << false;
    QTest::newRow("GET STATUS") << int(app::IDC_GET_STATUS) << false;
    QTest::newRow("Setting") << int(app::IDC_SETTING) << false;
    QTest::newRow("Add Model") << int(app::IDC_ADD_MODEL) << false;
}

void PulseJobTest::clickDuringPulseStartsNothing()
{
    QFETCH(int, secondId);
    QFETCH(bool, byKey);
    HeldPulseRig held;
    DialogRig& rig = held.rig;
    rig.start();
    choose(rig, QStringLiteral("Quick"));  // 100 ms: no progress box in the way
    const QByteArray fileBefore = rig.fileBytes();
    QPushButton* first = rig.dlg->button(app::IDC_OPEN_DRAWER1);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Space);
    QVERIFY(rig.dlg->commandRunning());
    QTRY_VERIFY(held.wait.holding());
    QVERIFY(openWritten(rig.ports, 0x2F));

    ModalWatch watch;
    QPushButton* second = rig.dlg->button(secondId);
    for (int i = 0; i < 3; ++i) {  // a technician's double (and triple) click
        if (byKey) {
            second->setFocus();
            QTest::keyClick(second, Qt::Key_Space);
        } else {
            QTest::mouseClick(second, Qt::LeftButton);
        }
    }
    QVERIFY(held.wait.holding());  // all the clicks came during the pulse
    held.wait.release();
    rig.finishCommand();
    QTest::qWait(300);  // anything queued would have run by now

    const auto w = writes(rig.ports);
    QCOMPARE(w.size(), std::size_t{2});  // one pulse: open, close
    QCOMPARE(w[1].value, std::uint32_t{0});
    QCOMPARE(int(rig.ports.records().size()), 2);  // and no status read
    QCOMPARE(watch.opened, QStringList{});
    QCOMPARE(rig.messages.texts(), QStringList{});
    QCOMPARE(rig.fileBytes(), fileBefore);
    QCOMPARE(held.wait.waits(), std::vector<std::uint32_t>{100});
    QCOMPARE(held.wait.overran(), 0);
}

void PulseJobTest::windowAnswersDuringPulse()
{
    HeldPulseRig held;
    DialogRig& rig = held.rig;
    rig.start();
    choose(rig, QStringLiteral("Slow"));
    QTest::mouseClick(rig.dlg->button(app::IDC_OPEN_DRAWER1), Qt::LeftButton);
    QVERIFY(rig.dlg->commandRunning());
    QTRY_VERIFY(held.wait.holding());

    // While the pulse's wait is held, a timer of the window's thread fires
    // and the window repaints: a window thread blocked by the pulse would do
    // neither before the wait is let go.
    bool fired = false;
    bool firedDuringPulse = false;
    QTimer::singleShot(100, rig.dlg.get(), [&] {
        fired = true;
        firedDuringPulse = held.wait.holding() && rig.dlg->commandRunning();
    });
    int paints = 0;
    struct PaintCounter : QObject {
        int* count;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++*count;
            return false;
        }
    } counter;
    counter.count = &paints;
    rig.dlg->installEventFilter(&counter);
    rig.dlg->update();
    QTRY_VERIFY(fired);
    QVERIFY(firedDuringPulse);
    QTRY_VERIFY(paints > 0);
    QVERIFY(held.wait.holding());  // all of it during the pulse
    QVERIFY(rig.dlg->commandRunning());
    rig.dlg->removeEventFilter(&counter);
    rig.dlg->stopCommand();
    rig.finishCommand();
    QCOMPARE(held.wait.overran(), 0);
}

void PulseJobTest::longPulseShowsProgressAndStopClosesAtOnce_data()
{
    QTest::addColumn<int>("how");  // 0 the Stop button, 1 Escape in the progress box
    QTest::newRow("Stop button") << 0;
    QTest::newRow("Escape") << 1;
}

void PulseJobTest::longPulseShowsProgressAndStopClosesAtOnce()
{
    QFETCH(int, how);
    HeldPulseRig held;
    DialogRig& rig = held.rig;
    rig.dlg->setReportOpen(true);  // the status port reads closed: a whole pulse would be watched
    rig.start();
    choose(rig, QStringLiteral("Slow"));
    QTest::mouseClick(rig.dlg->button(app::IDC_OPEN_DRAWER2), Qt::LeftButton);
    QProgressDialog* progress = rig.dlg->progressDialog();
    QVERIFY(progress);
    QVERIFY(progress->isVisible());
    QCOMPARE(progress->maximum(), 3000);
    auto* label = progress->findChild<QLabel*>();
    QVERIFY(label);
    QVERIFY2(label->text().startsWith(QStringLiteral("Opening drawer 2 of \"Slow\"")), qPrintable(label->text()));
    auto* stop = progress->findChild<QPushButton*>();
    QVERIFY(stop);
    QCOMPARE(stop->text(), QStringLiteral("Stop"));
    QTRY_VERIFY(progress->value() > 0);  // it moves

    QTRY_VERIFY(held.wait.holding());
    QVERIFY(openWritten(rig.ports, 0x378));
    held.wait.advance(milliseconds(1200));  // Stop comes 1.2 s into the 3 s pulse
    if (how == 0)
        QTest::mouseClick(stop, Qt::LeftButton);
    else
        QTest::keyClick(progress, Qt::Key_Escape);
    rig.finishCommand();

    const auto w = writes(rig.ports);
    QCOMPARE(w.size(), std::size_t{3});  // GPIO set-up, open2, close
    QCOMPARE(w[1].value, std::uint32_t{2});
    QCOMPARE(w[2].port, std::uint16_t{0x378});
    QCOMPARE(w[2].value, std::uint32_t{0});
    // Closed when Stop came, not at the pulse's end; the wait was cut, not
    // run out.
    QCOMPARE(w[2].at - w[1].at, std::chrono::nanoseconds(milliseconds(1200)));
    QCOMPARE(held.wait.overran(), 0);
    QTRY_VERIFY(!rig.dlg->progressDialog());
    QVERIFY(rig.dlg->isVisible());  // Stop ends the pulse, not the program
    // Said to be stopped, never done; nothing watches for the drawer to open.
    QCOMPARE(rig.messages.texts(), QStringList{QStringLiteral("Drawer 2 was stopped after 1200 ms.")});
    QCOMPARE(rig.messages.shown.front().detail,
             QStringLiteral("Its close value was written at once; a pulse cut short may not have opened the drawer."));
    QVERIFY(rig.dlg->reportedOpenLine());
    QVERIFY(!rig.dlg->reportedOpenLine()->watching());
    QVERIFY(rig.dlg->reportedOpenLine()->isHidden());
}

// A serial drawer's waits are this program's too: the line pulse and the
// warm-up of a powered interface show their progress past 500 ms, and Stop
// (or Escape in the progress box) ends them at once: the line drops, or
// nothing is sent; the command says it was stopped, and no "reported open"
// check follows (the status before the kick is read, as for any OPEN).
void PulseJobTest::serialDrawerWaitShowsProgressAndStopEndsIt_data()
{
    QTest::addColumn<QString>("keys");           // the model's keys after connection and device
    QTest::addColumn<int>("how");                // 0 the Stop button, 1 Escape in the progress box
    QTest::addColumn<QString>("stopSays");       // the progress box's second line
    QTest::addColumn<QStringList>("traffic");    // the port's record, without times
    QTest::addColumn<QString>("said");
    QTest::newRow("2 s DTR pulse, Stop")
        << QStringLiteral("trigger=dtr\nsleep=2000\nstatusline=ri\n") << 0
        << QStringLiteral("Stop drops the DTR line at once.")
        << QStringList{QStringLiteral("dtr 0"), QStringLiteral("lines none"), QStringLiteral("dtr 1"),
                       QStringLiteral("dtr 0")}
        << QStringLiteral("Drawer 1 was stopped after 700 ms.");
    QTest::newRow("2 s RTS pulse, Escape")
        << QStringLiteral("trigger=rts\nsleep=2000\nstatusline=ri\n") << 1
        << QStringLiteral("Stop drops the RTS line at once.")
        << QStringList{QStringLiteral("rts 0"), QStringLiteral("lines none"), QStringLiteral("rts 1"),
                       QStringLiteral("rts 0")}
        << QStringLiteral("Drawer 1 was stopped after 700 ms.");
    QTest::newRow("2 s warm-up before a data kick, Stop")
        << QStringLiteral("power=dtr\nwarmup=2000\nstatusline=ri\n") << 0
        << QStringLiteral("Stop ends the warm-up at once; nothing is sent.")
        << QStringList{QStringLiteral("dtr 1"), QStringLiteral("dtr 0")}
        << QStringLiteral("Drawer 1 was not opened: stopped during the warm-up.");
    QTest::newRow("2 s warm-up before a DTR pulse, Escape")
        << QStringLiteral("trigger=dtr\nsleep=600\npower=rts\nwarmup=1400\nstatusline=ri\n") << 1
        << QStringLiteral("Stop drops the DTR line at once.")
        << QStringList{QStringLiteral("dtr 0"), QStringLiteral("rts 1"), QStringLiteral("rts 0")}
        << QStringLiteral("Drawer 1 was not opened: stopped during the warm-up.");
}

void PulseJobTest::serialDrawerWaitShowsProgressAndStopEndsIt()
{
    QFETCH(QString, keys);
    QFETCH(int, how);
    QFETCH(QString, stopSays);
    QFETCH(QStringList, traffic);
    QFETCH(QString, said);
    HeldPulseRig held;
    DialogRig& rig = held.rig;
    {
        QFile file(rig.settingsPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write((QStringLiteral("[Line]\nconnection=serial\ndevice=/dev/ttyS1\n") + keys).toUtf8());
    }
    SimulatedPrinter port(held.wait.clock());  // its records on the held clock
    rig.dlg->core().commands().setPrinterLinks(&port);
    rig.dlg->setReportOpen(true);
    rig.start();
    QTest::mouseClick(rig.dlg->button(app::IDC_OPEN_DRAWER1), Qt::LeftButton);
    QVERIFY(rig.dlg->commandRunning());
    QProgressDialog* progress = rig.dlg->progressDialog();
    QVERIFY(progress);
    QVERIFY(progress->isVisible());
    QCOMPARE(progress->maximum(), 2000);  // the warm-up and the pulse
    auto* label = progress->findChild<QLabel*>();
    QVERIFY(label);
    QVERIFY2(label->text().startsWith(QStringLiteral("Opening drawer 1 of \"Line\"")), qPrintable(label->text()));
    QVERIFY2(label->text().endsWith(u'\n' + stopSays), qPrintable(label->text()));
    auto* stop = progress->findChild<QPushButton*>();
    QVERIFY(stop);
    QCOMPARE(stop->text(), QStringLiteral("Stop"));

    QTRY_VERIFY(held.wait.holding());  // in the first wait: the pulse, or the warm-up
    held.wait.advance(milliseconds(700));
    if (how == 0)
        QTest::mouseClick(stop, Qt::LeftButton);
    else
        QTest::keyClick(progress, Qt::Key_Escape);
    rig.finishCommand();

    QStringList rows;
    const std::vector<PrinterTrafficRecord> records = port.records();
    for (const PrinterTrafficRecord& r : records)
        rows.append(formatTraceLine(r).section(u' ', 1).section(u' ', 0, 1));
    QCOMPARE(rows, traffic);
    // The line (or the power) dropped when Stop came, not at the wait's end.
    QCOMPARE(records.back().at - records[records.size() - 2].at, std::chrono::nanoseconds(milliseconds(700)));
    QCOMPARE(held.wait.waits().size(), std::size_t{1});  // nothing waited after the Stop
    QCOMPARE(held.wait.overran(), 0);
    QTRY_VERIFY(!rig.dlg->progressDialog());
    QVERIFY(rig.dlg->isVisible());
    QCOMPARE(rig.messages.texts(), QStringList{said});
    QVERIFY(rig.dlg->reportedOpenLine());
    QVERIFY(!rig.dlg->reportedOpenLine()->watching());
    QVERIFY(rig.dlg->reportedOpenLine()->isHidden());
    QVERIFY(rig.ports.records().empty());  // a serial drawer touches no port
}

void PulseJobTest::shortPulseShowsNoProgress()
{
    HeldPulseRig held;
    DialogRig& rig = held.rig;
    rig.start();
    choose(rig, QStringLiteral("Quick"));
    QTest::mouseClick(rig.dlg->button(app::IDC_OPEN_DRAWER1), Qt::LeftButton);
    QVERIFY(rig.dlg->commandRunning());
    QTRY_VERIFY(held.wait.holding());
    QVERIFY(!rig.dlg->progressDialog());  // none while it runs either
    held.wait.release();
    rig.finishCommand();
    QVERIFY(!rig.dlg->progressDialog());
    const auto w = writes(rig.ports);
    QCOMPARE(w.size(), std::size_t{2});
    QCOMPARE(w[1].at - w[0].at, std::chrono::nanoseconds(milliseconds(100)));  // the whole pulse
    QCOMPARE(held.wait.overran(), 0);
}

void PulseJobTest::closingDuringPulseWritesCloseFirst_data()
{
    QTest::addColumn<int>("how");  // 0 Escape, 1 the close button, 2 the window menu's Close
    QTest::newRow("Escape") << 0;
    QTest::newRow("close button") << 1;
    QTest::newRow("window menu Close") << 2;
}

void PulseJobTest::closingDuringPulseWritesCloseFirst()
{
    QFETCH(int, how);
    HeldPulseRig held;
    DialogRig& rig = held.rig;
    std::size_t writesWhenEnded = 0;
    QTimer whilePulsing;  // acts once the pulse's wait is held
    whilePulsing.setInterval(10);
    QTimer::singleShot(0, rig.dlg.get(), [&] {
        choose(rig, QStringLiteral("Slow"));
        QTest::mouseClick(rig.dlg->button(app::IDC_OPEN_DRAWER1), Qt::LeftButton);
        connect(&whilePulsing, &QTimer::timeout, rig.dlg.get(), [&] {
            if (!held.wait.holding())
                return;
            whilePulsing.stop();
            held.wait.advance(milliseconds(700));  // closed 0.7 s into the 3 s pulse
            // The window has the focus: the progress box is shown without
            // taking it, but the offscreen platform activates every window
            // it shows.
            QApplication::setActiveWindow(rig.dlg.get());
            if (how == 0)
                QTest::keyClick(rig.dlg->modelBox(), Qt::Key_Escape);
            else if (how == 1)
                rig.dlg->close();
            else
                rig.dlg->systemMenu()->actions().first()->trigger();
        });
        whilePulsing.start();
    });
    connect(rig.dlg.get(), &QDialog::finished, this, [&] { writesWhenEnded = writes(rig.ports).size(); });
    QCOMPARE(rig.dlg->DoModal(), int(QDialog::Rejected));
    QVERIFY(!rig.dlg->isVisible());
    QVERIFY(!rig.dlg->commandRunning());
    QCOMPARE(writesWhenEnded, std::size_t{3});  // the close write came before the end
    const auto w = writes(rig.ports);
    QCOMPARE(w.size(), std::size_t{3});
    QCOMPARE(w[2].port, std::uint16_t{0x378});
    QCOMPARE(w[2].value, std::uint32_t{0});
    // At once, not at the pulse's end: the wait was cut, not run out.
    QCOMPARE(w[2].at - w[1].at, std::chrono::nanoseconds(milliseconds(700)));
    QCOMPARE(held.wait.overran(), 0);
}

void PulseJobTest::pulseOverTheLimitIsRefusedUnwritten_data()
{
    QTest::addColumn<int>("buttonId");
    QTest::newRow("OPEN CASHDRAWER1") << int(app::IDC_OPEN_DRAWER1);
    QTest::newRow("OPEN CASHDRAWER2") << int(app::IDC_OPEN_DRAWER2);
}

void PulseJobTest::pulseOverTheLimitIsRefusedUnwritten()
{
    QFETCH(int, buttonId);
    DialogRig rig("long-pulses.ini");
    rig.start();
    choose(rig, QStringLiteral("Runaway"));
    QCOMPARE(rig.dlg->core().currentModel()->sleepMs, static_cast<std::uint32_t>(-5));  // kept as stored
    QTest::mouseClick(rig.dlg->button(buttonId), Qt::LeftButton);
    QVERIFY(!rig.dlg->commandRunning());
    QCOMPARE(rig.messages.texts(),
             QStringList{QStringLiteral("The model \"Runaway\" has a pulse of -5 ms (taken as 4294967291 ms), "
                                        "longer than the limit of 10000 ms: the drawer was not opened.")});
    QVERIFY(rig.ports.records().empty());
    QVERIFY(rig.wait.waits.empty());
}

QTEST_MAIN(PulseJobTest)
#include "pulse_job_test.moc"
