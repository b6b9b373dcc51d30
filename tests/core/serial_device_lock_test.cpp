// One command at a time on a device, from before it is opened: the lock file
// in the lock folder named for the device's number, so a link's path (a
// /dev/serial/by-id link) and its target are one device; the holder named
// by its process; the device not even opened while another holds it; HUPCL
// on while a link holds a serial port and the port's own setting back after;
// the port's speed kept where nothing is sent; a Stop that ends the wait at
// once. The devices are pseudo-terminal pairs and the lock folder a
// temporary one, never the machine's.

#include "drawer/DrawerCommands.h"
#include "drawer/printer/CommandLink.h"
#include "drawer/printer/DeviceLockFile.h"
#include "drawer/printer/PrinterProbe.h"
#include "drawer/printer/PrinterWatch.h"
#include "drawer/printer/SerialDrawer.h"
#include "drawer/printer/SystemPrinterLinks.h"
#include "ports/LockFolder.h"
#include "FakeOutside.h"
#include "HeldWait.h"
#include "LockingProcess.h"
#include "PrinterPeers.h"
#include "ScopedSettingsEnvironment.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>
#include <thread>

using namespace kestrune;
using namespace kestrune::testing;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// A lock folder of the test's own, named by KESTRUNE_LOCK_DIR.
struct TempLockFolder {
    TempLockFolder() : env(kLockFolderVariable, QFile::encodeName(dir.path())) {}
    QTemporaryDir dir;
    ScopedEnv env;
};

dev_t deviceNumber(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return st.st_rdev;
}

// The lock file of the device at path, made (empty) so that another
// process can open and hold it.
QString madeLockFile(const QString& path)
{
    const QString lockFile = deviceLockPath(lockFolder(), deviceNumber(path));
    QFile file(lockFile);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return lockFile;
}

// Counts the opens of a file, as the kernel reports them (inotify): proof
// that a command did not open a device at all.
class Opens {
public:
    explicit Opens(const QString& path) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(m_fd, 0);
        EXPECT_GE(::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN), 0);
    }
    ~Opens() { ::close(m_fd); }
    Opens(const Opens&) = delete;
    Opens& operator=(const Opens&) = delete;
    // The opens since the last call.
    int count()
    {
        int n = 0;
        alignas(inotify_event) std::array<char, 4096> buffer{};
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer.data(), buffer.size());
            if (got <= 0)
                return n;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                if (event->mask & IN_OPEN)
                    ++n;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int m_fd;
};

// A serial drawer (trigger "data") on one device, over the real links.
struct SerialRig {
    SerialRig(const QString& device, Wait& commandWait, Wait* deviceWait = nullptr)
        : links(deviceWait), commands(table, list, bus, commandWait)
    {
        DrawerModel m;
        m.name = QStringLiteral("Line");
        m.connection = QStringLiteral("serial");
        m.device = device;
        m.baud = 9600;
        m.kick1 = QStringLiteral("07");
        table.setLoaded(0, m.name, m);
        list.addItem(m.name);
        list.selectPosition(0);
        commands.setPrinterLinks(&links);
        commands.setWaitListener([this](const QString& text) {
            std::lock_guard lock(mutex);
            told.append(text);
        });
    }
    QStringList toldSoFar()
    {
        std::lock_guard lock(mutex);
        return told;
    }
    SimulatedPortAccess bus;
    ModelTable table;
    SortedModelList list;
    SystemPrinterLinks links;
    DrawerCommands commands;
    std::mutex mutex;
    QStringList told;
};

// Runs a command on a thread of its own; joined (at the latest) when the
// object goes.
class CommandThread {
public:
    explicit CommandThread(std::function<CommandResult()> command)
        : m_thread([this, command = std::move(command)] {
              m_result = command();
              m_ended = Clock::now();
              m_done.store(true);
          })
    {
    }
    ~CommandThread() { join(); }
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    bool done() const { return m_done.load(); }
    const CommandResult& result() const { return m_result; }
    Clock::time_point ended() const { return m_ended; }

private:
    CommandResult m_result;
    Clock::time_point m_ended;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

// Waits (bounded) for a condition another thread brings about.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds within = 10s)
{
    const auto giveUp = Clock::now() + within;
    while (!condition()) {
        if (Clock::now() >= giveUp)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(DeviceLockFile, IsNamedForTheDeviceNumberInTheFolder)
{
    EXPECT_EQ(deviceLockPath(QStringLiteral("/run/kestrune"), makedev(4, 65)),
              QStringLiteral("/run/kestrune/char-4-65.lock"));
    EXPECT_EQ(deviceLockPath(QStringLiteral("/tmp/x"), makedev(188, 0)), QStringLiteral("/tmp/x/char-188-0.lock"));
    EXPECT_EQ(deviceLockPath(QStringLiteral("/tmp/x"), makedev(136, 1000)),
              QStringLiteral("/tmp/x/char-136-1000.lock"));
}

TEST(DeviceLockFile, TheHolderComesFromTheKernelsListOfLocks)
{
    struct stat st {};
    st.st_dev = makedev(0, 0x1a);
    st.st_ino = 4242;
    struct Case {
        const char* title;
        const char* locks;
        std::optional<pid_t> holder;
    };
    const Case cases[] = {
        {"held", "1: FLOCK  ADVISORY  WRITE 777 00:1a:4242 0 EOF\n", 777},
        {"among others", "1: POSIX  ADVISORY  WRITE 5 00:1a:4242 0 EOF\n2: FLOCK  ADVISORY  WRITE 9 08:01:4242 0 EOF\n"
                         "3: FLOCK  ADVISORY  WRITE 31 00:1a:4242 0 EOF\n", 31},
        {"a waiter is no holder", "1: -> FLOCK  ADVISORY  WRITE 12 00:1a:4242 0 EOF\n", std::nullopt},
        {"this process is skipped", "1: FLOCK  ADVISORY  WRITE 100 00:1a:4242 0 EOF\n", std::nullopt},
        {"another inode", "1: FLOCK  ADVISORY  WRITE 777 00:1a:42420 0 EOF\n", std::nullopt},
        {"nothing", "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(flockHolderIn(c.locks, st, 100), c.holder) << c.title;
}

// A link's path and its target are one device: the second open, through
// the other path, finds it held and does not open it; once the first link
// has closed, it opens.
TEST(SerialDeviceLock, ALinkAndItsTargetAreOneDevice)
{
    TempLockFolder folder;
    PtyPrinter pty(PeerBehaviour::Silent);
    const QString byId = folder.dir.filePath(QStringLiteral("usb-Drawer_Interface-if00-port0"));
    ASSERT_TRUE(QFile::link(pty.device(), byId));
    Opens opens(pty.device());

    test::HeldWait noHolds(false);  // every wait ends at its deadline at once
    SystemPrinterLinks links(&noHolds);
    PrinterEndpoint first = deviceEndpoint(byId);
    PrinterEndpoint second = deviceEndpoint(pty.device());
    std::unique_ptr<PrinterLink> held;
    ASSERT_TRUE(links.open(first, PrinterClock::now() + 1s, held).ok());
    EXPECT_EQ(opens.count(), 1);
    EXPECT_TRUE(QFile::exists(deviceLockPath(folder.dir.path(), deviceNumber(pty.device()))));

    std::unique_ptr<PrinterLink> refused;
    const LinkStatus busy = links.open(second, PrinterClock::now() + 1s, refused);
    EXPECT_EQ(busy.errnum, EBUSY);
    EXPECT_EQ(busy.error, QStringLiteral("%1 was still in use by another program after %2 s.")
                              .arg(pty.device(), QString::number(kDeviceWaitLimit.count() / 1000.0)));
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(opens.count(), 0) << "opened while another link held it";

    held.reset();
    std::unique_ptr<PrinterLink> now;
    EXPECT_TRUE(links.open(second, PrinterClock::now() + 1s, now).ok());
    EXPECT_EQ(opens.count(), 1);
}

// Another process holds the device's lock: the command says it waits and
// for whom, does not open the device meanwhile, and sends once it is free.
TEST(SerialDeviceLock, ACommandWaitsForTheHolderNamedThenSends)
{
    TempLockFolder folder;
    PtyPrinter pty(PeerBehaviour::Silent);
    LockingProcess holder(madeLockFile(pty.device()));
    ASSERT_TRUE(holder.locked());
    Opens opens(pty.device());
    test::HeldWait deviceWait;
    FakeWait commandWait;
    SerialRig rig(pty.device(), commandWait, &deviceWait);
    CommandThread command([&] { return rig.commands.OnOpenDrawer1(); });
    struct CancelFirst {
        test::HeldWait& wait;
        ~CancelFirst() { wait.cancel(); }
    } cancelFirst{deviceWait};

    ASSERT_TRUE(eventually([&] { return deviceWait.holding(); }));
    EXPECT_EQ(rig.toldSoFar(), QStringList{QStringLiteral("Waiting for process %1 to finish with %2...")
                                               .arg(processText(holder.pid()), pty.device())});
    EXPECT_TRUE(processText(holder.pid()).startsWith(QString::number(holder.pid()) + QStringLiteral(" (")));
    deviceWait.release();  // one retry later: still held
    ASSERT_TRUE(eventually([&] { return deviceWait.holding() && deviceWait.waits().size() == 2; }));
    EXPECT_EQ(opens.count(), 0) << "the device was opened while another command held it";
    EXPECT_TRUE(pty.received().isEmpty());

    holder.letGo();
    // The next tries take it once the other process has ended.
    ASSERT_TRUE(eventually([&] {
        if (command.done())
            return true;
        if (deviceWait.holding())
            deviceWait.release();
        return false;
    }));
    command.join();
    ASSERT_TRUE(command.result().ok()) << command.result().message.toStdString();
    EXPECT_EQ(opens.count(), 1);
    ASSERT_TRUE(pty.waitForBytes(1, 2s));
    EXPECT_EQ(pty.received(), QByteArray("\x07"));
    EXPECT_EQ(rig.toldSoFar().size(), 1);
}

// Stop (a cancel of the command's wait, from the window's thread) ends a
// wait for a held device at once: nothing opened, the command stopped.
TEST(SerialDeviceLock, AStopEndsTheDeviceWaitAtOnce)
{
    TempLockFolder folder;
    PtyPrinter pty(PeerBehaviour::Silent);
    LockingProcess holder(madeLockFile(pty.device()));
    ASSERT_TRUE(holder.locked());
    Opens opens(pty.device());
    MonotonicWait commandWait;  // the command's own: its cancel is the window's Stop
    SerialRig rig(pty.device(), commandWait);
    CommandThread command([&] { return rig.commands.OnOpenDrawer1(); });
    ASSERT_TRUE(eventually([&] { return !rig.toldSoFar().isEmpty(); }));
    const auto stoppedAt = Clock::now();
    commandWait.cancel();
    ASSERT_TRUE(eventually([&] { return command.done(); }, 2s));
    command.join();
    EXPECT_LT(command.ended() - stoppedAt, 100ms);
    EXPECT_EQ(command.result().status, CommandResult::Status::Failed);
    EXPECT_TRUE(command.result().message.contains(
        QStringLiteral("Stopped while waiting for %1, which another program holds.").arg(pty.device())))
        << command.result().message.toStdString();
    EXPECT_EQ(opens.count(), 0);
    EXPECT_TRUE(pty.received().isEmpty());
}

// HUPCL is on while a link holds the port, so a kill drops DTR and RTS;
// the port's own setting is back once the link has closed.
TEST(SerialDeviceLock, HupclIsOnWhileHeldAndPutBackAfter)
{
    TempLockFolder folder;
    for (const bool hupclBefore : {false, true}) {
        PtyPrinter pty(PeerBehaviour::Silent);
        termios before = pty.settingsNow();
        if (hupclBefore)
            before.c_cflag |= HUPCL;
        else
            before.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
        ASSERT_TRUE(pty.applySettings(before));
        ASSERT_EQ((pty.settingsNow().c_cflag & HUPCL) != 0, hupclBefore);
        for (const bool drawer : {false, true}) {
            SystemPrinterLinks links;
            PrinterEndpoint endpoint = deviceEndpoint(pty.device());
            if (drawer)
                endpoint.serialDrawer = SerialDrawerLines{};
            std::unique_ptr<PrinterLink> link;
            ASSERT_TRUE(links.open(endpoint, PrinterClock::now() + 1s, link).ok());
            EXPECT_TRUE(pty.settingsNow().c_cflag & HUPCL) << "held, drawer " << drawer;
            link.reset();
            EXPECT_EQ((pty.settingsNow().c_cflag & HUPCL) != 0, hupclBefore) << "after, drawer " << drawer;
        }
    }
}

// A link that sends nothing keeps the port's speed: a port kept at B0,
// which the kernel opens without raising DTR and RTS, stays at B0. A link
// that sends sets the model's speed; both put the speed back.
TEST(SerialDeviceLock, OnlyALinkThatSendsChangesTheSpeed)
{
    TempLockFolder folder;
    struct Case {
        const char* title;
        std::function<void(PrinterEndpoint&)> endpoint;
        speed_t held;
    };
    const Case cases[] = {
        {"printer", [](PrinterEndpoint&) {}, B9600},
        {"probe of a printer", [](PrinterEndpoint& e) { e.probe = true; }, B9600},
        {"data-triggered drawer", [](PrinterEndpoint& e) { e.serialDrawer = SerialDrawerLines{}; }, B9600},
        {"line-triggered drawer",
         [](PrinterEndpoint& e) { e.serialDrawer = SerialDrawerLines{ModemLine::Dtr, {}, ModemLine::Ri}; }, B0},
        {"probe of the lines", [](PrinterEndpoint& e) { e.probe = e.linesOnly = true; }, B0},
    };
    for (const Case& c : cases) {
        PtyPrinter pty(PeerBehaviour::Silent);
        termios stored = pty.settingsNow();
        ::cfsetospeed(&stored, B0);
        ::cfsetispeed(&stored, B0);
        ASSERT_TRUE(pty.applySettings(stored));
        const termios stays = pty.settingsNow();
        ASSERT_EQ(::cfgetospeed(&stays), B0);
        SystemPrinterLinks links;
        PrinterEndpoint endpoint = deviceEndpoint(pty.device());
        c.endpoint(endpoint);
        std::unique_ptr<PrinterLink> link;
        ASSERT_TRUE(links.open(endpoint, PrinterClock::now() + 1s, link).ok()) << c.title;
        const termios held = pty.settingsNow();
        EXPECT_EQ(::cfgetospeed(&held), c.held) << c.title;
        link.reset();
        const termios after = pty.settingsNow();
        EXPECT_EQ(::cfgetospeed(&after), B0) << c.title;
    }
}

// A watch keeps its link between reads, but not from a command that waits
// for the device: its next read lets the device go, the waiting command
// has it, and the watch opens it again once that command is done (waiting
// its turn, said to the holder as any waiter says it).
TEST(SerialDeviceLock, AWatchLetsTheDeviceGoToAWaitingCommand)
{
    TempLockFolder folder;
    PtyPrinter pty;
    MonotonicWait watchWait;
    SystemPrinterLinks links;
    PrinterEndpoint endpoint = deviceEndpoint(pty.device());
    endpoint.wait = &watchWait;
    const PrinterWatch watch;
    CommandLink first;
    ASSERT_TRUE(commandLink(links, endpoint, PrinterClock::now() + 1s, false, first).ok());
    ASSERT_TRUE(first.fresh);
    CommandLink kept;
    ASSERT_TRUE(commandLink(links, endpoint, PrinterClock::now() + 1s, false, kept).ok());
    EXPECT_FALSE(kept.fresh) << "nobody waits: the watch keeps its link";
    EXPECT_FALSE(kept.link->othersWaiting());

    std::atomic<bool> otherHad{false};
    std::atomic<bool> watchQueued{false};
    std::thread other([&] {
        MonotonicWait otherWait;
        PrinterEndpoint second = deviceEndpoint(pty.device());
        second.wait = &otherWait;
        std::unique_ptr<PrinterLink> link;
        if (!links.open(second, PrinterClock::now() + 1s, link).ok())
            return;
        otherHad.store(true);
        // Held until the watch waits in its turn.
        watchQueued.store(eventually([&] { return link->othersWaiting(); }));
    });
    ASSERT_TRUE(eventually([&] { return kept.link->othersWaiting(); }));
    CommandLink after;
    const LinkStatus reopened = commandLink(links, endpoint, PrinterClock::now() + 1s, false, after);
    other.join();
    EXPECT_TRUE(reopened.ok()) << reopened.error.toStdString();
    EXPECT_TRUE(otherHad.load());
    EXPECT_TRUE(watchQueued.load());
    EXPECT_TRUE(after.fresh);
}

// Without a usable lock folder the device is locked as before: on the
// opened device (flock), and no lock file is made elsewhere.
TEST(SerialDeviceLock, WithoutTheFolderTheDeviceItselfIsLocked)
{
    QTemporaryDir parent;
    const QString missing = parent.filePath(QStringLiteral("not-made"));
    ScopedEnv env(kLockFolderVariable, QFile::encodeName(missing));
    PtyPrinter pty(PeerBehaviour::Silent);
    test::HeldWait noHolds(false);
    SystemPrinterLinks links(&noHolds);
    std::unique_ptr<PrinterLink> held;
    ASSERT_TRUE(links.open(deviceEndpoint(pty.device()), PrinterClock::now() + 1s, held).ok());
    std::unique_ptr<PrinterLink> second;
    EXPECT_EQ(links.open(deviceEndpoint(pty.device()), PrinterClock::now() + 1s, second).errnum, EBUSY);
    EXPECT_FALSE(QFile::exists(missing));
    held.reset();
    EXPECT_TRUE(links.open(deviceEndpoint(pty.device()), PrinterClock::now() + 1s, second).ok());
}

} // namespace
