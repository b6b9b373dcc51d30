// The bytes a printer model sends, and how its status byte is read.

#include "drawer/StatusTest.h"
#include "drawer/printer/EscPos.h"
#include "model/ByteText.h"

#include <gtest/gtest.h>

using namespace kestrune;

namespace {

// Compares bytes as upper-case hex pairs separated by spaces, so a failure shows readable text.
QString hex(const QByteArray& bytes)
{
    return hexBytesText(bytes);
}

struct KickCase {
    std::int32_t sleepMs;  // as the file shows it
    std::uint32_t pulseOffMs;
    const char* drawer1;
    const char* drawer2;
};

class DefaultKickTest : public ::testing::TestWithParam<KickCase> {};

// The last two bytes are the times halved, with 200 ms giving 100 (64) and 500 ms giving 250 (FA).
// The third byte picks the drawer: 00 for the first, 01 for the second.
TEST_P(DefaultKickTest, OnAndOffTimeInTwoMillisecondUnits)
{
    const KickCase& c = GetParam();
    DrawerModel m;
    // The cast turns -1 into 4294967295. The kick must read it as negative again, or the pulse
    // would clamp to 255 rather than 1.
    m.sleepMs = static_cast<std::uint32_t>(c.sleepMs);
    m.pulseOffMs = c.pulseOffMs;
    EXPECT_EQ(hex(escpos::kickBytes(m, 1)), QLatin1String(c.drawer1)) << c.sleepMs << "/" << c.pulseOffMs;
    EXPECT_EQ(hex(escpos::kickBytes(m, 2)), QLatin1String(c.drawer2)) << c.sleepMs << "/" << c.pulseOffMs;
}

// The last row guards the rounding: adding 1 to 4294967295 before halving would wrap to 0 in 32
// bits and give 01 instead of FF.
INSTANTIATE_TEST_SUITE_P(Times, DefaultKickTest, ::testing::Values(
    KickCase{200, 500, "1B 70 00 64 FA", "1B 70 01 64 FA"},
    KickCase{100, 500, "1B 70 00 32 FA", "1B 70 01 32 FA"},
    KickCase{101, 499, "1B 70 00 33 FA", "1B 70 01 33 FA"},   // halves round up
    KickCase{1, 1, "1B 70 00 01 01", "1B 70 01 01 01"},
    KickCase{0, 0, "1B 70 00 01 01", "1B 70 01 01 01"},       // clamped to 1
    KickCase{-1, 2, "1B 70 00 01 01", "1B 70 01 01 01"},      // a negative pulse clamps to 1 too
    KickCase{510, 510, "1B 70 00 FF FF", "1B 70 01 FF FF"},
    KickCase{511, 100000, "1B 70 00 FF FF", "1B 70 01 FF FF"}, // clamped to 255
    KickCase{2147483647, 4294967295u, "1B 70 00 FF FF", "1B 70 01 FF FF"}));

TEST(Kick, TheModelsOwnBytesReplaceTheDefault)
{
    DrawerModel m;
    m.sleepMs = 200;
    m.kick1 = QStringLiteral("07");          // a one-byte kick of another dialect
    m.kick2 = QStringLiteral(" , ");         // no bytes: the default
    m.statusQuery = QStringLiteral("1b 76");
    EXPECT_EQ(hex(escpos::kickBytes(m, 1)), QStringLiteral("07"));
    EXPECT_EQ(hex(escpos::kickBytes(m, 2)), QStringLiteral("1B 70 01 64 FA"));
    EXPECT_EQ(hex(escpos::statusQueryBytes(m)), QStringLiteral("1B 76"));
    // With no query of its own, the model falls back to the default one.
    m.statusQuery.clear();
    EXPECT_EQ(hex(escpos::statusQueryBytes(m)), QStringLiteral("10 04 01"));
}

TEST(StatusByte, FixedBitsTellAStatusAnswerFromAnythingElse)
{
    int answers = 0;
    for (int b = 0; b < 256; ++b) {
        // Equivalent to (b & 0x93) == 0x12: bits 1 and 4 set, bits 0 and 7 clear. 0x16 passes; 'A'
        // (0x41) fails because bit 0 is set.
        const bool expected = (b & 0x01) == 0 && (b & 0x02) && (b & 0x10) && (b & 0x80) == 0;
        EXPECT_EQ(escpos::isStatusByte(static_cast<std::uint8_t>(b)), expected) << b;
        answers += expected;
    }
    EXPECT_EQ(answers, 16);  // bits 2, 3, 5, 6 free
    EXPECT_TRUE(escpos::isStatusByte(0x16));
    EXPECT_TRUE(escpos::isStatusByte(0x12));
    EXPECT_FALSE(escpos::isStatusByte('A'));
    // The last byte may vary, but the query must start with 10 04; a query of another form is not
    // taken for a real-time one.
    EXPECT_TRUE(escpos::isRealTimeStatusQuery(QByteArray("\x10\x04\x01", 3)));
    EXPECT_TRUE(escpos::isRealTimeStatusQuery(QByteArray("\x10\x04\x04", 3)));
    EXPECT_FALSE(escpos::isRealTimeStatusQuery(QByteArray("\x1B\x76", 2)));
}

struct StatusRuleCase {
    std::uint8_t byte;
    // Wider than the status byte, so a mask such as 0x100 can be given that no answer matches.
    std::uint16_t mask;
    std::int32_t invert;
    bool open;
};

class StatusRuleTest : public ::testing::TestWithParam<StatusRuleCase> {};

// The rows fit one rule: open when (byte & mask) == mask, flipped by any nonzero invert, -1
// included. 0x16 & 0x04 is 0x04, so open; 0x12 & 0x04 is 0, so closed. A zero mask asks for no
// bits and therefore reads open.
TEST_P(StatusRuleTest, MaskThenInvert)
{
    const StatusRuleCase& c = GetParam();
    DrawerModel m;
    m.statusMask = c.mask;
    m.statusInvert = c.invert;
    EXPECT_EQ(statusReadsOpen(c.byte, m), c.open);
}

INSTANTIATE_TEST_SUITE_P(Bytes, StatusRuleTest, ::testing::Values(
    StatusRuleCase{0x16, 0x04, 0, true}, StatusRuleCase{0x12, 0x04, 0, false},
    StatusRuleCase{0x16, 0x04, 1, false}, StatusRuleCase{0x12, 0x04, 1, true},
    StatusRuleCase{0x12, 0x00, 0, true}, StatusRuleCase{0x12, 0x00, 1, false},
    StatusRuleCase{0xFF, 0x100, 0, false}, StatusRuleCase{0xFF, 0x100, -1, true}));

} // namespace
