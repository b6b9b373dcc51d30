/*
 * Pins how text becomes a number and how a number becomes text, as tables of input and expected
 * result. The four readers stop at the first character that cannot belong to the number and keep
 * what came before it. They part ways at the edges: scanHex and scanDec answer std::nullopt for
 * text without a number, where settingNumber gives 0. On overflow scanHex keeps the low 32 bits,
 * while settingNumber and flagNumber saturate.
 */
#include "model/NumberText.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kestrune;

namespace {

struct ScanCase {
    const char16_t* text;
    // std::nullopt means no number was found, which is not the same as a number that reads 0.
    std::optional<std::uint32_t> expected;
};

class ScanHexTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanHexTest, ReadsLikeTheDialog)
{
    const ScanCase c = GetParam();
    EXPECT_EQ(scanHex(QString::fromUtf16(c.text)), c.expected) << QString::fromUtf16(c.text).toStdString();
}

// Nine digits show the wrap: 0x123456789 loses its top digit and leaves 0x23456789. A bare "0x" is
// still a number, 0, but a sign has to touch its digits, so "- 1" is none.
INSTANTIATE_TEST_SUITE_P(Rules, ScanHexTest, ::testing::Values(
    ScanCase{u"48F", 0x48F}, ScanCase{u"48f", 0x48F}, ScanCase{u"0x48f", 0x48F},
    ScanCase{u"0X48F", 0x48F}, ScanCase{u" 48f", 0x48F}, ScanCase{u"\t\n48f", 0x48F},
    ScanCase{u"48fz", 0x48F}, ScanCase{u"zz", std::nullopt}, ScanCase{u"", std::nullopt},
    ScanCase{u"   ", std::nullopt}, ScanCase{u"-", std::nullopt}, ScanCase{u"0x", 0},
    ScanCase{u"0xz", 0}, ScanCase{u"1FFFF", 0x1FFFF}, ScanCase{u"-1", 0xFFFFFFFFu},
    ScanCase{u"+2e", 0x2E}, ScanCase{u"123456789", 0x23456789u}, ScanCase{u"- 1", std::nullopt}));

TEST(ScanDec, ReadsLikeTheDialog)
{
    EXPECT_EQ(scanDec(u"250"), 250u);
    EXPECT_EQ(scanDec(u"250ms"), 250u);
    EXPECT_EQ(scanDec(u""), std::nullopt);
    EXPECT_EQ(scanDec(u"ms"), std::nullopt);
    EXPECT_EQ(scanDec(u"-5"), static_cast<std::uint32_t>(-5));
    EXPECT_EQ(scanDec(u"0x10"), 0u);  // no prefix in decimal: the 0 is the number
    EXPECT_EQ(scanDec(u"4294967295"), 0xFFFFFFFFu);
}

struct SettingCase {
    const char16_t* text;
    int base;
    std::uint32_t expected;
};

class SettingNumberTest : public ::testing::TestWithParam<SettingCase> {};

TEST_P(SettingNumberTest, ReadsLikeTheSettingsFile)
{
    const SettingCase c = GetParam();
    EXPECT_EQ(settingNumber(QString::fromUtf16(c.text), c.base), c.expected)
        << QString::fromUtf16(c.text).toStdString();
}

// "100000000" in base 16 is 2^32, one past the largest value, and saturates instead of wrapping to
// 0. A minus sign on a value in range wraps, so -1 and the saturated results are the same
// 0xFFFFFFFF.
INSTANTIATE_TEST_SUITE_P(Rules, SettingNumberTest, ::testing::Values(
    SettingCase{u"0x3F8", 16, 0x3F8}, SettingCase{u"3f8", 16, 0x3F8}, SettingCase{u"  3F8", 16, 0x3F8},
    SettingCase{u"1FFFF", 16, 0x1FFFF}, SettingCase{u"zz", 16, 0}, SettingCase{u"", 16, 0},
    SettingCase{u"-1", 10, 0xFFFFFFFFu}, SettingCase{u"-1", 16, 0xFFFFFFFFu},
    SettingCase{u"100000000", 16, 0xFFFFFFFFu}, SettingCase{u"99999999999", 10, 0xFFFFFFFFu},
    SettingCase{u"-99999999999", 10, 0xFFFFFFFFu}, SettingCase{u"4294967295", 10, 0xFFFFFFFFu},
    SettingCase{u"2147483648", 10, 0x80000000u}, SettingCase{u"200", 10, 200},
    SettingCase{u"0x10", 10, 0}, SettingCase{u"12abc", 10, 12}));

TEST(SettingNumber, OnlyTheFirst64CharactersCount)
{
    const QString zeros64(64, QLatin1Char('0'));
    // The 1 is the 65th character here and is cut off; in the next check it is the 64th and still
    // counts.
    EXPECT_EQ(settingNumber(zeros64 + QLatin1Char('1'), 16), 0u);
    EXPECT_EQ(settingNumber(QString(63, QLatin1Char('0')) + QLatin1Char('1'), 16), 1u);
}

TEST(FlagNumber, SaturatesToTheExtremeOfItsSign)
{
    EXPECT_EQ(flagNumber(u"42"), 42);
    EXPECT_EQ(flagNumber(u"-1"), -1);
    EXPECT_EQ(flagNumber(u"7abc"), 7);
    EXPECT_EQ(flagNumber(u"0x1"), 0);
    EXPECT_EQ(flagNumber(u"99999999999"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(flagNumber(u"-99999999999"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(flagNumber(u"-2147483648"), std::numeric_limits<std::int32_t>::min());
}

TEST(NumberFormats, HaveNoPrefixAndNoLeadingZeros)
{
    EXPECT_EQ(hexUpper(0x48F), QStringLiteral("48F"));
    EXPECT_EQ(hexUpper(0), QStringLiteral("0"));
    EXPECT_EQ(hexLower(0x48F), QStringLiteral("48f"));
    EXPECT_EQ(signedDecimal(200), QStringLiteral("200"));
    // The 32 bits are read as two's complement, so values from 2^31 up print as negative.
    EXPECT_EQ(signedDecimal(0xFFFFFFFFu), QStringLiteral("-1"));
    EXPECT_EQ(signedDecimal(2147483648u), QStringLiteral("-2147483648"));
}

} // namespace
