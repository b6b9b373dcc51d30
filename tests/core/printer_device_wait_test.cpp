// A printer device that another program holds (flock on the device, as the
// real links take it): a command waits for it, bounded, says so once, and
// then sends its kick, or fails naming the device when it stays held. The
// printer is a pseudo-terminal pair, never a device of the machine.

#include "drawer/DrawerCommands.h"
#include "drawer/printer/SystemPrinterLinks.h"
#include "FakeOutside.h"
#include "PrinterPeers.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <thread>

using namespace kestrune;
using namespace kestrune::testing;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

struct DeviceRig {
    explicit DeviceRig(const QString& device) : commands(table, list, bus, wait)
    {
        DrawerModel m;
        m.name = QStringLiteral("Receipt");
        m.connection = QStringLiteral("printer");
        m.device = device;
        m.sleepMs = 200;
        table.setLoaded(0, m.name, m);
        list.addItem(m.name);
        list.selectPosition(0);
        commands.setPrinterLinks(&links);
        commands.setWaitListener([this](const QString& text) { told.append(text); });
    }
    SimulatedPortAccess bus;
    FakeWait wait;
    ModelTable table;
    SortedModelList list;
    SystemPrinterLinks links;
    DrawerCommands commands;
    QStringList told;
};

// Holds the device's lock, as another program talking to the printer does.
struct OtherProgram {
    explicit OtherProgram(const QString& device)
        : fd(::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC))
    {
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    }
    ~OtherProgram() { release(); }
    void release()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    int fd;
};

TEST(PrinterDeviceWait, ACommandWaitsForTheOtherProgramThenSends)
{
    PtyPrinter printer;
    DeviceRig rig(printer.device());
    OtherProgram other(printer.device());
    std::thread letGo([&] {
        std::this_thread::sleep_for(400ms);
        other.release();
    });
    const auto start = Clock::now();
    const CommandResult r = rig.commands.OnOpenDrawer1();
    const auto took = Clock::now() - start;
    letGo.join();
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_GE(took, 350ms);
    EXPECT_EQ(rig.told, QStringList{QStringLiteral("Waiting for another command or program to finish with %1...")
                                        .arg(printer.device())});
    ASSERT_TRUE(printer.waitForBytes(5, 2s));
    EXPECT_EQ(printer.received(), QByteArray("\x1B\x70\x00\x64\xFA", 5));
}

TEST(PrinterDeviceWait, ADeviceHeldPastTheBoundFailsUnsent)
{
    PtyPrinter printer;
    DeviceRig rig(printer.device());
    OtherProgram other(printer.device());
    const auto start = Clock::now();
    const CommandResult r = rig.commands.OnOpenDrawer1();
    const auto took = Clock::now() - start;
    EXPECT_EQ(r.status, CommandResult::Status::Failed);
    EXPECT_EQ(r.message, QStringLiteral("Drawer 1 was not opened. %1 was still in use by another program after 4.8 s.")
                             .arg(printer.device()));
    EXPECT_EQ(r.detail, QStringLiteral("Close the other program; a print spooler such as CUPS may be holding the "
                                       "printer."));
    EXPECT_GE(took, kDeviceWaitLimit);
    EXPECT_LT(took, kDeviceWaitLimit + 2s);
    EXPECT_EQ(rig.told.size(), 1);
    EXPECT_FALSE(printer.waitForBytes(1, 200ms));
    EXPECT_TRUE(rig.bus.records().empty());
}

} // namespace
