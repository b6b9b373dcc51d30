// The port monitor: an input byte set in it is what GET STATUS reads, bad
// input is refused with a reason, every access shows up with the very times
// --trace writes, the timing strip draws the last pulse, the monitor of real
// ports is read-only, and the window menu reopens it wholly on screen.

#include "AppTestSupport.h"
#include "HeldWait.h"

#include "app/CPortMonitor.h"
#include "app/PulseStrip.h"
#include "app/Templates.h"
#include "app/WindowPlacement.h"
#include "core/PortStack.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

using namespace kestrune;
using namespace kestrune::test;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// Two setups are used. Tests that go through the main window take a DialogRig and watch its
// recorder; the others build a bus or port stack and a monitor directly. Data that passes through
// the recorder reaches the monitor's views with a delay, so those checks retry, while setting an
// input byte takes effect at once.
class PortMonitorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void inputByteReachesGetStatus_data();
    void inputByteReachesGetStatus();
    void badInputIsRefusedWithAReason_data();
    void badInputIsRefusedWithAReason();
    void sameTimesAsTheTrace();
    void timingStripDrawsTheLastPulse();
    void stripLabelsInValueOrder_data();
    void stripLabelsInValueOrder();
    void realPortsMonitorIsReadOnly();
    void windowMenuReopensItOnScreen();
    void placedBesideTheWindowOnScreen_data();
    void placedBesideTheWindowOnScreen();
};

// The fixture's mask for Alpha is 10 hex, and a set bit means open. The trace line is matched from
// the word read onwards, because the time before it differs from run to run.
void PortMonitorTest::inputByteReachesGetStatus_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("traceLineEnd");
    // ef & 10 is 0, so the drawer reads as closed, although every other bit of the byte is set.
    QTest::newRow("mask bit clear: closed") << "48f" << "ef" << QString::fromUtf16(kStatusClose)
                                            << "read 0x048F 0x00EF 1";
    QTest::newRow("mask bit set: open") << "0x48F" << "10" << QString::fromUtf16(kStatusOpen)
                                        << "read 0x048F 0x0010 1";
    // Full-width forms, as an East Asian input method may type them, are folded to 0x48F and ef
    // before they are parsed.
    QTest::newRow("typed in full width") << QStringLiteral("０ｘ４８Ｆ") << QStringLiteral("ｅｆ")
                                         << QString::fromUtf16(kStatusClose) << "read 0x048F 0x00EF 1";
    // The refused value leaves the port at FF, the byte of an input that was not set. FF & 10 is
    // 10, so the status is open.
    QTest::newRow("no number: refused, bus floats") << "48f" << "zz"
                                                    << QString::fromUtf16(kStatusOpen)
                                                    << "read 0x048F 0x00FF 1";
}

void PortMonitorTest::inputByteReachesGetStatus()
{
    QFETCH(QString, port);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(QString, traceLineEnd);
    DialogRig rig("zeta-then-alpha.ini");  // Alpha: status port 48F, mask 10
    rig.start();
    // The monitor has the dialog as its Qt parent but lives on the stack. Being declared after the
    // rig, it is destroyed first and takes itself off the parent's list; in the other order the
    // dialog would try to delete a stack object.
    app::CPortMonitor monitor(rig.recorder, &rig.ports, rig.dlg.get());
    monitor.show();
    monitor.portField()->setText(port);
    monitor.valueField()->setText(value);
    // The result is not checked here, since one row is meant to be refused.
    monitor.OnSetInput();

    QTest::mouseClick(rig.dlg->button(app::IDC_GET_STATUS), Qt::LeftButton);
    QCOMPARE(rig.messages.texts(), QStringList{message});
    QTRY_VERIFY(monitor.traceView()->toPlainText().endsWith(traceLineEnd));
}

// Each reason is the exact text up to the closing sentence that the test adds. Too large, not a
// number and empty are three separate refusals.
void PortMonitorTest::badInputIsRefusedWithAReason_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reason");
    QTest::newRow("byte above ff") << "48f" << "1ff" << "The byte \"1ff\" is too large: at most ff.";
    QTest::newRow("byte not hex") << "48f" << "zz" << "The byte \"zz\" is not a hexadecimal number.";
    // The whole text has to be hexadecimal. A parser that stopped at the first bad character would
    // accept 1f here.
    QTest::newRow("byte with junk after") << "48f" << "1fz" << "The byte \"1fz\" is not a hexadecimal number.";
    QTest::newRow("byte negative") << "48f" << "-1" << "The byte \"-1\" is not a hexadecimal number.";
    QTest::newRow("byte empty") << "48f" << "" << "Enter the byte in hexadecimal.";
    QTest::newRow("port above ffff") << "10000" << "10" << "The port \"10000\" is too large: at most ffff.";
    // Nineteen hex digits do not fit in 64 bits. The overflow must still be reported as too large
    // and not as text that is no number.
    QTest::newRow("port far above") << "123456789abcdef0123" << "10"
                                    << "The port \"123456789abcdef0123\" is too large: at most ffff.";
    QTest::newRow("port 0x alone") << "0x" << "10" << "The port \"0x\" is not a hexadecimal number.";
    // Digits of other scripts are digits to Unicode, but no hexadecimal.
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("٤٨") << "10"
                                         << QStringLiteral("The port \"٤٨\" is not a hexadecimal number.");
    // The message quotes the folded text, 48g, and not the full-width characters that were typed.
    QTest::newRow("full-width letter past f") << QStringLiteral("４８ｇ") << "10"
                                              << "The port \"48g\" is not a hexadecimal number.";
}

void PortMonitorTest::badInputIsRefusedWithAReason()
{
    QFETCH(QString, port);
    QFETCH(QString, value);
    QFETCH(QString, reason);
    // The tracer wraps the bus and the monitor is given both, so they are declared in this order
    // and destroyed in reverse.
    SimulatedPortAccess bus;
    TracingPortAccess records(bus);
    app::CPortMonitor monitor(records, &bus);
    monitor.show();
    monitor.portField()->setText(port);
    monitor.valueField()->setText(value);
    QVERIFY(!monitor.OnSetInput());
    QVERIFY(monitor.inputError()->isVisible());
    QCOMPARE(monitor.inputError()->text(), reason + QStringLiteral(" Nothing was set."));
    // Both places where a wrong write could land are looked at: the port of the byte rows, and
    // port 0, where 10000 cut to 16 bits or a failed conversion to 0 would end up.
    QCOMPARE(bus.inputByte(0x48F), std::uint8_t{0xFF});
    QCOMPARE(bus.inputByte(0x0000), std::uint8_t{0xFF});

    // Put right, it is taken and the reason goes.
    monitor.portField()->setText(QStringLiteral(" 0x48F "));
    monitor.valueField()->setText(QStringLiteral("0F"));
    // The port was given with spaces around it and a 0x prefix, so this also shows that both are
    // accepted.
    QVERIFY(monitor.OnSetInput());
    QVERIFY(!monitor.inputError()->isVisible());
    QCOMPARE(bus.inputByte(0x48F), std::uint8_t{0x0F});
}

void PortMonitorTest::sameTimesAsTheTrace()
{
    QTemporaryDir dir;
    const QString tracePath = dir.filePath(QStringLiteral("trace.txt"));
    PortStack stack(true);
    // Tracing starts before the first access, so that the file holds the same records as the view.
    QVERIFY(stack.traceTo(tracePath).ok());
    // This monitor is not shown, so the trace view has to fill while its window is hidden.
    app::CPortMonitor monitor(stack.recorder(), stack.simulated());
    MonotonicWait wait;
    ModelTable table;
    SortedModelList list;
    DrawerCommands commands(table, list, stack.ports(), wait);
    DrawerModel m;
    m.openAddr = 0x378;
    m.open1Value = 1;
    m.sleepMs = 30;
    // A pulse makes two accesses, the open write and the close write. With the read below that
    // gives the three lines expected in the file.
    commands.pulse(m, 1);
    std::uint32_t v = 0;
    stack.ports().GetPortVal(0x379, &v, 1);

    // The stack is still tracing while the file is read, so lines must get there without waiting
    // for the trace to be closed. Skipping empty parts drops the one after the last newline.
    const QStringList traced = QString::fromLatin1(readFile(tracePath)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(traced.size(), 3);
    // Whole lines are compared, times included. That holds only if file and view take the time
    // from one record; two clock readings would differ in the last digits.
    QTRY_COMPARE(monitor.traceView()->toPlainText().split(QLatin1Char('\n')), traced);
}

void PortMonitorTest::timingStripDrawsTheLastPulse()
{
    // The pulses wait on a held fake clock that the records share: the
    // strip is looked at while a pulse runs, and its times are exact.
    HeldWait wait;
    DialogRig rig("zeta-then-alpha.ini", PortStartFailure::None, &wait, wait.clock());
    rig.start();
    app::CPortMonitor monitor(rig.recorder, &rig.ports, rig.dlg.get());
    // Connects the strip to the command object whose pulses it is to draw; the recorder given to
    // the constructor feeds the trace view.
    monitor.watchPulses(rig.dlg->core().commands());
    monitor.show();
    app::PulseStrip* strip = monitor.pulseStrip();
    QCOMPARE(strip->pulse(), std::nullopt);
    QTest::mouseClick(rig.dlg->button(app::IDC_OPEN_DRAWER1), Qt::LeftButton);  // Alpha: 200 ms
    QTRY_VERIFY(wait.holding());
    wait.release();
    rig.finishCommand();
    QTRY_VERIFY(strip->pulse().has_value());
    QVERIFY(!strip->pulseInProgress());

    // Kept as a copy, to be compared with the strip again after the status read.
    const PulseTiming pulse = *monitor.pulseStrip()->pulse();
    QCOMPARE(pulse.port, std::uint16_t{0x48F});
    QCOMPARE(pulse.openValue, std::uint32_t{8});
    QCOMPARE(pulse.closeValue, std::uint32_t{0});
    QCOMPARE(pulse.openAt, nanoseconds(0));
    QCOMPARE(pulse.length(), nanoseconds(milliseconds(200)));
    QCOMPARE(monitor.pulseStrip()->caption(),
             QStringLiteral("Last pulse: port 0x048F at 0x0008 for 200.000 ms, then 0x0000"));
    // The length it writes is the one between the two lines of the trace view.
    const QStringList lines = monitor.traceView()->toPlainText().split(QLatin1Char('\n'));
    // The last two lines are the open and the close write, each beginning with its time in
    // seconds. A gap of 0.2 times 1000 gives 200, and 200000000 ns divided by 1e6 gives 200 as
    // well; rounding absorbs the error of the decimal text.
    const double open = lines[lines.size() - 2].section(QLatin1Char(' '), 0, 0).toDouble();
    const double close = lines.last().section(QLatin1Char(' '), 0, 0).toDouble();
    QCOMPARE(qRound((close - open) * 1000.0), qRound(static_cast<double>(pulse.length().count()) / 1e6));

    // A status read five seconds later leaves the strip as it was.
    wait.advance(std::chrono::seconds(5));
    QTest::mouseClick(rig.dlg->button(app::IDC_GET_STATUS), Qt::LeftButton);
    // Nothing is supposed to change, so there is no condition to wait for. The pause gives a wrong
    // update time to arrive before the comparison.
    QTest::qWait(50);
    QCOMPARE(monitor.pulseStrip()->pulse(), std::optional<PulseTiming>(pulse));
    QVERIFY(!monitor.pulseStrip()->grab().isNull());
    QCOMPARE(strip->levelLabels(), (QStringList{QStringLiteral("0x0008"), QStringLiteral("0x0000")}));

    // A second pulse: while it runs the strip shows it from its open write,
    // never the pause since the first (close value, then the open value).
    QTest::mouseClick(rig.dlg->button(app::IDC_OPEN_DRAWER1), Qt::LeftButton);
    QTRY_VERIFY(wait.holding());
    // The worker holds in its wait before the strip has heard of the open write, so this needs a
    // retry of its own.
    QTRY_VERIFY(strip->pulseInProgress().has_value());
    QCOMPARE(strip->caption(),
             QStringLiteral("Pulse in progress: port 0x048F at 0x0008 since 5.200000 s (open write)"));
    QCOMPARE(strip->pulseInProgress()->value, std::uint32_t{8});
    QVERIFY(!strip->grab().isNull());
    wait.release();
    rig.finishCommand();
    QTRY_VERIFY(!strip->pulseInProgress().has_value());
    QCOMPARE(strip->pulse()->openValue, std::uint32_t{8});
    QCOMPARE(strip->pulse()->closeValue, std::uint32_t{0});
    // The first pulse took 200 ms and the clock was then moved on by 5 s, so the second opens at
    // 5200 ms, the 5.200000 s of the caption above.
    QCOMPARE(strip->pulse()->openAt, nanoseconds(milliseconds(5200)));
    QCOMPARE(strip->pulse()->length(), nanoseconds(milliseconds(200)));
    QCOMPARE(wait.waits(), (std::vector<std::uint32_t>{200, 200}));
    QCOMPARE(wait.overran(), 0);
}

// The larger value belongs at the top whichever of the two opens the drawer; the second row swaps
// the values of the first and expects the same labels.
void PortMonitorTest::stripLabelsInValueOrder_data()
{
    QTest::addColumn<int>("openValue");
    QTest::addColumn<int>("closeValue");
    QTest::addColumn<QStringList>("labels");  // top to bottom
    QTest::newRow("open value high") << 0x8 << 0x0 << QStringList{QStringLiteral("0x0008"), QStringLiteral("0x0000")};
    QTest::newRow("open value low (active low)") << 0x0 << 0x8 << QStringList{QStringLiteral("0x0008"), QStringLiteral("0x0000")};
    QTest::newRow("wide values") << 0x1FF << 0xFF << QStringList{QStringLiteral("0x01FF"), QStringLiteral("0x00FF")};
}

void PortMonitorTest::stripLabelsInValueOrder()
{
    QFETCH(int, openValue);
    QFETCH(int, closeValue);
    QFETCH(QStringList, labels);
    app::PulseStrip strip;
    // The strip stands alone here, without a layout or a shown window to size it, so it is given
    // its preferred size before it is drawn.
    strip.resize(strip.sizeHint());
    // Open at 5 ms and closed at 205 ms, which makes the 200.000 ms in the caption.
    strip.setPulse(PulseTiming{0x48F, std::uint32_t(openValue), std::uint32_t(closeValue), milliseconds(5),
                               milliseconds(205)});
    QCOMPARE(strip.levelLabels(), labels);
    // Finds the open value's label by its rank. For 0x0 opening and 0x8 closing, 0 > 8 is false,
    // so index 1 is taken, which is 0x0000.
    QVERIFY(strip.caption().startsWith(QStringLiteral("Last pulse: port 0x048F at %1 for 200.000 ms")
                                           .arg(labels[openValue > closeValue ? 0 : 1])));
    // Grabbing the widget makes it paint, so the drawing code runs for these values too.
    QVERIFY(!strip.grab().isNull());
}

void PortMonitorTest::realPortsMonitorIsReadOnly()
{
    // Real ports are never used in tests: a simulated bus stands in, given
    // to the monitor as real ports are, without input bytes to set.
    SimulatedPortAccess bus;
    TracingPortAccess records(bus);
    // The null second argument is what makes the monitor read-only: there is no simulated bus to
    // put input bytes on.
    app::CPortMonitor monitor(records, nullptr);
    monitor.show();
    QVERIFY(monitor.readOnly());
    QVERIFY(monitor.windowTitle().contains(QStringLiteral("read-only")));
    // In a read-only monitor the two fields are null and not merely disabled, so code that uses
    // them has to check first.
    QCOMPARE(monitor.portField(), nullptr);
    QCOMPARE(monitor.valueField(), nullptr);
    // The handler can still be called without the fields; it must return false and not reach for
    // them.
    QVERIFY(!monitor.OnSetInput());
    // findChildren() also searches nested widgets. A hidden field passes, and so does a read-only
    // one.
    for (QLineEdit* edit : monitor.findChildren<QLineEdit*>())
        QVERIFY2(!edit->isVisible() || edit->isReadOnly(), "a field to type into");
    for (QPushButton* b : monitor.findChildren<QPushButton*>())
        QVERIFY(b->text() != QStringLiteral("Set input byte"));

    // A pulse of the drawer commands on these ports is drawn as on the bus.
    ModelTable table;
    SortedModelList list;
    RecordingWait wait;
    DrawerCommands commands(table, list, records, wait);
    monitor.watchPulses(commands);
    DrawerModel lpt;
    lpt.openAddr = 0x378;
    lpt.sleepMs = 100;
    QVERIFY(commands.pulse(lpt, 1));
    QTRY_VERIFY(monitor.traceView()->toPlainText().endsWith(QStringLiteral("write 0x0378 0x0000 2")));
    QTRY_VERIFY(monitor.pulseStrip()->pulse().has_value());
    // The model sets no open value of its own, so the 1 comes from the defaults of DrawerModel.
    QCOMPARE(monitor.pulseStrip()->pulse()->openValue, std::uint32_t{1});
}

void PortMonitorTest::windowMenuReopensItOnScreen()
{
    DialogRig rig("zeta-then-alpha.ini");
    // Created with new and parented to the dialog, which deletes it. It must not be deleted here
    // as well.
    auto* monitor = new app::CPortMonitor(rig.recorder, &rig.ports, rig.dlg.get());
    rig.dlg->setPortMonitor(monitor);
    rig.start();
    const QList<QAction*> actions = rig.dlg->systemMenu()->actions();
    QAction* entry = nullptr;
    for (QAction* a : actions) {
        if (a->text() == QStringLiteral("Port monitor"))
            entry = a;
    }
    QVERIFY(entry);
    QCOMPARE(actions.last()->text(), QStringLiteral("&About Kestrune..."));  // still the last

    // The second round shows that closing hides the monitor and does not destroy it, since the
    // same pointer is used again.
    for (int round = 0; round < 2; ++round) {  // open, close, open again
        entry->trigger();
        QVERIFY(monitor->isVisible());
        const QRect available = rig.dlg->screen()->availableGeometry();
        // The frame geometry includes the title bar and borders, so the whole window has to fit,
        // not just its contents.
        QVERIFY2(available.contains(monitor->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(monitor->x()).arg(monitor->y())
                                .arg(monitor->width()).arg(monitor->height())));
        // Where the screen has room for both, the monitor hides none of the window.
        const int room = available.width() - rig.dlg->frameGeometry().width() - 8;
        // The 8 taken off above is the gap between the two windows. The check below needs a screen
        // with room for the monitor at its minimum width beside the main window, so that is
        // established first.
        QVERIFY2(room >= monitor->minimumSizeHint().width(), qPrintable(QString::number(monitor->minimumSizeHint().width())));
            QVERIFY2(!monitor->frameGeometry().intersects(rig.dlg->frameGeometry()),
                 qPrintable(QStringLiteral("monitor %1,%2 %3x%4, window %5,%6 %7x%8, screen %9x%10")
                                .arg(monitor->x()).arg(monitor->y()).arg(monitor->width()).arg(monitor->height())
                                .arg(rig.dlg->x()).arg(rig.dlg->y()).arg(rig.dlg->width()).arg(rig.dlg->height())
                                .arg(available.width()).arg(available.height())));
        QCOMPARE(monitor->screen(), rig.dlg->screen());
        monitor->close();
        QVERIFY(!monitor->isVisible());
    }
}

void PortMonitorTest::placedBesideTheWindowOnScreen_data()
{
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("placed");
    QTest::addColumn<QRect>("mainAfter");  // where the main window goes
    const QRect screen(0, 0, 1280, 776);  // 1280 x 800 less a panel
    const QSize size(560, 420);
    const QSize minimum(400, 300);
    const QRect main(100, 100, 231, 260);
    // The left edge is 100 + 231 + 8 = 339, and the top is that of the window.
    QTest::newRow("right of the window") << main << size << minimum << screen << QRect(339, 100, 560, 420) << main;
    const QRect nearRight(700, 100, 231, 260);
    // On the right 1280 - 939 = 341 px remain, fewer than 560. On the left the monitor starts at
    // 700 - 8 - 560 = 132.
    QTest::newRow("left when the right is short")
        << nearRight << size << minimum << screen << QRect(132, 100, 560, 420) << nearRight;
    // The case seen: the window centred, neither side has 560 px. Narrowed
    // into the wider side, covering none of the window.
    const QRect centred(520, 300, 231, 260);
    // The right side offers 1280 - 759 = 521 px and the left 520 - 8 = 512. The right is wider and
    // above the minimum of 400, so the width becomes 521.
    QTest::newRow("centred: narrowed into the right side")
        << centred << size << minimum << screen << QRect(759, 300, 521, 420) << centred;
    // Now 521 is below the minimum of 540. The monitor keeps its 560 px at the right edge, 1280 -
    // 560 = 720, and the window moves to 720 - 8 - 231 = 481.
    QTest::newRow("centred, too narrow either side: the window moves aside")
        << centred << size << QSize(540, 300) << screen << QRect(720, 300, 560, 420)
        << QRect(481, 300, 231, 260);
    // 400 + 8 + 900 is 1308, more than the 1280 there are, so moving the window would not help and
    // it stays. The monitor starts at 1280 - 900 = 380.
    QTest::newRow("no room for both: against the right edge, over the window")
        << QRect(300, 100, 400, 260) << QSize(900, 420) << QSize(900, 300) << screen
        << QRect(380, 100, 900, 420) << QRect(300, 100, 400, 260);
    const QRect low(100, 600, 231, 260);
    // 600 + 420 would end at 1020, below the screen's 776, so the top becomes 776 - 420 = 356.
    QTest::newRow("low window: moved up") << low << size << minimum << screen << QRect(339, 356, 560, 420) << low;
    const QRect corner(0, 0, 231, 260);
    // First cut to 1280 x 776, then to the 1280 - 239 = 1041 px left beside the window.
    QTest::newRow("larger than the screen: shrunk, then narrowed beside the window")
        << corner << QSize(2000, 1000) << minimum << screen << QRect(239, 0, 1041, 776) << corner;
    const QRect second(1400, 50, 231, 260);
    // This screen begins at x = 1280 and ends at 2304. From 1639 there are 665 px, enough for 560,
    // so positions must be reckoned from the screen's own origin.
    QTest::newRow("second screen to the right")
        << second << size << minimum << QRect(1280, 0, 1024, 768) << QRect(1639, 50, 560, 420) << second;
}

void PortMonitorTest::placedBesideTheWindowOnScreen()
{
    QFETCH(QRect, main);
    QFETCH(QSize, size);
    QFETCH(QSize, minimum);
    QFETCH(QRect, available);
    QFETCH(QRect, placed);
    QFETCH(QRect, mainAfter);
    // Works on plain rectangles, so screens of other sizes and positions can be tested without
    // having them.
    const app::SidePlacement got = app::besideWindow(main, size, available, minimum);
    QCOMPARE(got.companion, placed);
    QCOMPARE(got.main, mainAfter);
    QVERIFY(available.contains(got.companion));
    // A window that stays put may already hang off the screen: the low one ends at 860 on a screen
    // 776 high. Hence the condition.
    if (got.main != main)
        QVERIFY(available.contains(got.main));  // moved only within the screen
}

QTEST_MAIN(PortMonitorTest)
#include "port_monitor_test.moc"
