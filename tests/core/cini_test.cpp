// CIni on real files: flags, lists, section names and the growing buffers.

#include "settings/CIni.h"
#include "TempSettings.h"

#include <gtest/gtest.h>

using namespace kestrune;
using namespace kestrune::testing;

namespace {

// Each test puts exact bytes in a TempSettings file, points a CIni at its path and compares what
// comes back with fixed values. Writes are judged by their return value, by the file's bytes
// afterwards or by lastError. Calls that fill a list get one already holding "stale", so a call
// that leaves its argument untouched fails the test.
CIni iniOn(const TempSettings& file)
{
    CIni ini;
    ini.SetFile(file.path());
    return ini;
}

struct FlagCase {
    const char* value;  // nullptr: key missing
    bool on;
};

class ReadFlagTest : public ::testing::TestWithParam<FlagCase> {};

TEST_P(ReadFlagTest, OnlyTrueYesOrANonZeroNumberIsOn)
{
    const FlagCase c = GetParam();
    QByteArray text = "[M]\n";
    // A null value leaves [M] without the key, while an empty string writes "GPIO=", so a missing
    // key and an empty one are separate cases.
    if (c.value)
        text += QByteArray("GPIO=") + c.value + "\n";
    TempSettings file(text);
    EXPECT_EQ(iniOn(file).ReadFlag(u"M"_qs, u"GPIO"_qs), c.on) << (c.value ? c.value : "(missing)");
}

// Leading digits decide: "7abc" is on, while "0x1" is off because its number ends at the 0. Of the
// words, "on" does not count. 99999999999 does not fit in 32 bits and must still be on.
INSTANTIATE_TEST_SUITE_P(Values, ReadFlagTest, ::testing::Values(
    FlagCase{"1", true}, FlagCase{"-1", true}, FlagCase{"42", true}, FlagCase{"7abc", true},
    FlagCase{"TRUE", true}, FlagCase{"Yes", true}, FlagCase{"yEs", true},
    FlagCase{"0", false}, FlagCase{"false", false}, FlagCase{"no", false}, FlagCase{"on", false},
    FlagCase{"0x1", false}, FlagCase{"\"   \"", false}, FlagCase{"", false}, FlagCase{nullptr, false},
    FlagCase{"true ", true}, FlagCase{"99999999999", true}));

TEST(CIniReadValue, ValuesOfAnyLengthComeBackWhole)
{
    // The lengths step across 512 and 1024 one character at a time, so a value cut at a buffer's
    // edge comes back shorter and fails.
    for (int length : {0, 1, 510, 511, 512, 1023, 1024, 5000}) {
        const QByteArray value(length, 'v');
        TempSettings file("[M]\nk=" + value + "\n");
        EXPECT_EQ(iniOn(file).ReadValue(u"M"_qs, u"k"_qs), QString::fromLatin1(value)) << length;
    }
}

TEST(CIniReadValue, MissingNamesGiveTheDefault)
{
    TempSettings file("[M]\nk=v\n");
    const CIni ini = iniOn(file);
    EXPECT_EQ(ini.ReadValue(u"M"_qs, u"nokey"_qs, u"dflt"_qs), u"dflt"_qs);
    // With no default given, a missing section yields an empty string.
    EXPECT_EQ(ini.ReadValue(u"None"_qs, u"k"_qs), QString());
    // A null section name gives the default, although [M] does hold k.
    EXPECT_EQ(ini.ReadValue(QString(), u"k"_qs, u"dflt"_qs), u"dflt"_qs);
    EXPECT_EQ(ini.ReadValue(u"m"_qs, u"K"_qs), u"v"_qs);  // names match without regard to case
}

TEST(CIniList, SplitsTrimsAndDropsEmptyPieces)
{
    TempSettings file("[M]\n"
                      "a= 2E ,\t87 , ,  4E , \n"
                      "b= , ,,\n"
                      "c=\n"
                      "d=2E\n");
    const CIni ini = iniOn(file);
    QStringList list{u"stale"_qs};
    ini.ReadList(u"M"_qs, u"a"_qs, list);
    EXPECT_EQ(list, (QStringList{u"2E"_qs, u"87"_qs, u"4E"_qs}));
    ini.ReadList(u"M"_qs, u"b"_qs, list);
    EXPECT_TRUE(list.isEmpty());
    // Filled again because the read of b left the list empty; otherwise a read of "c=" that did
    // nothing would pass.
    list = {u"stale"_qs};
    ini.ReadList(u"M"_qs, u"c"_qs, list);
    EXPECT_TRUE(list.isEmpty());
    ini.ReadList(u"M"_qs, u"missing"_qs, list);
    EXPECT_TRUE(list.isEmpty());
    ini.ReadList(u"M"_qs, u"d"_qs, list);
    EXPECT_EQ(list, QStringList{u"2E"_qs});
}

TEST(CIniList, WriteJoinsWithCommasAndKeepsAnEmptyKey)
{
    TempSettings file("[M]\n");
    CIni ini = iniOn(file);
    const QStringList two{u"2E"_qs, u"87"_qs};
    const QStringList none;
    EXPECT_NE(ini.WriteList(u"M"_qs, u"a"_qs, &two), 0);
    // An empty list is valid and writes "b=", unlike the null pointer below, which is refused with
    // 0.
    EXPECT_NE(ini.WriteList(u"M"_qs, u"b"_qs, &none), 0);
    EXPECT_EQ(ini.WriteList(u"M"_qs, u"c"_qs, nullptr), 0);
    EXPECT_EQ(ini.WriteList(QString(), u"c"_qs, &two), 0);
    // Comparing the whole file also shows that the two refused calls left no c key behind.
    EXPECT_EQ(file.bytes(), QByteArray("[M]\na=2E,87\nb=\n"));
}

TEST(CIniSections, ListsInFileOrderAndFindsWithoutRegardToAsciiCase)
{
    TempSettings file("[Zeta]\n[Model A]\n[Ärger]\n[Zeta]\n");
    const CIni ini = iniOn(file);
    QStringList names{u"stale"_qs};
    ini.ListSections(names);
    // A name that occurs twice is listed twice; nothing is merged or sorted.
    EXPECT_EQ(names, (QStringList{u"Zeta"_qs, u"Model A"_qs, u"Ärger"_qs, u"Zeta"_qs}));
    EXPECT_TRUE(ini.HasSection(u"model a"_qs));
    EXPECT_TRUE(ini.HasSection(u"ZETA"_qs));
    EXPECT_FALSE(ini.HasSection(u"ärger"_qs));  // only A-Z fold
    EXPECT_TRUE(ini.HasSection(u"Ärger"_qs));
    // The whole name must match; the beginning of "Model A" is not enough.
    EXPECT_FALSE(ini.HasSection(u"Model"_qs));
    EXPECT_FALSE(ini.HasSection(QString()));
}

TEST(CIniSections, ManyNamesNeedTheGrowingBuffer)
{
    QByteArray text;
    QStringList expected;
    // The names have 14 to 16 characters, 4690 in all before any separators, so a list cut short
    // would lack its last names.
    for (int i = 0; i < 300; ++i) {
        const QString name = QStringLiteral("Model number %1").arg(i);
        text += "[" + name.toUtf8() + "]\n";
        expected.append(name);
    }
    TempSettings file(text);
    QStringList names;
    iniOn(file).ListSections(names);
    EXPECT_EQ(names, expected);
}

TEST(CIniSections, MissingFileHasNone)
{
    TempSettings file(QByteArray(), false);
    QStringList names{u"stale"_qs};
    iniOn(file).ListSections(names);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_FALSE(iniOn(file).HasSection(u"x"_qs));
}

TEST(CIniTrimBlanks, RemovesOnlySpaceTabCrLf)
{
    struct Case { QString in; QString out; bool changed; };
    // The vertical tab and the no-break space stay, though QString::trimmed() would remove them,
    // and the blank inside "a b" stays too. An empty string counts as unchanged.
    const Case cases[] = {
        {u" \t2E\r\n"_qs, u"2E"_qs, true},
        {u"2E"_qs, u"2E"_qs, false},
        {u"  "_qs, u""_qs, true},
        {u""_qs, u""_qs, false},
        {u"\v2E\u00A0"_qs, u"\v2E\u00A0"_qs, false},
        {u" a b "_qs, u"a b"_qs, true},
    };
    for (const Case& c : cases) {
        // TrimBlanks edits its argument, so it works on a copy and c.in stays whole for the
        // failure message.
        QString s = c.in;
        EXPECT_EQ(CIni::TrimBlanks(s), c.changed) << c.in.toStdString();
        EXPECT_EQ(s, c.out);
    }
}

TEST(CIniWrite, AFailedWriteReportsTheFileAndReason)
{
    TempSettings file;
    CIni ini;
    // The folder does not exist, so the file cannot be created there.
    ini.SetFile(file.dir() + u"/missing-folder/cashdrawer.ini"_qs);
    EXPECT_EQ(ini.WriteFlag(u"M"_qs, u"GPIO"_qs, true), 0);
    EXPECT_TRUE(ini.lastError().contains(u"missing-folder/cashdrawer.ini"_qs)) << ini.lastError().toStdString();
}

} // namespace
