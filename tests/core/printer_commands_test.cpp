// Printer models through the commands the window and the drawer checks use:
// the window runs them off its thread like a pulse (but with no pulse to
// time), the pulse limit holds for them too, and when the printer's status
// cannot be read, every check says what the printer did, not which port
// failed.

#include "core/DrawerTest.h"
#include "drawer/DrawerCommands.h"
#include "drawer/printer/SimulatedPrinter.h"
#include "model/PrinterSettings.h"
#include "FakeOutside.h"

#include <gtest/gtest.h>

using namespace kestrune;
using namespace kestrune::testing;
using namespace std::chrono_literals;

namespace {

// One model, selected, over a simulated bus and simulated printers.
struct Rig {
    explicit Rig(const DrawerModel& model) : commands(table, list, bus, wait)
    {
        table.setLoaded(0, model.name, model);
        list.addItem(model.name);
        list.selectPosition(0);
        commands.setPrinterLinks(&printer);
    }

    FakeClock clock;
    SimulatedPortAccess bus;
    FakeWait wait{&clock};
    SimulatedPrinter printer{clock.function()};
    ModelTable table;
    SortedModelList list;
    DrawerCommands commands;
};

DrawerModel printerModel(std::uint32_t sleepMs = 200)
{
    DrawerModel m;
    m.name = QStringLiteral("Receipt");
    m.connection = QStringLiteral("printer");
    m.device = QStringLiteral("/dev/usb/lp0");
    m.sleepMs = sleepMs;
    m.statusMask = kPrinterStatusMask;
    return m;
}

DrawerModel portModel()
{
    DrawerModel m;
    m.name = QStringLiteral("LPT");
    m.openAddr = 0x378;
    m.open1Value = 1;
    m.statusAddr = 0x379;
    m.statusMask = 0x40;
    m.sleepMs = 150;
    return m;
}

TEST(PreparedPrinterCommands, RunOffTheWindowThreadWithNoPulseToTime)
{
    Rig rig(printerModel());
    const PreparedCommand open = rig.commands.prepareOpenDrawer(2);
    ASSERT_TRUE(open.runnable());
    EXPECT_TRUE(open.waitsForDevice);
    EXPECT_TRUE(open.opensDrawer);
    EXPECT_EQ(open.pulseMs, 0u);  // the printer times its pulse: no progress of a wait to show
    EXPECT_TRUE(rig.printer.records().empty()) << "preparing sent something";
    EXPECT_TRUE(open.run().ok());
    ASSERT_EQ(rig.printer.records().size(), 1u);
    EXPECT_EQ(rig.printer.records()[0].bytes, QByteArray::fromHex("1B700164FA"));

    const PreparedCommand status = rig.commands.prepareGetStatus();
    EXPECT_TRUE(status.waitsForDevice);
    EXPECT_EQ(status.run().message, QString::fromUtf16(kStatusOpen));
    EXPECT_TRUE(rig.bus.records().empty());
    EXPECT_TRUE(rig.wait.waits.empty());
}

TEST(PreparedPrinterCommands, PortModelsStillWaitOutTheirPulse)
{
    Rig rig(portModel());
    const PreparedCommand open = rig.commands.prepareOpenDrawer(1);
    EXPECT_FALSE(open.waitsForDevice);
    EXPECT_EQ(open.pulseMs, 150u);
    EXPECT_FALSE(rig.commands.prepareGetStatus().waitsForDevice);
}

// A serial drawer's own waits (its warm-up, its line pulse) are this
// program's: the window shows them as it shows a port pulse, and says what
// Stop does there.
struct SerialWaitCase {
    const char* title;
    const char* trigger;
    const char* power;
    std::uint32_t openMs;     // the warm-up and the line pulse
    const char* openStop;     // what Stop does during OPEN
    std::uint32_t statusMs;   // the warm-up
    const char* statusStop;
};

class PreparedSerialCommands : public ::testing::TestWithParam<SerialWaitCase> {};

TEST_P(PreparedSerialCommands, CountTheirOwnWaits)
{
    const SerialWaitCase& c = GetParam();
    DrawerModel m;
    m.name = QStringLiteral("Line");
    m.connection = QStringLiteral("serial");
    m.device = QStringLiteral("/dev/ttyS1");
    m.trigger = QLatin1String(c.trigger);
    m.power = QLatin1String(c.power);
    m.sleepMs = 800;
    m.warmupMs = 1500;
    m.statusLine = QStringLiteral("ri");
    Rig rig(m);
    const PreparedCommand open = rig.commands.prepareOpenDrawer(1);
    EXPECT_TRUE(open.waitsForDevice) << c.title;
    EXPECT_EQ(open.drawer, 1) << c.title;
    EXPECT_EQ(open.pulseMs, c.openMs) << c.title;
    EXPECT_EQ(open.stopEffect.toStdString(), c.openStop) << c.title;
    const PreparedCommand status = rig.commands.prepareGetStatus();
    EXPECT_EQ(status.pulseMs, c.statusMs) << c.title;
    EXPECT_EQ(status.stopEffect.toStdString(), c.statusStop) << c.title;
}

INSTANTIATE_TEST_SUITE_P(Lines, PreparedSerialCommands, ::testing::Values(
    SerialWaitCase{"data kick", "data", "none", 0, "Stop ends the warm-up at once; nothing is sent.", 0,
                   "Stop ends the warm-up at once; the status is not read."},
    SerialWaitCase{"powered data kick", "data", "dtr", 1500, "Stop ends the warm-up at once; nothing is sent.", 1500,
                   "Stop ends the warm-up at once; the status is not read."},
    SerialWaitCase{"dtr pulse", "dtr", "none", 800, "Stop drops the DTR line at once.", 0,
                   "Stop ends the warm-up at once; the status is not read."},
    SerialWaitCase{"powered rts pulse", "rts", "dtr", 2300, "Stop drops the RTS line at once.", 1500,
                   "Stop ends the warm-up at once; the status is not read."}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(PreparedPrinterCommands, APulseOverTheLimitIsRefusedWithNothingSent)
{
    Rig rig(printerModel(10001));
    const PreparedCommand open = rig.commands.prepareOpenDrawer(1);
    EXPECT_FALSE(open.runnable());
    EXPECT_EQ(open.refusal.status, CommandResult::Status::Refused);
    EXPECT_EQ(rig.commands.openDrawer(printerModel(10001), 1).status, CommandResult::Status::Refused);
    EXPECT_TRUE(rig.printer.records().empty());
}

// The drawer checks (open --verify, cycle, wait-close) read the status the
// way GET STATUS does; a printer that answers no status byte is named.
TEST(PrinterDrawerChecks, AnUnreadableStatusNamesThePrinter)
{
    Rig rig(printerModel());
    rig.printer.setAnswer(0x41);  // not a status byte
    DrawerTest test(rig.commands, rig.wait, rig.clock.function(), [] { return false; });

    const OpenCheck open = test.pulseAndWatch(1, {});
    EXPECT_EQ(open.outcome, OpenCheck::Outcome::Failed);
    EXPECT_TRUE(open.failure.message.contains(QStringLiteral("/dev/usb/lp0 answered 0x41")))
        << open.failure.message.toStdString();

    const CloseCheck close = test.waitClosed(0ns, 100ms, 10);
    EXPECT_TRUE(close.failure.message.contains(QStringLiteral("/dev/usb/lp0 answered 0x41")))
        << close.failure.message.toStdString();
    EXPECT_TRUE(rig.bus.records().empty());
}

TEST(PrinterDrawerChecks, AKickTheDrawerNeverAnswersIsNotOpened)
{
    Rig rig(printerModel());
    rig.printer.setAnswer(0x12);  // switch low: closed, before and after the kick
    DrawerTest test(rig.commands, rig.wait, rig.clock.function(), [] { return false; });
    const OpenCheck open = test.pulseAndWatch(1, {100, 10});
    EXPECT_EQ(open.outcome, OpenCheck::Outcome::NotOpened) << open.failure.message.toStdString();
    const std::vector<PrinterTrafficRecord> sent = rig.printer.records();
    const auto kicks = std::count_if(sent.begin(), sent.end(), [](const PrinterTrafficRecord& r) {
        return r.kind == PrinterTrafficRecord::Kind::Send && r.bytes.startsWith("\x1B\x70");
    });
    EXPECT_EQ(kicks, 1);
}

} // namespace
