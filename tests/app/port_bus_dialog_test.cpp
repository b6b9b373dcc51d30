// One command at a time on the port bus, in the dialog program: while the
// drawer test runs, the main window's drawer buttons are off, say why, and
// clicks pulse nothing; a command of the window, and the drawer test, that
// find the bus held by another program wait for it on their worker thread,
// say so, and then run.

#include "AppTestSupport.h"

#include "app/DrawerTestWindow.h"
#include "app/NoticeLine.h"
#include "app/Templates.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace kestrune;
using namespace kestrune::test;
using Kind = PortAccessRecord::Kind;
using namespace std::chrono_literals;

namespace {

constexpr int kDrawerButtons[] = {app::IDC_OPEN_DRAWER1, app::IDC_OPEN_DRAWER2, app::IDC_GET_STATUS};
const QString kWaiting = QStringLiteral("Waiting for another command on the ports to end...");

// Zeta pulses 2F and reads bit 80 of 30; the bus reads 00 there: closed.
void chooseZeta(DialogRig& rig)
{
    rig.ports.setInputByte(0x30, 0x00);
    QComboBox* box = rig.dlg->modelBox();
    box->setCurrentIndex(box->findText(QStringLiteral("Zeta")));
    Q_EMIT box->activated(box->currentIndex());
}

int pulsesOn2F(const SimulatedPortAccess& ports)
{
    int n = 0;
    for (const PortAccessRecord& r : ports.records())
        n += r.kind == Kind::Write && r.port == 0x2F && r.value != 0;
    return n;
}

CycleSettings threeCycles()
{
    CycleSettings s;
    s.count = 3;
    s.open.withinMs = 300;  // it never opens: each cycle watches this long
    s.closeTimeout = 2s;
    s.pauseMs = 300;
    return s;
}

app::DrawerTestWindow* startDrawerTest(DialogRig& rig)
{
    rig.dlg->openDrawerTest();
    app::DrawerTestWindow* window = rig.dlg->drawerTestWindow();
    window->setSettings(threeCycles());
    window->start();
    return window;
}

} // namespace

class PortBusDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void drawerButtonsAreOffWhileTheDrawerTestRuns();
    void windowCommandWaitsForAnotherProgram();
    void drawerTestWaitsForAnotherProgram();
};

void PortBusDialogTest::drawerButtonsAreOffWhileTheDrawerTestRuns()
{
    DialogRig rig("zeta-then-alpha.ini");
    rig.start();
    chooseZeta(rig);
    QStringList toolTipsBefore;
    for (const int id : kDrawerButtons)
        toolTipsBefore.append(rig.dlg->button(id)->toolTip());

    app::DrawerTestWindow* window = startDrawerTest(rig);
    QVERIFY(window->running());
    for (const int id : kDrawerButtons) {
        QVERIFY2(!rig.dlg->button(id)->isEnabled(), qPrintable(rig.dlg->button(id)->text()));
        QCOMPARE(rig.dlg->button(id)->toolTip(),
                 QStringLiteral("Off while the drawer test runs: one command at a time on the drawer's ports."));
    }
    QVERIFY(!rig.dlg->button(app::IDC_OPEN_PORT)->isEnabled());
    QVERIFY(rig.dlg->noticeLine()->isVisible());
    QCOMPARE(rig.dlg->noticeLine()->text(),
             QStringLiteral("The drawer test is running: the drawer buttons are off until it ends."));

    // Clicks, keys and a command handed to the window directly: none pulses.
    for (int i = 0; i < 3; ++i) {
        for (const int id : kDrawerButtons) {
            QTest::mouseClick(rig.dlg->button(id), Qt::LeftButton);
            rig.dlg->button(id)->click();
        }
        rig.dlg->runCommand(rig.dlg->core().commands().prepareOpenDrawer(1));
        QVERIFY(!rig.dlg->commandRunning());
        QTest::qWait(50);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!window->running(), 15000);
    QCOMPARE(pulsesOn2F(rig.ports), 3);  // the test's three pulses only
    QCOMPARE(rig.messages.texts(), QStringList{});

    // Once it has ended, the buttons are back as they were.
    for (std::size_t i = 0; i < std::size(kDrawerButtons); ++i) {
        QVERIFY(rig.dlg->button(kDrawerButtons[i])->isEnabled());
        QCOMPARE(rig.dlg->button(kDrawerButtons[i])->toolTip(), toolTipsBefore[static_cast<qsizetype>(i)]);
    }
    QVERIFY(!rig.dlg->button(app::IDC_OPEN_PORT)->isEnabled());
    QVERIFY(rig.dlg->noticeLine()->isHidden());
    QTest::mouseClick(rig.dlg->button(app::IDC_OPEN_DRAWER1), Qt::LeftButton);
    rig.finishCommand();
    QCOMPARE(pulsesOn2F(rig.ports), 4);
}

void PortBusDialogTest::windowCommandWaitsForAnotherProgram()
{
    MonotonicWait wait;
    DialogRig rig("zeta-then-alpha.ini", PortStartFailure::None, &wait);
    rig.start();
    chooseZeta(rig);
    // Another program's command holds the bus.
    QCOMPARE(rig.ports.busLock().tryTake(), LockTry::Taken);
    for (const int id : {app::IDC_GET_STATUS, app::IDC_OPEN_DRAWER1}) {
        QTest::mouseClick(rig.dlg->button(id), Qt::LeftButton);
        // Not at once on the window's thread: on the job, which waits.
        QVERIFY(rig.dlg->commandRunning());
        QTRY_COMPARE(rig.dlg->noticeLine()->text(), kWaiting);
        QVERIFY(rig.dlg->noticeLine()->isVisible());
        QTest::qWait(100);
        QVERIFY(rig.dlg->commandRunning());
        QVERIFY(rig.ports.records().empty());
        rig.ports.busLock().release();
        rig.finishCommand();
        QVERIFY(rig.dlg->noticeLine()->isHidden());
        QVERIFY(!rig.ports.records().empty());
        rig.ports.clearRecords();
        QCOMPARE(rig.ports.busLock().tryTake(), LockTry::Taken);
    }
    rig.ports.busLock().release();
    QCOMPARE(rig.messages.texts(), QStringList{QStringLiteral("Status: Close")});

    // A free bus: GET STATUS is done at once, as before.
    QTest::mouseClick(rig.dlg->button(app::IDC_GET_STATUS), Qt::LeftButton);
    QVERIFY(!rig.dlg->commandRunning());
    QCOMPARE(rig.messages.texts().size(), 2);
}

void PortBusDialogTest::drawerTestWaitsForAnotherProgram()
{
    DialogRig rig("zeta-then-alpha.ini");
    rig.start();
    chooseZeta(rig);
    QCOMPARE(rig.ports.busLock().tryTake(), LockTry::Taken);
    app::DrawerTestWindow* window = startDrawerTest(rig);
    QTRY_COMPARE(window->statusLine()->text(), kWaiting);
    QTest::qWait(100);
    QVERIFY(rig.ports.records().empty());
    rig.ports.busLock().release();
    QTRY_VERIFY_WITH_TIMEOUT(!window->running(), 15000);
    QCOMPARE(pulsesOn2F(rig.ports), 3);
    QVERIFY(!window->statusLine()->text().contains(kWaiting));
}

QTEST_MAIN(PortBusDialogTest)
#include "port_bus_dialog_test.moc"
