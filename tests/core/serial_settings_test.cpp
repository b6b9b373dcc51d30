// The keys of a drawer on a serial port of its own (connection=serial): how
// they read from the file and are written back (unchanged: byte for byte),
// which keys of the other kinds are refused for it, and what the settings
// check says about them.

#include "cli/ModelFieldText.h"
#include "core/KestruneCore.h"
#include "core/SettingsCheck.h"
#include "model/PrinterSettings.h"
#include "model/PropertyFields.h"
#include "model/SerialDrawerSettings.h"
#include "FakeOutside.h"
#include "ShowingCore.h"
#include "TempSettings.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kestrune;
using namespace kestrune::testing;

namespace {

// The file tests below load a settings text into a file-backed core session, take a model out of
// its table, turn it into dialog fields with FillFromModel and hand those to editCurrentModel or
// addModel; the proof is the bytes the file then holds. The table-driven tests need no file: they
// build a DrawerModel in memory and ask which key is at fault or refused. The last test runs the
// whole settings check on a temporary file. model() dereferences the slot it finds without a
// check, so the session must be loaded and the name present before it is called.
struct Session : FileCoreSession {
    using FileCoreSession::FileCoreSession;
    const DrawerModel& model(const QString& name) { return *core.table().slot(core.table().indexOfName(name)); }
};

// Ends in a line break, so a test can append a further section by plain concatenation and compare
// the file with the same sum afterwards.
const QByteArray kPortModel =
    "[LPT]\r\nGPIO=0\r\nopenaddr=378\r\nopen1=1\r\nclose=0\r\nstatus=379\r\nstatusmask=40\r\nsleep=150\r\n"
    "open2=2\r\n";

TEST(SerialKeys, AbsentKeysReadAsTheirDefaults)
{
    // Only the kind and the device are given, so every value checked below except the kind is a
    // default.
    Session s("[Till]\nconnection=serial\ndevice=/dev/ttyS1\n");
    ASSERT_TRUE(s.load());
    const DrawerModel& m = s.model(u"Till"_qs);
    EXPECT_TRUE(isSerialModel(m));
    EXPECT_EQ(triggerOf(m), SerialTrigger::Data);
    EXPECT_EQ(powerOf(m), PowerLine::None);
    EXPECT_EQ(statusLineOf(m), StatusLine::None);
    EXPECT_EQ(m.warmupMs, 0u);
    EXPECT_EQ(m.baud, 9600u);
    // Null and empty QStrings compare equal, so this holds for either form of an unset key.
    EXPECT_EQ(m.kick1, QString());  // BEL when sent
    EXPECT_TRUE(printerSettingsProblem(m).isEmpty()) << printerSettingsProblem(m).toStdString();
}

// Sections saved through the property dialog's stand-in without a change.
class SerialSavedUnchangedTest : public ::testing::TestWithParam<const char*> {};

// Every value passes from the file through the model into dialog fields and back, so a default
// filled in on the way, a number spelled anew or a changed line ending would show up as a byte
// difference.
TEST_P(SerialSavedUnchangedTest, LeavesTheFileByteForByte)
{
    const QByteArray file = kPortModel + GetParam();
    Session s(file);
    ASSERT_TRUE(s.load());
    // Till is the second section, after LPT. The edit goes to the current model, so the list
    // selection has to move and the core has to be told of it before editCurrentModel.
    s.list.selectText(u"Till"_qs);
    s.core.selectionChanged();
    ASSERT_TRUE(s.core.editCurrentModel(typedFields(FillFromModel(s.model(u"Till"_qs)))));
    EXPECT_EQ(s.file.bytes(), file);
}

// The third section ends its lines with a bare LF while the port model before it uses CRLF, so
// that file has mixed endings and both kinds must survive the save. It also sets non-default
// trigger, power and warm-up values, which the first two leave out.
INSTANTIATE_TEST_SUITE_P(Files, SerialSavedUnchangedTest, ::testing::Values(
    "[Till]\r\nconnection=serial\r\ndevice=/dev/ttyS1\r\n",
    "[Till]\r\nconnection=serial\r\ndevice=/dev/ttyS1\r\nbaud=1200\r\nkick1=40 40 40 40 40\r\nstatusline=ri\r\n",
    "[Till]\nconnection=serial\ndevice=/dev/ttyUSB0\ntrigger=rts\nsleep=200\npower=dtr\nwarmup=1500\n"
    "statusline=dsr\nstatusinvert=1\n",
    // Keys of other kinds stay as they were, unread and unwritten.
    "[Till]\r\nconnection=serial\r\ndevice=/dev/ttyS1\r\nopenaddr=48F\r\nflow=rtscts\r\nstatusmask=4\r\n"));

TEST(SerialKeys, AddedModelWritesOnlyItsOwnKeys)
{
    // The new section is added to a file that already uses CRLF, and the expected text has CRLF in
    // the new lines too.
    Session s(kPortModel);
    ASSERT_TRUE(s.load());
    PropertyFields f;
    f.name = u"Till"_qs;
    f[u"connection"] = u"serial"_qs;
    f[u"device"] = u"/dev/ttyS1"_qs;
    f[u"baud"] = u"1200"_qs;
    f[u"kick1"] = u"40 40 40 40 40"_qs;
    f[u"statusline"] = u"ri"_qs;
    // The fields above never set sleep, yet sleep=150 is expected in the file, ahead of
    // connection: it comes from the default field value, and its place is not the order in which
    // the test assigns fields.
    ASSERT_TRUE(s.core.addModel(typedFields(f)));
    // No port key and no status mask: only what a serial drawer reads.
    EXPECT_EQ(s.file.bytes(), kPortModel +
              "[Till]\r\nsleep=150\r\nconnection=serial\r\ndevice=/dev/ttyS1\r\nbaud=1200\r\n"
              "kick1=40 40 40 40 40\r\nstatusline=ri\r\n");
    // A second session reads the written bytes afresh. Comparing its fields with those of the
    // first shows that the model kept in memory after the add is the one a restart would load.
    Session again(s.file.bytes());
    ASSERT_TRUE(again.load());
    EXPECT_EQ(FillFromModel(again.model(u"Till"_qs)), FillFromModel(s.model(u"Till"_qs)));
}

// The dialog fields are filled from a port model and saved unchanged; a serial key written with
// its default would lengthen the section and fail the comparison.
TEST(SerialKeys, APortModelIsSavedAsBeforeThem)
{
    Session s(kPortModel);
    ASSERT_TRUE(s.load());
    // Nothing is selected here, unlike in the test with two sections: the edit relies on the only
    // model being current after the load.
    PropertyFields f = FillFromModel(s.model(u"LPT"_qs));
    ASSERT_TRUE(s.core.editCurrentModel(typedFields(f)));
    EXPECT_EQ(s.file.bytes(), kPortModel);
}

// One change to a model that is otherwise usable, and the key the check must blame for it.
struct ProblemCase {
    const char* title;
    std::function<void(DrawerModel&)> change;
    const char* key;  // the key at fault; nullptr: none
};

class SerialProblemTest : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(SerialProblemTest, NamesTheKey)
{
    const ProblemCase& c = GetParam();
    DrawerModel m;
    m.connection = u"serial"_qs;
    m.device = u"/dev/ttyS0"_qs;
    // The first case changes nothing and expects no problem, which shows that the base model is
    // usable; a problem in another case therefore comes from its change alone.
    c.change(m);
    const std::optional<PrinterKeyProblem> p = printerKeyProblem(m);
    if (!c.key) {
        // GoogleTest evaluates the streamed text only when the expectation fails, that is when p
        // holds a problem, so p is not dereferenced while empty.
        EXPECT_FALSE(p) << c.title << ": " << p->message.toStdString();
    } else {
        // An ASSERT, since the next line reads through p and must not run when it is empty.
        ASSERT_TRUE(p) << c.title;
        EXPECT_STREQ(p->key, c.key) << c.title << ": " << p->message.toStdString();
    }
}

// The pairs mark the edges of each rule. Power on dtr is refused when the trigger is dtr too, and
// the blame falls on power, but it passes with the trigger on rts. A warm-up one over kMaxWarmupMs
// is refused, as is 150 baud, while 300 passes. " RTS" passes despite its leading space and
// capitals. The kick text "4O" ends in the letter O, not a zero, so it is not a hex byte.
INSTANTIATE_TEST_SUITE_P(Models, SerialProblemTest, ::testing::Values(
    ProblemCase{"usable", [](DrawerModel&) {}, nullptr},
    ProblemCase{"every word, any case",
                [](DrawerModel& m) { m.trigger = u" RTS"_qs; m.power = u"Dtr"_qs; m.statusLine = u"dcd"_qs; }, nullptr},
    ProblemCase{"no device", [](DrawerModel& m) { m.device.clear(); }, "device"},
    ProblemCase{"a network device", [](DrawerModel& m) { m.device = u"tcp:10.0.0.5:9100"_qs; }, "device"},
    ProblemCase{"unknown trigger", [](DrawerModel& m) { m.trigger = u"cts"_qs; }, "trigger"},
    ProblemCase{"unknown power", [](DrawerModel& m) { m.power = u"ri"_qs; }, "power"},
    ProblemCase{"unknown status line", [](DrawerModel& m) { m.statusLine = u"dtr"_qs; }, "statusline"},
    ProblemCase{"power on the trigger line", [](DrawerModel& m) { m.trigger = u"dtr"_qs; m.power = u"dtr"_qs; },
                "power"},
    ProblemCase{"power on the other line", [](DrawerModel& m) { m.trigger = u"rts"_qs; m.power = u"dtr"_qs; },
                nullptr},
    ProblemCase{"a warm-up too long", [](DrawerModel& m) { m.warmupMs = kMaxWarmupMs + 1; }, "warmup"},
    ProblemCase{"the speed table holds", [](DrawerModel& m) { m.baud = 150; }, "baud"},
    ProblemCase{"300 baud, as some drawer interfaces run", [](DrawerModel& m) { m.baud = 300; }, nullptr},
    ProblemCase{"bad kick bytes", [](DrawerModel& m) { m.kick1 = u"4O"_qs; }, "kick1"},
    ProblemCase{"a port model's serial words are checked too",
                [](DrawerModel& m) { m.connection = u"ports"_qs; m.statusLine = u"pin9"_qs; }, "statusline"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

struct TypedCase {
    const char* connection;
    const char* key;
    bool refused;
};

class SerialTypedFieldTest : public ::testing::TestWithParam<TypedCase> {};

// kestrunectl add/set refuse a field the stored model would leave out of
// the file, rather than report a change that never happened.
TEST_P(SerialTypedFieldTest, ARefusedFieldIsNamed)
{
    const TypedCase& c = GetParam();
    DrawerModel m;
    m.name = u"Till"_qs;
    m.connection = QLatin1String(c.connection);
    // The same text, 1, is typed for every key, so the answer turns on the key and the connection
    // kind, not on whether the value suits the key.
    const QString refusal = cli::unsavedFieldsRefusal(m, {cli::FieldText{c.key, "1"}});
    EXPECT_EQ(!refusal.isEmpty(), c.refused) << c.connection << " " << c.key << ": " << refusal.toStdString();
    if (c.refused) {
        EXPECT_TRUE(refusal.contains(QLatin1String(c.key))) << refusal.toStdString();
    }
}

// Whether a key is refused depends on the kind: flow is refused for serial but taken for printer,
// and statusline is the reverse. A ports model takes statusline as well.
INSTANTIATE_TEST_SUITE_P(Keys, SerialTypedFieldTest, ::testing::Values(
    TypedCase{"serial", "openaddr", true}, TypedCase{"serial", "GPIO", true},
    TypedCase{"serial", "statusmask", true}, TypedCase{"serial", "flow", true},
    TypedCase{"serial", "pulseoff", true}, TypedCase{"serial", "statusquery", true},
    TypedCase{"serial", "trigger", false}, TypedCase{"serial", "warmup", false},
    TypedCase{"serial", "statusline", false}, TypedCase{"serial", "sleep", false},
    TypedCase{"serial", "kick2", false}, TypedCase{"serial", "statusinvert", false},
    TypedCase{"printer", "statusline", true}, TypedCase{"printer", "power", true},
    TypedCase{"printer", "flow", false}, TypedCase{"ports", "statusline", false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(SerialKeys, TheCheckNamesWhatCannotWork)
{
    // Till has two faults, a trigger word that is not known and a warm-up that is not a number.
    // Good is there to show that a usable serial section adds no error.
    TempSettings file("[Till]\nconnection=serial\ndevice=/dev/ttyS1\ntrigger=pulse\nwarmup=soon\n"
                      "[Good]\nconnection=serial\ndevice=/dev/ttyS1\ntrigger=rts\nsleep=200\nstatusline=ri\n");
    const SettingsCheckReport report = checkSettingsFile(file.path(), false);
    QStringList found;
    for (const SettingsFinding& f : report.findings) {
        // Only errors are collected, so a warning would not disturb the comparison.
        if (f.severity == SettingsFinding::Severity::Error)
            found.append(f.section + QLatin1Char(':') + f.key);
    }
    // The order counts: warmup is reported first although trigger stands before it in the section.
    EXPECT_EQ(found, (QStringList{u"Till:warmup"_qs, u"Till:trigger"_qs}));
}

} // namespace
