// A code page only guessed from the locale never writes text outside ASCII
// into a file that holds such text, and the user learns which code page the
// file's bytes fit. On the Big5 fixture of tests/fixtures/codepages.

#include "ini_test_support.h"
#include "FakeOutside.h"
#include "ScopedSettingsEnvironment.h"
#include "ShowingCore.h"
#include "settings/SettingsLocation.h"
#include "settings/ini/CodePageGuess.h"

#include <gtest/gtest.h>

using namespace kestrune;
using namespace kestrune::ini;
using namespace kestrune::testing;
using namespace Qt::StringLiterals;

namespace {

CodePage page(const char* name)
{
    return CodePage::named(QString::fromLatin1(name)).value_or(CodePage());
}

QByteArray big5()
{
    return fileBytes(QStringLiteral(KESTRUNE_FIXTURES "/codepages/big5.ini"));
}

const QString kBig5Model = u"\u9322\u7bb1\u4e5f\u4e45\u4e48"_s;  // 錢箱也久么

struct Session : CoreSession {
    explicit Session(const QString& path) { EXPECT_TRUE(core.loadModels(path)); }
};

struct GuessedCase {
    const char* codePage;  // as guessed from the locale
    const char16_t* name;  // of the model added, not ASCII
};

class GuessedCodePage : public ::testing::TestWithParam<GuessedCase> {};

TEST_P(GuessedCodePage, RefusesTextOutsideAsciiButSavesAsciiChanges)
{
    const GuessedCase& c = GetParam();
    IniScratch scratch;
    const QString path = scratch.path("cashdrawer.ini");
    const QByteArray before = big5();
    putFileBytes(path, before);
    ScopedLegacyEncoding legacy({page(c.codePage), false});
    Session s(path);

    EXPECT_FALSE(s.core.addModel([&](DrawerModel& m) {
        m.name = QString::fromUtf16(c.name);
        return true;
    }));
    ASSERT_EQ(s.messages.details.size(), 1);
    const QString detail = s.messages.details[0];
    EXPECT_TRUE(detail.contains(u"only because of the locale"_s)) << detail.toStdString();
    EXPECT_TRUE(detail.contains(u"--codepage"_s)) << detail.toStdString();
    EXPECT_TRUE(detail.contains(u"KESTRUNE_CODEPAGE"_s)) << detail.toStdString();
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(s.list.count(), 2);

    // A rename to such a name is refused alike.
    const QString first = s.core.table().names().at(0);
    EXPECT_EQ(s.core.renameModel(first, QString::fromUtf16(c.name)).status, CommandResult::Status::Failed);
    EXPECT_EQ(fileBytes(path), before);

    // ASCII goes in: a new model, and a change to the model named in Big5.
    ASSERT_TRUE(s.core.addModel([](DrawerModel& m) {
        m.name = u"Plain"_s;
        return true;
    }));
    ASSERT_TRUE(s.list.selectText(first));
    s.core.selectionChanged();
    ASSERT_TRUE(s.core.editCurrentModel([](DrawerModel& m) {
        m.sleepMs = 300;
        return true;
    }));
    QByteArray expected = before;
    expected.replace("sleep=200", "sleep=300");
    EXPECT_TRUE(fileBytes(path).startsWith(expected)) << shown(fileBytes(path));
    EXPECT_TRUE(fileBytes(path).endsWith("[Plain]\r\nGPIO=0\r\nopenaddr=378\r\nopen1=1\r\nclose=0\r\nstatus=378\r\n"
                                         "statusmask=10\r\nsleep=100\r\nopen2=2\r\n"))
        << shown(fileBytes(path));
}

INSTANTIATE_TEST_SUITE_P(Locales, GuessedCodePage, ::testing::Values(
    GuessedCase{"1252", u"\u00c4 drawer"},         // an English locale: a 1252 byte into Big5
    GuessedCase{"950", u"\u65b0\u9322\u7bb1"}));   // zh_TW: even the right code page, when only guessed

TEST(GuessedCodePage, AChosenCodePageWritesIt)
{
    IniScratch scratch;
    const QString path = scratch.path("cashdrawer.ini");
    putFileBytes(path, big5());
    ScopedLegacyEncoding legacy({page("950"), true});
    Session s(path);
    ASSERT_TRUE(s.core.addModel([](DrawerModel& m) {
        m.name = u"\u65b0\u9322\u7bb1"_s;
        return true;
    })) << s.messages.details.join(u'|').toStdString();
    EXPECT_TRUE(fileBytes(path).contains("[\xb7s\xbf\xfa\xbd\x63]"));
}

TEST(LikelyCodePage, TheBig5FixtureFitsBig5)
{
    const QByteArray bytes = big5();
    const QList<CodePage> fitting = fittingCodePages(bytes);
    EXPECT_TRUE(fitting.contains(page("950")));
    const FileEncoding read1252{TextEncoding::CodePage, page("1252")};
    const QString note = likelyCodePageNote(bytes, read1252);
    EXPECT_TRUE(note.startsWith(u"its bytes outside ASCII read cleanly as Big5 (code page 950)"_s))
        << note.toStdString();
    EXPECT_TRUE(note.endsWith(u"but were read as windows-1252"_s)) << note.toStdString();
    // Read as one that fits: nothing to say.
    EXPECT_EQ(likelyCodePageNote(bytes, {TextEncoding::CodePage, page("950")}), QString());
    // UTF-8 and ASCII files read in no code page.
    EXPECT_TRUE(fittingCodePages(u"[\u9322]\n"_s.toUtf8()).isEmpty());
    EXPECT_TRUE(fittingCodePages("[A]\n").isEmpty());
}

TEST(LikelyCodePage, ShowEncodingAndTheToolTipSayIt)
{
    IniScratch scratch;
    const QString path = scratch.path("cashdrawer.ini");
    putFileBytes(path, big5());
    const CodePageChoice english{page("1252"), CodePageSource::Locale, u"en_US.UTF-8"_s};
    const QString text = describeSettingsFile({path, SettingsLocation::Source::Option}, english);
    EXPECT_TRUE(text.contains(u"the file is not UTF-8; its bytes outside ASCII read cleanly as Big5 (code page 950)"_s))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(u"(give the code page with --codepage)"_s)) << text.toStdString();
    EXPECT_TRUE(likelyCodePages(path, english).contains(page("950")));

    const CodePageChoice taiwan{page("950"), CodePageSource::Locale, u"zh_TW.UTF-8"_s};
    EXPECT_FALSE(describeSettingsFile({path, SettingsLocation::Source::Option}, taiwan).contains(u"cleanly"_s));
    EXPECT_TRUE(likelyCodePages(path, taiwan).isEmpty());
}

// Read again in another code page for the rest of the run: the names as
// they are, the selection kept where its name still exists, and saves of
// text outside ASCII allowed, since the code page is now chosen.
struct SwitchCase {
    const char* selectedBefore;  // in the file as read in windows-1252; empty: the Big5 name
    const char16_t* selectedAfter;
};

class ReadInCodePage : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(ReadInCodePage, ReadsTheNamesAgainAndKeepsTheSelectionByName)
{
    const SwitchCase& c = GetParam();
    IniScratch scratch;
    const QString path = scratch.path("cashdrawer.ini");
    // [錢箱] sorts after the ASCII names in either code page.
    putFileBytes(path, "[\xbf\xfa\xbd\x63]\r\nopenaddr=48F\r\n[Alpha]\r\nopenaddr=378\r\n[Zeta]\r\nopenaddr=3F8\r\n");
    ScopedLegacyEncoding legacy({page("1252"), false});
    Session s(path);
    ASSERT_EQ(s.list.count(), 3);
    ASSERT_TRUE(s.list.selectText(*c.selectedBefore ? QString::fromLatin1(c.selectedBefore) : s.list.items().at(2)));
    s.core.selectionChanged();
    // Two Big5 characters fit the other three code pages too: Big5 comes first.
    const QList<CodePage> likelier = s.core.likelierCodePages();
    ASSERT_FALSE(likelier.isEmpty());
    EXPECT_EQ(likelier.first(), page("950"));

    const CommandResult read = s.core.readInCodePage(page("950"));
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(read.message.contains(u"Big5 (code page 950)"_s)) << read.message.toStdString();
    EXPECT_TRUE(read.message.contains(u"--codepage Big5"_s)) << read.message.toStdString();
    EXPECT_TRUE(read.message.contains(u"KESTRUNE_CODEPAGE=Big5"_s)) << read.message.toStdString();
    EXPECT_EQ(legacyEncoding(), (LegacyEncoding{page("950"), true}));

    EXPECT_EQ(s.list.items(), (QStringList{u"Alpha"_s, u"Zeta"_s, u"\u9322\u7bb1"_s}));
    EXPECT_EQ(s.list.selectedText(), QString::fromUtf16(c.selectedAfter));
    ASSERT_NE(s.core.currentModel(), nullptr);
    EXPECT_EQ(s.core.currentModel()->name, QString::fromUtf16(c.selectedAfter));
    // The table was made again with the names: each model has its own values.
    const DrawerModel* big5Model = s.core.table().slot(s.core.table().indexOfName(u"\u9322\u7bb1"_s));
    ASSERT_NE(big5Model, nullptr);
    EXPECT_EQ(big5Model->openAddr, 0x48F);
    EXPECT_EQ(s.core.table().names().size(), 3);
    // Chosen now: nothing likelier to offer.
    EXPECT_TRUE(s.core.likelierCodePages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Selections, ReadInCodePage, ::testing::Values(
    SwitchCase{"Zeta", u"Zeta"},        // an ASCII name reads the same: kept
    SwitchCase{"", u"Alpha"}));         // the misread name is gone: the first model

TEST(ReadInCodePage, SavesTextOutsideAsciiAfterwards)
{
    IniScratch scratch;
    const QString path = scratch.path("cashdrawer.ini");
    putFileBytes(path, big5());
    ScopedLegacyEncoding legacy({page("1252"), false});
    Session s(path);
    ASSERT_TRUE(s.core.readInCodePage(page("950")).ok());
    EXPECT_TRUE(s.list.items().contains(kBig5Model));
    ASSERT_TRUE(s.core.addModel([](DrawerModel& m) {
        m.name = u"\u65b0\u9322\u7bb1"_s;
        return true;
    })) << s.messages.details.join(u'|').toStdString();
    const QByteArray after = fileBytes(path);
    EXPECT_TRUE(after.startsWith(big5())) << shown(after);
    EXPECT_TRUE(after.contains("[\xb7s\xbf\xfa\xbd\x63]")) << shown(after);
}

TEST(ReadInCodePage, NothingToOfferWhenChosenOrWhenTheGuessFits)
{
    IniScratch scratch;
    const QString path = scratch.path("cashdrawer.ini");
    putFileBytes(path, big5());
    for (const LegacyEncoding& read : {LegacyEncoding{page("1252"), true}, LegacyEncoding{page("950"), false}}) {
        ScopedLegacyEncoding legacy(read);
        Session s(path);
        EXPECT_TRUE(s.core.likelierCodePages().isEmpty()) << read.codePage.number();
    }
    // A UTF-8 file reads in no code page.
    putFileBytes(path, u"[\u9322\u7bb1]\nopenaddr=48F\n"_s.toUtf8());
    ScopedLegacyEncoding legacy({page("1252"), false});
    Session s(path);
    EXPECT_TRUE(s.core.likelierCodePages().isEmpty());
}

} // namespace
