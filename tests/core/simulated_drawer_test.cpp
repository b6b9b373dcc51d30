// The simulated drawer over the simulated bus: what its status port reads at
// each moment after a pulse, which writes count as a pulse, and the failures
// it can be told to show.

#include "ports/SimulatedDrawer.h"
#include "DrawerFixtures.h"
#include "FakeOutside.h"

#include <gtest/gtest.h>

using namespace kestrune;
using namespace kestrune::testing;
using namespace std::chrono_literals;

namespace {

// The two ports are neighbours on purpose: a 16-bit read at 0x378 also covers the status port at
// 0x379.
constexpr std::uint16_t kOpenPort = 0x378;
constexpr std::uint16_t kStatusPort = 0x379;
constexpr std::uint16_t kMask = 0x40;
// The second value, 0x00, equals the one pulse() writes last, so that write ends the pulse.
constexpr DrawerWiring kWiring{kOpenPort, 0x00, kStatusPort, kMask};

// The clock is declared first because the bus and the drawer both take their time function from
// it. The constructor also wires the drawer, so a test of the unwired state has to build the parts
// itself.
struct DrawerRig {
    explicit DrawerRig(DrawerBehaviour behaviour) : bus(clock.function()), drawer(bus, behaviour, clock.function())
    {
        drawer.wire(kWiring);
    }
    std::uint32_t read(std::uint16_t port = kStatusPort, std::uint8_t width = 1)
    {
        std::uint32_t v = 0;
        EXPECT_TRUE(drawer.GetPortVal(port, &v, width));
        return v;
    }
    // All bits of the mask have to be set. With a mask of several bits, a test for non-zero would
    // report open too early.
    bool readsOpen() { return (read() & kMask) == kMask; }
    // Both writes happen at the same clock time, so the pulse has no length and the opening delay
    // counts from the moment of this call.
    void pulse(std::uint16_t value = 0x01)
    {
        drawer.SetPortVal(kOpenPort, value, 2);
        drawer.SetPortVal(kOpenPort, 0x00, 2);
    }
    void at(std::chrono::milliseconds t) { clock.now = t; }

    FakeClock clock;
    SimulatedPortAccess bus;
    SimulatedDrawer drawer;
};

// Moments after one pulse at t = 0 and what the switch reads then.
struct Moment {
    const char* title;
    DrawerBehaviour behaviour;
    std::chrono::milliseconds at;
    bool open;
};
// GoogleTest finds this by its name and prints the title on a failure instead of the raw bytes of
// the struct.
void PrintTo(const Moment& m, std::ostream* os) { *os << m.title; }

class DrawerTimeline : public ::testing::TestWithParam<Moment> {};

TEST_P(DrawerTimeline, StatusFollowsThePulse)
{
    const Moment& m = GetParam();
    DrawerRig rig(m.behaviour);
    rig.pulse();
    rig.at(m.at);
    EXPECT_EQ(rig.readsOpen(), m.open) << m.title;
}

// The two flags are positional, so a case that never closes has to pass false for neverOpen first.
DrawerBehaviour behaviour(std::uint32_t openMs, std::uint32_t closeAfterMs, bool neverOpen = false,
                          bool neverClose = false)
{
    return drawerBehaviour(openMs, closeAfterMs, neverOpen, neverClose);
}

// The drawer is open from openMs up to, but not including, openMs + closeAfterMs. With 80 and 2000
// it is open at 80 and at 2079 and shut at 2080, so the closing time counts from the opening, not
// from the pulse. Test names use the index because the titles contain spaces.
INSTANTIATE_TEST_SUITE_P(Moments, DrawerTimeline, ::testing::Values(
    Moment{"just after the pulse", behaviour(80, 2000), 0ms, false},
    Moment{"1 ms before it opens", behaviour(80, 2000), 79ms, false},
    Moment{"when it opens", behaviour(80, 2000), 80ms, true},
    Moment{"1 ms before it is shut", behaviour(80, 2000), 2079ms, true},
    Moment{"when it is shut", behaviour(80, 2000), 2080ms, false},
    Moment{"open at once", behaviour(0, 2000), 0ms, true},
    Moment{"never opens", behaviour(80, 2000, true), 100ms, false},
    Moment{"never closes", behaviour(80, 2000, false, true), 1000000ms, true}),
    [](const auto& info) { return "moment" + std::to_string(info.index); });

// Without wire() the status byte is the bus's own 0xFF and the write counts as no pulse. The two
// records are that write and that read.
TEST(SimulatedDrawer, UnwiredPassesEverythingThrough)
{
    FakeClock clock;
    SimulatedPortAccess bus(clock.function());
    SimulatedDrawer drawer(bus, DrawerBehaviour{}, clock.function());
    drawer.SetPortVal(kOpenPort, 1, 2);
    std::uint32_t v = 0;
    EXPECT_TRUE(drawer.GetPortVal(kStatusPort, &v, 1));
    EXPECT_EQ(v, 0xFFu);
    EXPECT_EQ(drawer.pulseCount(), 0);
    EXPECT_EQ(bus.records().size(), 2u);
}

TEST(SimulatedDrawer, OnlyTheMaskBitsOfTheStatusPortChange)
{
    DrawerRig rig(behaviour(0, 2000));
    rig.bus.setInputByte(kStatusPort, 0x0F);
    EXPECT_EQ(rig.read(), 0x0Fu);                // shut: mask bit cleared, the rest as the bus gives it
    EXPECT_EQ(rig.read(0x37A), 0xFFu);           // another port: untouched
    rig.pulse();
    EXPECT_EQ(rig.read(), 0x4Fu);                // open: mask bit set
    // The port addressed fills the low byte and the one above it the high byte: 0xFF from 0x378
    // and 0x4F from 0x379 give 0x4FFF.
    EXPECT_EQ(rig.read(0x378, 2), 0x4FFFu);      // a wide read sees it in its byte lane
}

// The mask 0x140 contains 0x100, which a one-byte read can never return, so such a wiring never
// reads as fully open.
TEST(SimulatedDrawer, MaskBitsAboveTheByteNeverReadSet)
{
    DrawerRig rig(behaviour(0, 2000));
    rig.drawer.wire({kOpenPort, 0x00, kStatusPort, 0x140});
    rig.pulse();
    EXPECT_NE(rig.read() & 0x140u, 0x140u);
}

// The count stays at one because 0xFF and 0x01 follow each other with no return to 0x00 between
// them.
TEST(SimulatedDrawer, SetupWritesToTheOpenPortJoinThePulse)
{
    DrawerRig rig(behaviour(80, 2000));
    rig.drawer.SetPortVal(kOpenPort, 0xFF, 2);  // GPIO set-up write to the same port
    rig.drawer.SetPortVal(kOpenPort, 0x01, 2);
    rig.drawer.SetPortVal(kOpenPort, 0x00, 2);
    EXPECT_EQ(rig.drawer.pulseCount(), 1);
    rig.drawer.SetPortVal(0x2E, 0x87, 2);  // other ports are no pulse
    EXPECT_EQ(rig.drawer.pulseCount(), 1);
}

// Pulses 3 and 6 fail. Each round moves the clock by 20 ms, beyond the 10 ms the drawer stays
// open; otherwise the opening from pulse 2 would still show and hide the failure of pulse 3.
TEST(SimulatedDrawer, FailEveryNthPulseLeavesItShut)
{
    DrawerBehaviour b = behaviour(0, 10);
    b.failEvery = 3;
    DrawerRig rig(b);
    std::vector<bool> opened;
    for (int i = 0; i < 6; ++i) {
        rig.pulse();
        opened.push_back(rig.readsOpen());
        rig.clock.now += 20ms;
    }
    EXPECT_EQ(opened, (std::vector<bool>{true, true, false, true, true, false}));
}

// The drawer opened at 0 and shuts at 1000 ms. If the pulse at 900 ms restarted the time, it would
// stay open until 1900 ms.
TEST(SimulatedDrawer, PulseWhileOpenKeepsItsClosingTime)
{
    DrawerRig rig(behaviour(0, 1000));
    rig.pulse();
    rig.at(900ms);
    rig.pulse();
    EXPECT_TRUE(rig.readsOpen());
    rig.at(1000ms);
    EXPECT_FALSE(rig.readsOpen());
}

// The clock does not move between the two readings, so it is the new wiring, not the passing of
// time, that shuts the drawer.
TEST(SimulatedDrawer, WiringAgainStartsShut)
{
    DrawerRig rig(behaviour(0, 1000));
    rig.pulse();
    EXPECT_TRUE(rig.readsOpen());
    rig.drawer.wire(kWiring);
    EXPECT_FALSE(rig.readsOpen());
}

} // namespace
