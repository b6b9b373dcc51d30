// Numbers and names read the same under every C locale the environment may
// set: QCoreApplication calls setlocale(LC_ALL, ""), after which strtod()
// wants a decimal comma in German and Russian and tolower('I') is no 'i' in
// Turkish. The command line is read before and after that, and the two
// readings must agree.

#include "cli/ArgumentValues.h"
#include "cli/CliArguments.h"
#include "model/AsciiText.h"
#include "model/PrinterSettings.h"
#include "settings/ini/CodePage.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <string>

using namespace kestrune;
using namespace kestrune::cli;

namespace {

// The C locale switched for one test, and back again.
class ScopedCLocale {
public:
    explicit ScopedCLocale(const char* name) : m_old(std::setlocale(LC_ALL, nullptr))
    {
        m_ok = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedCLocale() { std::setlocale(LC_ALL, m_old.c_str()); }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;
    bool ok() const { return m_ok; }

private:
    std::string m_old;
    bool m_ok = false;
};

class UnderLocale : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        m_locale = std::make_unique<ScopedCLocale>(GetParam());
        if (m_locale->ok())
            return;
        // scripts/test.sh installs them and asks for them; elsewhere a
        // missing locale is said and skipped.
        if (std::getenv("KESTRUNE_LOCALES_REQUIRED"))
            FAIL() << "the locale " << GetParam() << " is not installed";
        GTEST_SKIP() << "the locale " << GetParam()
                     << " is not installed (scripts/install-deps.sh --test generates it)";
    }
    std::unique_ptr<ScopedCLocale> m_locale;
};

TEST_P(UnderLocale, TheLocaleIsOneThatWouldChangeTheReading)
{
    // Otherwise the tests below would prove nothing.
    const std::string name = GetParam();
    if (name.starts_with("tr_"))
        EXPECT_NE(std::tolower('I'), 'i');
    else
        EXPECT_NE(std::strtod("1.5", nullptr), 1.5);
}

TEST_P(UnderLocale, SecondsHaveADecimalPoint)
{
    EXPECT_EQ(parseSeconds("1.5"), 1.5);
    EXPECT_EQ(parseSeconds("0.25", 1), 0.25);
    EXPECT_EQ(parseSeconds("30"), 30.0);
    EXPECT_EQ(parseSeconds("1,5"), std::nullopt);
    EXPECT_EQ(parseSeconds(" 1.5"), std::nullopt);
    EXPECT_EQ(parseSeconds("-1"), std::nullopt);
    EXPECT_EQ(parseSeconds("2", 1), std::nullopt);
}

TEST_P(UnderLocale, NamesFoldInAscii)
{
    EXPECT_EQ(parsePrinterAnswer("PRINTER=12"), std::uint8_t{0x12});
    Message error;
    const auto field = parseFieldText("INITGPIO=2E,87", error);
    ASSERT_TRUE(field) << shown(error).toStdString();
    EXPECT_EQ(field->key, "initGPIO");
    const auto flag = parseFieldText("GPIO=YES", error);
    ASSERT_TRUE(flag) << shown(error).toStdString();
    EXPECT_EQ(flag->text, "1");
    const auto choice = parseFieldText("CONNECTION=PRINTER", error);
    ASSERT_TRUE(choice) << shown(error).toStdString();
    EXPECT_EQ(choice->text, "printer");
    EXPECT_EQ(asciiLowerCase("INITGPIO"), "initgpio");
    EXPECT_TRUE(ini::CodePage::named(u"SHIFT_JIS"));
}

TEST_P(UnderLocale, BothReadingsOfTheCommandLineAgree)
{
    const std::vector<std::string> args{"--simulate", "--input", "PRINTER=12", "--input", "3F9=0",
                                        "wait-close",  "--timeout", "1.5"};
    const ParsedCommandLine parsed = parseCommandLine(args);
    const auto* options = std::get_if<CliOptions>(&parsed);
    ASSERT_TRUE(options) << (std::holds_alternative<UsageError>(parsed) ? shown(std::get<UsageError>(parsed).message).toStdString()
                                                                        : std::string());
    EXPECT_EQ(options->timeoutSeconds, 1.5);
    EXPECT_EQ(options->printerAnswer, std::uint8_t{0x12});
}

INSTANTIATE_TEST_SUITE_P(Locales, UnderLocale, ::testing::Values("de_DE.UTF-8", "ru_RU.UTF-8", "tr_TR.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, 5);
                         });

// Outside any locale: no other character passes for an ASCII one.
TEST(AsciiFolding, OnlyAsciiLettersFold)
{
    EXPECT_TRUE(equalsIgnoringAsciiCase(u"XonXoff", QLatin1String("xonxoff")));
    // The Kelvin sign and the long s fold to k and s in Unicode; the Turkish
    // dotted capital I lowers to i.
    EXPECT_FALSE(equalsIgnoringAsciiCase(u"\u212Aick", QLatin1String("kick")));
    EXPECT_FALSE(equalsIgnoringAsciiCase(u"\u017Ftatus", QLatin1String("status")));
    EXPECT_FALSE(equalsIgnoringAsciiCase(u"PR\u0130NTER", QLatin1String("printer")));
    EXPECT_FALSE(parsePrinterAddress(u"\u212Acp:host:9100"));
    EXPECT_TRUE(parsePrinterAddress(u"TCP:host:9100"));
    EXPECT_FALSE(ini::CodePage::named(u"SH\u0130FT_JIS"));
}

struct FormsCase {
    const char16_t* typed;
    const char16_t* read;
};

class AsciiForms : public ::testing::TestWithParam<FormsCase> {};

TEST_P(AsciiForms, WhatAnInputMethodTypesInFullWidthAndNothingElse)
{
    const FormsCase& c = GetParam();
    const QString typed = QString::fromUtf16(c.typed);
    const QString read = QString::fromUtf16(c.read);
    EXPECT_EQ(withAsciiForms(typed), read) << typed.toStdString();
    // The command line's UTF-8 reads alike.
    EXPECT_EQ(withAsciiForms(typed.toStdString()), read.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Cases, AsciiForms, ::testing::Values(
    FormsCase{u"４８Ｆ", u"48F"},
    FormsCase{u"０ｘ４８ｆ", u"0x48f"},
    FormsCase{u"2E，87", u"2E,87"},
    FormsCase{u"\u3000４８Ｆ\u3000", u" 48F "},       // the ideographic space
    FormsCase{u"ＹＥＳ", u"YES"},
    FormsCase{u"－５", u"-5"},                          // refused later, as "-5" is
    FormsCase{u"48F", u"48F"},
    FormsCase{u"錢箱", u"錢箱"},                        // no full-width form: kept
    // NFKC would make these digits and letters; they stay, to be refused.
    FormsCase{u"4²", u"4²"}, FormsCase{u"\uFB00", u"\uFB00"}, FormsCase{u"\u2460", u"\u2460"},
    FormsCase{u"\uFF65\uFF61", u"\uFF65\uFF61"},      // half-width katakana punctuation
    FormsCase{u"\u00A0", u"\u00A0"}));

} // namespace
