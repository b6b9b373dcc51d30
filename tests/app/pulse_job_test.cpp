// A pulse from the main window runs off the window's thread: the window
// keeps answering, a click during the pulse starts nothing, a long pulse
// shows its progress with Stop, and Stop, Escape and the close button all
// write the close value at once (the window ends only after it). A model
// whose pulse is over the limit is refused before any port is written.

#include "AppTestSupport.h"

#include "app/CProp.h"
#include "app/Templates.h"

#include <QComboBox>
#include <QElapsedTimer>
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
    MonotonicWait wait;
    DialogRig rig("long-pulses.ini", PortStartFailure::None, &wait);
    rig.start();
    choose(rig, QStringLiteral("Quick"));  // 100 ms: no progress box in the way
    const QByteArray fileBefore = rig.fileBytes();
    QPushButton* first = rig.dlg->button(app::IDC_OPEN_DRAWER1);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Space);
    QVERIFY(rig.dlg->commandRunning());
    QTRY_VERIFY(openWritten(rig.ports, 0x2F));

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
    rig.finishCommand();
    QTest::qWait(300);  // anything queued would have run by now

    const auto w = writes(rig.ports);
    QCOMPARE(w.size(), std::size_t{2});  // one pulse: open, close
    QCOMPARE(w[1].value, std::uint32_t{0});
    QCOMPARE(int(rig.ports.records().size()), 2);  // and no status read
    QCOMPARE(watch.opened, QStringList{});
    QCOMPARE(rig.messages.texts(), QStringList{});
    QCOMPARE(rig.fileBytes(), fileBefore);
}

void PulseJobTest::windowAnswersDuringPulse()
{
    MonotonicWait wait;
    DialogRig rig("long-pulses.ini", PortStartFailure::None, &wait);
    rig.start();
    choose(rig, QStringLiteral("Slow"));
    QTest::mouseClick(rig.dlg->button(app::IDC_OPEN_DRAWER1), Qt::LeftButton);
    QVERIFY(rig.dlg->commandRunning());

    // A timer of the window's thread fires on time, and the window repaints.
    QElapsedTimer clock;
    clock.start();
    qint64 firedAt = -1;
    QTimer::singleShot(100, rig.dlg.get(), [&] { firedAt = clock.elapsed(); });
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
    QTRY_VERIFY(firedAt >= 0);
    QVERIFY2(firedAt < 1000, qPrintable(QString::number(firedAt)));
    QTRY_VERIFY(paints > 0);
    QVERIFY(rig.dlg->commandRunning());  // all of it during the pulse
    rig.dlg->removeEventFilter(&counter);
    rig.dlg->stopCommand();
    rig.finishCommand();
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
    MonotonicWait wait;
    DialogRig rig("long-pulses.ini", PortStartFailure::None, &wait);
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

    QTRY_VERIFY(openWritten(rig.ports, 0x378));
    QTest::qWait(200);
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
    const auto length = w[2].at - w[1].at;
    QVERIFY2(length >= milliseconds(200) && length < milliseconds(1500),
             qPrintable(QString::number(length.count() / 1000000)));
    QTRY_VERIFY(!rig.dlg->progressDialog());
    QVERIFY(rig.dlg->isVisible());  // Stop ends the pulse, not the program
    QVERIFY(rig.messages.shown.empty());
}

void PulseJobTest::shortPulseShowsNoProgress()
{
    MonotonicWait wait;
    DialogRig rig("long-pulses.ini", PortStartFailure::None, &wait);
    rig.start();
    choose(rig, QStringLiteral("Quick"));
    QTest::mouseClick(rig.dlg->button(app::IDC_OPEN_DRAWER1), Qt::LeftButton);
    QVERIFY(rig.dlg->commandRunning());
    QVERIFY(!rig.dlg->progressDialog());
    rig.finishCommand();
    const auto w = writes(rig.ports);
    QCOMPARE(w.size(), std::size_t{2});
    QVERIFY(w[1].at - w[0].at >= milliseconds(100));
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
    MonotonicWait wait;
    DialogRig rig("long-pulses.ini", PortStartFailure::None, &wait);
    QElapsedTimer clock;
    std::size_t writesWhenEnded = 0;
    QTimer::singleShot(0, rig.dlg.get(), [&] {
        choose(rig, QStringLiteral("Slow"));
        QTest::mouseClick(rig.dlg->button(app::IDC_OPEN_DRAWER1), Qt::LeftButton);
        QTimer::singleShot(300, rig.dlg.get(), [&] {
            clock.start();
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
    });
    connect(rig.dlg.get(), &QDialog::finished, this, [&] { writesWhenEnded = writes(rig.ports).size(); });
    QCOMPARE(rig.dlg->DoModal(), int(QDialog::Rejected));
    QVERIFY(clock.elapsed() < 1500);  // at once, not at the pulse's end
    QVERIFY(!rig.dlg->isVisible());
    QVERIFY(!rig.dlg->commandRunning());
    QCOMPARE(writesWhenEnded, std::size_t{3});  // the close write came before the end
    const auto w = writes(rig.ports);
    QCOMPARE(w.size(), std::size_t{3});
    QCOMPARE(w[2].port, std::uint16_t{0x378});
    QCOMPARE(w[2].value, std::uint32_t{0});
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
