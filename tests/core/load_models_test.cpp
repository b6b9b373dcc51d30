// The start-up load: keys and number rules, the open2 fallback, the GPIO
// list, selection of the first model by name, and failed port access.

#include "core/KestruneCore.h"
#include "FileOpenCounter.h"
#include "ShowingCore.h"
#include "settings/ini/IniDocument.h"
#include "settings/ini/IniFile.h"
#include "FakeOutside.h"
#include "TempSettings.h"

#include <gtest/gtest.h>

using namespace kestrune;
using namespace kestrune::testing;

namespace {

// Takes over the constructors of its base, so a session is made straight from the text of a
// settings file. slot() dereferences the table's pointer unchecked; use it only for slots that
// exist.
struct Session : FileCoreSession {
    using FileCoreSession::FileCoreSession;
    const DrawerModel& slot(int i) { return *core.table().slot(i); }
};

// Loads the given lines as the only section, M, and returns a copy of slot 0, which stays valid
// after the session is gone.
DrawerModel loadOne(const QByteArray& body)
{
    Session s("[M]\n" + body);
    // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns a model.
    EXPECT_TRUE(s.load());
    return s.slot(0);
}

// The pointer to member lets one test cover several fields. It fits 16-bit fields only, so the
// 32-bit sleepMs has its own test below.
struct KeyCase {
    const char* body;
    std::uint16_t DrawerModel::*field;
    std::uint16_t expected;
};

class HexKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(HexKeyTest, ReadsByTheFileRules)
{
    const KeyCase& c = GetParam();
    EXPECT_EQ(loadOne(c.body).*(c.field), c.expected) << c.body;
}

// Values are hexadecimal with or without 0x, and text that is no number gives 0. Without an open2
// line, open2Value takes the value of open1, here 5; an open2 that is present but empty gives 0.
// The text in braces counts as a missing key only in this exact spelling: in lowercase it is
// ordinary text and gives 0.
INSTANTIATE_TEST_SUITE_P(Keys, HexKeyTest, ::testing::Values(
    KeyCase{"openaddr=0x3F8", &DrawerModel::openAddr, 0x3F8},
    KeyCase{"openaddr=3f8", &DrawerModel::openAddr, 0x3F8},
    KeyCase{"openaddr=\"  3F8\"", &DrawerModel::openAddr, 0x3F8},
    KeyCase{"OPENADDR=3F8", &DrawerModel::openAddr, 0x3F8},
    KeyCase{"openaddr=1FFFF", &DrawerModel::openAddr, 0xFFFF},
    KeyCase{"openaddr=zz", &DrawerModel::openAddr, 0},
    KeyCase{"openaddr=", &DrawerModel::openAddr, 0},
    KeyCase{"openaddr=-1", &DrawerModel::openAddr, 0xFFFF},
    KeyCase{"openaddr=0000000000000000000000000000000000000000000000000000000000000000001",
            &DrawerModel::openAddr, 0},
    KeyCase{"status=48E", &DrawerModel::statusAddr, 0x48E},
    KeyCase{"statusmask=10", &DrawerModel::statusMask, 0x10},
    KeyCase{"open1=1", &DrawerModel::open1Value, 1},
    KeyCase{"close=FF00", &DrawerModel::closeValue, 0xFF00},
    KeyCase{"open1=5\nopen2=0A", &DrawerModel::open2Value, 0x0A},
    KeyCase{"open1=5", &DrawerModel::open2Value, 5},
    KeyCase{"open1=5\nopen2=", &DrawerModel::open2Value, 0},
    KeyCase{"open1=5\nopen2=zz", &DrawerModel::open2Value, 0},
    KeyCase{"open1=5\nopen2={63788286-AE30-4D6B-95DF-3B451C1C79F9}", &DrawerModel::open2Value, 5},
    KeyCase{"open1=5\nopen2={63788286-ae30-4d6b-95df-3b451c1c79f9}", &DrawerModel::open2Value, 0}));

// Unlike the port keys, sleep is decimal: 1F stops at the F and gives 1. -1 wraps to 4294967295,
// while 99999999999 is held at the largest 32-bit value; wrapping would give 1215752191.
TEST(LoadModels, SleepIsDecimalAndKeepsAll32Bits)
{
    EXPECT_EQ(loadOne("sleep=200").sleepMs, 200u);
    EXPECT_EQ(loadOne("sleep=-1").sleepMs, 4294967295u);
    EXPECT_EQ(loadOne("sleep=1F").sleepMs, 1u);
    EXPECT_EQ(loadOne("sleep=99999999999").sleepMs, 0xFFFFFFFFu);
}

TEST(LoadModels, ASectionWithoutKeysIsAllZero)
{
    DrawerModel expected;
    expected.name = u"M"_qs;
    // Compares whole models, so every field that the equality operator covers has to stay at its
    // default, apart from the name.
    EXPECT_EQ(loadOne(""), expected);
}

TEST(LoadModels, GpioListIsReadOnlyForGpioModels)
{
    DrawerModel on = loadOne("GPIO=yes\ninitGPIO= 2E, 87 ,,2F,07,\n");
    // The word yes switches GPIO on just as 1 does, and is stored as 1.
    EXPECT_EQ(on.useGpio, 1);
    // The list is split at commas, blanks are trimmed, and the empty pieces between ",," and after
    // the last comma are dropped. Entries stay text, so 07 keeps its zero.
    EXPECT_EQ(on.gpioInit, (QStringList{u"2E"_qs, u"87"_qs, u"2F"_qs, u"07"_qs}));
    EXPECT_TRUE(loadOne("GPIO=1\n").gpioInit.isEmpty());
    // The list is present in the file but GPIO is 0, so it must not reach the model.
    DrawerModel off = loadOne("GPIO=0\ninitGPIO=2E,87\n");
    EXPECT_EQ(off.useGpio, 0);
    EXPECT_TRUE(off.gpioInit.isEmpty());
}

// The table keeps file order while the list is sorted without regard to case; a case-sensitive
// sort would put Beta before alpha. The first list row, alpha, therefore belongs to slot 1, and
// the current model has to be found by name, not by row number.
TEST(LoadModels, SelectsTheFirstNameAlphabeticallyAndMakesItCurrent)
{
    Session s("[Zeta]\nopenaddr=100\n[alpha]\nopenaddr=200\n[Beta]\nopenaddr=300\n");
    ASSERT_TRUE(s.load());
    EXPECT_EQ(s.core.table().names(), (QStringList{u"Zeta"_qs, u"alpha"_qs, u"Beta"_qs}));
    EXPECT_EQ(s.list.items(), (QStringList{u"alpha"_qs, u"Beta"_qs, u"Zeta"_qs}));
    EXPECT_EQ(s.list.selectedText(), u"alpha"_qs);
    EXPECT_EQ(s.core.currentModel(), s.core.table().slot(1));
    EXPECT_EQ(s.core.currentModel()->openAddr, 0x200);
    EXPECT_EQ(s.bus.startCount(), 1);
    EXPECT_TRUE(s.messages.texts.isEmpty());
}

TEST(LoadModels, TheUsersChoiceRepointsTheCurrentModel)
{
    Session s("[Zeta]\nopenaddr=100\n[Alpha]\nopenaddr=200\n");
    ASSERT_TRUE(s.load());
    EXPECT_EQ(s.core.currentModel(), s.core.table().slot(1));
    s.list.selectText(u"Zeta"_qs);
    // The list and the core are told separately: the choice is made in the list first, then this
    // call makes the core look at it.
    s.core.selectionChanged();
    EXPECT_EQ(s.core.currentModel(), s.core.table().slot(0));
    // Changing the model must not touch the ports.
    EXPECT_TRUE(s.bus.records().empty());
}

TEST(LoadModels, EverySectionIsLoadedHoweverMany)
{
    QByteArray text;
    // The address is written in hexadecimal, as the file expects: model 10 gets "a", which loads
    // as 10 and equals its slot number.
    for (int i = 0; i < 25; ++i)
        text += QStringLiteral("[Model %1]\nopenaddr=%2\n").arg(i, 2, 10, QLatin1Char('0')).arg(i, 0, 16).toUtf8();
    Session s(text);
    ASSERT_TRUE(s.load());
    ASSERT_EQ(s.core.table().names().size(), 25);
    ASSERT_EQ(s.list.count(), 25);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(s.slot(i).openAddr, i);
}

TEST(LoadModels, ReadsTheFileOnceForAllItsKeys)
{
    QByteArray text;
    for (int i = 0; i < 50; ++i)
        text += QStringLiteral("[M%1]\nGPIO=1\ninitGPIO=2E,87\nopenaddr=48F\nopen2=3\n").arg(i).toUtf8();
    Session s(text);
    // Created after the session and before load(), so that just the opens made by the load are
    // counted.
    FileOpenCounter counter(s.file.path());
    ASSERT_TRUE(counter.watching());
    ASSERT_TRUE(s.load());
    EXPECT_EQ(counter.opens(), 1);
    // Checks the last of the 50 sections, so a load that opened the file once but stopped early
    // would fail.
    EXPECT_EQ(s.slot(49).gpioInit, (QStringList{u"2E"_qs, u"87"_qs}));
}

TEST(LoadModels, FileWithoutSectionsLeavesAnEmptyList)
{
    for (const QByteArray& text : {QByteArray(), QByteArray("; only a comment\nkey=before any section\n")}) {
        Session s(text);
        ASSERT_TRUE(s.load());
        EXPECT_EQ(s.list.count(), 0);
        EXPECT_EQ(s.list.selectedText(), std::nullopt);
        // With no sections the current model is still slot 0, holding a default model, not null.
        // Null is what a failed port start leaves, as the next test shows.
        EXPECT_EQ(s.core.currentModel(), s.core.table().slot(0));
        EXPECT_EQ(*s.core.currentModel(), DrawerModel{});
    }
}

TEST(LoadModels, FailedPortAccessLoadsNothingAndSaysWhy)
{
    Session s("[A]\nopenaddr=48F\n");
    // Has to come before load(), which is where port access is started.
    s.bus.failStartWith(PortStartFailure::NoPrivilege);
    EXPECT_FALSE(s.load());
    // The message text is a fixed sentence; the cause, here the missing Linux capability, goes
    // into the details.
    EXPECT_EQ(s.messages.texts, QStringList{u"IO initialize fail"_qs});
    EXPECT_TRUE(s.messages.details[0].contains(u"CAP_SYS_RAWIO"_qs));
    EXPECT_EQ(s.list.count(), 0);
    EXPECT_EQ(s.core.currentModel(), nullptr);
    EXPECT_FALSE(s.core.ioInitialized());
}

// Runs the same steps with a bus that starts and one that does not. Both are declared outside the
// loop, so their counters can still be read after the core is gone.
TEST(LoadModels, PortAccessStopsOnceAndOnlyWhenStarted)
{
    SimulatedPortAccess ok, failing;
    failing.failStartWith(PortStartFailure::KernelLockdown);
    for (SimulatedPortAccess* bus : {&ok, &failing}) {
        TempSettings file("[A]\n");
        FakeWait wait;
        SortedModelList list;
        // The inner block ends the life of the core, whose destruction stops the ports. While it
        // lives the count is 0; afterwards it is 1 for the started bus and still 0 for the one
        // that failed.
        RecordingMessages messages;
        {
            ShowingCore core(*bus, wait, list, messages);
            core.loadModels(file.path());
            EXPECT_EQ(bus->stopCount(), 0);
        }
        EXPECT_EQ(bus->stopCount(), bus == &ok ? 1 : 0);
    }
}

} // namespace
