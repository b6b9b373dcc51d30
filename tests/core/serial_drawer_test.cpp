// Drawers on a serial port of their own: the commands over the simulated
// links (every line change and byte recorded) with the fake clock, a Stop
// in the middle of a line pulse, one link per watch, and the real links on
// a pseudo-terminal, which takes data kicks but has no modem lines.

#include "core/PortStack.h"
#include "drawer/DrawerCommands.h"
#include "drawer/printer/PrinterTrace.h"
#include "drawer/printer/PrinterWatch.h"
#include "drawer/printer/SystemPrinterLinks.h"
#include "model/PrinterSettings.h"
#include "CutWait.h"
#include "FakeOutside.h"
#include "PrinterPeers.h"

#include <QBuffer>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace kestrune;
using namespace kestrune::testing;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Builds a serial drawer model and runs the drawer commands on it, checking the exact order of
// line changes, bytes and waits. SerialRig puts the model into a table and list over simulated
// links, and rows() turns the recorded traffic into text that the cases compare whole. Waits go to
// a fake clock, to one that cuts a chosen wait short, or to a real one cancelled from another
// thread. PtyRig runs the same commands over the real links on a pseudo-terminal, where data
// arrives but modem lines are refused. The change callback may be empty, which leaves the defaults
// set here.
DrawerModel serialModel(const std::function<void(DrawerModel&)>& change = {})
{
    DrawerModel m;
    m.name = QStringLiteral("Till");
    m.connection = QStringLiteral("serial");
    m.device = QStringLiteral("/dev/ttyS1");
    m.baud = 1200;
    if (change)
        change(m);
    return m;
}

// A serial model selected in a drawer-command set over the simulated port
// stack (whose port bus must stay untouched).
struct SerialRig {
    // Without useWait the commands wait on the rig's own FakeWait, whose waits list the tests
    // read. A Wait that is passed in is held by reference and must outlive the rig.
    explicit SerialRig(const DrawerModel& model, Wait* useWait = nullptr)
        : stack(true), commands(table, list, stack.ports(), useWait ? *useWait : wait)
    {
        commands.setPrinterLinks(&stack.printers());
        // Slot 0 is filled and its name listed before position 0 is selected, so that the
        // selection has a model to lead to.
        table.setLoaded(0, model.name, model);
        list.addItem(model.name);
        list.selectPosition(0);
    }
    // The recorded traffic as trace rows, without their times.
    QStringList rows()
    {
        QStringList r;
        // The time is the first field of a trace line, so a row such as "0.000412 rts 1
        // /dev/ttyS1" becomes "rts 1 /dev/ttyS1" and can be compared exactly.
        for (const PrinterTrafficRecord& record : stack.simulatedPrinter()->records())
            r.append(formatTraceLine(record).section(u' ', 1));
        return r;
    }

    // The order of these members matters: commands is built from references to the table, the
    // list, the stack's ports and the wait, so it is declared after them and destroyed before
    // them.
    PortStack stack;
    FakeWait wait;
    ModelTable table;
    SortedModelList list;
    DrawerCommands commands;
};

std::string text(const CommandResult& r)
{
    return (r.message + QStringLiteral(" | ") + r.detail).toStdString();
}

// One reading of the drawer switch: the drawer counts as open when the named line is high, or,
// with invert, when it is low.
struct StatusCase {
    const char* statusLine;
    // A set of lineBit values; 0 means that all input lines are low.
    ModemLineSet high;
    bool invert;
    bool open;
};

class SerialStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(SerialStatusTest, FollowsTheStatusLine)
{
    const StatusCase& c = GetParam();
    SerialRig rig(serialModel([&](DrawerModel& m) {
        m.statusLine = QLatin1String(c.statusLine);
        m.statusInvert = c.invert ? 1 : 0;
    }));
    // Set before the command runs, because the status is taken from the lines as they stand when
    // it reads them.
    rig.stack.simulatedPrinter()->setInputLines(c.high);
    const CommandResult r = rig.commands.OnGetStatus();
    ASSERT_TRUE(r.ok()) << text(r);
    EXPECT_EQ(r.message, statusText(c.open));
    EXPECT_TRUE(rig.stack.simulated()->records().empty());
}

// With ri named, high DSR and CTS must not count as open, and "CTS" shows that the name may be in
// capitals. The tests are named by index because several cases share a status line and test names
// must be unique.
INSTANTIATE_TEST_SUITE_P(Lines, SerialStatusTest, ::testing::Values(
    StatusCase{"ri", lineBit(ModemLine::Ri), false, true},
    StatusCase{"ri", 0, false, false},
    StatusCase{"ri", lineBit(ModemLine::Ri), true, false},
    StatusCase{"ri", 0, true, true},
    StatusCase{"ri", lineBit(ModemLine::Dsr) | lineBit(ModemLine::Cts), false, false},
    StatusCase{"dsr", lineBit(ModemLine::Dsr) | lineBit(ModemLine::Cts), false, true},
    StatusCase{"CTS", lineBit(ModemLine::Cts), false, true},
    StatusCase{"dcd", lineBit(ModemLine::Dcd), false, true},
    StatusCase{"dcd", lineBit(ModemLine::Ri), false, false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(SerialDrawer, WithoutAStatusLineThereIsNoSwitchToRead)
{
    // The model names no statusLine, so the command has to refuse before it touches the port.
    SerialRig rig(serialModel());
    const CommandResult r = rig.commands.OnGetStatus();
    EXPECT_EQ(r.status, CommandResult::Status::Refused);
    EXPECT_TRUE(r.message.contains(u"has no drawer switch"_qs)) << text(r);
    EXPECT_TRUE(rig.rows().isEmpty()) << "the port is not even opened";
}

struct KickCase {
    const char* title;
    // May be empty, as in "BEL by default"; serialModel then skips the call.
    std::function<void(DrawerModel&)> change;
    int drawer;
    CommandResult::Status status;
    QStringList rows;                // the traffic, without times
    std::vector<std::uint32_t> waits;  // on the fake clock
};

class SerialDrawerKickTest : public ::testing::TestWithParam<KickCase> {};

TEST_P(SerialDrawerKickTest, SendsOrPulses)
{
    const KickCase& c = GetParam();
    SerialRig rig(serialModel(c.change));
    // Any number but 1 runs the drawer 2 command.
    const CommandResult r = c.drawer == 1 ? rig.commands.OnOpenDrawer1() : rig.commands.OnOpenDrawer2();
    EXPECT_EQ(r.status, c.status) << c.title << ": " << text(r);
    EXPECT_EQ(rig.rows(), c.rows) << c.title;
    // The whole list is compared, so an extra wait fails a case just as a missing or wrong one
    // does.
    EXPECT_EQ(rig.wait.waits, c.waits) << c.title;
    EXPECT_TRUE(rig.stack.simulated()->records().empty()) << c.title;
}

using S = CommandResult::Status;
// Refused cases expect neither rows nor waits, which shows that the settings are checked before
// the port is opened. With a line trigger, the trigger line is lowered first, so the rts case
// reads down, up, wait 200, down.
INSTANTIATE_TEST_SUITE_P(Models, SerialDrawerKickTest, ::testing::Values(
    KickCase{"five characters", [](DrawerModel& m) { m.kick1 = u"40 40 40 40 40"_qs; }, 1, S::Done,
             {u"send /dev/ttyS1 40 40 40 40 40"_qs}, {}},
    KickCase{"BEL by default", {}, 1, S::Done, {u"send /dev/ttyS1 07"_qs}, {}},
    KickCase{"drawer 2 by its own bytes", [](DrawerModel& m) { m.kick2 = u"08"_qs; }, 2, S::Done,
             {u"send /dev/ttyS1 08"_qs}, {}},
    KickCase{"drawer 2 not wired", {}, 2, S::Refused, {}, {}},
    KickCase{"rts held for Sleep, down at open first",
             [](DrawerModel& m) { m.trigger = u"rts"_qs; m.sleepMs = 200; }, 1, S::Done,
             {u"rts 0 /dev/ttyS1"_qs, u"rts 1 /dev/ttyS1"_qs, u"rts 0 /dev/ttyS1"_qs}, {200}},
    KickCase{"dtr pulse, rts powers the interface and warms it up",
             [](DrawerModel& m) {
                 // Traced in order: dtr down, rts up for power, wait 1500, dtr up, wait 100, dtr
                 // down, rts down. The power has to outlast the pulse, so its line drops last.
                 m.trigger = u"dtr"_qs;
                 m.sleepMs = 100;
                 m.power = u"rts"_qs;
                 m.warmupMs = 1500;
             },
             1, S::Done,
             {u"dtr 0 /dev/ttyS1"_qs, u"rts 1 /dev/ttyS1"_qs, u"dtr 1 /dev/ttyS1"_qs, u"dtr 0 /dev/ttyS1"_qs,
              u"rts 0 /dev/ttyS1"_qs},
             {1500, 100}},
    KickCase{"data kick on a powered interface",
             [](DrawerModel& m) { m.power = u"dtr"_qs; m.warmupMs = 2000; }, 1, S::Done,
             {u"dtr 1 /dev/ttyS1"_qs, u"send /dev/ttyS1 07"_qs, u"dtr 0 /dev/ttyS1"_qs}, {2000}},
    KickCase{"a line trigger has no drawer 2", [](DrawerModel& m) { m.trigger = u"rts"_qs; }, 2, S::Refused, {}, {}},
    KickCase{"over the pulse limit: nothing at all",
             [](DrawerModel& m) { m.trigger = u"rts"_qs; m.sleepMs = 20000; }, 1, S::Refused, {}, {}},
    KickCase{"settings that cannot work: nothing at all",
             [](DrawerModel& m) { m.trigger = u"dtr"_qs; m.power = u"dtr"_qs; }, 1, S::Refused, {}, {}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A Stop (or a stop signal) during a serial drawer's waits: in the line
// pulse, the line drops at once and the command says how long it was up (by
// the wait's clock), never that it was done; in the warm-up, nothing is sent
// and no trigger line raised. Either way the power drops as the port closes.
struct CutSerialCase {
    const char* title;
    std::function<void(DrawerModel&)> change;
    // Picks which wait is cut: in a model with a warm-up, 0 is the warm-up and 1 the pulse;
    // without one, 0 is the pulse.
    std::size_t cutWait;  // counted from 0: the warm-up comes first
    // How far into the chosen wait the stop comes, which is also the stoppedAfter the result must
    // give.
    int cutAfterMs;
    QString message;
    QString detail;
    QStringList rows;
};

class CutSerialWaitTest : public ::testing::TestWithParam<CutSerialCase> {};

TEST_P(CutSerialWaitTest, IsReportedAsStopped)
{
    const CutSerialCase& c = GetParam();
    FakeClock clock;
    // The clock starts away from zero, so a time not measured from the start of the wait would
    // show: 3412 ms, say, instead of 412.
    clock.now = std::chrono::seconds(3);
    CutWait cut(clock, c.cutWait, std::chrono::milliseconds(c.cutAfterMs));
    SerialRig rig(serialModel(c.change), &cut);
    const CommandResult r = rig.commands.OnOpenDrawer1();
    EXPECT_EQ(r.status, CommandResult::Status::Failed) << c.title;
    EXPECT_EQ(r.message, c.message) << c.title;
    EXPECT_EQ(r.detail, c.detail) << c.title;
    // Fatal on failure, since the next line dereferences stoppedAfter.
    ASSERT_TRUE(r.stopped()) << c.title;
    EXPECT_EQ(*r.stoppedAfter, std::chrono::milliseconds(c.cutAfterMs)) << c.title;
    EXPECT_EQ(rig.rows(), c.rows) << c.title;
    // The cut wait is the last: an index of 1 means two waits in all, the warm-up and the pulse.
    EXPECT_EQ(cut.waits(), c.cutWait + 1) << c.title << ": nothing waited after the stop";
}

INSTANTIATE_TEST_SUITE_P(Waits, CutSerialWaitTest, ::testing::Values(
    CutSerialCase{"rts pulse", [](DrawerModel& m) { m.trigger = u"rts"_qs; m.sleepMs = 5000; }, 0, 412,
                  u"Drawer 1 was stopped after 412 ms."_qs,
                  u"Its RTS line was dropped at once; a pulse cut short may not have opened the drawer."_qs,
                  {u"rts 0 /dev/ttyS1"_qs, u"rts 1 /dev/ttyS1"_qs, u"rts 0 /dev/ttyS1"_qs}},
    CutSerialCase{"dtr pulse after the warm-up",
                  [](DrawerModel& m) {
                      // The warm-up runs its full 1500 ms and the cut hits the second wait at 0
                      // ms. The line had already gone up by then, so the rows still show dtr 1
                      // followed by dtr 0, and the result is a stopped pulse, not an unopened
                      // drawer.
                      m.trigger = u"dtr"_qs;
                      m.sleepMs = 2000;
                      m.power = u"rts"_qs;
                      m.warmupMs = 1500;
                  },
                  1, 0, u"Drawer 1 was stopped after 0 ms."_qs,
                  u"Its DTR line was dropped at once; a pulse cut short may not have opened the drawer."_qs,
                  {u"dtr 0 /dev/ttyS1"_qs, u"rts 1 /dev/ttyS1"_qs, u"dtr 1 /dev/ttyS1"_qs, u"dtr 0 /dev/ttyS1"_qs,
                   u"rts 0 /dev/ttyS1"_qs}},
    CutSerialCase{"the warm-up before a dtr pulse",
                  [](DrawerModel& m) {
                      // The same settings as the case above, but cut in wait 0: dtr never goes up,
                      // and the rows pass straight from power on to power off.
                      m.trigger = u"dtr"_qs;
                      m.sleepMs = 2000;
                      m.power = u"rts"_qs;
                      m.warmupMs = 1500;
                  },
                  0, 700, u"Drawer 1 was not opened: stopped during the warm-up."_qs, QString(),
                  {u"dtr 0 /dev/ttyS1"_qs, u"rts 1 /dev/ttyS1"_qs, u"rts 0 /dev/ttyS1"_qs}},
    CutSerialCase{"the warm-up before a data kick",
                  [](DrawerModel& m) { m.power = u"dtr"_qs; m.warmupMs = 2000; }, 0, 1999,
                  u"Drawer 1 was not opened: stopped during the warm-up."_qs, QString(),
                  {u"dtr 1 /dev/ttyS1"_qs, u"dtr 0 /dev/ttyS1"_qs}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(SerialDrawer, AStopFromAnotherThreadEndsALongPulse)
{
    // This test runs in real time, so that the cancel reaches a wait that is really blocking the
    // command's thread.
    MonotonicWait wait;
    SerialRig rig(serialModel([](DrawerModel& m) {
                      m.trigger = u"dtr"_qs;
                      m.sleepMs = 10000;
                  }),
                  &wait);
    const auto start = Clock::now();
    // The 100 ms give the command time to get into its 10000 ms pulse before the cancel. The 5 s
    // limit below lies far from both, so a slow machine passes and a pulse that runs to its end
    // does not.
    std::thread stop([&] {
        std::this_thread::sleep_for(100ms);
        wait.cancel();
    });
    const CommandResult r = rig.commands.OnOpenDrawer1();
    const auto elapsed = Clock::now() - start;
    // Joined before any check, because the thread uses wait by reference and destroying a joinable
    // std::thread ends the program.
    stop.join();
    EXPECT_TRUE(r.stopped()) << text(r);
    EXPECT_TRUE(r.message.startsWith(u"Drawer 1 was stopped after "_qs)) << text(r);
    EXPECT_LT(elapsed, 5s);
    ASSERT_FALSE(rig.rows().isEmpty());
    EXPECT_EQ(rig.rows().last(), u"dtr 0 /dev/ttyS1"_qs);
}

TEST(SerialDrawer, AWatchKeepsOnePoweredLink)
{
    SerialRig rig(serialModel([](DrawerModel& m) {
        m.power = u"dtr"_qs;
        m.statusLine = u"ri"_qs;
    }));
    {
        // The watch is not handed to the commands; they share one link simply because it exists.
        // The inner braces end it, and with it the link, before the full list of rows is checked.
        PrinterWatch watch;
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(rig.commands.OnGetStatus().ok());
        // Three status reads but one power-up: without the shared link, each read would raise and
        // drop dtr for itself.
        EXPECT_EQ(rig.rows().count(u"dtr 1 /dev/ttyS1"_qs), 1);
        EXPECT_FALSE(rig.rows().contains(u"dtr 0 /dev/ttyS1"_qs)) << "powered while the watch lasts";
    }
    EXPECT_EQ(rig.rows(), (QStringList{u"dtr 1 /dev/ttyS1"_qs, u"lines dtr /dev/ttyS1"_qs, u"lines dtr /dev/ttyS1"_qs,
                                       u"lines dtr /dev/ttyS1"_qs, u"dtr 0 /dev/ttyS1"_qs}));
}

// cycle and open --verify read the status before the kick, in one watch:
// the port they open powers the interface, whose warm-up is waited once,
// before the status read, and not skipped for the kick that follows.
TEST(SerialDrawer, AWatchWarmsThePoweredInterfaceUpOnce)
{
    SerialRig rig(serialModel([](DrawerModel& m) {
        m.power = u"dtr"_qs;
        m.warmupMs = 1500;
        m.statusLine = u"ri"_qs;
    }));
    {
        PrinterWatch watch;
        ASSERT_TRUE(rig.commands.OnGetStatus().ok());
        ASSERT_TRUE(rig.commands.OnOpenDrawer1().ok());
        ASSERT_TRUE(rig.commands.OnGetStatus().ok());
    }
    // Three commands and one wait of 1500: the kick and the second status read find the interface
    // already warm, and a data kick adds no pulse wait.
    EXPECT_EQ(rig.wait.waits, std::vector<std::uint32_t>{1500});
    EXPECT_EQ(rig.rows(), (QStringList{u"dtr 1 /dev/ttyS1"_qs, u"lines dtr /dev/ttyS1"_qs, u"send /dev/ttyS1 07"_qs,
                                       u"lines dtr /dev/ttyS1"_qs, u"dtr 0 /dev/ttyS1"_qs}));
}

struct DrawerCase {
    const char* title;
    std::function<void(DrawerModel&)> change;
};

class SimulatedSerialDrawerTest : public ::testing::TestWithParam<DrawerCase> {};

TEST_P(SimulatedSerialDrawerTest, TheStatusLineFollowsTheDrawer)
{
    const DrawerCase& c = GetParam();
    SerialRig rig(serialModel([&](DrawerModel& m) {
        // Set before the case's own change, so that a case can replace it, as the one with the
        // switch on dsr does.
        m.statusLine = u"ri"_qs;
        c.change(m);
    }));
    // The simulated drawer opens with no delay and shuts itself after 150 ms, so the open status
    // has to be read within that time of the kick.
    rig.stack.simulateDrawer({.openMs = 0, .closeAfterMs = 150});
    EXPECT_EQ(rig.commands.OnGetStatus().message, statusText(false)) << c.title;
    ASSERT_TRUE(rig.commands.OnOpenDrawer1().ok()) << c.title;
    EXPECT_EQ(rig.stack.simulatedDrawer()->pulseCount(), 1) << c.title;
    EXPECT_EQ(rig.commands.OnGetStatus().message, statusText(true)) << c.title;
    // A real sleep, 100 ms longer than the drawer stays open, which leaves room for timer delays.
    std::this_thread::sleep_for(250ms);
    EXPECT_EQ(rig.commands.OnGetStatus().message, statusText(false)) << c.title << ": pushed shut again";
}

INSTANTIATE_TEST_SUITE_P(Triggers, SimulatedSerialDrawerTest, ::testing::Values(
    DrawerCase{"data", [](DrawerModel&) {}},
    DrawerCase{"rts", [](DrawerModel& m) { m.trigger = u"rts"_qs; m.sleepMs = 50; }},
    DrawerCase{"dtr, the switch on dsr",
               [](DrawerModel& m) { m.trigger = u"dtr"_qs; m.statusLine = u"dsr"_qs; }}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(SerialDrawer, TheTraceNamesTheLines)
{
    SerialRig rig(serialModel([](DrawerModel& m) {
        m.trigger = u"rts"_qs;
        m.sleepMs = 200;
    }));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(rig.stack.traceTo(QStringLiteral("-"), &out).ok());
    ASSERT_TRUE(rig.commands.OnOpenDrawer1().ok());
    const QStringList lines = QString::fromLatin1(out.data()).split(u'\n', Qt::SkipEmptyParts);
    // Lowered at open, raised, lowered after the pulse. The check is fatal because the loop below
    // indexes three lines.
    ASSERT_EQ(lines.size(), 3) << out.data().toStdString();
    for (int i = 0; i < 3; ++i) {
        // Here the time that rows() cuts off is checked too: whole seconds, a point and six
        // decimals.
        EXPECT_TRUE(QRegularExpression(u"^\\d+\\.\\d{6} rts [01] /dev/ttyS1$"_qs).match(lines[i]).hasMatch())
            << lines[i].toStdString();
    }
}

// --- the real links on a pseudo-terminal -----------------------------------

struct PtyRig {
    explicit PtyRig(const std::function<void(DrawerModel&)>& change)
        : printer(PeerBehaviour::Silent), commands(table, list, bus, wait)
    {
        // The device is filled in before change runs, so a case can work on a model that already
        // points at this pseudo-terminal.
        const DrawerModel m = serialModel([&](DrawerModel& model) {
            model.device = printer.device();
            change(model);
        });
        table.setLoaded(0, m.name, m);
        list.addItem(m.name);
        list.selectPosition(0);
        commands.setPrinterLinks(&links);
    }
    // Declared first, so the pseudo-terminal is there before the links open it and goes after they
    // have been destroyed.
    PtyPrinter printer;
    SimulatedPortAccess bus;
    FakeWait wait;
    ModelTable table;
    SortedModelList list;
    SystemPrinterLinks links;
    DrawerCommands commands;
};

TEST(SerialDrawerOnAPty, ADataKickReachesThePort)
{
    PtyRig rig([](DrawerModel& m) { m.kick1 = u"40 40 40 40 40"_qs; });
    const CommandResult r = rig.commands.OnOpenDrawer1();
    ASSERT_TRUE(r.ok()) << text(r);
    // The bytes reach the other end on their own time, so the test waits up to 2 s for all five
    // before comparing.
    ASSERT_TRUE(rig.printer.waitForBytes(5, 2s));
    // 0x40 is "@" in ASCII, so the five values of kick1 arrive as five of them.
    EXPECT_EQ(rig.printer.received(), QByteArray("@@@@@"));
    EXPECT_TRUE(rig.bus.records().empty());
}

struct PtyRefusalCase {
    const char* title;
    std::function<void(DrawerModel&)> change;
    bool status;  // GET STATUS, else OPEN 1
};

class SerialLinesOnAPtyTest : public ::testing::TestWithParam<PtyRefusalCase> {};

TEST_P(SerialLinesOnAPtyTest, AreRefusedNamingTheDevice)
{
    const PtyRefusalCase& c = GetParam();
    PtyRig rig(c.change);
    // Timed on the real clock, because rig.wait is a fake: a refusal must come promptly and not
    // after a long retry.
    const auto start = Clock::now();
    const CommandResult r = c.status ? rig.commands.OnGetStatus() : rig.commands.OnOpenDrawer1();
    EXPECT_LT(Clock::now() - start, 3s) << c.title;
    EXPECT_EQ(r.status, CommandResult::Status::Failed) << c.title << ": " << text(r);
    EXPECT_TRUE(r.message.contains(rig.printer.device() + u" has no modem lines"_qs)) << c.title << ": " << text(r);
    EXPECT_TRUE(r.detail.contains(u"pseudo-terminal"_qs)) << text(r);
    EXPECT_TRUE(rig.printer.received().isEmpty()) << c.title << ": nothing sent";
}

// Reading a line, pulsing one and powering through one each need modem lines. The power case keeps
// the data trigger, yet its byte must not go out either, since raising dtr comes before the kick
// and fails.
INSTANTIATE_TEST_SUITE_P(Lines, SerialLinesOnAPtyTest, ::testing::Values(
    PtyRefusalCase{"status line", [](DrawerModel& m) { m.statusLine = u"ri"_qs; }, true},
    PtyRefusalCase{"line trigger", [](DrawerModel& m) { m.trigger = u"rts"_qs; m.sleepMs = 100; }, false},
    PtyRefusalCase{"power", [](DrawerModel& m) { m.power = u"dtr"_qs; }, false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

} // namespace
