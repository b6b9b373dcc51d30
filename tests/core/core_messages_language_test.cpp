// The core's texts in the user's language: a few representative messages,
// with their arguments filled in, in English (no translators, the texts
// exactly as written), Traditional and Simplified Chinese. What scripts read
// (the cycle's JSON lines, the check's JSON names and severities) stays the
// same in every language.

#include "ScopedTranslations.h"
#include "WithApplication.h"
#include "ShowingCore.h"
#include "core/CycleJson.h"
#include "core/CycleText.h"
#include "core/SettingsCheck.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kestrune;
using namespace kestrune::testing;
using namespace std::chrono_literals;
using kestrune::test::ScopedTranslations;
using kestrune::test::WithApplication;

namespace {

// The same text or JSON is built once without a translator and again while a Chinese one is
// loaded, and the results are compared. Texts meant for people must change with the language and
// return to English when the ScopedTranslations object goes out of scope. JSON must stay equal,
// apart from the message of each finding in the settings check. The data comes from hand-filled
// structs and small settings files, so no drawer or port takes part.
CycleSettings tenCycles()
{
    CycleSettings settings;
    settings.count = 10;
    return settings;
}

// The check's lines with the file's path (a temporary folder) as PATH.
QString checkLines(const QByteArray& ini)
{
    const TempSettings file(ini);
    const SettingsCheckReport report = checkSettingsFile(file.path(), false);
    // The temporary path differs from run to run, so it is replaced to let the expected text be
    // fixed. The lines are joined without a final newline.
    return report.textLines().join(u'\n').replace(report.path, u"PATH"_qs);
}

struct MessageCase {
    const char* name;
    // A function and not a finished string: it is called again under each language, whereas a
    // stored text would keep the language it was made in.
    std::function<QString()> text;
    const char* english;
    const char* taiwan;
    const char* mainland;
};

class CoreMessages : public WithApplication<::testing::TestWithParam<MessageCase>> {};

TEST_P(CoreMessages, ReadInTheLanguageAskedFor)
{
    const MessageCase& c = GetParam();
    EXPECT_EQ(c.text(), QString::fromUtf8(c.english));
    {
        // Lives only in this block, so the Taiwan texts are gone before the mainland ones are
        // loaded.
        const ScopedTranslations zh(u"zh_TW"_qs);
        // Without this stop, a catalogue that failed to load would show up as a wrong translation.
        ASSERT_TRUE(zh.loaded());
        EXPECT_EQ(c.text(), QString::fromUtf8(c.taiwan));
    }
    {
        const ScopedTranslations zh(u"zh_CN"_qs);
        ASSERT_TRUE(zh.loaded());
        EXPECT_EQ(c.text(), QString::fromUtf8(c.mainland));
    }
    // Taken out again: English as before.
    EXPECT_EQ(c.text(), QString::fromUtf8(c.english));
}

// Short times stay in milliseconds and longer ones turn into seconds with one decimal: 84 ms
// stays, 2080 ms becomes 2.1 s. The 10 in "3/10" is the count from tenCycles, which leaves the 30
// s close timeout at its default. In the check lines, openaddr=48G is read as hexadecimal up to
// the G, giving 0x48, and sleep=12abc as decimal, giving 12; status=48E brings no finding because
// E is a hexadecimal digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, CoreMessages,
    ::testing::Values(
        MessageCase{"cycle_row",
                    [] { return cycleText({3, 84ms, 2080ms, false}, tenCycles()); },
                    "cycle 3/10: opened after 84 ms, closed after 2.1 s",
                    "第 3/10 次：84 毫秒後開啟，2.1 秒後關上",
                    "第 3/10 次：84 毫秒后打开，2.1 秒后关上"},
        MessageCase{"cycle_row_stayed_open",
                    [] { return cycleText({2, 90ms, std::nullopt, false}, tenCycles()); },
                    "cycle 2/10: opened after 90 ms, did not close within 30 s",
                    "第 2/10 次：90 毫秒後開啟，未在 30 秒內關上",
                    "第 2/10 次：90 毫秒后打开，未在 30 秒内关上"},
        MessageCase{"summary_many",
                    [] {
                        CycleSummary summary;
                        summary.cycles = 10;
                        summary.opened = 9;
                        summary.failedToOpen = 1;
                        summary.medianOpen = 81ms;
                        return summaryText(summary);
                    },
                    "10 cycles: 9 opened, 1 failed to open, median open time 81 ms",
                    "共 10 次：9 次開啟，1 次未開啟，開啟耗時中位數 81 毫秒",
                    "共 10 次：9 次打开，1 次未打开，打开用时中位数 81 毫秒"},
        MessageCase{"summary_one_none_opened",
                    [] {
                        // medianOpen stays unset because no cycle opened, and the text then drops
                        // its median part. One cycle also needs the singular "1 cycle".
                        CycleSummary summary;
                        summary.cycles = 1;
                        summary.failedToOpen = 1;
                        return summaryText(summary);
                    },
                    "1 cycle: 0 opened, 1 failed to open",
                    "共 1 次：0 次開啟，1 次未開啟",
                    "共 1 次：0 次打开，1 次未打开"},
        MessageCase{"already_open", [] { return alreadyOpenText(); },
                    "The drawer already reports open, so a pulse could not show whether it opens. Close it first.",
                    "錢箱已回報為開啟，脈衝無法顯示它是否會開啟。請先關上錢箱。",
                    "已检测到钱箱处于打开状态，脉冲无法显示它是否会打开。请先关上钱箱。"},
        MessageCase{"empty_list",
                    [] {
                        // The state is passed in as Missing, and the text splits the path into the
                        // file's name and its folder.
                        return emptyListText(u"/srv/shop/cashdrawer.ini"_qs,
                                             {SettingsFileState::Kind::Missing, {}});
                    },
                    "no cashdrawer.ini in /srv/shop",
                    "/srv/shop 中沒有 cashdrawer.ini",
                    "/srv/shop 中没有 cashdrawer.ini"},
        MessageCase{"rename_refused",
                    [] {
                        // The rename is asked for in lower case, but the message quotes "Alpha"
                        // and "Beta" as the file spells them. It also shows that a name differing
                        // only in case counts as taken.
                        FileCoreSession s("[Alpha]\nopenaddr=200\n[Beta]\nopenaddr=300\n");
                        s.load();
                        return s.core.renameModel(u"alpha"_qs, u"beta"_qs).message;
                    },
                    "There is already a model named \"Beta\": \"Alpha\" was not renamed.",
                    "已有名為「Beta」的型號：「Alpha」未重新命名。",
                    "已有名为“Beta”的型号：“Alpha”未重命名。"},
        MessageCase{"check_lines",
                    [] { return checkLines("[Stray]\nopenaddr=48G\nstatus=48E\nsleep=12abc\n"); },
                    "[Stray]\n"
                    "  error: openaddr=48G: stray characters after the number: it reads as 0x48\n"
                    "  error: sleep=12abc: stray characters after the number: it reads as 12\n"
                    "PATH: 1 model, 2 errors, 0 warnings",
                    "[Stray]\n"
                    "  錯誤：openaddr=48G：數字後有多餘字元，讀作 0x48\n"
                    "  錯誤：sleep=12abc：數字後有多餘字元，讀作 12\n"
                    "PATH：1 個型號，2 個錯誤，0 個警告",
                    "[Stray]\n"
                    "  错误：openaddr=48G：数字后有多余字符，读作 0x48\n"
                    "  错误：sleep=12abc：数字后有多余字符，读作 12\n"
                    "PATH：1 个型号，2 个错误，0 个警告"}),
    [](const auto& info) { return std::string(info.param.name); });

class ScriptOutput : public WithApplication<::testing::Test> {};

// Gives the JSON of a whole run as one byte string: the start, two cycles and the summary.
QByteArray cycleJsonLines()
{
    const CycleSettings settings = tenCycles();
    CycleSummary summary;
    summary.count = 10;
    // Two of ten cycles: the run ended early. The counts agree with each other, as 1 opened and 1
    // failed make 2.
    summary.cycles = 2;
    summary.opened = 1;
    summary.failedToOpen = 1;
    summary.medianOpen = 84ms;
    summary.end = CycleSummary::End::StayedOpen;
    QByteArray lines;
    // Compact output has no line breaks of its own, so each object fills exactly one line.
    for (const QJsonObject& o : {cycleStartJson(settings), cycleJson({1, 84ms, 2080ms, false}, settings),
                                 cycleJson({2, std::nullopt, std::nullopt, false}, settings),
                                 cycleSummaryJson(summary)})
        lines += QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
    return lines;
}

TEST_F(ScriptOutput, CycleJsonIsTheSameInEveryLanguage)
{
    const CycleResult cycle{1, 84ms, 2080ms, false};
    // Both English results are taken before the translator is loaded; afterwards they could no
    // longer be made.
    const QByteArray english = cycleJsonLines();
    const QString englishRow = cycleText(cycle, tenCycles());
    const ScopedTranslations zh(u"zh_TW"_qs);
    ASSERT_TRUE(zh.loaded());
    EXPECT_EQ(cycleJsonLines(), english);
    // Shows that the translation really is in effect. Without it, equal JSON would prove nothing.
    EXPECT_NE(cycleText(cycle, tenCycles()), englishRow);
}

TEST_F(ScriptOutput, CheckJsonKeepsItsNamesAndSeverities)
{
    // Gives two findings: the G in 48G and the unknown key "flag". The file is kept for both
    // checks, so the path in the two reports is the same.
    const TempSettings file("[Stray]\nopenaddr=48G\nstatus=48E\nflag=1\n");
    const QJsonObject english = checkSettingsFile(file.path(), false).toJson();
    const ScopedTranslations zh(u"zh_TW"_qs);
    ASSERT_TRUE(zh.loaded());
    const QJsonObject taiwan = checkSettingsFile(file.path(), false).toJson();

    EXPECT_EQ(taiwan.keys(), english.keys());
    const QJsonArray en = english.value(u"findings"_qs).toArray();
    const QJsonArray tw = taiwan.value(u"findings"_qs).toArray();
    // The fixed number also makes sure that the loop below has something to compare.
    ASSERT_EQ(tw.size(), 2);  // a stray character, a key no reader knows
    ASSERT_EQ(tw.size(), en.size());
    for (qsizetype i = 0; i < tw.size(); ++i) {
        QJsonObject a = en.at(i).toObject();
        QJsonObject b = tw.at(i).toObject();
        // take() returns the message and removes it from the copy, so this line must come before
        // the comparison of what is left.
        EXPECT_NE(b.take(u"message"_qs), a.take(u"message"_qs));
        EXPECT_EQ(b, a);  // section, key, value, severity ("error", "warning")
    }
    // The findings were compared one by one above and differ in their messages, so they are
    // removed before the rest of the two reports is compared.
    QJsonObject rest = taiwan;
    rest.remove(u"findings"_qs);
    QJsonObject englishRest = english;
    englishRest.remove(u"findings"_qs);
    EXPECT_EQ(rest, englishRest);
}

} // namespace
