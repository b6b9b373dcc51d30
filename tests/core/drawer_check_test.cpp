// The drawer checks against the simulated drawer on a fake clock: a pulse
// and the watch for "open" after it, and whole cycle runs with their
// summaries, for drawers that open, never open, open late, never close, or
// fail one pulse in N.

#include "core/CycleRun.h"
#include "core/DrawerTest.h"
#include "ports/SimulatedDrawer.h"
#include "CutWait.h"
#include "DrawerFixtures.h"
#include "FakeOutside.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kestrune;
using namespace kestrune::testing;
using namespace std::chrono_literals;
using std::chrono::milliseconds;

namespace {

// CheckRig wires a DrawerTest to a simulated drawer whose clock moves only when a wait or the test
// moves it, so the expected times are exact milliseconds and no test really waits. DrawerTest
// sends one pulse and polls the status for "open"; CycleRun repeats this, waits for the drawer to
// shut and sums up. The tests compare outcomes, times and the writes recorded on the bus, where a
// pulse is an open value followed by the close value. The last tests check the percentile and
// median functions on plain lists.
DrawerModel drawerModel(std::uint32_t sleepMs = 0, std::uint16_t mask = 0x40)
{
    return tillModel(sleepMs, mask);
}

// The opening counts from the start of the pulse and the closing from the opening: drawer(80,
// 2000) stands open from 80 ms to 2080 ms.
DrawerBehaviour drawer(std::uint32_t openMs, std::uint32_t closeAfterMs = 2000)
{
    return drawerBehaviour(openMs, closeAfterMs);
}

DrawerBehaviour neverOpens()
{
    DrawerBehaviour b;
    b.neverOpen = true;
    return b;
}

// Opens as usual and then stays open, so a cycle can end only by its close timeout or a stop.
DrawerBehaviour neverCloses(std::uint32_t openMs = 80)
{
    DrawerBehaviour b = drawer(openMs);
    b.neverClose = true;
    return b;
}

// With n = 3, pulses 3 and 6 of six do not open the drawer. The others open it at 80 ms and it
// shuts at 580 ms.
DrawerBehaviour failsEvery(std::uint32_t n)
{
    DrawerBehaviour b = drawer(80, 500);
    b.failEvery = n;
    return b;
}

// Port reads that fail, as a status port that does not answer.
class DeafStatusPort final : public PortAccess {
public:
    // Keeps only a reference, so the inner ports must outlive this object.
    explicit DeafStatusPort(PortAccess& inner) : m_inner(inner) {}
    bool startAccess() override { return true; }
    bool stopAccess() override { return true; }
    // Writes still reach the inner ports, so a pulse sent in spite of the unreadable status would
    // appear in the bus records.
    bool SetPortVal(std::uint16_t p, std::uint32_t v, std::uint8_t w) override { return m_inner.SetPortVal(p, v, w); }
    // Fails without touching the output value.
    bool GetPortVal(std::uint16_t, std::uint32_t*, std::uint8_t) override { return false; }
    PortStartFailure startFailure() const override { return PortStartFailure::None; }

private:
    PortAccess& m_inner;
};

// One model on the simulated bus with a simulated drawer, a fake clock that
// the waits move on, and a stop request the test can raise.
struct CheckRig {
    // The table, the list and the selection all have to be filled, because the commands act on the
    // selected model and refuse one that is listed but not loaded. The cast gives both branches of
    // the choice between the deaf ports and the drawer one common type.
    explicit CheckRig(DrawerBehaviour behaviour, DrawerModel model = drawerModel(), bool deaf = false)
        : bus(clock.function()),
          drawer(bus, behaviour, clock.function()),
          deafPorts(drawer),
          wait(&clock),
          commands(table, list, deaf ? static_cast<PortAccess&>(deafPorts) : drawer, wait),
          test(commands, wait, clock.function(), [this] { return stop && stop(); })
    {
        table.setLoaded(0, model.name, model);
        list.addItem(model.name);
        list.selectPosition(0);
        // The drawer is wired to the model's own addresses and mask, so a case that changes the
        // model changes the drawer with it.
        drawer.wire({model.openAddr, model.closeValue, model.statusAddr, model.statusMask});
    }

    milliseconds now() const { return std::chrono::duration_cast<milliseconds>(clock.now); }
    // Leaves out the status reads, so tests can count pulses by their writes however often the
    // status was polled.
    std::vector<PortAccessRecord> writes() const
    {
        std::vector<PortAccessRecord> out;
        for (const PortAccessRecord& r : bus.records()) {
            if (r.kind == PortAccessRecord::Kind::Write)
                out.push_back(r);
        }
        return out;
    }

    // Members are built in the order of declaration, whatever the constructor's list says. The
    // clock must come first, the bus before the drawer that wraps it, and the commands before the
    // DrawerTest that uses them.
    FakeClock clock;
    SimulatedPortAccess bus;
    SimulatedDrawer drawer;
    DeafStatusPort deafPorts;
    FakeWait wait;
    ModelTable table;
    SortedModelList list;
    DrawerCommands commands;
    // Empty unless a test sets it. The constructor's lambda looks it up at each call, so it can be
    // set after the rig is built, and checks it first because calling an empty std::function
    // throws.
    std::function<bool()> stop;
    DrawerTest test;
};

// ---- pulse and watch ----

struct VerifyCase {
    const char* title;
    DrawerBehaviour behaviour;
    DrawerModel model;
    // First the length of the watch and then the polling interval, both in milliseconds: {1000,
    // 25} reads every 25 ms for up to one second.
    OpenCheckSettings settings;
    OpenCheck::Outcome outcome;
    milliseconds openAfter;  // Opened: when; otherwise when the watch gave up
};
// Prints the title when a case fails, since the generated test names are only "case" and a number.
void PrintTo(const VerifyCase& c, std::ostream* os) { *os << c.title; }

class VerifyOpen : public ::testing::TestWithParam<VerifyCase> {};

TEST_P(VerifyOpen, ReportsWhenTheStatusFirstReadsOpen)
{
    const VerifyCase& c = GetParam();
    CheckRig rig(c.behaviour, c.model);
    const OpenCheck check = rig.test.pulseAndWatch(1, c.settings);
    EXPECT_EQ(check.outcome, c.outcome) << c.title;
    if (c.outcome == OpenCheck::Outcome::Opened) {
        EXPECT_EQ(check.openAfter, c.openAfter) << c.title;
    } else {
        // The clock stands still once the watch returns, so it shows the moment of giving up.
        EXPECT_EQ(rig.now(), c.openAfter) << c.title;
    }
    EXPECT_EQ(check.pulseTook, milliseconds(c.model.sleepMs)) << c.title;
    // One pulse, ended by the close value.
    const auto w = rig.writes();
    // Stops here on a wrong number, as the next lines index both entries.
    ASSERT_EQ(w.size(), 2u) << c.title;
    EXPECT_EQ(w[0].value, 0x01u);
    EXPECT_EQ(w[1].value, 0x00u);
}

// The defaults poll every 10 ms for 1000 ms, as the expected times below show.
constexpr OpenCheckSettings kDefaultCheck{};

// Times count from the start of the pulse, and an opening is noticed at the next read. A drawer
// opening at 81 ms is seen at 90 ms, and with 25 ms polling one opening at 80 ms is seen at 100
// ms. A 200 ms pulse delays the first read to 200 ms. The last read falls on the deadline itself,
// so 995 ms is reached although it is no multiple of 10. A 1500 ms pulse outlasts the deadline and
// still gets one read. Mask 0x100 lies outside a status byte and never matches.
INSTANTIATE_TEST_SUITE_P(Drawers, VerifyOpen, ::testing::Values(
    VerifyCase{"opens", drawer(80), drawerModel(), kDefaultCheck, OpenCheck::Outcome::Opened, 80ms},
    VerifyCase{"opens at once", drawer(0), drawerModel(), kDefaultCheck, OpenCheck::Outcome::Opened, 0ms},
    VerifyCase{"read between polls counts at the next poll", drawer(81), drawerModel(), kDefaultCheck,
               OpenCheck::Outcome::Opened, 90ms},
    VerifyCase{"coarse polling", drawer(80), drawerModel(), {1000, 25}, OpenCheck::Outcome::Opened, 100ms},
    VerifyCase{"opens during the pulse: first read after it", drawer(80), drawerModel(200), kDefaultCheck,
               OpenCheck::Outcome::Opened, 200ms},
    VerifyCase{"opens on the last read", drawer(1000), drawerModel(), kDefaultCheck,
               OpenCheck::Outcome::Opened, 1000ms},
    VerifyCase{"deadline not a multiple of the interval", drawer(995), drawerModel(), {995, 10},
               OpenCheck::Outcome::Opened, 995ms},
    VerifyCase{"opens late", drawer(1500), drawerModel(), kDefaultCheck, OpenCheck::Outcome::NotOpened, 1000ms},
    VerifyCase{"never opens", neverOpens(), drawerModel(), kDefaultCheck, OpenCheck::Outcome::NotOpened, 1000ms},
    VerifyCase{"shorter --within", drawer(80), drawerModel(), {50, 10}, OpenCheck::Outcome::NotOpened, 50ms},
    VerifyCase{"pulse longer than --within: one read after it", drawer(80), drawerModel(1500), kDefaultCheck,
               OpenCheck::Outcome::Opened, 1500ms},
    VerifyCase{"--within 0: one read", drawer(0), drawerModel(), {0, 10}, OpenCheck::Outcome::Opened, 0ms},
    VerifyCase{"mask bit above the status byte", drawer(0), drawerModel(0, 0x100), kDefaultCheck,
               OpenCheck::Outcome::NotOpened, 1000ms}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(VerifyOpenRefusals, NoPulseWhenTheCheckCouldShowNothing)
{
    {
        // Mask 0 reads open whatever the port gives: opening cannot be seen.
        CheckRig rig(drawer(80), drawerModel(0, 0x00));
        const OpenCheck check = rig.test.pulseAndWatch(1, kDefaultCheck);
        EXPECT_EQ(check.outcome, OpenCheck::Outcome::Failed);
        // Refused means that nothing went wrong with the ports; the deaf port below gives Failed
        // instead.
        EXPECT_EQ(check.failure.status, CommandResult::Status::Refused);
        EXPECT_EQ(check.failure.message, alreadyOpenText());
        EXPECT_TRUE(check.failure.detail.contains(QStringLiteral("status port")));
        // The status is read before the pulse, so a refusal leaves the drawer untouched.
        EXPECT_TRUE(rig.writes().empty());
    }
    {
        CheckRig rig(drawer(80));
        rig.list.addItem(QStringLiteral("Other"));
        rig.list.selectText(QStringLiteral("Other"));  // in the list, not loaded
        const OpenCheck check = rig.test.pulseAndWatch(1, kDefaultCheck);
        EXPECT_EQ(check.failure.message, QString::fromUtf16(kNoModelSelected));
        EXPECT_TRUE(rig.writes().empty());
    }
    {
        CheckRig rig(drawer(80), drawerModel(), /*deaf=*/true);
        const OpenCheck check = rig.test.pulseAndWatch(1, kDefaultCheck);
        EXPECT_EQ(check.outcome, OpenCheck::Outcome::Failed);
        EXPECT_EQ(check.failure.status, CommandResult::Status::Failed);
        // The expected text comes from the same function the commands offer, so a change of
        // wording does not break this test.
        EXPECT_EQ(check.failure.message, DrawerCommands::statusUnreadable(drawerModel()).message);
        EXPECT_TRUE(rig.writes().empty());
    }
}

// The hint names what the model reads its switch from.
TEST(VerifyOpenRefusals, TheAlreadyOpenHintNamesWhereTheSwitchIsRead)
{
    DrawerModel serial;
    // Only the connection is set; the plain DrawerModel below, without it, gets the text about a
    // port.
    serial.connection = QStringLiteral("serial");
    EXPECT_TRUE(alreadyOpenDetailText(serial).contains(QStringLiteral("status line")));
    EXPECT_FALSE(alreadyOpenDetailText(serial).contains(QStringLiteral("port")));
    EXPECT_TRUE(alreadyOpenDetailText(DrawerModel{}).contains(QStringLiteral("status port")));
}

TEST(VerifyOpenDrawer, DrawerTwoPulsesWithItsOwnValue)
{
    CheckRig rig(drawer(80));
    EXPECT_EQ(rig.test.pulseAndWatch(2, kDefaultCheck).outcome, OpenCheck::Outcome::Opened);
    ASSERT_EQ(rig.writes().size(), 2u);
    // The first write is the open value, 0x02 for drawer 2 where drawer 1 has 0x01.
    EXPECT_EQ(rig.writes()[0].value, 0x02u);
}

TEST(VerifyOpenStop, StopWhileWatchingEndsTheCheck)
{
    CheckRig rig(neverOpens());
    // The stop depends on the fake clock, so it comes at the same poll on each run.
    rig.stop = [&] { return rig.now() >= 300ms; };
    const OpenCheck check = rig.test.pulseAndWatch(1, kDefaultCheck);
    EXPECT_EQ(check.outcome, OpenCheck::Outcome::Interrupted);
    // The stop is noticed at the poll at 300 ms, well before the 1000 ms deadline.
    EXPECT_EQ(rig.now(), 300ms);
    EXPECT_EQ(rig.writes().back().value, 0x00u);  // the pulse was closed
}

// A Stop that cuts the pulse itself (the wait cancelled, as the window's
// Stop does; a stop signal's own record is gone once the pulse has let it
// through): the check is interrupted, says how long the pulse ran, and
// reads no status after it, whatever the drawer does.
TEST(VerifyOpenStop, APulseCutShortIsNotWatched)
{
    FakeClock clock;
    SimulatedPortAccess bus(clock.function());
    // Ends the wait of the 2000 ms pulse after 300 ms, which gives the time in the message and
    // between the two writes.
    CutWait cut(clock, 0, 300ms);
    ModelTable table;
    SortedModelList list;
    DrawerCommands commands(table, list, bus, cut);
    const DrawerModel model = drawerModel(2000);
    table.setLoaded(0, model.name, model);
    list.addItem(model.name);
    list.selectPosition(0);
    // With mask 0x40 a status of 0x00 reads as shut; an open reading would have the pulse refused
    // before it began.
    bus.setInputByte(model.statusAddr, 0x00);
    // This stop request is never raised, so the interruption can come only from the wait that was
    // cut.
    DrawerTest test(commands, cut, clock.function(), [] { return false; });
    const OpenCheck check = test.pulseAndWatch(1, kDefaultCheck);
    EXPECT_EQ(check.outcome, OpenCheck::Outcome::Interrupted);
    ASSERT_TRUE(check.failure.stopped());
    EXPECT_EQ(check.failure.message, QStringLiteral("Drawer 1 was stopped after 300 ms."));
    const std::vector<PortAccessRecord> records = bus.records();
    ASSERT_EQ(records.size(), 3u);  // the status before, the open and close values
    EXPECT_EQ(records[0].kind, PortAccessRecord::Kind::Read);
    EXPECT_EQ(records[2].kind, PortAccessRecord::Kind::Write);
    EXPECT_EQ(records[2].value, model.closeValue);
    // The close value goes out at the moment of the cut, not after the full 2000 ms.
    EXPECT_EQ(records[2].at - records[1].at, 300ms);
}

TEST(OpenWatchSteps, EachStepIsOneRead)
{
    CheckRig rig(drawer(30));
    // The pulse is written straight to the drawer at time 0, because OpenWatch only watches and
    // sends nothing itself.
    rig.drawer.SetPortVal(0x378, 0x01, 2);
    rig.drawer.SetPortVal(0x378, 0x00, 2);
    // Drops the two writes, so the count at the end covers the watch's reads alone.
    rig.bus.clearRecords();
    OpenWatch watch(rig.commands, drawerModel(), 0ns, 100ms);
    EXPECT_EQ(watch.step(10ms), OpenWatch::State::Watching);
    // The drawer goes by the rig's clock and the watch by the time passed to step, so the test has
    // to move both.
    rig.clock.now = 30ms;
    EXPECT_EQ(watch.step(30ms), OpenWatch::State::Opened);
    EXPECT_EQ(watch.openAfter(), 30ms);
    EXPECT_EQ(watch.step(40ms), OpenWatch::State::Opened);  // decided: no more reads
    // Three steps made only two reads.
    EXPECT_EQ(rig.bus.records().size(), 2u);
}

// ---- cycles ----

using Result = CycleResult;
// Both times count from the start of the cycle's pulse. The last field is true only for a cycle
// that was stopped while the drawer stood open.
Result opened(int n, milliseconds open, milliseconds closed) { return {n, open, closed, false}; }
Result notOpened(int n) { return {n, std::nullopt, std::nullopt, false}; }
Result stayedOpen(int n, milliseconds open) { return {n, open, std::nullopt, false}; }

struct CycleCase {
    const char* title;
    DrawerBehaviour behaviour;
    DrawerModel model;
    int count;
    // May hold fewer entries than count when the run ends early.
    std::vector<Result> results;
    CycleSummary::End end;
    int failedToOpen;
    std::optional<milliseconds> median;
};
void PrintTo(const CycleCase& c, std::ostream* os) { *os << c.title; }

class CycleRuns : public ::testing::TestWithParam<CycleCase> {};

TEST_P(CycleRuns, ResultsAndSummary)
{
    const CycleCase& c = GetParam();
    CheckRig rig(c.behaviour, c.model);
    CycleSettings settings;
    settings.count = c.count;
    CycleRun run(rig.test, settings);
    std::vector<Result> heard;
    // The callback must hear the same results, in the same order, as the run keeps.
    const CycleSummary summary = run.run([&](const Result& r) { heard.push_back(r); });
    EXPECT_EQ(run.results(), c.results) << c.title;
    EXPECT_EQ(heard, c.results) << c.title;
    EXPECT_EQ(summary.end, c.end) << c.title;
    EXPECT_EQ(summary.count, c.count);
    EXPECT_EQ(summary.cycles, static_cast<int>(c.results.size()));
    // A cycle either opened or failed to open, so the two counts add up to the number of cycles.
    EXPECT_EQ(summary.opened + summary.failedToOpen, summary.cycles);
    EXPECT_EQ(summary.failedToOpen, c.failedToOpen) << c.title;
    EXPECT_EQ(summary.medianOpen, c.median) << c.title;
    // The case that already reads open sends no pulse, and back() on an empty vector is undefined.
    if (!rig.writes().empty()) {
        EXPECT_EQ(rig.writes().back().value, 0x00u) << c.title;
    }
}

// A drawer that stays open ends the run after one cycle of three, because the next pulse could
// show nothing. If it opened only after the watch gave up, that cycle counts as failed to open and
// the run still ends as StayedOpen. Mask 0x00 reads open before the first pulse, so the run fails
// with no results.
INSTANTIATE_TEST_SUITE_P(Drawers, CycleRuns, ::testing::Values(
    CycleCase{"every cycle opens", drawer(80), drawerModel(), 3,
              {opened(1, 80ms, 2080ms), opened(2, 80ms, 2080ms), opened(3, 80ms, 2080ms)},
              CycleSummary::End::Completed, 0, 80ms},
    CycleCase{"never opens", neverOpens(), drawerModel(), 3, {notOpened(1), notOpened(2), notOpened(3)},
              CycleSummary::End::Completed, 3, std::nullopt},
    CycleCase{"fails one cycle in three", failsEvery(3), drawerModel(), 6,
              {opened(1, 80ms, 580ms), opened(2, 80ms, 580ms), notOpened(3), opened(4, 80ms, 580ms),
               opened(5, 80ms, 580ms), notOpened(6)},
              CycleSummary::End::Completed, 2, 80ms},
    // Opens 1.5 s after each pulse, after the watch gave up; the next pulse
    // waits until it is shut again instead of finding it open.
    CycleCase{"opens late", drawer(1500, 2000), drawerModel(), 3, {notOpened(1), notOpened(2), notOpened(3)},
              CycleSummary::End::Completed, 3, std::nullopt},
    CycleCase{"never closes", neverCloses(), drawerModel(), 3, {stayedOpen(1, 80ms)},
              CycleSummary::End::StayedOpen, 0, 80ms},
    CycleCase{"opens late and stays open", neverCloses(1500), drawerModel(), 3, {notOpened(1)},
              CycleSummary::End::StayedOpen, 1, std::nullopt},
    CycleCase{"reads open before the first pulse", drawer(80), drawerModel(0, 0x00), 3, {},
              CycleSummary::End::Failed, 0, std::nullopt}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(CycleRunTiming, PulsePauseAndTimeoutsAsSet)
{
    CheckRig rig(drawer(80, 300), drawerModel(50));
    CycleSettings settings;
    settings.count = 2;
    settings.drawer = 2;
    settings.pauseMs = 700;
    CycleRun run(rig.test, settings);
    const CycleSummary summary = run.run();
    EXPECT_EQ(summary.end, CycleSummary::End::Completed);
    // Each cycle: the 50 ms pulse, open seen at 80 ms, shut at 380 ms; the
    // pause comes between cycles only.
    EXPECT_EQ(run.results(), (std::vector<Result>{opened(1, 80ms, 380ms), opened(2, 80ms, 380ms)}));
    // 380 + 700 + 380 is 1460 ms; a pause after the last cycle would add another 700.
    EXPECT_EQ(rig.now(), 380ms + 700ms + 380ms);
    const auto w = rig.writes();
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[0].value, 0x02u);
    // Writes 0 and 2 are the open values of the two pulses, with a close value after each.
    EXPECT_EQ(w[2].at - w[0].at, 380ms + 700ms);
}

TEST(CycleRunTiming, StayedOpenEndsAfterTheCloseTimeout)
{
    CheckRig rig(neverCloses());
    CycleSettings settings;
    settings.closeTimeout = 5s;
    CycleRun run(rig.test, settings);
    const CycleSummary summary = run.run();
    EXPECT_EQ(summary.end, CycleSummary::End::StayedOpen);
    EXPECT_EQ(summary.failure.message, QStringLiteral("The drawer did not close within 5 s."));
    // The timeout counts from the moment the drawer was seen open, at 80 ms, so the run ends at
    // 5080 ms.
    EXPECT_EQ(rig.now(), 80ms + 5s);
}

struct StopCase {
    const char* title;
    DrawerBehaviour behaviour;
    // Takes the rig as an argument because the rig is built only when the test runs.
    std::function<bool(CheckRig&)> stopWhen;
    std::vector<Result> results;
    int writes;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.title; }

class CycleStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(CycleStops, SummaryOfTheCyclesDone)
{
    const StopCase& c = GetParam();
    // The 100 ms pulse outlasts the opening at 80 ms, so the results give 100 ms, the first read
    // after the pulse.
    CheckRig rig(c.behaviour, drawerModel(100));
    rig.stop = [&] { return c.stopWhen(rig); };
    CycleSettings settings;
    CycleRun run(rig.test, settings);
    const CycleSummary summary = run.run();
    EXPECT_EQ(summary.end, CycleSummary::End::Interrupted) << c.title;
    EXPECT_EQ(run.results(), c.results) << c.title;
    EXPECT_EQ(summary.cycles, static_cast<int>(c.results.size()));
    const auto w = rig.writes();
    EXPECT_EQ(static_cast<int>(w.size()), c.writes) << c.title;
    EXPECT_EQ(w.back().value, 0x00u) << c.title;  // the last write closes the pulse
}

// A cycle stopped in its pulse or its watch gives no result, but one that had opened is kept with
// no close time and marked as stopped. Each pulse makes two writes, so a stop in the second pulse
// leaves four, its close value included. For the pause, the drawer shuts at 380 ms and the stop
// comes at 500 ms, before a second pulse.
INSTANTIATE_TEST_SUITE_P(Moments, CycleStops, ::testing::Values(
    StopCase{"during the second pulse", drawer(80, 300),
             [](CheckRig& r) { return r.drawer.pulseCount() >= 2; }, {opened(1, 100ms, 380ms)}, 4},
    StopCase{"while it stands open: the cycle counts", drawer(80, 5000),
             [](CheckRig& r) { return r.now() >= 1000ms; }, {{1, 100ms, std::nullopt, true}}, 2},
    StopCase{"during a pause", drawer(80, 300),
             [](CheckRig& r) { return r.now() >= 500ms; }, {opened(1, 100ms, 380ms)}, 2},
    StopCase{"while watching a drawer that does not open", neverOpens(),
             [](CheckRig& r) { return r.now() >= 500ms; }, {}, 2}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(CycleRunPhases, EachStepIsHeardAsItBegins)
{
    CheckRig rig(failsEvery(2));
    CycleSettings settings;
    settings.count = 3;
    CycleRun run(rig.test, settings);
    std::vector<std::pair<int, CyclePhase>> heard;
    bool openWhileWaiting = true;
    // The first callback, for results, may be empty.
    run.run({}, [&](int number, CyclePhase phase) {
        heard.emplace_back(number, phase);
        // The prompt to close the drawer comes while it stands open.
        if (phase == CyclePhase::WaitingForClose)
            openWhileWaiting = openWhileWaiting && rig.drawer.isOpen();
    });
    using P = CyclePhase;
    // A pause carries the number of the cycle it leads to, so cycle 1 has none. Cycle 2 misses its
    // opening and therefore has no wait for the close.
    EXPECT_EQ(heard, (std::vector<std::pair<int, CyclePhase>>{{1, P::Pulsing}, {1, P::WaitingForClose},
                                                               {2, P::Pausing}, {2, P::Pulsing},
                                                               {3, P::Pausing}, {3, P::Pulsing},
                                                               {3, P::WaitingForClose}}));
    EXPECT_TRUE(openWhileWaiting);
}

struct PercentileCase {
    std::vector<milliseconds> values;
    int percent;
    std::optional<milliseconds> expected;
};
void PrintTo(const PercentileCase& c, std::ostream* os) { *os << c.values.size() << " values, p" << c.percent; }

class Percentile : public ::testing::TestWithParam<PercentileCase> {};

// The nearest rank is percent times count divided by 100, rounded up, and the value at that place
// in sorted order is the result. For 80 and 90 ms at 95 percent, 1.9 becomes 2 and gives 90 ms.
TEST_P(Percentile, NearestRank)
{
    EXPECT_EQ(percentileOf(GetParam().values, GetParam().percent), GetParam().expected);
}

// Counts down from n to 1, so percentileOf cannot pass by relying on sorted input.
std::vector<milliseconds> oneTo(int n)
{
    std::vector<milliseconds> v;
    for (int i = n; i >= 1; --i)
        v.push_back(milliseconds(i));
    return v;
}

INSTANTIATE_TEST_SUITE_P(Values, Percentile, ::testing::Values(
    PercentileCase{{}, 95, std::nullopt},
    PercentileCase{{84ms}, 95, 84ms},
    PercentileCase{{80ms, 90ms}, 95, 90ms},
    PercentileCase{oneTo(20), 95, 19ms},    // 19 of 20 are at most 19 ms
    PercentileCase{oneTo(100), 95, 95ms},
    PercentileCase{oneTo(21), 95, 20ms},    // 95 % of 21 is 19.95: the 20th value
    PercentileCase{oneTo(4), 50, 2ms},
    PercentileCase{oneTo(4), 100, 4ms}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

struct MedianCase {
    std::vector<milliseconds> values;
    std::optional<milliseconds> median;
};
void PrintTo(const MedianCase& c, std::ostream* os) { *os << c.values.size() << " values"; }

class Median : public ::testing::TestWithParam<MedianCase> {};

TEST_P(Median, MiddleValue)
{
    EXPECT_EQ(medianOf(GetParam().values), GetParam().median);
}

// An even count takes the mean of the two middle values, with halves rounded up: 80 and 90 give
// 85, while 80 and 81 give 80.5 and so 81. percentileOf at 50 differs, as it picks one of the
// values. The unsorted lists show that the order of input does not matter.
INSTANTIATE_TEST_SUITE_P(Values, Median, ::testing::Values(
    MedianCase{{}, std::nullopt},
    MedianCase{{84ms}, 84ms},
    MedianCase{{90ms, 80ms, 85ms}, 85ms},
    MedianCase{{80ms, 90ms}, 85ms},
    MedianCase{{81ms, 80ms}, 81ms},
    MedianCase{{200ms, 80ms, 81ms, 79ms}, 81ms}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

} // namespace
