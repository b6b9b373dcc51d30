// A printer device that another program holds (flock on the device, as the
// real links take it): a command waits for it, bounded, says so once, and
// then sends its kick, or fails naming the device when it stays held. The
// printer is a pseudo-terminal pair, never a device of the machine; the wait
// for the device is on a fake clock, so its length is exact and no test
// depends on how busy the machine is.

#include "drawer/DrawerCommands.h"
#include "drawer/printer/SystemPrinterLinks.h"
#include "ports/LockWait.h"
#include "FakeOutside.h"
#include "HeldWait.h"
#include "PrinterPeers.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <numeric>
#include <thread>

using namespace kestrune;
using namespace kestrune::testing;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

struct DeviceRig {
    DeviceRig(const QString& device, Wait& deviceWait) : links(&deviceWait), commands(table, list, bus, wait)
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

// The command finds the device held, says so once and sends nothing; it
// tries again after each retry interval of its clock, and sends as soon as
// the other program has let go.
TEST(PrinterDeviceWait, ACommandWaitsForTheOtherProgramThenSends)
{
    PtyPrinter printer;
    test::HeldWait deviceWait;
    DeviceRig rig(printer.device(), deviceWait);
    OtherProgram other(printer.device());
    CommandResult r;
    std::thread command([&] { r = rig.commands.OnOpenDrawer1(); });
    // Should a check below fail: the command ends (stopped) before the test does.
    const std::unique_ptr<std::thread, void (*)(std::thread*)> joined(&command, [](std::thread* t) {
        if (t->joinable())
            t->join();
    });
    struct CancelFirst {
        test::HeldWait& wait;
        ~CancelFirst() { wait.cancel(); }
    } cancelFirst{deviceWait};
    // The command is held in its wait number n.
    const auto heldIn = [&](std::size_t n) {
        // Generous: the command reaches its next wait in microseconds.
        const auto giveUp = Clock::now() + 10s;
        const auto reached = [&] { return deviceWait.holding() && deviceWait.waits().size() == n; };
        while (!reached() && Clock::now() < giveUp)
            std::this_thread::sleep_for(1ms);
        return reached();
    };
    ASSERT_TRUE(heldIn(1));
    EXPECT_EQ(rig.told, QStringList{QStringLiteral("Waiting for another command or program to finish with %1...")
                                        .arg(printer.device())});
    deviceWait.release();  // one retry interval later: still held
    ASSERT_TRUE(heldIn(2));
    EXPECT_TRUE(printer.received().isEmpty());
    other.release();
    deviceWait.release();  // the next try takes it
    command.join();
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(deviceWait.now().time_since_epoch(), 2 * kLockRetryInterval);
    EXPECT_EQ(deviceWait.waits(), (std::vector<std::uint32_t>{5, 5}));
    EXPECT_EQ(deviceWait.overran(), 0);
    EXPECT_EQ(rig.told.size(), 1);
    ASSERT_TRUE(printer.waitForBytes(5, 2s));
    EXPECT_EQ(printer.received(), QByteArray("\x1B\x70\x00\x64\xFA", 5));
}

TEST(PrinterDeviceWait, ADeviceHeldPastTheBoundFailsUnsent)
{
    PtyPrinter printer;
    test::HeldWait deviceWait(false);  // every wait runs to its end at once
    DeviceRig rig(printer.device(), deviceWait);
    OtherProgram other(printer.device());
    const auto start = Clock::now();
    const CommandResult r = rig.commands.OnOpenDrawer1();
    const auto took = Clock::now() - start;
    EXPECT_EQ(r.status, CommandResult::Status::Failed);
    EXPECT_EQ(r.message, QStringLiteral("Drawer 1 was not opened. %1 was still in use by another program after 44.8 s.")
                             .arg(printer.device()));
    EXPECT_EQ(r.detail, QStringLiteral("Close the other program; a print spooler such as CUPS may be holding the "
                                       "printer."));
    // To the bound exactly, on the wait's clock; the last try on the bound.
    EXPECT_EQ(deviceWait.now().time_since_epoch(), kDeviceWaitLimit);
    const std::vector<std::uint32_t> waits = deviceWait.waits();
    EXPECT_EQ(std::accumulate(waits.begin(), waits.end(), std::uint64_t{0}),
              static_cast<std::uint64_t>(kDeviceWaitLimit.count()));
    // Nothing of it on the real clock (generous: the tries take microseconds).
    EXPECT_LT(took, kDeviceWaitLimit / 2);
    EXPECT_EQ(rig.told.size(), 1);
    EXPECT_FALSE(printer.waitForBytes(1, 200ms));
    EXPECT_TRUE(rig.bus.records().empty());
}

} // namespace
