// Hostile settings files: each loads without a crash and with a sensible
// model list, and Add Model into it either succeeds, leaving every byte it did
// not need to touch as it was (and every old model as it read), or fails with
// a message naming the file and leaves the file byte for byte unchanged.
//
// The start-up load and the save are the real ones: KestruneCore::loadModels
// on the simulated bus, addModel with the property dialog's StoreFields.

#include "core/KestruneCore.h"
#include "ShowingCore.h"
#include "settings/ModelSettings.h"
#include "model/PropertyFields.h"
#include "settings/ini/IniDocument.h"
#include "settings/ini/IniFile.h"
#include "FakeOutside.h"
#include "WithoutFileOverride.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <random>

#include <sys/stat.h>
#include <unistd.h>

using namespace kestrune;
using namespace kestrune::testing;
using namespace Qt::StringLiterals;

namespace {

// What is at the settings path before the test, as the test can observe it.
struct PathState {
    bool exists = false;
    bool isDir = false;
    QByteArray bytes;  // of a regular file
    bool operator==(const PathState&) const = default;
};

PathState stateOf(const QString& path)
{
    PathState s;
    const QFileInfo info(path);
    s.exists = info.exists() || info.isSymLink();
    s.isDir = info.isDir();
    if (info.isFile()) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            s.bytes = f.readAll();
    }
    return s;
}

void putBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The bytes of a literal that holds NUL characters, without its closing zero.
template <std::size_t N>
QByteArray raw(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

QByteArray utf16le(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

QByteArray garbage(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray bytes;
    for (std::size_t i = 0; i < size; ++i)
        bytes.append(static_cast<char>(random() & 0xFF));
    return bytes;
}

// The Add Model request every case makes: all fields entered.
PropertyFields addedFields()
{
    PropertyFields f;
    f.name = u"Added Model"_s;
    f.setFlag(u"GPIO", false);
    f[u"openaddr"] = u"3f8"_s;
    f[u"status"] = u"3f9"_s;
    f[u"statusmask"] = u"40"_s;
    f[u"open1"] = u"1"_s;
    f[u"open2"] = u"2"_s;
    f[u"close"] = u"0"_s;
    f[u"sleep"] = u"150"_s;
    return f;
}

struct Session {
    Session() : core(bus, wait, list, messages) {}
    bool load(const QString& path) { return core.loadModels(path); }
    std::map<QString, DrawerModel> models()
    {
        std::map<QString, DrawerModel> byName;
        for (int i = 0; i < core.table().names().size(); ++i)
            byName.emplace(core.table().names()[i], *core.table().slot(i));
        return byName;
    }

    SimulatedPortAccess bus;
    FakeWait wait;
    SortedModelList list;
    RecordingMessages messages;
    ShowingCore core;
};

enum class Save { Succeeds, FailsUnchanged };

struct HostileCase {
    const char* name;
    // Puts the hostile thing at or around the settings path in dir; returns the path.
    std::function<QString(const QString& dir)> prepare;
    // The models the load must list, in file order; nullopt: any (garbage).
    std::optional<QStringList> models;
    Save save;
    // Checks of the loaded models beyond their names (may be empty).
    std::function<void(Session&)> checkLoad = {};
    // For a failed save, a text the reason must contain.
    const char* reason = "";
};

void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

QString fileIn(const QString& dir, const QByteArray& bytes)
{
    const QString path = dir + u"/cashdrawer.ini"_s;
    putBytes(path, bytes);
    return path;
}

std::function<QString(const QString&)> fileWith(QByteArray bytes)
{
    return [bytes](const QString& dir) { return fileIn(dir, bytes); };
}

class HostileSettingsTest : public ::testing::TestWithParam<HostileCase> {
protected:
};

TEST_P(HostileSettingsTest, LoadsSensiblyAndASaveLosesNothing)
{
    const HostileCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = c.prepare(dir.path());
    const PathState before = stateOf(path);

    // The load.
    Session first;
    ASSERT_TRUE(first.load(path));
    EXPECT_TRUE(first.messages.texts.isEmpty()) << first.messages.texts.join(u'\n').toStdString();
    if (c.models) {
        EXPECT_EQ(first.core.table().names(), *c.models);
    }
    EXPECT_EQ(first.list.count(), first.core.table().names().size());
    if (c.checkLoad)
        c.checkLoad(first);
    const auto oldModels = first.models();

    // Add Model, as the property dialog stores it.
    DrawerModel added;
    bool saved = false;
    {
        // Root would write the read-only file all the same.
        std::optional<WithoutFileOverride> asUser;
        if (std::string_view(c.name) == "read-only file") {
            asUser.emplace();
            ASSERT_TRUE(asUser->ok() || ::geteuid() != 0) << "cannot lower the file-override capabilities";
        }
        saved = first.core.addModel([&](DrawerModel& record) {
            StoreFields(record, addedFields());
            added = record;
            return true;
        });
    }
    const PathState after = stateOf(path);

    if (c.save == Save::FailsUnchanged) {
        EXPECT_FALSE(saved);
        EXPECT_EQ(after, before) << "the file changed";
        ASSERT_EQ(first.messages.texts.size(), 1);
        EXPECT_EQ(first.messages.texts[0], u"The model \"Added Model\" could not be saved."_s);
        EXPECT_TRUE(first.messages.details[0].contains(path)) << first.messages.details[0].toStdString();
        EXPECT_TRUE(first.messages.details[0].contains(QString::fromUtf8(c.reason)))
            << first.messages.details[0].toStdString();
        EXPECT_EQ(first.list.count(), oldModels.size());
        return;
    }

    ASSERT_TRUE(saved) << first.messages.details.join(u'\n').toStdString();
    EXPECT_TRUE(first.messages.texts.isEmpty());
    // Only appended: every old byte where it was.
    EXPECT_TRUE(after.bytes.startsWith(before.bytes)) << "old bytes changed";
    EXPECT_GT(after.bytes.size(), before.bytes.size());

    // What the next start of the program sees.
    Session next;
    ASSERT_TRUE(next.load(path));
    auto newModels = next.models();
    ASSERT_EQ(newModels.count(u"Added Model"_s), 1u);
    if (added.useGpio == 0)
        added.gpioInit.clear();  // copied from the selected model, but not saved for a non-GPIO model
    EXPECT_EQ(newModels.at(u"Added Model"_s), added);
    newModels.erase(u"Added Model"_s);
    EXPECT_EQ(newModels.size(), oldModels.size());
    for (const auto& [name, model] : oldModels) {
        ASSERT_EQ(newModels.count(name), 1u) << name.toStdString();
        EXPECT_EQ(newModels.at(name), model) << name.toStdString();
    }
}

const QByteArray kOneMiBLine = QByteArray(1 << 20, 'x');

QByteArray manySections(int n)
{
    QByteArray text;
    for (int i = 0; i < n; ++i)
        text += QStringLiteral("[Model %1]\nopenaddr=%2\nsleep=%3\n").arg(i, 5, 10, QLatin1Char('0')).arg(i % 0xFFFF, 0, 16).arg(i).toUtf8();
    return text;
}

QByteArray oneMiBGpioList()
{
    QByteArray list;
    while (list.size() < (1 << 20))
        list += "2E,87,";
    return list;
}

INSTANTIATE_TEST_SUITE_P(Files, HostileSettingsTest, ::testing::Values(
    HostileCase{"empty file", fileWith(""), QStringList{}, Save::Succeeds},
    HostileCase{"binary garbage", fileWith(garbage(64 * 1024, 6)), std::nullopt, Save::Succeeds},
    HostileCase{"binary garbage, then a model",
                fileWith(garbage(4096, 7) + "\n[Good]\nopenaddr=48F\nsleep=200\n"), std::nullopt,
                Save::Succeeds,
                [](Session& s) {
                    const auto models = s.models();
                    ASSERT_EQ(models.count(u"Good"_s), 1u);
                    EXPECT_EQ(models.at(u"Good"_s).openAddr, 0x48F);
                    EXPECT_EQ(models.at(u"Good"_s).sleepMs, 200u);
                }},
    HostileCase{"NUL bytes",
                fileWith(raw("[A]\nopenaddr=3F8\n\0\0\0\n[B\0C]\nopen1=1\n[D]\nclose=\0 7\nopen1=5\0\n")),
                QStringList{u"A"_s, u"D"_s}, Save::Succeeds,
                [](Session& s) {
                    EXPECT_EQ(s.models().at(u"A"_s).openAddr, 0x3F8);
                    EXPECT_EQ(s.models().at(u"D"_s).open1Value, 5);
                    EXPECT_EQ(s.models().at(u"D"_s).closeValue, 0);
                }},
    HostileCase{"a 1 MiB line",
                fileWith("[A]\nopenaddr=3F8\n; " + kOneMiBLine + "\n[B]\nGPIO=1\ninitGPIO=" + oneMiBGpioList() + "\n"),
                QStringList{u"A"_s, u"B"_s}, Save::Succeeds,
                [](Session& s) {
                    EXPECT_EQ(s.models().at(u"A"_s).openAddr, 0x3F8);
                    EXPECT_EQ(s.models().at(u"B"_s).gpioInit.size(), 2 * ((1 << 20) / 6 + 1));
                }},
    HostileCase{"10,000 sections", fileWith(manySections(10000)), std::nullopt, Save::Succeeds,
                [](Session& s) {
                    ASSERT_EQ(s.core.table().names().size(), 10000);
                    EXPECT_EQ(s.core.table().names().back(), u"Model 09999"_s);
                    EXPECT_EQ(s.core.table().slot(9999)->openAddr, 9999 % 0xFFFF);
                    EXPECT_EQ(s.list.selectedText(), u"Model 00000"_s);
                }},
    HostileCase{"invalid UTF-8 (read as Windows-1252)",
                fileWith("[Caf\xE9]\nopenaddr=1\n[\xC3\x28]\nopenaddr=2\n; \x81\x8D\x8F\x90\x9D\n"),
                QStringList{u"Caf\u00e9"_s, u"\u00c3("_s}, Save::Succeeds},
    HostileCase{"UTF-16LE with a byte-order mark",
                fileWith("\xFF\xFE" + utf16le(u"; Gavetas\r\n[Gaveta \u00e9]\r\nopenaddr=48F\r\nsleep=200\r\n"_s)),
                QStringList{u"Gaveta \u00e9"_s}, Save::Succeeds,
                [](Session& s) { EXPECT_EQ(s.models().at(u"Gaveta \u00e9"_s).openAddr, 0x48F); }},
    // Without the mark it is not recognised (neither is it on Windows): every
    // other byte is a NUL, so no section name survives; none is listed.
    HostileCase{"UTF-16LE without a byte-order mark",
                fileWith(utf16le(u"[Gaveta]\r\nopenaddr=48F\r\n[Outra]\r\nopenaddr=378\r\n"_s)),
                QStringList{}, Save::Succeeds},
    HostileCase{"UTF-16LE ending in half a character",
                fileWith("\xFF\xFE" + utf16le(u"[Gaveta]\r\nopenaddr=48F"_s) + "x"),
                QStringList{u"Gaveta"_s}, Save::FailsUnchanged, {}, "incomplete UTF-16 character"},
    HostileCase{"CR-only line ends", fileWith("[A]\ropenaddr=3F8\r; note\r[B]\ropen1=2\r"),
                QStringList{u"A"_s, u"B"_s}, Save::Succeeds,
                [](Session& s) {
                    EXPECT_EQ(s.models().at(u"A"_s).openAddr, 0x3F8);
                    EXPECT_EQ(s.models().at(u"B"_s).open1Value, 2);
                }},
    HostileCase{"no final line break", fileWith("[A]\nopenaddr=3F8\nsleep=200"),
                QStringList{u"A"_s}, Save::Succeeds,
                [](Session& s) { EXPECT_EQ(s.models().at(u"A"_s).sleepMs, 200u); }},
    HostileCase{"byte-order-mark characters in names and values",
                fileWith("[A]\nopenaddr=3F8\n[\xEF\xBB\xBF" "B]\nopen1=1\n[C]\nGPIO=1\ninitGPIO=\xEF\xBF\xBE" "2E,\xEF\xBB\xBF" "87\n"),
                QStringList{u"A"_s, u"\ufeffB"_s, u"C"_s}, Save::Succeeds,
                [](Session& s) {
                    EXPECT_EQ(s.models().at(u"\ufeffB"_s).open1Value, 1);
                    EXPECT_EQ(s.models().at(u"C"_s).gpioInit, (QStringList{u"\ufffe2E"_s, u"\ufeff87"_s}));
                }},
    HostileCase{"settings path is a directory",
                [](const QString& dir) {
                    QDir(dir).mkdir(u"cashdrawer.ini"_s);
                    return dir + u"/cashdrawer.ini"_s;
                },
                QStringList{}, Save::FailsUnchanged, {}, "Is a directory"},
    HostileCase{"read-only file",
                [](const QString& dir) {
                    const QString path = fileIn(dir, "[A]\nopenaddr=3F8\n");
                    ::chmod(QFile::encodeName(path).constData(), 0444);
                    return path;
                },
                QStringList{u"A"_s}, Save::FailsUnchanged, {}, "Permission denied"},
    HostileCase{"missing folder", [](const QString& dir) { return dir + u"/missing/cashdrawer.ini"_s; },
                QStringList{}, Save::FailsUnchanged, {}, "/missing does not exist"},
    HostileCase{"settings path is a FIFO",
                [](const QString& dir) {
                    const QString path = dir + u"/cashdrawer.ini"_s;
                    ::mkfifo(QFile::encodeName(path).constData(), 0600);
                    return path;
                },
                QStringList{}, Save::FailsUnchanged, {}, "not a regular file"},
    HostileCase{"settings path is a link to itself",
                [](const QString& dir) {
                    const QString path = dir + u"/cashdrawer.ini"_s;
                    return ::symlink("cashdrawer.ini", QFile::encodeName(path).constData()) == 0 ? path : QString();
                },
                QStringList{}, Save::FailsUnchanged, {}, "Too many levels of symbolic links"}),
    [](const ::testing::TestParamInfo<HostileCase>& info) {
        std::string name;
        for (const char ch : std::string_view(info.param.name))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// The faults the table and the fuzz targets found, at the level where they were.

TEST(HostileSettingsFaults, ALineStartingWithAUtf8ByteOrderMarkKeepsIt)
{
    // A key written with a leading U+FEFF read back, after a reparse, as a
    // different key: the line decoder dropped the character as a mark.
    ini::IniDocument doc = ini::IniDocument::fromBytes("[A]\nk=1\n");
    ASSERT_TRUE(doc.setValue(u"A"_s, u"\ufeffk"_s, u"2"_s));
    const ini::IniDocument reread = ini::IniDocument::fromBytes(doc.toBytes());
    EXPECT_EQ(reread.value(u"A"_s, u"\ufeffk"_s), u"2"_s);
    EXPECT_EQ(reread.value(u"A"_s, u"k"_s), u"1"_s);
}

TEST(HostileSettingsFaults, NothingIsWrittenAfterHalfAUtf16Character)
{
    // A new line after an odd last byte was written one byte out of step: the
    // write reported success and the model read back as garbage.
    const QByteArray bytes = "\xFF\xFE" + utf16le(u"[A]\r\nk=1"_s) + "x";
    ini::IniDocument doc = ini::IniDocument::fromBytes(bytes);
    QString why;
    EXPECT_FALSE(doc.setValue(u"B"_s, u"k"_s, u"2"_s, &why));
    EXPECT_FALSE(doc.setValue(u"A"_s, u"new"_s, u"2"_s, &why));
    EXPECT_EQ(doc.toBytes(), bytes);
    // Replacing a key elsewhere stays possible.
    const QByteArray two = "\xFF\xFE" + utf16le(u"[A]\r\nk=1\r\n[B]\r\nk=1"_s) + "x";
    doc = ini::IniDocument::fromBytes(two);
    ASSERT_TRUE(doc.setValue(u"A"_s, u"k"_s, u"2"_s));
    EXPECT_EQ(ini::IniDocument::fromBytes(doc.toBytes()).value(u"A"_s, u"k"_s), u"2"_s);
}

TEST(HostileSettingsFaults, ValuesAndNamesStartingWithByteOrderMarksReadWhole)
{
    // QString::fromUtf16 took a leading U+FEFF / U+FFFE for a byte-order mark:
    // the first was dropped (and the names after it in the section list were
    // lost), the second swapped the bytes of the rest of the value.
    QTemporaryDir dir;
    const QString path = fileIn(dir.path(), "[M]\nv1=\xEF\xBB\xBF" "abc\nv2=\xEF\xBF\xBE" "AB\n[\xEF\xBB\xBFZ]\n[Y]\n");
    CIni ini;
    ini.SetFile(path);
    EXPECT_EQ(ini.ReadValue(u"M"_s, u"v1"_s), u"\ufeffabc"_s);
    EXPECT_EQ(ini.ReadValue(u"M"_s, u"v2"_s), u"\ufffeAB"_s);
    QStringList sections;
    ini.ListSections(sections);
    EXPECT_EQ(sections, (QStringList{u"M"_s, u"\ufeffZ"_s, u"Y"_s}));
    EXPECT_TRUE(ini.HasSection(u"Y"_s));
}

TEST(HostileSettingsFaults, ASectionNameWithANulCharacterIsNotListed)
{
    // Its NUL ended the name early in the run of names and the rest showed as
    // one more name: "[B\0C]" listed two models, "B" and "C", neither of which
    // exists.
    QTemporaryDir dir;
    const QString path = fileIn(dir.path(), raw("[A]\n[B\0C]\n[D]\n"));
    CIni ini;
    ini.SetFile(path);
    QStringList sections;
    ini.ListSections(sections);
    EXPECT_EQ(sections, (QStringList{u"A"_s, u"D"_s}));
}

TEST(HostileSettingsFaults, AWindows1252FileDoesNotTurnIntoUtf8)
{
    // The file reads as Windows-1252 only because of the 0xA0 in M's sleep
    // line; "Caf\xC3\xA9" is valid UTF-8 as well. Replacing that line made
    // the file read as UTF-8 and the other model's name changed from "CafÃ©"
    // to "Café". Such a save is now refused and the file left as it was.
    QTemporaryDir dir;
    const QByteArray bytes = "[Caf\xC3\xA9]\nopenaddr=378\n[M]\nopenaddr=48F\nsleep=200\xA0\nopen1=1\n";
    const QString path = fileIn(dir.path(), bytes);
    Session s;
    ASSERT_TRUE(s.load(path));
    ASSERT_EQ(s.core.table().names(), (QStringList{u"Caf\u00c3\u00a9"_s, u"M"_s}));
    ASSERT_TRUE(s.list.selectText(u"M"_s));
    s.core.selectionChanged();
    EXPECT_FALSE(s.core.editCurrentModel([](DrawerModel& m) {
        m.sleepMs = 300;
        return true;
    }));
    ASSERT_EQ(s.messages.details.size(), 1);
    EXPECT_TRUE(s.messages.details[0].contains(path));
    EXPECT_EQ(stateOf(path).bytes, bytes);

    // A line without such bytes is replaced as ever, and so is that line once
    // another non-UTF-8 byte keeps the file Windows-1252.
    ini::IniDocument doc = ini::IniDocument::fromBytes(bytes);
    EXPECT_TRUE(doc.setValue(u"M"_s, u"open1"_s, u"2"_s));
    doc = ini::IniDocument::fromBytes(bytes + "; \x81\n");
    EXPECT_TRUE(doc.setValue(u"M"_s, u"sleep"_s, u"300"_s));
}

TEST(HostileSettingsFaults, ASaveRemovesWhatAKilledSaveLeftBehind)
{
    // A save killed between creating its new file and renaming it left the
    // file (".cashdrawer.ini.XXXXXX") behind for good: 200 kills in the
    // stress test left 100 of them. The next save now removes them; other
    // files stay.
    QTemporaryDir dir;
    const QString path = fileIn(dir.path(), "[A]\nk=1\n");
    putBytes(dir.filePath(u".cashdrawer.ini.a1B2c3"_s), "[A]\nk=");
    putBytes(dir.filePath(u".cashdrawer.ini.keep"_s), "not ours");
    putBytes(dir.filePath(u".other.ini.a1B2c3"_s), "not ours");
    ASSERT_TRUE(ini::writeIniValue(path, u"A"_s, u"k"_s, u"2"_s));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{u".cashdrawer.ini.keep"_s, u".other.ini.a1B2c3"_s, u"cashdrawer.ini"_s}));
}

TEST(HostileSettingsFaults, NamesOutsideTheBasicPlaneMatchWithoutRegardToCase)
{
    // Names are compared without regard to case code point by code point,
    // but the section index hashed them unit by unit, so a name differing
    // only in the case of a letter outside the BMP found its own later
    // section instead of the first one of that name.
    const QString upper = QString::fromUcs4(U"Gaveta \U00010400");
    const QString lower = QString::fromUcs4(U"Gaveta \U00010428");
    const ini::IniDocument doc = ini::IniDocument::fromBytes(
        (u"["_s + upper + u"]\nk=first\n["_s + lower + u"]\nk=second\n"_s).toUtf8());
    EXPECT_EQ(doc.value(upper, u"k"_s), u"first"_s);
    EXPECT_EQ(doc.value(lower, u"k"_s), u"first"_s);
    EXPECT_EQ(ini::qHash(ini::FoldedName{upper}), ini::qHash(ini::FoldedName{lower}));
}

} // namespace
