// The longest pulse, at every entry point below the windows: the drawer
// commands refuse a longer one before any port is written (the GPIO set-up
// included), a file may hold one and keeps it, the property fields and the
// saves refuse to store or write one.

#include "core/KestruneCore.h"
#include "drawer/DrawerCommands.h"
#include "model/PropertyFields.h"
#include "model/PulseLimit.h"
#include "FakeOutside.h"
#include "ShowingCore.h"
#include "TempSettings.h"

#include <gtest/gtest.h>

using namespace kestrune;
using namespace kestrune::testing;

namespace {

// Follows an overlong pulse through the layers that could let it through: the drawer commands, the
// load from a file, the check of the typed fields and the two saves. For the commands, gpioModel
// builds a model of the wanted pulse length and Bench makes it the selected one, with a simulated
// bus and a wait that record what was done. The model needs a GPIO set-up, so a refusal that came
// after the set-up would be seen as recorded writes.
DrawerModel gpioModel(std::uint32_t sleepMs)
{
    DrawerModel m;
    m.name = u"Kiosk"_qs;
    m.useGpio = 1;
    m.gpioInit = {u"2E"_qs, u"87"_qs};
    m.openAddr = 0x48F;
    m.open1Value = 8;
    m.open2Value = 4;
    m.sleepMs = sleepMs;
    return m;
}

// commands is declared last because members are built in the order of declaration: the table,
// list, bus and wait it is given must exist before it, and are destroyed after it.
struct Bench {
    explicit Bench(const DrawerModel& m) : commands(table, list, bus, wait)
    {
        // The model goes into the table and the list under the same name and is then selected,
        // since the open commands act on the selected model.
        table.setLoaded(0, m.name, m);
        list.addItem(m.name);
        list.selectPosition(0);
    }
    SimulatedPortAccess bus;
    FakeWait wait;
    ModelTable table;
    SortedModelList list;
    DrawerCommands commands;
};

struct LimitCase {
    std::uint32_t sleepMs;
    bool pulses;
    // Stays empty where the pulse is allowed, as there is no refusal to compare.
    const char* shown;  // the value as the refusal names it
};

void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.sleepMs;
}

class PulseLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(PulseLimitTest, OpenRefusesALongerPulseBeforeAnyWrite)
{
    const LimitCase& c = GetParam();
    for (int drawer : {1, 2}) {
        // A fresh bench for each drawer keeps the writes of drawer 1 out of the counts for drawer
        // 2.
        Bench b(gpioModel(c.sleepMs));
        const CommandResult r = drawer == 1 ? b.commands.OnOpenDrawer1() : b.commands.OnOpenDrawer2();
        if (c.pulses) {
            EXPECT_TRUE(r.ok());
            EXPECT_EQ(b.bus.records().size(), 3u);  // set-up, open, close
            EXPECT_EQ(b.wait.waits, std::vector<std::uint32_t>{c.sleepMs});
            continue;
        }
        EXPECT_EQ(r.status, CommandResult::Status::Refused);
        EXPECT_TRUE(b.bus.records().empty()) << "a port was written";
        EXPECT_TRUE(b.wait.waits.empty());
        EXPECT_TRUE(r.message.contains(u"\"Kiosk\""_qs)) << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(u"a pulse of "_qs + QString::fromLatin1(c.shown) + u","_qs))
            << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(u"10000 ms"_qs)) << r.message.toStdString();
        EXPECT_TRUE(r.detail.contains(u"Nothing was written"_qs));
    }
}

// Calls pulse() directly and so goes round the check in the open commands: it has to refuse by
// itself. prepareOpenDrawer must come to the same answer for the same length.
TEST_P(PulseLimitTest, ThePulseItselfIsTheLastGuard)
{
    const LimitCase& c = GetParam();
    Bench b(gpioModel(c.sleepMs));
    EXPECT_EQ(b.commands.pulse(gpioModel(c.sleepMs), 8), c.pulses);
    EXPECT_EQ(b.bus.records().empty(), !c.pulses);
    EXPECT_EQ(b.commands.prepareOpenDrawer(1).runnable(), c.pulses);
}

// Pins the edge: 10000 pulses and 10001 does not. A negative number wraps to a large unsigned one,
// -5 to 4294967296 - 5 = 4294967291, and the refusal then shows both readings. 0x7FFFFFFF is still
// positive as a signed number, so it is shown once.
INSTANTIATE_TEST_SUITE_P(Lengths, PulseLimitTest, ::testing::Values(
    LimitCase{0, true, ""},
    LimitCase{200, true, ""},
    LimitCase{kMaxPulseMs, true, ""},
    LimitCase{kMaxPulseMs + 1, false, "10001 ms"},
    LimitCase{0x7FFFFFFFu, false, "2147483647 ms"},
    LimitCase{static_cast<std::uint32_t>(-5), false, "-5 ms (taken as 4294967291 ms)"},
    LimitCase{0xFFFFFFFFu, false, "-1 ms (taken as 4294967295 ms)"}));

struct FileSession : FileCoreSession {
    explicit FileSession(const QByteArray& ini) : FileCoreSession(ini) { load(); }
};

TEST(PulseLimitInAFile, ALongerStoredPulseIsKeptButNeverDriven)
{
    for (const auto& [text, value] : {std::pair{"20000", 20000u}, std::pair{"-5", 4294967291u}}) {
        FileSession s("[Long]\nGPIO=1\ninitGPIO=2E,87\nopenaddr=48F\nopen1=1\nsleep=" + QByteArray(text) + "\n");
        // The constructor drops the result of load(), so this makes sure the model is there before
        // slot 0 is used.
        ASSERT_EQ(s.core.table().names(), QStringList{u"Long"_qs});
        EXPECT_EQ(s.core.table().slot(0)->sleepMs, value) << "the load must keep the stored value";
        const CommandResult r = s.core.commands().OnOpenDrawer1();
        EXPECT_EQ(r.status, CommandResult::Status::Refused);
        EXPECT_TRUE(r.message.contains(u"\"Long\""_qs));
        EXPECT_TRUE(s.bus.records().empty()) << text;
    }
}

struct FieldsCase {
    const char* typed;          // the Sleep field
    std::uint32_t recordSleep;  // what the record holds
    const char* refusal;        // empty: stored
};

class SleepFieldTest : public ::testing::TestWithParam<FieldsCase> {};

// The form of the typed text is judged first, then the pulse that would result from it, which for
// an empty field is the record's own.
TEST_P(SleepFieldTest, OkRefusesASleepOverTheLimit)
{
    const FieldsCase& c = GetParam();
    DrawerModel record = gpioModel(c.recordSleep);
    PropertyFields f = FillFromModel(record);
    f[u"sleep"] = QString::fromLatin1(c.typed);
    EXPECT_EQ(fieldsRefusal(record, f), QString::fromLatin1(c.refusal));
}

// With a record at 20000, zz gets the message about digits and not the one about the limit.
// 4294967295 is all digits, so it passes the first check and is refused as -1, its signed reading.
INSTANTIATE_TEST_SUITE_P(Typed, SleepFieldTest, ::testing::Values(
    FieldsCase{"10000", 200, ""},
    FieldsCase{"0", 200, ""},
    FieldsCase{"", 200, ""},
    FieldsCase{"250ms", 20000, "Sleep (sleep): \"250ms\" is not allowed; type digits only, a number from 0 to 10000."},
    FieldsCase{"10001", 200, "Sleep must be from 0 to 10000 ms; 10001 is not."},
    FieldsCase{"-5", 200, "Sleep must be from 0 to 10000 ms; -5 is not."},
    FieldsCase{"4294967295", 200, "Sleep must be from 0 to 10000 ms; -1 is not."},
    // An empty field keeps the record's pulse, which is over the limit.
    FieldsCase{"", 20000, "Sleep must be from 0 to 10000 ms; 20000 is not."},
    FieldsCase{"zz", 20000, "Sleep (sleep): \"zz\" is not allowed; type digits only, a number from 0 to 10000."}));

TEST(PulseLimitOnSave, NeitherSaveWritesALongerPulse)
{
    const QByteArray ini = "[A]\nopenaddr=48F\nsleep=200\n";
    FileSession s(ini);
    DrawerModel longer = *s.core.currentModel();
    longer.sleepMs = kMaxPulseMs + 1;
    const CommandResult setting = s.core.saveSetting(longer);
    EXPECT_EQ(setting.status, CommandResult::Status::Refused);
    EXPECT_EQ(s.core.currentModel()->sleepMs, 200u);
    // A name that is not taken yet, so the refusal cannot be put down to a duplicate.
    longer.name = u"B"_qs;
    EXPECT_EQ(s.core.saveNewModel(longer).status, CommandResult::Status::Refused);
    EXPECT_EQ(s.file.bytes(), ini);
    EXPECT_EQ(s.list.count(), 1);
}

} // namespace
