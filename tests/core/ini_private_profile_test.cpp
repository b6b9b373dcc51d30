// The capacity contracts of the three private-profile functions: what lands
// in the buffer, what is returned, and that nothing is written past the end.

#include "ini_test_support.h"
#include "settings/PrivateProfile.h"
#include "settings/ini/IniFile.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kestrune;
using namespace kestrune::testing;
using namespace Qt::StringLiterals;

namespace {

constexpr char16_t kUntouched = u'#';

// A buffer with spare room after the capacity handed over, so that a write
// out of bounds shows up as a changed guard character.
struct GuardedBuffer {
    explicit GuardedBuffer(std::uint32_t capacity) : chars(capacity + 8, kUntouched), capacity(capacity) {}
    QString written(std::uint32_t count) const { return QString::fromUtf16(chars.data(), count); }
    bool guardIntact() const
    {
        for (std::size_t i = capacity; i < chars.size(); ++i) {
            if (chars[i] != kUntouched)
                return false;
        }
        return true;
    }
    std::vector<char16_t> chars;
    std::uint32_t capacity;
};

class PrivateProfileTest : public ::testing::Test {
protected:
    QString writeFile(const QByteArray& bytes)
    {
        const QString path = m_scratch.path("cashdrawer.ini");
        putFileBytes(path, bytes);
        return path;
    }
    IniScratch m_scratch;
};

struct ValueCase {
    int valueLength;
    std::uint32_t capacity;
    std::uint32_t expectedCount;
};

class PrivateProfileValueCapacityTest : public PrivateProfileTest,
                                        public ::testing::WithParamInterface<ValueCase> {};

// 510 characters fit a 512-character buffer with room to spare; 511 fill it
// exactly, which the caller must treat as "maybe cut" and read again.
TEST_P(PrivateProfileValueCapacityTest, CutsToCapacityLessOne)
{
    const ValueCase c = GetParam();
    QByteArray value;
    for (int i = 0; i < c.valueLength; ++i)
        value.append(static_cast<char>('a' + i % 26));
    const QString path = writeFile("[Model]\nKey=" + value + "\n");

    GuardedBuffer buffer(c.capacity);
    const std::uint32_t n = GetPrivateProfileStringW(u"model"_s, u"KEY"_s, u"default"_s,
                                                     buffer.chars.data(), c.capacity, path);
    EXPECT_EQ(n, c.expectedCount);
    if (c.capacity > 0) {
        EXPECT_EQ(buffer.written(n), QString::fromLatin1(value.left(n)));
        EXPECT_EQ(buffer.chars[n], u'\0');
    } else {
        EXPECT_EQ(buffer.chars[0], kUntouched);
    }
    EXPECT_TRUE(buffer.guardIntact());
}

INSTANTIATE_TEST_SUITE_P(PrivateProfileCapacities, PrivateProfileValueCapacityTest, ::testing::Values(
    ValueCase{510, 512, 510}, ValueCase{511, 512, 511}, ValueCase{512, 512, 511},
    ValueCase{600, 512, 511}, ValueCase{600, 1024, 600}, ValueCase{5, 1, 0},
    ValueCase{5, 2, 1}, ValueCase{5, 0, 0}, ValueCase{0, 1, 0}));

struct DefaultCase {
    const char16_t* def;
    const char16_t* expected;
};

class PrivateProfileDefaultTest : public PrivateProfileTest,
                                  public ::testing::WithParamInterface<DefaultCase> {};

// Only trailing U+0020 goes; leading spaces and other blanks stay.
TEST_P(PrivateProfileDefaultTest, MissingKeyGivesDefaultLessTrailingSpaces)
{
    const QString path = writeFile("[Model]\nOther=1\n");
    for (const QString& section : {u"Model"_s, u"Missing"_s}) {
        GuardedBuffer buffer(64);
        const std::uint32_t n = GetPrivateProfileStringW(section, u"Key"_s, QString::fromUtf16(GetParam().def),
                                                         buffer.chars.data(), 64, path);
        EXPECT_EQ(buffer.written(n), QString::fromUtf16(GetParam().expected));
        EXPECT_EQ(buffer.chars[n], u'\0');
    }
}

INSTANTIATE_TEST_SUITE_P(PrivateProfileDefaults, PrivateProfileDefaultTest, ::testing::Values(
    DefaultCase{u"48F", u"48F"}, DefaultCase{u"48F   ", u"48F"}, DefaultCase{u"  48F ", u"  48F"},
    DefaultCase{u"48F\t", u"48F\t"}, DefaultCase{u"48F\t ", u"48F\t"},
    DefaultCase{u"48F\u00a0", u"48F\u00a0"}, DefaultCase{u"   ", u""}, DefaultCase{u"", u""}));

TEST_F(PrivateProfileTest, MissingFileReadsAsDefault)
{
    GuardedBuffer buffer(16);
    const std::uint32_t n = GetPrivateProfileStringW(u"A"_s, u"k"_s, u"d"_s, buffer.chars.data(), 16,
                                                     m_scratch.path("missing.ini"));
    EXPECT_EQ(buffer.written(n), u"d"_s);
}

struct NamesCase {
    std::uint32_t capacity;
    std::u16string_view expected; // the buffer's first capacity characters
    std::uint32_t expectedCount;
};

class PrivateProfileSectionNamesTest : public PrivateProfileTest,
                                       public ::testing::WithParamInterface<NamesCase> {};

// Sections "ab" and "cde" make the run "ab\0cde\0\0" (7 + 1 characters); the
// "[]" between them is left out, or its empty name would end the run early.
TEST_P(PrivateProfileSectionNamesTest, FillsOrCutsTheRun)
{
    const NamesCase c = GetParam();
    const QString path = writeFile("[ab]\nk=1\n[]\n[cde]\n");
    GuardedBuffer buffer(c.capacity);
    EXPECT_EQ(GetPrivateProfileSectionNamesW(buffer.chars.data(), c.capacity, path), c.expectedCount);
    EXPECT_EQ(std::u16string_view(buffer.chars.data(), c.expected.size()), c.expected);
    EXPECT_TRUE(buffer.guardIntact());
}

using namespace std::string_view_literals;

INSTANTIATE_TEST_SUITE_P(PrivateProfileCapacities, PrivateProfileSectionNamesTest, ::testing::Values(
    NamesCase{64, u"ab\0cde\0\0"sv, 7},
    NamesCase{9, u"ab\0cde\0\0"sv, 7},  // fits with a character to spare
    NamesCase{8, u"ab\0cde\0\0"sv, 6},  // fills the buffer exactly: counts as cut
    NamesCase{7, u"ab\0cd\0\0"sv, 5},   // last name cut, then two zeros
    NamesCase{6, u"ab\0c\0\0"sv, 4},
    NamesCase{5, u"ab\0\0\0"sv, 3},     // cut just after a name
    NamesCase{4, u"ab\0\0"sv, 2},
    NamesCase{3, u"a\0\0"sv, 1},
    NamesCase{2, u"\0\0"sv, 0},
    NamesCase{1, u"\0"sv, 0},
    NamesCase{0, u"#"sv, 0}));          // nothing written

// As on Windows: three names of 8 characters make a run of 27 characters and
// its closing zero; a buffer of exactly 28 counts as cut.
TEST_F(PrivateProfileTest, SectionNamesThatFillTheBufferExactlyGiveCapacityLessTwo)
{
    const QString path = writeFile("[section1]\r\n[section2]\r\n[section3]\r\n");
    const std::u16string_view run = u"section1\0section2\0section3\0\0"sv;
    for (const auto& [capacity, expected] : {std::pair<std::uint32_t, std::uint32_t>{29, 27}, {28, 26}, {27, 25}}) {
        GuardedBuffer buffer(capacity);
        EXPECT_EQ(GetPrivateProfileSectionNamesW(buffer.chars.data(), capacity, path), expected)
            << "capacity " << capacity;
        // Two zeros end the run: after the last name's zero when it fits, after
        // the count when cut.
        const std::uint32_t end = capacity == 29 ? expected - 1 : expected;
        EXPECT_EQ(buffer.chars[end], u'\0');
        EXPECT_EQ(buffer.chars[end + 1], u'\0');
        if (capacity >= 28)  // the whole run is there, only the count says "cut"
            EXPECT_EQ(std::u16string_view(buffer.chars.data(), run.size()), run);
        else                 // the last name lost its last character
            EXPECT_EQ(std::u16string_view(buffer.chars.data(), 27), u"section1\0section2\0section\0\0"sv);
        EXPECT_TRUE(buffer.guardIntact());
    }
}

TEST_F(PrivateProfileTest, SectionNamesOfAMissingFileAreAnEmptyRun)
{
    GuardedBuffer buffer(4);
    EXPECT_EQ(GetPrivateProfileSectionNamesW(buffer.chars.data(), 4, m_scratch.path("missing.ini")), 0u);
    EXPECT_EQ(buffer.chars[0], u'\0');
}

TEST_F(PrivateProfileTest, WriteThenReadGivesTheValue)
{
    const QString path = m_scratch.path("cashdrawer.ini");
    QString error;
    ASSERT_TRUE(WritePrivateProfileStringW(u"Model A"_s, u"Port"_s, u"48F"_s, path, &error))
        << error.toStdString();
    GuardedBuffer buffer(16);
    const std::uint32_t n = GetPrivateProfileStringW(u"model a"_s, u"port"_s, QString(),
                                                     buffer.chars.data(), 16, path);
    EXPECT_EQ(buffer.written(n), u"48F"_s);
    EXPECT_EQ(fileBytes(path), QByteArray("[Model A]\nPort=48F\n"));
}

} // namespace
