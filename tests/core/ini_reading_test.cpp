// Reading rules: how lines, names and values of a settings file are read.

#include "ini_test_support.h"
#include "settings/ini/IniDocument.h"
#include "settings/ini/IniFile.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kestrune::ini;
using namespace kestrune::testing;
using namespace Qt::StringLiterals;

namespace {

struct ReadCase {
    const char* fixture;
    const char16_t* section;
    const char16_t* key;
    const char16_t* expected; // nullptr: the key is not found
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.fixture << " [" << QString::fromUtf16(c.section).toStdString() << "] "
        << QString::fromUtf16(c.key).toStdString();
}

class IniReadQuirkTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniReadQuirkTest, FindsWhatWindowsFinds)
{
    const ReadCase c = GetParam();
    const std::optional<QString> got = readIniFile(iniFixturePath(c.fixture))
                                           ->value(QString::fromUtf16(c.section),
                                                   QString::fromUtf16(c.key));
    if (c.expected == nullptr) {
        EXPECT_FALSE(got.has_value()) << got.value_or(QString()).toStdString();
    } else {
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, QString::fromUtf16(c.expected));
    }
}

INSTANTIATE_TEST_SUITE_P(IniQuirks, IniReadQuirkTest, ::testing::Values(
    // space, tab and vertical tab go from lines, names and values
    ReadCase{"blanks-trimmed.ini", u"Drawer", u"Port", u"48F"},
    ReadCase{"blanks-trimmed.ini", u"Drawer", u"Delay", u"250"},
    // the header name ends at the first "]"; what follows is ignored
    ReadCase{"header-text-after-bracket.ini", u"Drawer", u"Port", u"1"},
    ReadCase{"header-without-bracket.ini", u"Drawer", u"Port", u"2"},
    ReadCase{"empty-section-name.ini", u"", u"Port", u"3"},
    // ";" starts a comment only as the first non-blank character
    ReadCase{"semicolon-comment.ini", u"Drawer", u"Port", u"6"},
    ReadCase{"semicolon-comment.ini", u"Drawer", u"Delay", nullptr},
    ReadCase{"semicolon-comment.ini", u"Drawer", u";Port", nullptr},
    ReadCase{"hash-is-ordinary.ini", u"Drawer", u"#Port", u"7"},
    ReadCase{"hash-is-ordinary.ini", u"Drawer", u"Port", nullptr},
    ReadCase{"hash-is-ordinary.ini", u"Drawer", u"Name", u"a ; b # c"},
    // keys above the first header belong to no section
    ReadCase{"keys-before-first-header.ini", u"", u"Port", nullptr},
    ReadCase{"keys-before-first-header.ini", u"Drawer", u"Port", nullptr},
    ReadCase{"keys-before-first-header.ini", u"Drawer", u"Delay", u"9"},
    ReadCase{"split-at-first-equals.ini", u"Drawer", u"Cmd", u"a=b"},
    ReadCase{"split-at-first-equals.ini", u"Drawer", u"Empty", u""},
    ReadCase{"split-at-first-equals.ini", u"Drawer", u"Eq", u"=x"},
    ReadCase{"line-without-equals.ini", u"Drawer", u"Port", u"10"},
    // one outer pair of matching quotes goes from values, never from names
    ReadCase{"quotes.ini", u"Q", u"d", u"two words "},
    ReadCase{"quotes.ini", u"Q", u"s", u" x"},
    ReadCase{"quotes.ini", u"Q", u"mixed", u"\"x'"},
    ReadCase{"quotes.ini", u"Q", u"lone", u"\""},
    ReadCase{"quotes.ini", u"Q", u"pair", u""},
    ReadCase{"quotes.ini", u"Q", u"nested", u"\"x\""},
    ReadCase{"quotes.ini", u"Q", u"inner", u"a\"b\""},
    ReadCase{"quotes.ini", u"Q", u"\"name\"", u"quoted name"},
    ReadCase{"quotes.ini", u"Q", u"name", nullptr},
    // names match without regard to case, beyond A to Z too
    ReadCase{"case-insensitive.ini", u"drawer model", u"PORTADDRESS", u"11"},
    ReadCase{"case-insensitive.ini", u"GAVETA \u00e9", u"chave", u"12"},
    // the first of two same-named sections is the only one searched
    ReadCase{"duplicate-section.ini", u"a", u"x", u"1"},
    ReadCase{"duplicate-section.ini", u"A", u"y", nullptr},
    ReadCase{"duplicate-key.ini", u"A", u"x", u"1"},
    // CR, LF and CR LF all end a line, also mixed and at the very end
    ReadCase{"line-endings-mixed.ini", u"A", u"x", u"1"},
    ReadCase{"line-endings-mixed.ini", u"A", u"y", u"2"},
    ReadCase{"line-endings-mixed.ini", u"A", u"z", u"3"},
    ReadCase{"does-not-exist.ini", u"A", u"x", nullptr}));

TEST(IniSectionNames, ListsEveryHeaderInFileOrder)
{
    EXPECT_EQ(readIniFile(iniFixturePath("section-names.ini"))->sectionNames(),
              (QStringList{u"One"_s, u"two"_s, QString(), u"One"_s, u"Three"_s}));
}

TEST(IniSectionNames, MissingFileHasNone)
{
    EXPECT_TRUE(readIniFile(iniFixturePath("does-not-exist.ini"))->sectionNames().isEmpty());
}

} // namespace
