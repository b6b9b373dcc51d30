// The receipt-printer keys of a model: how they are read from the file and
// written back (a port model's section must stay byte for byte what it was),
// how typed text is stored, and which settings are refused before anything
// is sent.

#include "core/KestruneCore.h"
#include "model/ByteText.h"
#include "model/PrinterSettings.h"
#include "model/PropertyFields.h"
#include "FakeOutside.h"
#include "ShowingCore.h"
#include "TempSettings.h"

#include <gtest/gtest.h>

using namespace kestrune;
using namespace kestrune::testing;

namespace {

// Checks the receipt-printer settings along two routes. Some tests load settings text into a core
// through Session and compare the resulting models, or the file bytes after an edit. The others
// call StoreFields, printerSettingsProblem and the address and byte parsers directly, with no
// file. Session takes over its base's constructors and does not load by itself, so a test calls
// load() when it is ready, for example after telling the simulated bus to fail its start.
struct Session : FileCoreSession {
    using FileCoreSession::FileCoreSession;
    // Gives a reference to the table's own slot, found by name, not a copy. The lookup result is
    // used unchecked, so the name must be one that the load put into the table.
    const DrawerModel& model(const QString& name) { return *core.table().slot(core.table().indexOfName(name)); }
};

// Holds none of the printer keys, so whatever a save adds to this text stands out. The line break
// at the end lets a test append a key line or another section directly. The key order and the CRLF
// breaks matter, because the saved file is compared byte for byte.
const QByteArray kPortModel =
    "[LPT]\r\nGPIO=0\r\nopenaddr=378\r\nopen1=1\r\nclose=0\r\nstatus=379\r\nstatusmask=40\r\nsleep=150\r\n"
    "open2=2\r\n";

TEST(PrinterKeys, AbsentKeysReadAsTheirDefaults)
{
    Session s(kPortModel + "\r\n[P]\r\nconnection=printer\r\ndevice=/dev/usb/lp0\r\n");
    ASSERT_TRUE(s.load());
    const DrawerModel& port = s.model(u"LPT"_qs);
    EXPECT_EQ(port.connection, u"ports"_qs);
    // The file's 40 is read as hexadecimal: 0x40, which is 64 in decimal.
    EXPECT_EQ(port.statusMask, 0x40);
    EXPECT_EQ(port.baud, 9600u);
    EXPECT_EQ(port.pulseOffMs, 500u);
    EXPECT_EQ(port.flow, u"none"_qs);
    EXPECT_EQ(port.statusInvert, 0);
    const DrawerModel& printer = s.model(u"P"_qs);
    EXPECT_TRUE(isPrinterModel(printer));
    EXPECT_EQ(printer.device, u"/dev/usb/lp0"_qs);
    EXPECT_EQ(printer.statusMask, kPrinterStatusMask);  // the printer's drawer bit, not 0
    EXPECT_EQ(printer.baud, 9600u);
    EXPECT_EQ(printer.kick1, QString());
}

struct ReadCase {
    const char* title;
    const char* body;  // after [P] connection=printer device=/dev/ttyS0
    // Receives a model that already has the name, connection, device and printer mask, and changes
    // just what the body should change. An empty function therefore says that the key must leave
    // the default alone.
    std::function<void(DrawerModel&)> expect;
};

class PrinterKeyReadTest : public ::testing::TestWithParam<ReadCase> {};

// Whole models are compared, not one field, so a key that also disturbs another field fails the
// case too.
TEST_P(PrinterKeyReadTest, ReadsTheKey)
{
    const ReadCase& c = GetParam();
    Session s(QByteArray("[P]\nconnection=printer\ndevice=/dev/ttyS0\n") + c.body);
    ASSERT_TRUE(s.load());
    DrawerModel expected;
    expected.name = u"P"_qs;
    expected.connection = u"printer"_qs;
    expected.device = u"/dev/ttyS0"_qs;
    // A printer section without statusmask reads as the printer's mask, so that is the starting
    // point. The statusmask cases overwrite it through expect.
    expected.statusMask = kPrinterStatusMask;
    c.expect(expected);
    EXPECT_EQ(s.model(u"P"_qs), expected) << c.title;
}

// statusmask is hexadecimal (30 gives 0x30), while baud and pulseoff are decimal. A value that is
// no number leaves the default, but a mask of 0 counts as given and does not fall back to the
// printer's mask. Loading does not tidy text: RTSCTS and 1b,70,0,19,fa stay as the file has them.
// Putting them into one form happens when typed fields are stored.
INSTANTIATE_TEST_SUITE_P(Keys, PrinterKeyReadTest, ::testing::Values(
    ReadCase{"statusmask given, even 0", "statusmask=0", [](DrawerModel& m) { m.statusMask = 0; }},
    ReadCase{"statusmask given", "statusmask=30", [](DrawerModel& m) { m.statusMask = 0x30; }},
    ReadCase{"baud", "baud=115200", [](DrawerModel& m) { m.baud = 115200; }},
    ReadCase{"baud without a number keeps the default", "baud=fast", [](DrawerModel&) {}},
    ReadCase{"negative pulseoff is no number", "pulseoff=-5", [](DrawerModel&) {}},
    ReadCase{"pulseoff", "pulseoff=100", [](DrawerModel& m) { m.pulseOffMs = 100; }},
    ReadCase{"flow kept as written", "flow=RTSCTS", [](DrawerModel& m) { m.flow = u"RTSCTS"_qs; }},
    ReadCase{"kick bytes kept as written", "kick1=1b,70,0,19,fa",
             [](DrawerModel& m) { m.kick1 = u"1b,70,0,19,fa"_qs; }},
    ReadCase{"statusquery", "statusquery=10 04 04", [](DrawerModel& m) { m.statusQuery = u"10 04 04"_qs; }},
    ReadCase{"statusinvert as a flag", "statusinvert=yes", [](DrawerModel& m) { m.statusInvert = 1; }},
    ReadCase{"keys in any case", "BAUD=19200\nStatusInvert=1",
             [](DrawerModel& m) {
                 m.baud = 19200;
                 m.statusInvert = 1;
             }}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Runs a full round trip without a change: the model is turned into fields, the fields are stored
// back, and the section is saved. A default such as baud 9600 or flow none must not turn up as a
// new line on the way.
TEST(PrinterKeys, APortModelIsSavedExactlyAsBefore)
{
    Session s(kPortModel);
    ASSERT_TRUE(s.load());
    ASSERT_TRUE(s.core.editCurrentModel(typedFields(FillFromModel(s.model(u"LPT"_qs)))));
    EXPECT_EQ(s.file.bytes(), kPortModel);
}

TEST(PrinterKeys, APortModelWritesOnlyThePrinterKeysItChanged)
{
    Session s(kPortModel);
    ASSERT_TRUE(s.load());
    PropertyFields f = FillFromModel(s.model(u"LPT"_qs));
    // The file has no statusinvert line, so the changed flag is expected as a new line at the end
    // of the section, with the file's CRLF.
    f.setFlag(u"statusinvert", true);
    ASSERT_TRUE(s.core.editCurrentModel(typedFields(f)));
    EXPECT_EQ(s.file.bytes(), kPortModel + "statusinvert=1\r\n");
}

TEST(PrinterKeys, APrinterModelWritesOnlyTheKeysItNeeds)
{
    Session s(kPortModel);
    ASSERT_TRUE(s.load());
    // The fields start out empty, and an empty number field keeps the value of the model copied
    // from. That is why the new section gets sleep=150 although no pulse was typed.
    PropertyFields f;
    f.name = u"Receipt"_qs;
    f[u"connection"] = u"printer"_qs;
    // Typed text is stored in one form: the blanks around the device go, the flow word becomes
    // lower case, and a single digit in the kick bytes is padded, so 1 becomes 01.
    f[u"device"] = u" tcp:10.0.0.5:9100 "_qs;
    f[u"flow"] = u"XonXoff"_qs;
    f[u"kick2"] = u"1b,70,1,32,fa"_qs;
    ASSERT_TRUE(s.core.addModel(typedFields(f)));
    // No port key (the copy of LPT has no use for them), no key at what its
    // absence reads as (the printer's mask 04, the default speed, flow and
    // bytes): only the pulse length of LPT and what was typed.
    EXPECT_EQ(s.file.bytes(), kPortModel +
              "[Receipt]\r\nsleep=150\r\nconnection=printer\r\ndevice=tcp:10.0.0.5:9100\r\n"
              "flow=xonxoff\r\nkick2=1B 70 01 32 FA\r\n");

    // And reads back as it was stored, in every field a printer model has.
    Session again(s.file.bytes());
    ASSERT_TRUE(again.load());
    EXPECT_EQ(FillFromModel(again.model(u"Receipt"_qs)), FillFromModel(s.model(u"Receipt"_qs)));
    // The saved section has no statusmask line, so after the reload this value can come just from
    // the default for a printer section. It shows that leaving the key out loses nothing.
    EXPECT_EQ(again.model(u"Receipt"_qs).statusMask, kPrinterStatusMask);
}

// The section carries complete port settings on purpose. If the misspelt word were taken as ports,
// the open command would have something to write and the bus would record it.
TEST(PrinterKeys, AnUnknownConnectionWordIsKeptAndNeverDrivesPorts)
{
    Session s("[Typo]\nconnection=printr\nopenaddr=80\nopen1=1\nsleep=10\n");
    ASSERT_TRUE(s.load());
    const DrawerModel& m = s.model(u"Typo"_qs);
    EXPECT_EQ(m.connection, u"printr"_qs);
    // The two questions part here. usesPrinter is true for the unknown word, which keeps the model
    // away from the ports, while isPrinterModel is false because the word is not the printer one.
    EXPECT_TRUE(usesPrinter(m));
    EXPECT_FALSE(isPrinterModel(m));
    // Even with no printer links set, the refusal has to name the connection word and not the
    // absent links.
    s.core.commands().setPrinterLinks(nullptr);
    const CommandResult r = s.core.commands().OnOpenDrawer1();
    EXPECT_EQ(r.status, CommandResult::Status::Refused);
    EXPECT_TRUE(r.message.contains(u"connection \"printr\""_qs)) << r.message.toStdString();
    EXPECT_TRUE(s.bus.records().empty());
}

// Three steps share f and m, so their order matters: a port model becomes a printer model, then
// its mask is typed and cleared again, and last it goes back to ports.
TEST(StoreFields, ChoicesBytesAndTheMaskOfANewPrinterModel)
{
    DrawerModel portModel;
    // Differs from the printer's mask, so the check below can tell a mask that was replaced from
    // one that was kept.
    portModel.statusMask = 0x40;
    portModel.baud = 4800;

    PropertyFields f;
    f.name = u"P"_qs;
    f[u"connection"] = u"PRINTER"_qs;
    // Blanks and commas may be mixed and repeated between bytes; this text is stored as 1B 70 00
    // 19 FA.
    f[u"kick1"] = u" 1b 70 0,19  fa "_qs;
    // A separator alone holds no bytes, so it is stored as an empty text and not kept as a comma.
    f[u"statusquery"] = u","_qs;
    f[u"baud"] = u"fast"_qs;  // no number: the value stays
    DrawerModel m = portModel;
    StoreFields(m, f);
    EXPECT_EQ(m.connection, u"printer"_qs);
    EXPECT_EQ(m.flow, u"none"_qs);  // an empty choice is the first word
    EXPECT_EQ(m.kick1, u"1B 70 00 19 FA"_qs);
    EXPECT_EQ(m.statusQuery, QString());
    EXPECT_EQ(m.baud, 4800u);
    EXPECT_EQ(m.statusMask, kPrinterStatusMask);

    // A mask that is typed is the mask, and an existing printer model keeps its own.
    f[u"statusmask"] = u"30"_qs;
    // Starts from the port model again, so the change to a printer happens a second time, now with
    // a typed mask. The typed 30 is hexadecimal and wins over the printer's mask.
    m = portModel;
    StoreFields(m, f);
    EXPECT_EQ(m.statusMask, 0x30);
    // m is a printer model by now, so storing does not change its connection. The empty mask field
    // then keeps 0x30 and does not bring the printer's default back.
    f[u"statusmask"].clear();
    StoreFields(m, f);
    EXPECT_EQ(m.statusMask, 0x30);

    // Back to ports: the choice is stored like a check box, always.
    f[u"connection"].clear();
    StoreFields(m, f);
    EXPECT_EQ(m.connection, u"ports"_qs);
}

struct NoPortsCase {
    const char* title;
    QByteArray file;
    // What load() returns. It is false as soon as a model had to be left out, even if printers
    // were loaded.
    bool loadDone;
    // In the order of the list, which sorts without regard to case: p1 comes before P2 although
    // the file has them the other way round.
    QStringList names;
    QStringList messages;
};

class NoPortAccessTest : public ::testing::TestWithParam<NoPortsCase> {};

TEST_P(NoPortAccessTest, OnlyPrinterModelsLoad)
{
    const NoPortsCase& c = GetParam();
    Session s(c.file);
    // Has to come before load(), because loading is what tries to start port access.
    s.bus.failStartWith(PortStartFailure::NoPrivilege);
    EXPECT_EQ(s.load(), c.loadDone) << c.title;
    EXPECT_EQ(s.list.items(), c.names) << c.title;
    EXPECT_EQ(s.messages.texts, c.messages) << c.title;
    // Holds for the files with printers too: their models are loaded without port access being up.
    EXPECT_FALSE(s.core.ioInitialized());
    if (!c.names.isEmpty()) {
        ASSERT_NE(s.core.currentModel(), nullptr);
        // The first model of the sorted list becomes the current one, not the first section of the
        // file.
        EXPECT_EQ(s.core.currentModel()->name, c.names.first()) << c.title;
        EXPECT_TRUE(isPrinterModel(*s.core.currentModel()));
    }
}

// The mixed file has a port model and one with the unknown word parallel. Both are left out, and P
// alone is listed together with the failure message. The file with just printers needs no ports,
// so its load succeeds silently.
INSTANTIATE_TEST_SUITE_P(Files, NoPortAccessTest, ::testing::Values(
    NoPortsCase{"printers only: no message", "[P2]\nconnection=printer\n[p1]\nconnection=Printer\n", true,
                {u"p1"_qs, u"P2"_qs}, {}},
    NoPortsCase{"mixed: the printers, and why the rest is missing",
                "[A]\nopenaddr=48F\n[P]\nconnection=printer\n[B]\nconnection=parallel\n", false, {u"P"_qs},
                {u"IO initialize fail"_qs}},
    NoPortsCase{"ports only: as ever", "[A]\nopenaddr=48F\n", false, {}, {u"IO initialize fail"_qs}},
    NoPortsCase{"no models: as ever", "", false, {}, {u"IO initialize fail"_qs}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A is dropped, so the positions of Z and M in the table no longer match those in the file, and
// the list sorts M before Z. Looking each up by name must still give its own device.
TEST(PrinterKeys, TheSlotOfAPrinterLoadedWithoutPortsIsItsOwn)
{
    Session s("[A]\nopenaddr=48F\n[Z]\nconnection=printer\ndevice=/dev/usb/lp0\n[M]\nconnection=printer\n"
              "device=tcp:10.0.0.9\n");
    s.bus.failStartWith(PortStartFailure::NoPrivilege);
    s.load();
    EXPECT_EQ(s.model(u"Z"_qs).device, u"/dev/usb/lp0"_qs);
    EXPECT_EQ(s.model(u"M"_qs).device, u"tcp:10.0.0.9"_qs);
    EXPECT_TRUE(s.messages.details[0].contains(u"Only the receipt-printer models were loaded"_qs));
}

struct ProblemCase {
    const char* title;
    // Changes a usable printer model, so a reported problem comes from this change alone.
    std::function<void(DrawerModel&)> change;
    const char* problem;  // a part of the text; nullptr: no problem
};

class SettingsProblemTest : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(SettingsProblemTest, NamesTheKey)
{
    const ProblemCase& c = GetParam();
    DrawerModel m;
    m.connection = u"printer"_qs;
    m.device = u"/dev/usb/lp0"_qs;
    c.change(m);
    const QString problem = printerSettingsProblem(m);
    if (!c.problem) {
        EXPECT_TRUE(problem.isEmpty()) << c.title << ": " << problem.toStdString();
    } else {
        EXPECT_TRUE(problem.contains(QLatin1String(c.problem))) << c.title << ": " << problem.toStdString();
    }
}

// The device is required of printers, but the bytes and the speed are checked for port models as
// well. Speeds are matched against a list, not a range: 250000 lies between 300 and 4000000 and is
// still refused. The kick text 1B 7OO has two letters O, and 100 fails because a byte takes at
// most two digits. Words are compared without case or outer blanks.
INSTANTIATE_TEST_SUITE_P(Models, SettingsProblemTest, ::testing::Values(
    ProblemCase{"usable", [](DrawerModel&) {}, nullptr},
    ProblemCase{"port model without device", [](DrawerModel& m) { m.connection = u"ports"_qs; m.device.clear(); },
                nullptr},
    ProblemCase{"printer without device", [](DrawerModel& m) { m.device = u"  "_qs; }, "needs a device"},
    ProblemCase{"relative device", [](DrawerModel& m) { m.device = u"ttyUSB0"_qs; }, "device \"ttyUSB0\""},
    ProblemCase{"tcp without host", [](DrawerModel& m) { m.device = u"tcp::9100"_qs; }, "device \"tcp::9100\""},
    ProblemCase{"tcp port 0", [](DrawerModel& m) { m.device = u"tcp:printer:0"_qs; }, "device"},
    ProblemCase{"unknown connection", [](DrawerModel& m) { m.connection = u"parallel"_qs; },
                "connection \"parallel\""},
    ProblemCase{"unknown flow", [](DrawerModel& m) { m.flow = u"hardware"_qs; }, "flow \"hardware\""},
    ProblemCase{"kick of a port model is checked too",
                [](DrawerModel& m) { m.connection = u"ports"_qs; m.kick2 = u"1B 7OO"_qs; }, "kick2 \"1B 7OO\""},
    ProblemCase{"three digits", [](DrawerModel& m) { m.statusQuery = u"100 4"_qs; }, "statusquery"},
    ProblemCase{"a speed no serial port takes", [](DrawerModel& m) { m.baud = 250000; },
                "baud 250000 is not a serial speed (one of 300, 600, 1200, 1800, 2400, "},
    ProblemCase{"the fastest speed", [](DrawerModel& m) { m.baud = 4000000; }, nullptr},
    ProblemCase{"the slowest speed", [](DrawerModel& m) { m.baud = 300; }, nullptr},
    ProblemCase{"the speed some drawer interfaces run at", [](DrawerModel& m) { m.baud = 600; }, nullptr},
    ProblemCase{"a speed below the slowest", [](DrawerModel& m) { m.baud = 150; }, "baud 150 is not a serial speed"},
    ProblemCase{"the speed of a port model is checked too",
                [](DrawerModel& m) { m.connection = u"ports"_qs; m.baud = 9601; }, "baud 9601"},
    ProblemCase{"any case of the words", [](DrawerModel& m) { m.connection = u" Printer"_qs; m.flow = u"RtsCts"_qs; },
                nullptr}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

struct AddressCase {
    const char* text;
    // Without a value the text must be refused as an address.
    std::optional<PrinterAddress> address;
};

class PrinterAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(PrinterAddressTest, Parses)
{
    const AddressCase& c = GetParam();
    EXPECT_EQ(parsePrinterAddress(QString::fromLatin1(c.text)), c.address) << c.text;
}

using AK = PrinterAddress::Kind;
// A missing port means kRawPrintingPort, but a colon with nothing after it is refused. The port
// must be plain digits up to 65535, so 65536 and a leading plus sign both fail. An IPv6 host needs
// square brackets, which are not stored, because without them its colons could not be told from
// the one before the port.
INSTANTIATE_TEST_SUITE_P(Texts, PrinterAddressTest, ::testing::Values(
    AddressCase{"/dev/ttyUSB0", PrinterAddress{AK::Device, u"/dev/ttyUSB0"_qs, {}, 0}},
    AddressCase{" /dev/usb/lp0 ", PrinterAddress{AK::Device, u"/dev/usb/lp0"_qs, {}, 0}},
    AddressCase{"tcp:192.168.1.50:9100", PrinterAddress{AK::Tcp, {}, u"192.168.1.50"_qs, 9100}},
    AddressCase{"TCP:printer.local:4000", PrinterAddress{AK::Tcp, {}, u"printer.local"_qs, 4000}},
    AddressCase{"tcp:printer", PrinterAddress{AK::Tcp, {}, u"printer"_qs, kRawPrintingPort}},
    AddressCase{"tcp:[::1]:9101", PrinterAddress{AK::Tcp, {}, u"::1"_qs, 9101}},
    AddressCase{"tcp:[fe80::1]", PrinterAddress{AK::Tcp, {}, u"fe80::1"_qs, kRawPrintingPort}},
    AddressCase{"tcp:::1:9100", std::nullopt},
    AddressCase{"tcp:printer:", std::nullopt},
    AddressCase{"tcp:printer:65536", std::nullopt},
    AddressCase{"tcp:printer:+80", std::nullopt},
    AddressCase{"tcp:a b:9100", std::nullopt},
    AddressCase{"/", std::nullopt},
    AddressCase{"lp0", std::nullopt},
    AddressCase{"", std::nullopt}));

struct BytesCase {
    const char* text;
    // No value means that the text is refused; an empty array means that it is fine and holds no
    // bytes.
    std::optional<QByteArray> bytes;
};

class HexBytesTest : public ::testing::TestWithParam<BytesCase> {};

TEST_P(HexBytesTest, Parses)
{
    const BytesCase& c = GetParam();
    EXPECT_EQ(parseHexBytes(QString::fromLatin1(c.text)), c.bytes) << c.text;
    // The second pass compares bytes, not text, since the spelling may change: 1b,70,0 comes back
    // as 1B 70 00. A refused text has no bytes to convert.
    if (c.bytes) {
        EXPECT_EQ(parseHexBytes(hexBytesText(*c.bytes)), c.bytes) << "round trip of " << c.text;
    }
}

// The lengths are passed because the data contains a zero byte; without the 5, the first array
// would end after 1B 70. A byte is one or two digits, and a run of blanks, tabs and commas counts
// as one separator. 1B70 is refused rather than split into two bytes.
INSTANTIATE_TEST_SUITE_P(Texts, HexBytesTest, ::testing::Values(
    BytesCase{"1B 70 00 19 FA", QByteArray("\x1B\x70\x00\x19\xFA", 5)},
    BytesCase{"1b,70,0,19,fa", QByteArray("\x1B\x70\x00\x19\xFA", 5)},
    BytesCase{" 07 ,\t, 1 ", QByteArray("\x07\x01", 2)},
    BytesCase{"", QByteArray()},
    BytesCase{" , ", QByteArray()},
    BytesCase{"1B70", std::nullopt},
    BytesCase{"0x1B", std::nullopt},
    BytesCase{"1G", std::nullopt},
    BytesCase{"-1", std::nullopt}));

TEST(HexBytes, TextIsUpperCasePairs)
{
    EXPECT_EQ(hexBytesText(QByteArray("\x1B\x70\x00\x0A\xFF", 5)), u"1B 70 00 0A FF"_qs);
    EXPECT_EQ(hexBytesText(QByteArray()), QString());
}

} // namespace
