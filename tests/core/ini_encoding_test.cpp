// Encodings: which one a file is read in, that it stays in it, and that a
// file goes back byte for byte when nothing in it was changed.

#include "ini_test_support.h"
#include "settings/ini/IniDocument.h"
#include "settings/ini/IniFile.h"
#include "settings/ini/Windows1252.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace kestrune::ini;
using namespace kestrune::testing;
using namespace Qt::StringLiterals;

namespace {

TEST(IniEncodingRead, Utf16LittleEndianWithByteOrderMark)
{
    const auto doc = readIniFile(iniFixturePath("utf16le.ini"));
    EXPECT_EQ(doc->encoding(), TextEncoding::Utf16Le);
    EXPECT_EQ(doc->sectionNames(), QStringList{u"Gaveta"_s});
    EXPECT_EQ(doc->value(u"gaveta"_s, u"modelo"_s), u"Caixa \u00e9"_s);
}

TEST(IniEncodingRead, Windows1252)
{
    const auto doc = readIniFile(iniFixturePath("windows-1252.ini"));
    EXPECT_EQ(doc->encoding(), TextEncoding::CodePage);
    EXPECT_EQ(doc->sectionNames(), QStringList{u"Caixa Gaveta \u00e9"_s});
    EXPECT_EQ(doc->value(u"Caixa Gaveta \u00e9"_s, u"Nome"_s), u"\u20ac \u201caspas\u201d"_s);
}

TEST(IniEncodingRead, Utf8ByteOrderMarkIsNotPartOfTheFirstLine)
{
    const auto doc = readIniFile(iniFixturePath("utf8-bom.ini"));
    EXPECT_EQ(doc->encoding(), TextEncoding::Utf8);
    EXPECT_EQ(doc->sectionNames(), QStringList{u"A"_s});
    EXPECT_EQ(doc->value(u"A"_s, u"k"_s), u"\u00e9"_s);
}

struct DetectCase {
    const char* bytes;
    TextEncoding expected;
};

class IniEncodingDetectTest : public ::testing::TestWithParam<DetectCase> {};

// Only strictly valid UTF-8 counts as UTF-8; anything doubtful is 1252.
TEST_P(IniEncodingDetectTest, Detects)
{
    EXPECT_EQ(detectEncoding(GetParam().bytes).encoding.kind, GetParam().expected) << GetParam().bytes;
}

INSTANTIATE_TEST_SUITE_P(IniEncodings, IniEncodingDetectTest, ::testing::Values(
    DetectCase{"[A]\nk=plain ascii\n", TextEncoding::Utf8},
    DetectCase{"[A]\nk=\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\n", TextEncoding::Utf8},
    DetectCase{"[A]\nk=caf\xe9\n", TextEncoding::CodePage},
    DetectCase{"[A]\nk=\xc0\xaf\n", TextEncoding::CodePage},     // overlong "/"
    DetectCase{"[A]\nk=\xed\xa0\x80\n", TextEncoding::CodePage}, // encoded surrogate
    DetectCase{"[A]\nk=\xf4\x90\x80\x80\n", TextEncoding::CodePage}, // above U+10FFFF
    DetectCase{"[A]\nk=\xc3", TextEncoding::CodePage},           // cut at the end
    DetectCase{"[A]\nk=\xe2\x82x\n", TextEncoding::CodePage},     // cut before more text
    DetectCase{"[A]\nk=\x80\n", TextEncoding::CodePage},         // a lone continuation byte
    DetectCase{"[A]\nk=\xf5\x80\x80\x80\n", TextEncoding::CodePage}, // no such lead byte
    DetectCase{"[A]\nk=\xef\xbf\xbf\n", TextEncoding::Utf8},       // a non-character is still UTF-8
    DetectCase{"\xff\xfe[\0", TextEncoding::Utf16Le}));

TEST(IniWindows1252, EveryByteDecodesAndEncodesBackToItself)
{
    for (int b = 0; b < 256; ++b) {
        const char16_t ch = decodeWindows1252(static_cast<unsigned char>(b));
        EXPECT_EQ(encodeWindows1252(ch), std::optional<unsigned char>(static_cast<unsigned char>(b)))
            << "byte " << b;
    }
}

TEST(IniWindows1252, MapsTheBytesThatDifferFromLatin1)
{
    EXPECT_EQ(decodeWindows1252(0x80), u'\u20ac');
    EXPECT_EQ(decodeWindows1252(0x8C), u'\u0152');
    EXPECT_EQ(decodeWindows1252(0x93), u'\u201c');
    EXPECT_EQ(decodeWindows1252(0x9F), u'\u0178');
    EXPECT_EQ(decodeWindows1252(0x81), u'\u0081'); // undefined: kept as the control character
    EXPECT_EQ(decodeWindows1252(0xE9), u'\u00e9');
    EXPECT_EQ(encodeWindows1252(u'\u0080'), std::nullopt); // its byte means the euro sign
    EXPECT_EQ(encodeWindows1252(u'\u0100'), std::nullopt);
}

// However odd the file, parsing and writing it back unchanged gives the
// same bytes: nothing is lost by going through the document.
TEST(IniRoundTrip, EveryFixtureComesBackByteForByte)
{
    const QDir dir(iniFixturePath(""));
    const QStringList names = dir.entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        const QByteArray bytes = fileBytes(dir.filePath(name));
        EXPECT_EQ(shown(IniDocument::fromBytes(bytes).toBytes()), shown(bytes)) << name.toStdString();
    }
}

TEST(IniRoundTrip, UnusualBytesSurviveAnEditElsewhere)
{
    // An odd trailing byte in UTF-16, a NUL in UTF-8, a lone CR, bytes that
    // do not decode: none of them is touched by an edit of another line.
    const QByteArray cases[] = {
        QByteArray("\xff\xfe[\0A\0]\0\n\0k\0=\0v\0\n\0x", 19),
        QByteArray("[A]\nk=v\nodd\0line\r\r\n", 20),
        QByteArray("[A]\nk=v\n; \x81\x8d\x8f\x90\x9d\n"),
    };
    for (const QByteArray& bytes : cases) {
        IniDocument doc = IniDocument::fromBytes(bytes);
        ASSERT_TRUE(doc.setValue(u"A"_s, u"k"_s, u"w"_s));
        QByteArray expected = bytes;
        if (doc.encoding() == TextEncoding::Utf16Le)
            expected.replace(QByteArray("v\0", 2), QByteArray("w\0", 2));
        else
            expected.replace("k=v", "k=w");
        EXPECT_EQ(shown(doc.toBytes()), shown(expected));
    }
}

} // namespace
