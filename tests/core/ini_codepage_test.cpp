// Settings files in the legacy code pages of Windows (Big5, GBK, Shift-JIS,
// 949, 1251, ...): which code page a run uses, reading them, and writing
// them back byte for byte with one model changed and one added. The files are
// made by tests/fixtures/codepages/make_fixtures.py with Python's codecs.

#include "ini_test_support.h"
#include "FakeOutside.h"
#include "ScopedSettingsEnvironment.h"
#include "ShowingCore.h"
#include "settings/ini/CodePage.h"
#include "settings/ini/IniDocument.h"
#include "settings/ini/IniFile.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kestrune;
using namespace kestrune::ini;
using namespace kestrune::testing;
using namespace Qt::StringLiterals;

namespace {

// An unknown name fails the test without stopping it. The caller then goes on with a default
// CodePage, which is windows-1252, so later failures in the same test may only follow from this
// one.
CodePage page(const char* name)
{
    const std::optional<CodePage> cp = CodePage::named(QString::fromLatin1(name));
    EXPECT_TRUE(cp.has_value()) << name;
    return cp.value_or(CodePage());
}

// The false marks a code page taken from the locale. Such a page decodes old files, but new files
// and files of ASCII only stay UTF-8, and no text outside ASCII is written in it.
LegacyEncoding guessed(const char* name)
{
    return {page(name), false};
}

// The true marks a code page the user gave by option or variable. It also applies to new files and
// to files of ASCII only, which a guessed one leaves as UTF-8.
LegacyEncoding chosen(const char* name)
{
    return {page(name), true};
}

QString codePageFixturePath(const QString& name)
{
    // The two literals are joined by the compiler, so KESTRUNE_FIXTURES must be defined as a
    // quoted string and not as a bare path.
    return QStringLiteral(KESTRUNE_FIXTURES "/codepages/") + name;
}

// --- Names -----------------------------------------------------------------

struct NameCase {
    const char* name;
    int number;
};

class CodePageNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(CodePageNameTest, NamesTheCodePage)
{
    QString why;
    const std::optional<CodePage> cp = CodePage::named(QString::fromUtf8(GetParam().name), &why);
    ASSERT_TRUE(cp.has_value()) << GetParam().name << ": " << why.toStdString();
    EXPECT_EQ(cp->number(), GetParam().number) << GetParam().name;
}

// Case, "-" and "_" make no difference, and a number may follow "cp", "windows" or "ms". "gb2312"
// gives 936 like GBK, while GB18030 has a number of its own, 54936.
INSTANTIATE_TEST_SUITE_P(CodePages, CodePageNameTest, ::testing::Values(
    NameCase{"950", 950}, NameCase{"cp950", 950}, NameCase{"CP950", 950},
    NameCase{"windows-950", 950}, NameCase{"Windows_950", 950}, NameCase{"ms950", 950},
    NameCase{"Big5", 950}, NameCase{"BIG-5", 950},
    NameCase{"936", 936}, NameCase{"GBK", 936}, NameCase{"gb2312", 936},
    NameCase{"54936", 54936}, NameCase{"GB18030", 54936},
    NameCase{"932", 932}, NameCase{"Shift-JIS", 932}, NameCase{"Shift_JIS", 932},
    NameCase{"SJIS", 932}, NameCase{"ms932", 932},
    NameCase{"949", 949}, NameCase{"UHC", 949}, NameCase{"ks_c_5601-1987", 949},
    NameCase{"874", 874}, NameCase{"1250", 1250}, NameCase{"windows-1251", 1251},
    NameCase{"cp1252", 1252}, NameCase{"1253", 1253}, NameCase{"1254", 1254},
    NameCase{"1255", 1255}, NameCase{"1256", 1256}, NameCase{"1257", 1257},
    NameCase{"1258", 1258}));

TEST(CodePageNames, OthersAreRefusedWithTheNamesThatAreKnown)
{
    // Being a number is not enough: 437, 65001 and 12345 are refused like any unknown word. So are
    // a known number with a tail ("950x"), a prefix with no number ("cp") and the empty name.
    for (const char* name : {"", "utf-8", "UTF-16", "ISO-2022-JP", "EUC-JP", "latin1", "950x",
                             "cp", "437", "65001", "12345", "big6"}) {
        QString why;
        EXPECT_FALSE(CodePage::named(QString::fromLatin1(name), &why).has_value()) << name;
        // The message quotes the name as it was given, then lists the accepted ones; "950 or Big5"
        // stands for that list here.
        EXPECT_TRUE(why.contains(u"unknown code page \""_s + QString::fromLatin1(name) + u'"'))
            << why.toStdString();
        EXPECT_TRUE(why.contains(u"950 or Big5"_s)) << why.toStdString();
    }
}

TEST(CodePageNames, TitlesSayTheNumber)
{
    EXPECT_EQ(page("950").title(), u"Big5 (code page 950)"_s);
    EXPECT_EQ(page("936").title(), u"GBK (code page 936)"_s);
    EXPECT_EQ(page("932").title(), u"Shift-JIS (code page 932)"_s);
    EXPECT_EQ(page("1251").title(), u"windows-1251"_s);
    // A default-constructed CodePage is windows-1252, the same page that locales with no entry of
    // their own end up with.
    EXPECT_EQ(CodePage().title(), u"windows-1252"_s);
}

// --- The locale's code page --------------------------------------------------

struct LocaleCase {
    const char* locale;
    int number;
};

class CodePageLocaleTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(CodePageLocaleTest, IsTheOneWindowsUses)
{
    EXPECT_EQ(CodePage::forLocale(QString::fromLatin1(GetParam().locale)).number(), GetParam().number)
        << GetParam().locale;
}

// For Chinese the territory decides: TW, HK and MO give 950, CN and SG give 936, and "zh" alone
// falls back to 1252. For Japanese the language is enough. What follows the dot or "@" is not
// used: "zh_TW.UTF-8" gives 950, just as "zh_TW" does. Case and "-" for "_" do not matter either.
INSTANTIATE_TEST_SUITE_P(CodePages, CodePageLocaleTest, ::testing::Values(
    LocaleCase{"zh_TW.UTF-8", 950}, LocaleCase{"zh_HK.UTF-8", 950}, LocaleCase{"zh_TW", 950},
    LocaleCase{"zh_MO", 950}, LocaleCase{"zh-TW", 950}, LocaleCase{"ZH_tw.utf8", 950},
    LocaleCase{"zh_CN.UTF-8", 936}, LocaleCase{"zh_SG.GBK", 936},
    LocaleCase{"ja_JP.UTF-8", 932}, LocaleCase{"ja", 932},
    LocaleCase{"ko_KR.UTF-8", 949},
    LocaleCase{"ru_RU.UTF-8", 1251}, LocaleCase{"uk_UA.UTF-8", 1251}, LocaleCase{"bg_BG", 1251},
    LocaleCase{"sr_RS", 1251},
    LocaleCase{"pl_PL.UTF-8", 1250}, LocaleCase{"cs_CZ", 1250}, LocaleCase{"hu_HU.UTF-8", 1250},
    LocaleCase{"el_GR.UTF-8", 1253}, LocaleCase{"tr_TR.UTF-8", 1254},
    LocaleCase{"de_DE.UTF-8", 1252}, LocaleCase{"en_US", 1252}, LocaleCase{"fr_FR@euro", 1252},
    LocaleCase{"pt_BR.ISO-8859-1", 1252}, LocaleCase{"C", 1252}, LocaleCase{"C.UTF-8", 1252},
    LocaleCase{"POSIX", 1252}, LocaleCase{"", 1252}, LocaleCase{"zh", 1252}));

// --- The choice: option, environment, locale ----------------------------------

TEST(CodePageChoice, TheOptionComesFirst)
{
    QString why;
    // The variable would give 950 and the locale 932, so 936 can only have come from the option.
    const auto c = chooseCodePage(u"936"_s, u"950"_s, u"ja_JP.UTF-8"_s, &why);
    ASSERT_TRUE(c.has_value()) << why.toStdString();
    EXPECT_EQ(c->codePage.number(), 936);
    EXPECT_EQ(c->source, CodePageSource::Option);
    EXPECT_TRUE(c->chosen());
    EXPECT_EQ(c->origin(), u"from --codepage"_s);
    // A bad variable does not matter when the option is given.
    EXPECT_TRUE(chooseCodePage(u"936"_s, u"nonsense"_s, u"C"_s, &why).has_value());
}

TEST(CodePageChoice, ThenTheEnvironmentVariable)
{
    QString why;
    // std::nullopt means that no option was given. The variable's name is resolved like the
    // option's, but origin() repeats it as the user spelled it, "big5" and not "950".
    const auto c = chooseCodePage(std::nullopt, u"big5"_s, u"ja_JP.UTF-8"_s, &why);
    ASSERT_TRUE(c.has_value()) << why.toStdString();
    EXPECT_EQ(c->codePage.number(), 950);
    EXPECT_EQ(c->source, CodePageSource::Environment);
    EXPECT_TRUE(c->chosen());
    EXPECT_EQ(c->origin(), u"from KESTRUNE_CODEPAGE=big5"_s);
}

TEST(CodePageChoice, ThenTheLocale)
{
    QString why;
    const auto c = chooseCodePage(std::nullopt, QString(), u"ja_JP.UTF-8"_s, &why);
    ASSERT_TRUE(c.has_value()) << why.toStdString();
    EXPECT_EQ(c->codePage.number(), 932);
    EXPECT_EQ(c->source, CodePageSource::Locale);
    // This is what separates the locale from the other two sources: its code page counts as a
    // guess, and guesses are held back when files are written.
    EXPECT_FALSE(c->chosen());
    EXPECT_EQ(c->origin(), u"from the locale ja_JP.UTF-8"_s);
}

TEST(CodePageChoice, AnUnknownNameIsAnErrorThatSaysWhereItCameFrom)
{
    QString why;
    // A bad name ends the choice. It does not fall through to the next source, although 950 from
    // the variable would have been usable here.
    EXPECT_FALSE(chooseCodePage(u"klingon"_s, u"950"_s, u"C"_s, &why).has_value());
    EXPECT_TRUE(why.startsWith(u"--codepage: unknown code page \"klingon\""_s)) << why.toStdString();
    // An option given as an empty string is an error and not the same as no option, which is
    // std::nullopt.
    EXPECT_FALSE(chooseCodePage(u""_s, u"950"_s, u"C"_s, &why).has_value());
    EXPECT_FALSE(chooseCodePage(std::nullopt, u"utf8"_s, u"zh_TW"_s, &why).has_value());
    EXPECT_TRUE(why.startsWith(u"KESTRUNE_CODEPAGE: unknown code page \"utf8\""_s)) << why.toStdString();
}

TEST(CodePageChoice, TheLocaleIsLcAllThenLcCtypeThenLang)
{
    // Each variable names a different language, so the result tells which of them was read.
    ScopedEnv all("LC_ALL", QByteArray("ru_RU.UTF-8"));
    ScopedEnv ctype("LC_CTYPE", QByteArray("ja_JP.UTF-8"));
    ScopedEnv lang("LANG", QByteArray("zh_TW.UTF-8"));
    EXPECT_EQ(localeFromEnvironment(), u"ru_RU.UTF-8"_s);
    {
        ScopedEnv noAll("LC_ALL", QByteArray(""));  // set but empty: not looked at
        EXPECT_EQ(localeFromEnvironment(), u"ja_JP.UTF-8"_s);
        // These settings add up: LC_ALL is already empty here, so taking away LC_CTYPE leaves
        // LANG, and taking away LANG as well leaves the fallback "C".
        ScopedEnv noCtype("LC_CTYPE", std::nullopt);
        EXPECT_EQ(localeFromEnvironment(), u"zh_TW.UTF-8"_s);
        ScopedEnv noLang("LANG", std::nullopt);
        EXPECT_EQ(localeFromEnvironment(), u"C"_s);
    }
}

TEST(CodePageChoice, FromTheProcessEnvironment)
{
    // LC_ALL and LC_CTYPE go before LANG, so both must be out of the way, or the locale of the
    // machine running the test would decide.
    ScopedEnv all("LC_ALL", std::nullopt);
    ScopedEnv ctype("LC_CTYPE", std::nullopt);
    ScopedEnv lang("LANG", QByteArray("zh_CN.UTF-8"));
    QString why;
    {
        ScopedEnv variable(kCodePageVariable, std::nullopt);
        // This overload takes only the option and reads the variable and the locale from the
        // process environment itself.
        const auto c = chooseCodePage(std::nullopt, &why);
        ASSERT_TRUE(c.has_value());
        EXPECT_EQ(c->codePage.number(), 936);
        EXPECT_EQ(c->source, CodePageSource::Locale);
    }
    {
        ScopedEnv variable(kCodePageVariable, QByteArray("1251"));
        EXPECT_EQ(chooseCodePage(std::nullopt, &why)->codePage.number(), 1251);
        EXPECT_EQ(chooseCodePage(u"Shift-JIS"_s, &why)->codePage.number(), 932);
    }
    {
        ScopedEnv variable(kCodePageVariable, QByteArray("bogus"));
        // LANG still says zh_CN, which would give 936, but a bad variable is an error here too.
        EXPECT_FALSE(chooseCodePage(std::nullopt, &why).has_value());
    }
}

// --- Text ----------------------------------------------------------------------

struct TextCase {
    // Both strings are read up to their terminating zero, so a case cannot contain a zero
    // character or a zero byte.
    const char* codePage;
    const char16_t* text;
    const char* bytes;
};

class CodePageTextTest : public ::testing::TestWithParam<TextCase> {};

// The bytes are those of Python's codecs (cp950, gbk, cp932, cp949, cp1251).
TEST_P(CodePageTextTest, DecodesAndEncodesLikeWindows)
{
    const CodePage cp = page(GetParam().codePage);
    const QString text = QString::fromUtf16(GetParam().text);
    const QByteArray bytes(GetParam().bytes);
    EXPECT_EQ(cp.decode(bytes), text);
    EXPECT_EQ(shown(cp.encode(text).value_or("<refused>")), shown(bytes));
}

// Many cases have second bytes in the ASCII range (0x5B to 0x5D, or letters), which a bytewise
// reader would take for syntax. Some plain letters are written as escapes, such as \x65 for "e"
// after \xc7, because a hex escape takes in every hex digit that follows: "\xc7ekmece" would be
// read as the single escape \xc7e.
INSTANTIATE_TEST_SUITE_P(CodePages, CodePageTextTest, ::testing::Values(
    TextCase{"950", u"\u9322\u7bb1", "\xbf\xfa\xbd\x63"},                        // 錢箱
    TextCase{"950", u"\u4e5f\u4e45\u4e48", "\xa4\x5d\xa4\x5b\xa4\x5c"},          // 也久么: ] [ \ as second bytes
    TextCase{"950", u"\u20ac", "\xa3\xe1"},                                      // euro sign
    TextCase{"936", u"\u94b1\u7bb1", "\xc7\xae\xcf\xe4"},                        // 钱箱
    TextCase{"936", u"\u4e5a\u4e55\u4e57", "\x81\x5d\x81\x5b\x81\x5c"},          // 乚乕乗
    TextCase{"932", u"\u30c9\u30ed\u30a2", "\x83\x68\x83\x8d\x83\x41"},          // ドロア: letters as second bytes
    TextCase{"932", u"\u8868\u30bd", "\x95\x5c\x83\x5c"},                        // 表ソ
    TextCase{"932", u"\\~", "\\~"},                                              // ASCII stays ASCII
    TextCase{"949", u"\uae08\uc804\ud568", "\xb1\xdd\xc0\xfc\xc7\xd4"},          // 금전함
    TextCase{"949", u"\uac02", "\x81\x41"},                                      // 갂
    TextCase{"1251", u"\u0414\u0435\u043d\u0435\u0436\u043d\u044b\u0439", "\xc4\xe5\xed\xe5\xe6\xed\xfb\xe9"},
    TextCase{"1250", u"\u0141\u00f3d\u017a", "\xa3\xf3\x64\x9f"},                // Łódź
    TextCase{"1253", u"\u03a3\u03c5\u03c1\u03c4\u03ac\u03c1\u03b9", "\xd3\xf5\xf1\xf4\xdc\xf1\xe9"},
    TextCase{"1254", u"\u00c7ekmece \u0131\u015f", "\xc7\x65kmece \xfd\xfe"},
    TextCase{"1252", u"Caf\u00e9 \u20ac", "Caf\xe9 \x80"}));

TEST(CodePageText, CharactersTheCodePageHasNotAreRefusedNotReplaced)
{
    EXPECT_EQ(page("950").encode(u"\u00c4"), std::nullopt);         // Ä
    // One character that does not fit refuses the whole text; the "ok " before it is not returned
    // on its own.
    EXPECT_EQ(page("950").encode(u"ok \u00e9"), std::nullopt);
    EXPECT_EQ(page("936").encode(u"\u00c4"), std::nullopt);
    EXPECT_EQ(page("932").encode(u"\u00a5"), std::nullopt);         // yen sign: no "best fit" 0x5C
    EXPECT_EQ(page("932").encode(u"\u20ac"), std::nullopt);
    EXPECT_EQ(page("949").encode(u"\u00c4"), std::nullopt);
    EXPECT_EQ(page("1251").encode(u"\u00e4"), std::nullopt);
    EXPECT_EQ(page("1252").encode(u"\u65e5"), std::nullopt);
    // U+FFFD is what decoding puts in place of bad bytes. Since it cannot be encoded, damaged text
    // that was read cannot be written back as if it were real text.
    EXPECT_EQ(page("950").encode(u"\ufffd"), std::nullopt);
}

TEST(CodePageText, ACharacterCutShortIsShownNotDropped)
{
    // 0xBF opens a two-byte character and the input ends there, so the half character becomes
    // U+FFFD after the "a".
    EXPECT_EQ(page("950").decode("a\xbf"), u"a\ufffd"_s);
    EXPECT_EQ(page("936").decode("\xc7"), u"\ufffd"_s);
    EXPECT_EQ(page("950").decode("\xbf a"), u"\ufffd a"_s);  // not a second byte: it stays
}

// --- Documents -------------------------------------------------------------------

TEST(CodePageDocument, SecondBytesThatLookLikeBracketsOrBackslashesAreText)
{
    // Big5: "[錢箱也久么]" has 0x5D, 0x5B and 0x5C as second bytes inside the
    // name, so the header would end early were "]" looked for in the bytes.
    const QByteArray bytes =
        "[\xbf\xfa\xbd\x63\xa4\x5d\xa4\x5b\xa4\x5c]\r\n"  // [錢箱也久么]
        "\xa4\x5c=\xa4\x5d\r\n"                           // 么=也
        "k=\xa4\x5c\r\n"                                  // k=么 (ends in 0x5C)
        "[\xa4\x5d]\r\n"                                  // [也]
        "k=2\r\n";
    // A guessed page is enough here. The name begins with 0xBF, which cannot start a UTF-8
    // character, so the file is not taken for UTF-8.
    const IniDocument doc = IniDocument::fromBytes(bytes, guessed("950"));
    EXPECT_EQ(doc.encoding(), TextEncoding::CodePage);
    EXPECT_EQ(doc.sectionNames(), (QStringList{u"\u9322\u7bb1\u4e5f\u4e45\u4e48"_s, u"\u4e5f"_s}));
    EXPECT_EQ(doc.value(u"\u9322\u7bb1\u4e5f\u4e45\u4e48"_s, u"\u4e48"_s), u"\u4e5f"_s);
    EXPECT_EQ(doc.value(u"\u9322\u7bb1\u4e5f\u4e45\u4e48"_s, u"k"_s), u"\u4e48"_s);
    // Both sections have a key "k". Getting 2 shows that the header [也], whose name itself ends in
    // the byte 0x5D, started a section of its own.
    EXPECT_EQ(doc.value(u"\u4e5f"_s, u"k"_s), u"2"_s);
    EXPECT_EQ(shown(doc.toBytes()), shown(bytes));

    // Shift-JIS: 表 is 95 5C, ソ 83 5C.
    const QByteArray sjis = "[\x95\x5c]\n\x83\x5c=\x95\x5c\n";
    const IniDocument jp = IniDocument::fromBytes(sjis, guessed("932"));
    EXPECT_EQ(jp.sectionNames(), QStringList{u"\u8868"_s});
    EXPECT_EQ(jp.value(u"\u8868"_s, u"\u30bd"_s), u"\u8868"_s);
}

TEST(CodePageDocument, ALineEndingInHalfACharacterLeavesTheNextLineAlone)
{
    const QByteArray bytes = "[A]\nk=\xa4\nj=1\n";
    IniDocument doc = IniDocument::fromBytes(bytes, guessed("950"));
    // 0xA4 opens a two-byte character, but a line feed cannot be its second byte. Were the line
    // feed swallowed, "j=1" would become part of the value of k.
    EXPECT_EQ(doc.value(u"A"_s, u"k"_s), u"\ufffd"_s);
    EXPECT_EQ(doc.value(u"A"_s, u"j"_s), u"1"_s);
    // Code page 950 cannot encode the U+FFFD just read, so the byte 0xA4 can only come back if
    // untouched lines are written from their original bytes and not from the decoded text.
    EXPECT_EQ(doc.toBytes(), bytes);
    ASSERT_TRUE(doc.setValue(u"A"_s, u"j"_s, u"2"_s));
    EXPECT_EQ(shown(doc.toBytes()), shown("[A]\nk=\xa4\nj=2\n"));
}

TEST(CodePageDocument, AKeyNameWithBytesOutsideTheCodePageIsNotRespelled)
{
    // 0x83 starts a two-byte character in Shift-JIS, but "=" cannot end it.
    const QByteArray bytes = "[A]\r\nk\x83=1\r\n";
    IniDocument doc = IniDocument::fromBytes(bytes, guessed("932"));
    // The key is worked out from the same bytes with the document's own encoding, so the test does
    // not depend on how the stray 0x83 is shown.
    const QString key = parseIniLine(decodeText(doc.fileEncoding(), "k\x83=1")).name;
    // The lookup has to succeed first, so that the refusal below concerns this existing line and
    // not a key that was never found.
    ASSERT_EQ(doc.value(u"A"_s, key), u"1"_s);
    QString why;
    // The new value "2" is plain ASCII; it is the name on the line that stops the write.
    EXPECT_FALSE(doc.setValue(u"A"_s, key, u"2"_s, &why));
    EXPECT_TRUE(why.contains(u"not text in Shift-JIS"_s)) << why.toStdString();
    EXPECT_EQ(doc.toBytes(), bytes);
}

TEST(CodePageDocument, NewFilesAreUtf8UnlessTheCodePageWasChosen)
{
    // An empty document has no bytes to judge by, so the flag beside the code page alone decides
    // its encoding.
    IniDocument plain(guessed("950"));
    EXPECT_EQ(plain.encoding(), TextEncoding::Utf8);
    ASSERT_TRUE(plain.setValue(u"\u9322\u7bb1"_s, u"k"_s, u"1"_s));
    EXPECT_EQ(plain.toBytes(), u"[\u9322\u7bb1]\nk=1\n"_s.toUtf8());

    IniDocument big5(chosen("950"));
    EXPECT_EQ(big5.encoding(), TextEncoding::CodePage);
    ASSERT_TRUE(big5.setValue(u"\u9322\u7bb1"_s, u"k"_s, u"1"_s));
    EXPECT_EQ(shown(big5.toBytes()), shown("[\xbf\xfa\xbd\x63]\nk=1\n"));
}

TEST(CodePageDocument, AFileOfAsciiOnlyTakesTheChosenCodePage)
{
    const QByteArray ascii = "[A]\r\nk=1\r\n";
    // ASCII bytes are the same in UTF-8 and in GBK, so the content cannot settle the encoding. A
    // guess leaves it at UTF-8, a choice turns it into the code page.
    EXPECT_EQ(IniDocument::fromBytes(ascii, guessed("936")).encoding(), TextEncoding::Utf8);
    IniDocument doc = IniDocument::fromBytes(ascii, chosen("936"));
    EXPECT_EQ(doc.encoding(), TextEncoding::CodePage);
    ASSERT_TRUE(doc.setValue(u"\u94b1\u7bb1"_s, u"k"_s, u"2"_s));
    // The added section takes the file's CRLF line endings, and the lines already there are
    // unchanged.
    EXPECT_EQ(shown(doc.toBytes()), shown("[A]\r\nk=1\r\n[\xc7\xae\xcf\xe4]\r\nk=2\r\n"));
}

TEST(CodePageDocument, AWriteThatWouldMakeTheFileReadAsUtf8IsRefused)
{
    // 儠一 is EC BD A4 40 in Big5, which is also valid UTF-8 ("콤@"): in a
    // file of ASCII only it would make the whole file read as UTF-8.
    const QByteArray ascii = "[A]\nk=1\n";
    IniDocument doc = IniDocument::fromBytes(ascii, chosen("950"));
    QString why;
    EXPECT_FALSE(doc.setValue(u"A"_s, u"k"_s, u"\u5120\u4e00"_s, &why));
    EXPECT_TRUE(why.contains(u"would then read as UTF-8"_s)) << why.toStdString();
    // A refused write leaves the document as it was, in its bytes as well as in its sections.
    EXPECT_EQ(doc.toBytes(), ascii);
    EXPECT_EQ(doc.sectionNames(), QStringList{u"A"_s});
    // Beside other Big5 text that is not UTF-8 it is fine.
    ASSERT_TRUE(doc.setValue(u"\u9322"_s, u"k"_s, u"1"_s));
    ASSERT_TRUE(doc.setValue(u"A"_s, u"k"_s, u"\u5120\u4e00"_s, &why)) << why.toStdString();
    // Reading back with a guessed page shows that the bytes alone now mark the file as not UTF-8,
    // without the user's choice.
    const IniDocument reread = IniDocument::fromBytes(doc.toBytes(), guessed("950"));
    EXPECT_EQ(reread.value(u"A"_s, u"k"_s), u"\u5120\u4e00"_s);
}

TEST(CodePageDocument, ByteOrderMarksAndUtf8StayWhateverTheCodePage)
{
    for (const LegacyEncoding& legacy : {guessed("950"), chosen("950"), chosen("1251")}) {
        const IniDocument utf16 = IniDocument::fromBytes(iniFixtureBytes("utf16le.ini"), legacy);
        EXPECT_EQ(utf16.encoding(), TextEncoding::Utf16Le);
        EXPECT_EQ(utf16.value(u"gaveta"_s, u"modelo"_s), u"Caixa \u00e9"_s);
        const IniDocument bom = IniDocument::fromBytes(iniFixtureBytes("utf8-bom.ini"), legacy);
        EXPECT_EQ(bom.encoding(), TextEncoding::Utf8);
        EXPECT_EQ(bom.value(u"A"_s, u"k"_s), u"\u00e9"_s);

        // É and é make this valid UTF-8 beyond ASCII, which settles the encoding even for a chosen
        // page, unlike a file of ASCII only.
        IniDocument utf8 = IniDocument::fromBytes(u"[\u00c9]\nk=\u00e9\n"_s.toUtf8(), legacy);
        EXPECT_EQ(utf8.encoding(), TextEncoding::Utf8);
        // windows-1251 has no 錢箱, so this write can only succeed if the document really stays
        // UTF-8 and leaves the legacy page aside.
        ASSERT_TRUE(utf8.setValue(u"\u9322\u7bb1"_s, u"k"_s, u"\u0414"_s));
        EXPECT_EQ(utf8.toBytes(), u"[\u00c9]\nk=\u00e9\n[\u9322\u7bb1]\nk=\u0414\n"_s.toUtf8());
    }
}

// --- Files, through the start-up load and the saves ---------------------------------

using Session = CoreSession;

struct FileCase {
    // Names a pair of fixtures: stem.ini is the file before the changes, stem.expected.ini the
    // same file after both of them.
    const char* stem;
    const char* codePage;
    const char16_t* first;  // the model changed
    const char16_t* added;  // the model added
};

class CodePageFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(CodePageFileTest, ReadsChangesAndAddsAModelKeepingEveryOtherByte)
{
    const FileCase& c = GetParam();
    const QString stem = QString::fromLatin1(c.stem);
    const QString first = QString::fromUtf16(c.first);
    const QString added = QString::fromUtf16(c.added);
    const QByteArray before = fileBytes(codePageFixturePath(stem + u".ini"_s));
    const QByteArray expected = fileBytes(codePageFixturePath(stem + u".expected.ini"_s));
    IniScratch scratch;
    const QString path = scratch.path("cashdrawer.ini");
    putFileBytes(path, before);
    // Given by the user: a code page only guessed from the locale writes no
    // text outside ASCII (guessed_codepage_test).
    ScopedLegacyEncoding legacy(chosen(c.codePage));

    {
        Session s;
        ASSERT_TRUE(s.core.loadModels(path));
        // No encoding is passed here: readIniFile() goes by the one set through
        // ScopedLegacyEncoding above.
        EXPECT_EQ(readIniFile(path)->encoding(), TextEncoding::CodePage);
        // The order matters below: slot 0 is the model to be changed, Generic follows it, and the
        // added model lands in slot 2.
        ASSERT_EQ(s.core.table().names(), (QStringList{first, u"Generic"_s}));
        EXPECT_EQ(s.core.table().slot(0)->sleepMs, 200u);
        // editCurrentModel() works on the selected model, so the list must be set and the core
        // told of it before the edit.
        ASSERT_TRUE(s.list.selectText(first));
        s.core.selectionChanged();
        ASSERT_TRUE(s.core.editCurrentModel([](DrawerModel& m) {
            m.sleepMs = 300;
            return true;
        }));
        ASSERT_TRUE(s.core.addModel([&](DrawerModel& m) {
            m.name = added;
            m.sleepMs = 50;
            return true;
        })) << s.messages.details.join(u'|').toStdString();
        EXPECT_TRUE(s.messages.texts.isEmpty());
    }
    // The whole file is compared with one encoded by Python, so a fault shared by this program's
    // decoder and encoder cannot hide itself.
    EXPECT_EQ(shown(fileBytes(path)), shown(expected));

    // A new session knows only what is on disk, so these values prove the save and not what the
    // first session held in memory. The code page set above is still in force for this load.
    Session again;
    ASSERT_TRUE(again.core.loadModels(path));
    EXPECT_EQ(again.core.table().names(), (QStringList{first, u"Generic"_s, added}));
    EXPECT_EQ(again.core.table().slot(0)->sleepMs, 300u);
    EXPECT_EQ(again.core.table().slot(2)->sleepMs, 50u);
}

TEST_P(CodePageFileTest, TheFixtureIsNotUtf8AndComesBackByteForByte)
{
    const QString stem = QString::fromLatin1(GetParam().stem);
    for (const QString& name : {stem + u".ini"_s, stem + u".expected.ini"_s}) {
        const QByteArray bytes = fileBytes(codePageFixturePath(name));
        // Were a fixture valid UTF-8 by accident, it would be read and saved as UTF-8 and the code
        // page would not be tested at all.
        EXPECT_EQ(detectEncoding(bytes).encoding.kind, TextEncoding::CodePage) << name.toStdString();
        EXPECT_EQ(shown(IniDocument::fromBytes(bytes, guessed(GetParam().codePage)).toBytes()), shown(bytes));
    }
}

INSTANTIATE_TEST_SUITE_P(CodePages, CodePageFileTest, ::testing::Values(
    FileCase{"big5", "950", u"\u9322\u7bb1\u4e5f\u4e45\u4e48", u"\u65b0\u9322\u7bb1"},
    FileCase{"gbk", "936", u"\u94b1\u7bb1\u4e5a\u4e55\u4e57", u"\u65b0\u94b1\u7bb1"},
    FileCase{"shift-jis", "932", u"\u30c9\u30ed\u30a2\u4e91\u5145\u4e88\u8868", u"\u65b0\u30c9\u30ed\u30a2"},
    FileCase{"cp949", "949", u"\uae08\uc804\ud568\uac02", u"\uc0c8 \uae08\uc804\ud568"},
    FileCase{"windows-1251", "1251", u"\u0414\u0435\u043d\u0435\u0436\u043d\u044b\u0439 \u044f\u0449\u0438\u043a",
             u"\u041d\u043e\u0432\u044b\u0439 \u044f\u0449\u0438\u043a"}),
    [](const ::testing::TestParamInfo<FileCase>& info) {
        // GoogleTest allows only ASCII letters, digits and underscores in the names of
        // parameterized tests, so "shift-jis" becomes "shift_jis".
        std::string name(info.param.stem);
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST(CodePageFile, ANameTheCodePageCannotHoldIsRefusedWithAClearMessage)
{
    const QByteArray before = fileBytes(codePageFixturePath(u"big5.ini"_s));
    IniScratch scratch;
    const QString path = scratch.path("cashdrawer.ini");
    putFileBytes(path, before);
    ScopedLegacyEncoding legacy(guessed("950"));

    Session s;
    ASSERT_TRUE(s.core.loadModels(path));
    EXPECT_FALSE(s.core.addModel([](DrawerModel& m) {
        m.name = u"Kassenschublade \u00c4"_s;
        return true;
    }));
    ASSERT_EQ(s.messages.texts, QStringList{u"The model \"Kassenschublade \u00c4\" could not be saved."_s});
    // The page is only guessed, which already bars text outside ASCII, yet the message expected is
    // the more exact one: it names the file, its encoding and the character that does not fit.
    EXPECT_EQ(s.messages.details[0],
              u"Cannot write "_s + path
                  + u": the text cannot be stored in the file's encoding, Big5 (code page 950): "
                    u"it has no \"\u00c4\" (U+00C4)"_s);
    EXPECT_EQ(fileBytes(path), before);
    // The refused model is not left in the table either, so memory and file still agree on the two
    // models.
    EXPECT_EQ(s.core.table().names().size(), 2);
}

TEST(CodePageFile, TheSameFileReadsAgainWhenTheCodePageChanges)
{
    IniScratch scratch;
    const QString path = scratch.path("cashdrawer.ini");
    putFileBytes(path, "[\xbf\xfa\xbd\x63]\nk=1\n");
    {
        // The file is not touched between the two reads. A result remembered by path alone would
        // still show ¿ú½c in the second block.
        ScopedLegacyEncoding legacy(guessed("1252"));
        EXPECT_EQ(readIniFile(path)->sectionNames(), QStringList{u"\u00bf\u00fa\u00bdc"_s});  // ¿ú½c
    }
    {
        ScopedLegacyEncoding legacy(guessed("950"));
        EXPECT_EQ(readIniFile(path)->sectionNames(), QStringList{u"\u9322\u7bb1"_s});
    }
}

TEST(CodePageFile, AChosenCodePageWritesANewFileInIt)
{
    IniScratch scratch;
    const QString path = scratch.path("cashdrawer.ini");
    {
        ScopedLegacyEncoding legacy(chosen("950"));
        // The file does not exist yet, so this call creates it, and the section name is written in
        // Big5 because the page was chosen.
        ASSERT_TRUE(writeIniValue(path, u"\u9322\u7bb1"_s, u"sleep"_s, u"200"_s));
        EXPECT_EQ(shown(fileBytes(path)), shown("[\xbf\xfa\xbd\x63]\nsleep=200\n"));
    }
    const QString other = scratch.path("other.ini");
    {
        ScopedLegacyEncoding legacy(guessed("950"));  // from the locale: new files are UTF-8
        ASSERT_TRUE(writeIniValue(other, u"\u9322\u7bb1"_s, u"sleep"_s, u"200"_s));
        EXPECT_EQ(fileBytes(other), u"[\u9322\u7bb1]\nsleep=200\n"_s.toUtf8());
        // ... and the Big5 file keeps Big5 whatever the code page was chosen
        // by; a guessed one writes only ASCII into it.
        EXPECT_FALSE(writeIniValue(path, u"\u65b0"_s, u"sleep"_s, u"1"_s));
        // The section name is outside ASCII but is already in the file; the only new text is "1",
        // so a guessed page may write it. The 新 refused above does exist in Big5, so it was the
        // guess that stopped it.
        ASSERT_TRUE(writeIniValue(path, u"\u9322\u7bb1"_s, u"sleep"_s, u"1"_s));
        EXPECT_EQ(shown(fileBytes(path)), shown("[\xbf\xfa\xbd\x63]\nsleep=1\n"));
    }
}

} // namespace
