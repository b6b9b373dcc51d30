/*
 * Runs lists of interface languages, in order of preference, through translationLanguage and
 * checks which translation name comes back, an empty name standing for no translation to use.
 */
#include "core/Translations.h"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

// Both spellings of a tag, zh-TW and zh_HK, appear as input, while the expected name is written
// with an underscore.
struct LanguageCase {
    QStringList uiLanguages;
    const char* expected;
};

class TranslationLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(TranslationLanguage, FollowsTheFirstLanguageWithATranslation)
{
    // An expected "" matches a null as well as an empty QString, since Qt compares the two as
    // equal.
    EXPECT_EQ(translationLanguage(GetParam().uiLanguages), QString::fromUtf8(GetParam().expected))
        << GetParam().uiLanguages.join(u':').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Locales, TranslationLanguage,
    ::testing::Values(
        LanguageCase{{QStringLiteral("zh-TW")}, "zh_TW"},
        LanguageCase{{QStringLiteral("zh_HK")}, "zh_TW"},
        LanguageCase{{QStringLiteral("zh-MO")}, "zh_TW"},
        LanguageCase{{QStringLiteral("zh-Hant")}, "zh_TW"},
        LanguageCase{{QStringLiteral("zh-CN")}, "zh_CN"},
        LanguageCase{{QStringLiteral("zh_SG")}, "zh_CN"},
        LanguageCase{{QStringLiteral("zh")}, "zh_CN"},
        LanguageCase{{QStringLiteral("C")}, ""},
        LanguageCase{{QStringLiteral("en-US")}, ""},
        LanguageCase{{}, ""},
        // No German texts: the next language that has them is taken...
        LanguageCase{{QStringLiteral("de-DE"), QStringLiteral("zh-TW")}, "zh_TW"},
        LanguageCase{{QStringLiteral("de-DE")}, ""},
        // ... but English is a language the programs have.
        LanguageCase{{QStringLiteral("en-GB"), QStringLiteral("zh-CN")}, ""}));

} // namespace
} // namespace kestrune
