// The drawer commands checked on the simulated bus: which ports get which
// values, in which order, with which widths and waits.

#include "drawer/DrawerCommands.h"
#include "CutWait.h"
#include "FakeOutside.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <stdexcept>

using namespace kestrune;
using namespace kestrune::testing;
using Kind = PortAccessRecord::Kind;

namespace {

// One port write without its time or width, so an expected sequence can be spelled as plain pairs.
// Tests that care about timing read the bus records instead.
struct Write {
    std::uint16_t port;
    std::uint32_t value;
    bool operator==(const Write&) const = default;
};

// GoogleTest finds this operator when a comparison fails and prints each write in hex, for example
// 0x48f<-0x1, instead of a dump of its bytes.
std::ostream& operator<<(std::ostream& os, const Write& w)
{
    return os << std::hex << "0x" << w.port << "<-0x" << w.value;
}

class DrawerCommandsTest : public ::testing::Test {
protected:
    DrawerCommandsTest() : bus(clock.function()), wait(&clock), commands(table, list, bus, wait) {}

    // Loads models as the start-up load would: names in file order, the list sorted.
    void load(std::vector<DrawerModel> models)
    {
        // The index i is the file order and becomes the table index. The list sorts its own copy
        // of the names, so a list position and a table index can differ for the same model.
        for (int i = 0; i < static_cast<int>(models.size()); ++i) {
            list.addItem(models[static_cast<std::size_t>(i)].name);
            table.setLoaded(i, models[static_cast<std::size_t>(i)].name, models[static_cast<std::size_t>(i)]);
        }
        // Position 0 is the first name in sorted order, which need not be models[0].
        list.selectPosition(0);
    }

    // Reduces the bus records to their writes, in order. Reads are dropped, so a test that must
    // rule out reads has to look at bus.records() itself.
    std::vector<Write> writes() const
    {
        std::vector<Write> out;
        for (const auto& r : bus.records()) {
            // Every use of this helper also checks widths: 2 bytes for a write, 1 for a read. It
            // has to be EXPECT, because ASSERT returns without a value and cannot be used in a
            // function that returns one.
            EXPECT_EQ(r.width, r.kind == Kind::Write ? 2 : 1);
            if (r.kind == Kind::Write)
                out.push_back({r.port, r.value});
        }
        return out;
    }

    // The order of these members matters, since they are constructed in it: the bus and the wait
    // take the clock, and commands takes the table, list, bus and wait. Bus times and waits share
    // this clock, so time differences can be compared exactly.
    FakeClock clock;
    SimulatedPortAccess bus;
    FakeWait wait;
    ModelTable table;
    SortedModelList list;
    RecordingMessages messages;
    DrawerCommands commands;
};

// The two open values differ, so a test can tell from the bus which drawer was pulsed. The status
// port is separate from the output port, and the mask is a single bit that cases replace as
// needed.
DrawerModel model(const QString& name, std::uint16_t addr = 0x48F)
{
    DrawerModel m;
    m.name = name;
    m.openAddr = addr;
    m.open1Value = 0x01;
    m.open2Value = 0x02;
    m.closeValue = 0x00;
    m.sleepMs = 200;
    m.statusAddr = 0x48E;
    m.statusMask = 0x10;
    return m;
}

TEST_F(DrawerCommandsTest, PulseWritesOpenWaitsThenCloses)
{
    load({model(QStringLiteral("A"))});
    messages.show(commands.OnOpenDrawer1());
    EXPECT_EQ(writes(), (std::vector<Write>{{0x48F, 0x01}, {0x48F, 0x00}}));
    // Checked before the second press, while the list still holds the waits of the first one only.
    EXPECT_EQ(wait.waits, (std::vector<std::uint32_t>{200}));
    const auto r = bus.records();
    EXPECT_EQ(r[1].at - r[0].at, std::chrono::milliseconds(200));

    // Without this the next writes() would return the first pulse as well.
    bus.clearRecords();
    messages.show(commands.OnOpenDrawer2());
    EXPECT_EQ(writes(), (std::vector<Write>{{0x48F, 0x02}, {0x48F, 0x00}}));
    // A pulse that ran to its end gives nothing to show, so both presses leave the messages empty.
    EXPECT_TRUE(messages.texts.isEmpty());
}

// The close value is due sleepMs after the open write returned: a wait that
// begins late (the thread preempted after the write) is shortened by as much,
// and a slow open write is not counted against the pulse, which is never
// shorter than asked for once the open value is out.
struct PulseDeadlineCase {
    const char* title;
    std::uint32_t sleepMs;
    int openWriteTakesMs;  // after the value is on the bus
    int waitStartsLateMs;
    // Equals openWriteTakesMs plus the larger of sleepMs and waitStartsLateMs: the pulse is
    // counted from the return of the write, and a wait that starts past the deadline delays the
    // close.
    int closeAfterOpenMs;  // from the open write's record to the close write's
    // What is left of sleepMs when the wait begins, down to 0: 200 - 30 = 170, while 200 - 250
    // gives 0.
    std::uint32_t waited;
};

// GoogleTest calls this to describe the parameter; without it the struct would be printed as raw
// bytes.
void PrintTo(const PulseDeadlineCase& c, std::ostream* os)
{
    *os << c.title;
}

class PulseDeadlineTest : public DrawerCommandsTest, public ::testing::WithParamInterface<PulseDeadlineCase> {};

TEST_P(PulseDeadlineTest, CloseIsDueSleepMsAfterTheOpenWriteReturned)
{
    const PulseDeadlineCase& c = GetParam();
    DrawerModel m = model(QStringLiteral("A"));
    m.sleepMs = c.sleepMs;
    load({m});
    // The observer makes the open write slow by moving the clock after the record got its time, so
    // the delay shows between the two records. The test on 0x01 keeps the close write from moving
    // the clock too.
    bus.setObserver([this, &c](const PortAccessRecord& r) {
        if (r.kind == Kind::Write && r.value == 0x01)
            clock.now += std::chrono::milliseconds(c.openWriteTakesMs);
    });
    wait.startsLate = std::chrono::milliseconds(c.waitStartsLateMs);
    messages.show(commands.OnOpenDrawer1());
    const auto r = bus.records();
    // ASSERT stops the test here if a write is missing, because the lines below index both
    // records.
    ASSERT_EQ(r.size(), 2u) << c.title;
    EXPECT_EQ(r[1].value, 0x00u) << c.title;
    EXPECT_EQ(r[1].at - r[0].at, std::chrono::milliseconds(c.closeAfterOpenMs)) << c.title;
    EXPECT_EQ(wait.waits, std::vector<std::uint32_t>{c.waited}) << c.title;
}

// In "slow write and late wait" the open value is recorded at 0 and its write returns at 40, so
// the close is due at 240. The wait begins at 70, asks for 170 and ends at 240. The cases are
// named by index because test names may not contain the spaces and commas of the titles.
INSTANTIATE_TEST_SUITE_P(Delays, PulseDeadlineTest, ::testing::Values(
    PulseDeadlineCase{"no delay", 200, 0, 0, 200, 200},
    PulseDeadlineCase{"wait begins late", 200, 0, 30, 200, 170},
    PulseDeadlineCase{"wait begins after the deadline", 200, 0, 250, 250, 0},
    PulseDeadlineCase{"slow open write", 200, 40, 0, 240, 200},
    PulseDeadlineCase{"slow write and late wait", 200, 40, 30, 240, 170},
    PulseDeadlineCase{"zero length, late wait", 0, 0, 5, 5, 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The entries are a flat list of hexadecimal texts, port and value in turn; setup holds the writes
// they should turn into, without the pulse that follows.
struct GpioCase {
    const char* title;
    std::int32_t useGpio;
    QStringList entries;
    std::vector<Write> setup;
};

class GpioSetupTest : public DrawerCommandsTest, public ::testing::WithParamInterface<GpioCase> {};

TEST_P(GpioSetupTest, SetupWritesPrecedeEveryPulse)
{
    const GpioCase& c = GetParam();
    DrawerModel m = model(QStringLiteral("G"));
    m.useGpio = c.useGpio;
    m.gpioInit = c.entries;
    load({m});
    // The pulse is appended here for every case, so a case whose setup is empty still expects the
    // open and close writes.
    std::vector<Write> expected = c.setup;
    expected.push_back({0x48F, 0x01});
    expected.push_back({0x48F, 0x00});
    for (int press = 0; press < 2; ++press) {  // every press repeats the whole sequence
        bus.clearRecords();
        messages.show(commands.OnOpenDrawer1());
        EXPECT_EQ(writes(), expected) << c.title;
    }
}

// Entries are taken two at a time, so the lone 4E has no value and writes nothing. Each text is
// read as hex up to the first character that does not fit: "2Eh" gives 0x2E and "87," gives 0x87.
// Values keep their low 16 bits, so 1FFFF becomes 0xFFFF.
INSTANTIATE_TEST_SUITE_P(Entries, GpioSetupTest, ::testing::Values(
    GpioCase{"off ignores the list", 0, {u"2E"_qs, u"87"_qs}, {}},
    GpioCase{"pairs in order", 1, {u"2E"_qs, u"87"_qs, u"2F"_qs, u"07"_qs}, {{0x2E, 0x87}, {0x2F, 0x07}}},
    GpioCase{"any non-zero flag is on", -3, {u"2E"_qs, u"87"_qs}, {{0x2E, 0x87}}},
    GpioCase{"odd entry ignored", 1, {u"2E"_qs, u"87"_qs, u"4E"_qs}, {{0x2E, 0x87}}},
    GpioCase{"one entry gives none", 1, {u"2E"_qs}, {}},
    GpioCase{"spellings of 0x2E", 1, {u"2e"_qs, u"1"_qs, u"0x2E"_qs, u"2"_qs, u"  2E"_qs, u"3"_qs},
             {{0x2E, 1}, {0x2E, 2}, {0x2E, 3}}},
    // (A port without digits reads as 0, a system port: system_ports_test.)
    GpioCase{"no digits read as 0", 1, {u"2E"_qs, u"zz"_qs}, {{0x2E, 0}}},
    GpioCase{"low 16 bits", 1, {u"2E"_qs, u"1FFFF"_qs}, {{0x2E, 0xFFFF}}},
    GpioCase{"trailing text ignored", 1, {u"2Eh"_qs, u"87,"_qs}, {{0x2E, 0x87}}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(DrawerCommandsTest, ZeroSleepPutsCloseRightAfterOpen)
{
    DrawerModel m = model(QStringLiteral("A"));
    m.sleepMs = 0;
    load({m});
    messages.show(commands.OnOpenDrawer1());
    const auto r = bus.records();
    ASSERT_EQ(r.size(), 2u);
    // The simulated clock stands still unless something moves it, so equal times show that no time
    // passed between the two writes.
    EXPECT_EQ(r[0].at, r[1].at);
}

struct StatusCase {
    // The mask is wider than the byte read, so a mask with a bit above 0xFF can never be fully
    // matched.
    std::uint16_t mask;
    std::uint8_t input;
    const char16_t* shown;
};

class StatusTest : public DrawerCommandsTest, public ::testing::WithParamInterface<StatusCase> {};

// Unlike a pulse, a successful status query has a text to show. The checks after it pin down a
// single one-byte read and no write.
TEST_P(StatusTest, AllMaskBitsSetMeansOpen)
{
    const StatusCase& c = GetParam();
    DrawerModel m = model(QStringLiteral("A"));
    m.statusMask = c.mask;
    load({m});
    bus.setInputByte(0x48E, c.input);
    messages.show(commands.OnGetStatus());
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QString::fromUtf16(c.shown));
    const auto r = bus.records();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].kind, Kind::Read);
    EXPECT_EQ(r[0].port, 0x48E);
    EXPECT_EQ(r[0].width, 1);
}

// Open means (input & mask) == mask. With mask 0x30, input 0x10 leaves 0x10 and shows closed,
// while 0x31 leaves 0x30 and shows open. A zero mask is met by any input, and 0x1FF against 0xFF
// leaves 0xFF, which is closed.
INSTANTIATE_TEST_SUITE_P(Masks, StatusTest, ::testing::Values(
    StatusCase{0x10, 0x10, kStatusOpen}, StatusCase{0x10, 0xEF, kStatusClose},
    StatusCase{0x30, 0x10, kStatusClose}, StatusCase{0x30, 0x31, kStatusOpen},
    StatusCase{0x00, 0x00, kStatusOpen}, StatusCase{0x100, 0xFF, kStatusClose},
    StatusCase{0x1FF, 0xFF, kStatusClose}));

// Access starts normally, but each read and write reports failure and a read leaves its output
// untouched. The command therefore has only the return value to tell it that there is no status.
class UnreadablePorts final : public PortAccess {
public:
    bool startAccess() override { return true; }
    bool stopAccess() override { return true; }
    bool SetPortVal(std::uint16_t, std::uint32_t, std::uint8_t) override { return false; }
    bool GetPortVal(std::uint16_t, std::uint32_t*, std::uint8_t) override { return false; }
    PortStartFailure startFailure() const override { return PortStartFailure::None; }
};

// Built by hand because the fixture's commands are bound to the simulated bus. The name is put in
// both the table and the list, so the lookup succeeds and the failure comes from the read.
TEST(DrawerStatus, AFailedReadIsReportedNotShownAsClosed)
{
    UnreadablePorts ports;
    FakeWait wait;
    ModelTable table;
    SortedModelList list;
    RecordingMessages messages;
    DrawerCommands commands(table, list, ports, wait);
    table.setLoaded(0, QStringLiteral("A"), model(QStringLiteral("A")));
    list.addItem(QStringLiteral("A"));
    list.selectPosition(0);
    messages.show(commands.OnGetStatus());
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral("The status could not be read from port 0x48E."));
}

TEST_F(DrawerCommandsTest, LookupUsesTheNamesListNotTheListPosition)
{
    // File order Zeta, Alpha; the list shows Alpha first and selects it.
    load({model(QStringLiteral("Zeta"), 0x100), model(QStringLiteral("Alpha"), 0x200)});
    EXPECT_EQ(list.items(), (QStringList{u"Alpha"_qs, u"Zeta"_qs}));
    // Alpha is at list position 0 but was loaded second, so its table index is 1. Using the list
    // position would have driven port 0x100, which belongs to Zeta.
    EXPECT_EQ(commands.selectedIndex(), 1);
    messages.show(commands.OnOpenDrawer1());
    EXPECT_EQ(writes().front().port, 0x200);
}

TEST_F(DrawerCommandsTest, FirstEqualNameWinsAndCaseCounts)
{
    // "A" stands at table indexes 0 and 2, and a lookup stops at 0, so the third model cannot be
    // reached by its name. The lower-case "a" is a name of its own at index 1.
    load({model(QStringLiteral("A"), 0x100), model(QStringLiteral("a"), 0x200), model(QStringLiteral("A"), 0x300)});
    list.selectText(QStringLiteral("A"));
    EXPECT_EQ(commands.selectedIndex(), 0);
    list.selectText(QStringLiteral("a"));
    EXPECT_EQ(commands.selectedIndex(), 1);
    messages.show(commands.OnOpenDrawer1());
    EXPECT_EQ(writes().front().port, 0x200);
}

TEST_F(DrawerCommandsTest, SelectionThatDesignatesNoModelTouchesNoPort)
{
    // Empty list; then a list item without a names-list entry; then no selection.
    const auto pressAll = [this] {
        messages.show(commands.OnOpenDrawer1());
        messages.show(commands.OnOpenDrawer2());
        messages.show(commands.OnGetStatus());
    };
    pressAll();
    // A name that is not found gives the number of loaded models, one past the last index: 0 with
    // nothing loaded here, and 1 below with only B loaded. Since 0 is also a valid index, it has
    // to be compared with the model count before use.
    EXPECT_EQ(commands.selectedIndex(), 0);

    load({model(QStringLiteral("B"))});
    list.addItem(QStringLiteral("A"));  // sorts first, unknown to the table
    list.selectPosition(0);
    EXPECT_EQ(commands.selectedIndex(), 1);
    pressAll();

    EXPECT_TRUE(bus.records().empty());
    // Two rounds of three commands, each of which must answer with one message.
    EXPECT_EQ(messages.texts.size(), 6);
    for (const QString& t : messages.texts)
        EXPECT_EQ(t, QString::fromUtf16(kNoModelSelected));
}

TEST_F(DrawerCommandsTest, OpenPortWritesTheSuperIoSequenceWithItsGap)
{
    // No model is loaded: this sequence is fixed and does not depend on the selection.
    messages.show(commands.OnOpenPort());
    EXPECT_EQ(writes(), (std::vector<Write>{{0x2E, 0x87}, {0x2E, 0x87}, {0x2E, 0x07}, {0x2F, 0x07},
                                            {0x2E, 0xF1}, {0x2F, 0xFF}, {0x2F, 0xF1}, {0x48F, 0x08}}));
    const auto r = bus.records();
    // The only gap lies between the sixth and seventh writes. The checks below show that the
    // writes before it share one time, and so do the two after it.
    EXPECT_EQ(r[6].at - r[5].at, std::chrono::milliseconds(200));
    EXPECT_EQ(r[7].at, r[6].at);
    EXPECT_EQ(r[5].at, r[0].at);
}

// A stop (Stop, Escape, a stop signal) that cuts a pulse's wait: the close
// value goes out at once, and the command says how long the drawer was
// driven, by the clock of the wait; it is never done.
struct CutPulseCase {
    const char* title;
    // A function, so that the same checks cover the direct commands and the prepared jobs, which
    // reach the pulse by another path.
    std::function<CommandResult(DrawerCommands&)> run;
    std::uint32_t openValue;
    int cutAfterMs;
    const char* said;
};

void PrintTo(const CutPulseCase& c, std::ostream* os)
{
    *os << c.title;
}

class CutPulseTest : public DrawerCommandsTest, public ::testing::WithParamInterface<CutPulseCase> {};

TEST_P(CutPulseTest, IsReportedAsStoppedWithTheCloseWritten)
{
    const CutPulseCase& c = GetParam();
    DrawerModel m = model(QStringLiteral("A"));
    // Longer than the latest cut among the cases, 1999 ms, so no wait can reach its end first.
    m.sleepMs = 2000;
    load({m});
    clock.now = std::chrono::seconds(7);  // the time is taken from the open write, not from 0
    CutWait cut(clock, 0, std::chrono::milliseconds(c.cutAfterMs));
    // A second command object on the same table, list and bus, differing only in its wait. Its
    // writes therefore still show up in writes().
    DrawerCommands stoppable(table, list, bus, cut);
    const CommandResult r = c.run(stoppable);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.status, CommandResult::Status::Failed);
    EXPECT_EQ(r.message.toStdString(), c.said);
    EXPECT_EQ(r.detail.toStdString(),
              "Its close value was written at once; a pulse cut short may not have opened the drawer.");
    // ASSERT, because the next line dereferences stoppedAfter, which must hold a value.
    ASSERT_TRUE(r.stopped());
    EXPECT_EQ(*r.stoppedAfter, std::chrono::milliseconds(c.cutAfterMs));
    EXPECT_EQ(writes(), (std::vector<Write>{{0x48F, c.openValue}, {0x48F, 0x00}}));
    const auto records = bus.records();
    EXPECT_EQ(records[1].at - records[0].at, std::chrono::milliseconds(c.cutAfterMs)) << "the close came at the stop";
    // One wait in all: after the cut the command does not go back to wait out the rest of the
    // pulse.
    EXPECT_EQ(cut.waits(), 1u);
}

// The cuts include both ends: 0 ms, stopped as the wait began, and 1999 of 2000 ms, which still
// counts as stopped. The last case takes value() directly, which relies on the bus being free.
INSTANTIATE_TEST_SUITE_P(Commands, CutPulseTest, ::testing::Values(
    CutPulseCase{"OPEN CASHDRAWER1", [](DrawerCommands& c) { return c.OnOpenDrawer1(); }, 0x01, 412,
                 "Drawer 1 was stopped after 412 ms."},
    CutPulseCase{"OPEN CASHDRAWER2, stopped as it began", [](DrawerCommands& c) { return c.OnOpenDrawer2(); }, 0x02,
                 0, "Drawer 2 was stopped after 0 ms."},
    CutPulseCase{"the window's pulse on its job", [](DrawerCommands& c) { return c.prepareOpenDrawer(2).run(); },
                 0x02, 1999, "Drawer 2 was stopped after 1999 ms."},
    CutPulseCase{"the window's pulse on a free bus",
                 [](DrawerCommands& c) { return c.prepareOpenDrawer(1).runIfBusFree().value(); }, 0x01, 1200,
                 "Drawer 1 was stopped after 1200 ms."}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(DrawerCommandsTest, ACutPulseIsNotAWholeOne)
{
    const DrawerModel m = model(QStringLiteral("A"));
    CutWait cut(clock, 0, std::chrono::milliseconds(50));
    DrawerCommands stoppable(table, list, bus, cut);
    // pulse() takes the model itself, so nothing needs loading. It returns false when its wait was
    // cut and true when the full time passed.
    EXPECT_FALSE(stoppable.pulse(m, 0x01));
    EXPECT_TRUE(commands.pulse(m, 0x01));
}

// Cut in its 200 ms wait, Open Port writes none of the rest of its sequence
// (the last write drives the GPIO pins) and takes the chip out of its
// configuration mode.
TEST_F(DrawerCommandsTest, OpenPortCutInItsWaitLeavesConfigurationMode)
{
    CutWait cut(clock, 0, std::chrono::milliseconds(50));
    DrawerCommands stoppable(table, list, bus, cut);
    const CommandResult r = stoppable.OnOpenPort();
    // The first six writes are those of the full sequence. The closing 0x2E<-0xAA takes the place
    // of the last two, 0x2F<-0xF1 and 0x48F<-0x08.
    EXPECT_EQ(writes(), (std::vector<Write>{{0x2E, 0x87}, {0x2E, 0x87}, {0x2E, 0x07}, {0x2F, 0x07}, {0x2E, 0xF1},
                                            {0x2F, 0xFF}, {0x2E, 0xAA}}));
    EXPECT_EQ(bus.records()[6].at - bus.records()[5].at, std::chrono::milliseconds(50));
    EXPECT_EQ(r.status, CommandResult::Status::Failed);
    EXPECT_EQ(r.message, QStringLiteral("The Open Port sequence was stopped after 50 ms."));
    EXPECT_EQ(r.detail, QStringLiteral("The chip was taken out of its configuration mode before the GPIO pins were "
                                       "driven; run Open Port again to set them up."));
    ASSERT_TRUE(r.stopped());
    EXPECT_EQ(*r.stoppedAfter, std::chrono::milliseconds(50));
}

// A wait during which SIGTERM arrives: it ends early when something holds
// the signal back (as the real wait does), and the signal ends the process
// at once when nothing does.
class SignalledWait final : public Wait {
public:
    bool waitMs(std::uint32_t) override
    {
        // raise() returns only after the signal has been handled. With the default action the
        // process ends inside this call; with a deferral in place it returns, and false then
        // reports the wait as cut.
        std::raise(SIGTERM);
        return !StopSignalDeferral::stopRequested();
    }
};

// Every write said on standard error as it happens, so what the process did
// before the signal ended it shows.
class SayingPorts final : public PortAccess {
public:
    bool startAccess() override { return true; }
    bool stopAccess() override { return true; }
    bool SetPortVal(std::uint16_t port, std::uint32_t value, std::uint8_t) override
    {
        // Standard error is unbuffered, so each line is out before a signal can end the process,
        // and it is the stream the death test matches.
        std::fprintf(stderr, "write %X %X\n", port, value);
        return true;
    }
    bool GetPortVal(std::uint16_t, std::uint32_t*, std::uint8_t) override { return false; }
    PortStartFailure startFailure() const override { return PortStartFailure::None; }
};

TEST(OpenPortDeathTest, AStopSignalWaitsForTheSequenceToEndCleanly)
{
    // This style starts the test program afresh for the child instead of only forking, so the
    // child does not inherit the state of threads that may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child must die of SIGTERM, but only after the exit write. The $ makes that write the
    // last output, so "returned" must not appear; if the signal were swallowed, _Exit(0) would end
    // the child normally and the test would fail.
    EXPECT_EXIT(
        {
            SayingPorts ports;
            SignalledWait wait;
            ModelTable table;
            SortedModelList list;
            DrawerCommands commands(table, list, ports, wait);
            commands.OnOpenPort();
            std::fputs("returned\n", stderr);  // the signal comes before this
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "write 2F FF\nwrite 2E AA\n$");
}

// Leaves the wait by an exception instead of a false result, so the close write has to happen
// while the stack unwinds.
class ThrowingWait final : public Wait {
public:
    bool waitMs(std::uint32_t) override { throw std::runtime_error("wait failed"); }
};

TEST(DrawerPulse, CloseValueIsWrittenWhenTheWaitThrows)
{
    SimulatedPortAccess bus;
    ThrowingWait wait;
    ModelTable table;
    SortedModelList list;
    RecordingMessages messages;
    DrawerCommands commands(table, list, bus, wait);
    // The exception must still reach the caller: the close value is written on the way out, but
    // the failure is not hidden.
    EXPECT_THROW(commands.pulse(model(QStringLiteral("A")), 0x01), std::runtime_error);
    const auto r = bus.records();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].value, 0x00u);
}

TEST(TraceFormat, IsExact)
{
    using namespace std::chrono;
    // The time is printed as seconds with six decimals, so 200153 microseconds become 0.200153.
    // Port and value are padded to four upper-case hex digits, and the width comes last.
    EXPECT_EQ(formatTraceLine({Kind::Write, 0x2F, 0xF1, 2, microseconds(200153)}),
              QStringLiteral("0.200153 write 0x002F 0x00F1 2"));
    // The fraction is padded with zeros: 5 microseconds after 12 seconds is 12.000005, not 12.5.
    EXPECT_EQ(formatTraceLine({Kind::Read, 0x48E, 0xFF, 1, seconds(12) + microseconds(5)}),
              QStringLiteral("12.000005 read 0x048E 0x00FF 1"));
    // Parts of a microsecond are cut off, not rounded: 999 ns prints as 0.000000.
    EXPECT_EQ(formatTraceLine({Kind::Write, 0xFFFF, 0xABCD, 2, nanoseconds(999)}),
              QStringLiteral("0.000000 write 0xFFFF 0xABCD 2"));
}

} // namespace
