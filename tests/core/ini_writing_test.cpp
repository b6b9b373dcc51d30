// Writing: where an edit puts its lines, that everything else keeps its
// bytes, and which requests are refused because the file cannot hold them.

#include "ini_test_support.h"
#include "ScopedSettingsEnvironment.h"
#include "settings/ini/IniDocument.h"
#include "settings/ini/IniFile.h"

#include <gtest/gtest.h>

#include <string_view>

using namespace kestrune::ini;
using namespace kestrune::testing;
using namespace Qt::StringLiterals;

namespace {

// One edit and its outcome: input and expected name fixture files, the rest are the arguments of
// writeIniValue. The text pointers go through QString::fromUtf16 without a length, which reads up
// to the terminating zero, so no case here can carry a zero character; RefusalCase uses a view for
// that.
struct WriteCase {
    const char* input;
    const char* expected;
    const char16_t* section;
    const char16_t* key;
    const char16_t* value;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WriteCase. Without it a failed case would be printed as the raw bytes of its pointers.
void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.input << " -> " << c.expected;
}

class IniWritePlacementTest : public ::testing::TestWithParam<WriteCase> {};

// Each case edits a scratch copy of its input fixture, compares the whole file with the expected
// fixture, then reads the value back through a fresh readIniFile. The first check catches changes
// to other lines, the second a value put where a lookup does not find it.
TEST_P(IniWritePlacementTest, ChangesOnlyWhatItMust)
{
    const WriteCase c = GetParam();
    IniScratch scratch;
    const QString path = scratch.path("settings.ini");
    // The edit works on a copy, so the fixture stays unchanged for other cases; crlf.ini and
    // no-final-line-break.ini each serve two.
    putFileBytes(path, iniFixtureBytes(c.input));
    // Text outside ASCII goes into a code-page file only when the code page
    // was given, not guessed from the locale (guessed_codepage_test).
    const ScopedLegacyEncoding given({CodePage(), QByteArray(c.input) == "windows-1252.ini"});

    QString error;
    // Stops here on failure, because the comparisons below would only judge an unedited file.
    ASSERT_TRUE(writeIniValue(path, QString::fromUtf16(c.section), QString::fromUtf16(c.key),
                              QString::fromUtf16(c.value), &error))
        << error.toStdString();
    // Both sides go through shown(), which makes line ends and bytes outside printable ASCII
    // visible: a carriage return becomes \r and the byte E9 becomes \xE9. A file that differs only
    // in its line ends then fails with a readable message.
    EXPECT_EQ(shown(fileBytes(path)), shown(iniFixtureBytes(c.expected)));

    // What was written reads back (values read trimmed, as on Windows).
    const auto got = readIniFile(path)->value(QString::fromUtf16(c.section),
                                              QString::fromUtf16(c.key));
    // Has to be an ASSERT, since reading *got from an empty optional is undefined.
    ASSERT_TRUE(got.has_value());
    // The value " spaced " is expected back as "spaced"; whether its blanks reached the file is
    // decided by the byte comparison above.
    EXPECT_EQ(*got, QString::fromUtf16(c.value).trimmed());
}

// A new case needs a value that survives reading. Reading drops one outer pair of matching quotes,
// so a value written as "x" with its quotes would come back as x and fail the read-back check even
// if the bytes were right.
INSTANTIATE_TEST_SUITE_P(IniPlacements, IniWritePlacementTest, ::testing::Values(
    WriteCase{"new-key-after-last-key.ini", "new-key-after-last-key.expected.ini", u"A", u"z", u"3"},
    WriteCase{"new-key-in-section-without-keys.ini", "new-key-in-section-without-keys.expected.ini",
              u"A", u"z", u"3"},
    WriteCase{"new-section-appended.ini", "new-section-appended.expected.ini", u"B", u"k", u"v"},
    WriteCase{"no-final-line-break.ini", "no-final-line-break.new-section.expected.ini", u"B", u"k", u"v"},
    WriteCase{"no-final-line-break.ini", "no-final-line-break.new-key.expected.ini", u"A", u"y", u"2"},
    WriteCase{"existing-key-keeps-spelling.ini", "existing-key-keeps-spelling.expected.ini",
              u"drawer", u"portaddress", u"2E"},
    WriteCase{"crlf.ini", "crlf.new-key.expected.ini", u"A", u"y", u"2"},
    WriteCase{"crlf.ini", "crlf.new-section.expected.ini", u"B", u"k", u"v"},
    WriteCase{"mixed-endings.ini", "mixed-endings.expected.ini", u"B", u"z", u"3"},
    WriteCase{"comments-and-spacing.ini", "comments-and-spacing.expected.ini", u"a", u"X", u"9"},
    WriteCase{"empty-value.ini", "empty-value.expected.ini", u"A", u"x", u""},
    WriteCase{"duplicate-section.ini", "duplicate-section.expected.ini", u"A", u"y", u"3"},
    WriteCase{"duplicate-key.ini", "duplicate-key.expected.ini", u"A", u"x", u"3"},
    WriteCase{"value-as-given.ini", "value-as-given.expected.ini", u"A", u"v", u" spaced "},
    WriteCase{"empty-file.ini", "empty-file.expected.ini", u"A", u"k", u"v"},
    WriteCase{"utf16le.ini", "utf16le.expected.ini", u"Gaveta", u"Porta", u"\u00e7 \u20ac"},
    WriteCase{"windows-1252.ini", "windows-1252.expected.ini", u"Caixa Gaveta \u00c9", u"Porta",
              u"\u00e7 \u20ac"},
    WriteCase{"utf8-bom.ini", "utf8-bom.expected.ini", u"A", u"Porta", u"\u00e7 \u20ac"}));

// Works on an IniDocument in memory, so the order of lines is checked without a file or fixture.
TEST(IniWriteOrder, KeysWrittenOneAfterAnotherKeepThatOrder)
{
    IniDocument doc;
    // The lowercased key serves as the value, so each line differs and a value stored under the
    // wrong key would show: Port gets port, GPIO gets gpio.
    for (const QString& key : {u"Port"_s, u"Open"_s, u"Delay"_s, u"GPIO"_s})
        ASSERT_TRUE(doc.setValue(u"Model A"_s, key, key.toLower()));
    // Model B is added before the last edit, so that edit has to go back into an earlier section
    // instead of appending at the end.
    ASSERT_TRUE(doc.setValue(u"Model B"_s, u"Port"_s, u"2E"_s));
    // Section and key differ from the stored names only in case. The existing line is found and
    // only its value changes, from port to 48F; its place and the spellings Model A and Port stay.
    ASSERT_TRUE(doc.setValue(u"model a"_s, u"PORT"_s, u"48F"_s));
    EXPECT_EQ(shown(doc.toBytes()),
              shown("[Model A]\nPort=48F\nOpen=open\nDelay=delay\nGPIO=gpio\n[Model B]\nPort=2E\n"));
}

// A request that must fail; reason is the tail of the expected error message, after the path.
struct RefusalCase {
    const char16_t* section;
    const char16_t* key;
    std::u16string_view value; // a view, so that a zero character can be part of it
    const char* reason;
};

// Several cases share a reason, so the index GoogleTest adds to the test name is what tells them
// apart.
void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.reason;
}

class IniWriteRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Written anyway, each of these would read back as something else or break
// the file's other lines; the file must stay exactly as it was.
TEST_P(IniWriteRefusalTest, LeavesTheFileAsItWas)
{
    const RefusalCase c = GetParam();
    IniScratch scratch;
    const QString path = scratch.path("settings.ini");
    // Section A and key k already exist, so a value wrongly accepted for them would replace the v
    // and show up in the byte comparison.
    const QByteArray before = "[A]\nk=v\n";
    putFileBytes(path, before);

    QString error;
    // The length is passed along with the pointer. Without it fromUtf16 would stop at the zero
    // character, "one\0two" would arrive as the harmless "one", and the write would succeed.
    EXPECT_FALSE(writeIniValue(path, QString::fromUtf16(c.section), QString::fromUtf16(c.key),
                               QString::fromUtf16(c.value.data(), qsizetype(c.value.size())),
                               &error));
    // Compares the complete message, so the prefix with the path is fixed by this test as well as
    // the reason.
    EXPECT_EQ(error, u"Cannot write "_s + path + u": "_s + QString::fromUtf8(c.reason));
    EXPECT_EQ(shown(fileBytes(path)), shown(before));
}

// The view with the zero character needs its length of 7 (3 + 1 + 3), as the constructor from a
// pointer alone would stop after "one". The names " \t" and " ;k" show that a name is judged
// without its leading blanks: the first counts as empty, the second as starting with a semicolon.
INSTANTIATE_TEST_SUITE_P(IniRefusals, IniWriteRefusalTest, ::testing::Values(
    RefusalCase{u"A", u"k", u"one\ntwo", "the value contains a line break"},
    RefusalCase{u"A", u"k", u"one\rtwo", "the value contains a line break"},
    RefusalCase{u"A", u"k", u"one\r\n[B]", "the value contains a line break"},
    RefusalCase{u"A", u"k", std::u16string_view(u"one\0two", 7), "the value contains a zero character"},
    RefusalCase{u"A", u"k\n", u"v", "the key name contains a line break"},
    RefusalCase{u"A", u"a=b", u"v", "the key name contains \"=\""},
    RefusalCase{u"A", u"", u"v", "the key name is empty"},
    RefusalCase{u"A", u" \t", u"v", "the key name is empty"},
    RefusalCase{u"A", u"[B]", u"v", "the key name starts with \"[\""},
    RefusalCase{u"A", u" ;k", u"v", "the key name starts with \";\""},
    RefusalCase{u"A]", u"k", u"v", "the section name contains \"]\""},
    RefusalCase{u"A\rB", u"k", u"v", "the section name contains a line break"}));

TEST(IniWriteRefusal, MissingFileIsNotCreated)
{
    IniScratch scratch;
    const QString path = scratch.path("new.ini");
    // The error argument is left out here; callers that only need the result may do so.
    EXPECT_FALSE(writeIniValue(path, u"A"_s, u"k"_s, u"a\nb"_s));
    // A refused request must not leave an empty file behind, so the refusal has to come before
    // anything is created.
    EXPECT_FALSE(QFile::exists(path));
}

TEST(IniWriteRefusal, TextOutsideWindows1252IsNotWrittenIntoSuchAFile)
{
    IniScratch scratch;
    const QString path = scratch.path("ansi.ini");
    const QByteArray before = iniFixtureBytes("windows-1252.ini");
    putFileBytes(path, before);

    QString error;
    // U+65E5 has no byte in windows-1252. The write has to fail as a whole, not store a
    // replacement character.
    EXPECT_FALSE(writeIniValue(path, u"A"_s, u"k"_s, u"\u65e5"_s, &error));
    // Looks only for the reason within the message, unlike the refusal cases above, which compare
    // all of it.
    EXPECT_TRUE(error.contains(u"the text cannot be stored in the file's encoding, windows-1252: it has no \"\u65e5\" (U+65E5)"_s))
        << error.toStdString();
    EXPECT_EQ(fileBytes(path), before);
}

} // namespace
