// Finding the last pulse in port records, as the monitor's timing strip does.

#include "ports/PulseTiming.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kestrune;
using Kind = PortAccessRecord::Kind;
using std::chrono::milliseconds;

namespace {

// Gives findLastPulse short hand-made lists of port records and compares the whole result. In
// these cases a pulse is the last two writes, to one port and with different values; reads in
// between or afterwards do not count.
PortAccessRecord write(std::uint16_t port, std::uint32_t value, int atMs)
{
    return {Kind::Write, port, value, 2, milliseconds(atMs)};
}

PortAccessRecord read(std::uint16_t port, int atMs)
{
    return {Kind::Read, port, 0xFF, 1, milliseconds(atMs)};
}

struct PulseCase {
    const char* name;
    std::vector<PortAccessRecord> records;
    // Holds the port, the opening and closing values and the times of both writes, or nothing if
    // the records show no pulse.
    std::optional<PulseTiming> expected;
};

// Makes a failing case print its name instead of the raw bytes of the struct.
void PrintTo(const PulseCase& c, std::ostream* os)
{
    *os << c.name;
}

class LastPulseTest : public ::testing::TestWithParam<PulseCase> {};

TEST_P(LastPulseTest, FindsTheLatestOpenAndCloseWrite)
{
    const PulseCase& c = GetParam();
    EXPECT_EQ(findLastPulse(c.records), c.expected);
}

// With two pulses the later one wins: 2 at 500 ms and 0 at 650 ms, so 150 ms. A write to 0x2E
// between the two writes to 0x378 leaves the last two writes on different ports, hence no pulse.
INSTANTIATE_TEST_SUITE_P(Records, LastPulseTest, ::testing::Values(
    PulseCase{"nothing", {}, std::nullopt},
    PulseCase{"a plain pulse", {write(0x48F, 8, 10), write(0x48F, 0, 210)},
              PulseTiming{0x48F, 8, 0, milliseconds(10), milliseconds(210)}},
    PulseCase{"GPIO set-up before it",
              {write(0x2E, 0x87, 0), write(0x2E, 0x87, 0), write(0x2E, 0x07, 0), write(0x2F, 0x07, 0),
               write(0x48F, 8, 1), write(0x48F, 0, 201)},
              PulseTiming{0x48F, 8, 0, milliseconds(1), milliseconds(201)}},
    PulseCase{"a status read afterwards",
              {write(0x378, 1, 0), write(0x378, 0, 150), read(0x379, 900)},
              PulseTiming{0x378, 1, 0, milliseconds(0), milliseconds(150)}},
    PulseCase{"the later of two pulses",
              {write(0x378, 1, 0), write(0x378, 0, 150), write(0x378, 2, 500), write(0x378, 0, 650)},
              PulseTiming{0x378, 2, 0, milliseconds(500), milliseconds(650)}},
    PulseCase{"the same value twice is no pulse", {write(0x2E, 0x87, 0), write(0x2E, 0x87, 5)},
              std::nullopt},
    PulseCase{"writes to other ports between", {write(0x378, 1, 0), write(0x2E, 1, 5), write(0x378, 0, 9)},
              std::nullopt},
    PulseCase{"reads between", {write(0x378, 1, 0), read(0x378, 5), write(0x378, 0, 9)},
              PulseTiming{0x378, 1, 0, milliseconds(0), milliseconds(9)}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

} // namespace
