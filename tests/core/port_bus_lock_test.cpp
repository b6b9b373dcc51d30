// One port transaction at a time: the bounded wait for a lock on a fake
// clock, the lock file between processes (made on first use, released by
// the kernel when its holder dies), the drawer commands waiting for (or
// refusing) a bus another command holds, and two threads pulsing at once.

#include "drawer/DrawerCommands.h"
#include "drawer/PortBusTurn.h"
#include "ports/LockWait.h"
#include "ports/PortBusLock.h"
#include "ports/PortLockFile.h"
#include "DrawerFixtures.h"
#include "FakeOutside.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using namespace kestrune;
using namespace kestrune::testing;
using namespace std::chrono_literals;
using Kind = PortAccessRecord::Kind;

namespace {

// A wait on a fake clock that runs something when the clock passes a time
// (another command letting go of the lock), and can be made to report a
// stop from a time on.
class ScriptedWait final : public Wait {
public:
    explicit ScriptedWait(FakeClock& clock) : m_clock(clock) {}
    bool waitMs(std::uint32_t ms) override { return waitUntil(now() + std::chrono::milliseconds(ms)); }
    TimePoint now() const override { return TimePoint(m_clock.now); }
    bool waitUntil(TimePoint deadline) override
    {
        if (stopAt && m_clock.now >= *stopAt)
            return false;
        m_clock.now = std::max(m_clock.now, deadline.time_since_epoch());
        if (at && m_clock.now >= *at) {
            at.reset();
            action();
        }
        return true;
    }
    std::optional<std::chrono::nanoseconds> at;
    std::function<void()> action;
    std::optional<std::chrono::nanoseconds> stopAt;

private:
    FakeClock& m_clock;
};

TEST(LockWaitTest, TriesUntilTakenTimedOutOrFailedAndSaysOnce)
{
    struct Case {
        const char* name;
        std::vector<LockTry> tries;  // what each try finds; the last repeats
        bool stops;                  // the wait is stopped at 30 ms
        LockWaitEnd end;
        int noticed;                 // times the caller was told it waits
        std::chrono::milliseconds took;
    };
    const Case cases[] = {
        {"free at once", {LockTry::Taken}, false, LockWaitEnd::Taken, 0, 0ms},
        {"free on the third try", {LockTry::Busy, LockTry::Busy, LockTry::Taken}, false, LockWaitEnd::Taken, 1,
         2 * kLockRetryInterval},
        {"held past the deadline", {LockTry::Busy}, false, LockWaitEnd::TimedOut, 1, 100ms},
        {"lock file unusable", {LockTry::Failed}, false, LockWaitEnd::Failed, 0, 0ms},
        {"busy, then unusable", {LockTry::Busy, LockTry::Failed}, false, LockWaitEnd::Failed, 1, kLockRetryInterval},
        {"stopped while waiting", {LockTry::Busy}, true, LockWaitEnd::Stopped, 1, 30ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock;
        ScriptedWait wait(clock);
        if (c.stops)
            wait.stopAt = 30ms;
        std::size_t n = 0;
        int noticed = 0;
        const LockWaitEnd end = waitForLock(
            [&] { return c.tries[std::min(n++, c.tries.size() - 1)]; }, wait, wait.now() + 100ms,
            [&] { ++noticed; });
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(noticed, c.noticed);
        EXPECT_EQ(clock.now, std::chrono::nanoseconds(c.took));
    }
}

TEST(LockWaitTest, EndsOnAClockThatStandsStill)
{
    FakeWait still;  // no clock: time never passes
    int tries = 0;
    EXPECT_EQ(waitForLock([&] { ++tries; return LockTry::Busy; }, still, still.now() + 50ms), LockWaitEnd::TimedOut);
    EXPECT_LE(tries, 50ms / kLockRetryInterval + 2);
}

class PortLockFileTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("ports.lock")); }
    QByteArray nativePath() const { return QFile::encodeName(path()); }
    QTemporaryDir dir;
};

TEST_F(PortLockFileTest, MadeOnFirstUseSoThatTheOthersCanOpenIt)
{
    const mode_t before = ::umask(077);  // a technician's strict umask must not lock the others out
    PortLockFile lock(path());
    EXPECT_EQ(lock.tryLock(), LockTry::Taken);
    ::umask(before);
    struct stat st {};
    ASSERT_EQ(::stat(nativePath().constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // Written by the port group where it could be given, else by all.
    const group* g = ::getgrnam(kPortGroup);
    const bool grouped = g && st.st_gid == g->gr_gid;
    EXPECT_EQ(st.st_mode & 07777, grouped ? 0664u : 0666u);
}

TEST_F(PortLockFileTest, SecondOpenWaitsAndLearnsTheHolder)
{
    PortLockFile first(path());
    PortLockFile second(path());
    ASSERT_EQ(first.tryLock(), LockTry::Taken);
    qint64 holder = -1;
    EXPECT_EQ(second.tryLock(&holder), LockTry::Busy);
    EXPECT_EQ(holder, 0);  // this process itself is never named
    first.unlock();
    EXPECT_EQ(second.tryLock(), LockTry::Taken);
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().trimmed().toLongLong(), qint64(::getpid()));
    second.unlock();
    file.seek(0);
    EXPECT_TRUE(file.readAll().isEmpty());  // the id goes with the lock
}

TEST_F(PortLockFileTest, HolderIsNamedOnlyWhileItRuns)
{
    // Another process holds the file; the id in it is read back, and an id
    // whose process has ended is not given out.
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    struct Case {
        const char* name;
        qint64 written;
        qint64 named;
    };
    const Case cases[] = {
        {"running", qint64(::getppid()), qint64(::getppid())},
        {"ended", qint64(ended), 0},
        {"not a number", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int fd = ::open(nativePath().constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0664);
        ASSERT_GE(fd, 0);
        const QByteArray text = c.written < 0 ? QByteArray("none\n") : QByteArray::number(c.written) + '\n';
        ASSERT_EQ(::write(fd, text.constData(), static_cast<size_t>(text.size())), text.size());
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        PortLockFile waiting(path());
        qint64 holder = -1;
        EXPECT_EQ(waiting.tryLock(&holder), LockTry::Busy);
        EXPECT_EQ(holder, c.named);
        ::close(fd);
    }
}

TEST_F(PortLockFileTest, AHolderThatDiesLeavesItFree)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        PortLockFile lock(path());
        const char taken = lock.tryLock() == LockTry::Taken ? 'y' : 'n';
        [[maybe_unused]] const ssize_t n = ::write(ready[1], &taken, 1);
        ::pause();  // killed while it holds the lock
        ::_exit(0);
    }
    ::close(ready[1]);
    char taken = 0;
    ASSERT_EQ(::read(ready[0], &taken, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(taken, 'y');
    PortLockFile waiting(path());
    qint64 holder = 0;
    EXPECT_EQ(waiting.tryLock(&holder), LockTry::Busy);
    EXPECT_EQ(holder, qint64(child));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(waiting.tryLock(), LockTry::Taken);
}

TEST_F(PortLockFileTest, WhatIsNoLockFileFails)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0600), 0);
    ASSERT_EQ(::symlink(nativePath().constData(), QFile::encodeName(dir.filePath(QStringLiteral("link"))).constData()), 0);
    struct Case {
        const char* name;
        QString path;
        int error;
    };
    const Case cases[] = {
        {"folder missing", dir.filePath(QStringLiteral("no/such/ports.lock")), ENOENT},
        {"a FIFO", dir.filePath(QStringLiteral("fifo")), EINVAL},
        {"a folder", dir.path(), EISDIR},
        {"a symbolic link", dir.filePath(QStringLiteral("link")), ELOOP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PortLockFile lock(c.path);
        EXPECT_EQ(lock.tryLock(), LockTry::Failed);
        EXPECT_EQ(lock.error(), c.error);
    }
}

TEST(PortBusLockTest, OneHolderInTheProcessAndWithTheFileAcrossProcesses)
{
    QTemporaryDir dir;
    PortBusLock bus;
    bus.shareWith(dir.filePath(QStringLiteral("ports.lock")));
    ASSERT_EQ(bus.tryTake(), LockTry::Taken);
    EXPECT_EQ(bus.tryTake(), LockTry::Busy);  // another thread of this process
    PortLockFile otherProcess(bus.lockFile());
    EXPECT_EQ(otherProcess.tryLock(), LockTry::Busy);
    bus.release();
    ASSERT_EQ(otherProcess.tryLock(), LockTry::Taken);
    // Held elsewhere: not taken, and free again for this process's threads.
    EXPECT_EQ(bus.tryTake(), LockTry::Busy);
    otherProcess.unlock();
    EXPECT_EQ(bus.tryTake(), LockTry::Taken);
    bus.release();
}

// The drawer commands on a bus whose lock another command holds.
class BusTakenTest : public ::testing::Test {
protected:
    BusTakenTest() : bus(clock.function()), wait(clock), commands(table, list, bus, wait)
    {
        DrawerModel m = tillModel(300);
        m.useGpio = 1;
        m.gpioInit = QStringList{QStringLiteral("2E"), QStringLiteral("87"), QStringLiteral("2F"), QStringLiteral("07")};
        table.setLoaded(0, m.name, m);
        list.addItem(m.name);
        list.selectPosition(0);
        commands.setWaitListener([this](const QString& text) { told.append(text); });
        EXPECT_EQ(bus.busLock().tryTake(), LockTry::Taken);  // the other command
    }
    std::size_t writes() const
    {
        std::size_t n = 0;
        for (const PortAccessRecord& r : bus.records())
            n += r.kind == Kind::Write;
        return n;
    }

    FakeClock clock;
    SimulatedPortAccess bus;
    ScriptedWait wait;
    ModelTable table;
    SortedModelList list;
    DrawerCommands commands;
    QStringList told;
};

TEST_F(BusTakenTest, EveryCommandIsRefusedUnwrittenAfterTheBound)
{
    struct Case {
        const char* name;
        std::function<CommandResult(DrawerCommands&)> run;
    };
    const Case cases[] = {
        {"OPEN CASHDRAWER1", [](DrawerCommands& c) { return c.OnOpenDrawer1(); }},
        {"OPEN CASHDRAWER2", [](DrawerCommands& c) { return c.OnOpenDrawer2(); }},
        {"GET STATUS", [](DrawerCommands& c) { return c.OnGetStatus(); }},
        {"Open Port", [](DrawerCommands& c) { return c.OnOpenPort(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        const auto started = clock.now;
        const CommandResult result = c.run(commands);
        EXPECT_EQ(result.status, CommandResult::Status::Refused);
        EXPECT_EQ(result.message, QStringLiteral("The ports were still in use by another command after 12 s; "
                                                 "nothing was written."));
        EXPECT_EQ(clock.now - started, std::chrono::nanoseconds(kBusWaitLimit));
        EXPECT_EQ(told, QStringList{QStringLiteral("Waiting for another command on the ports to end...")});
        EXPECT_TRUE(bus.records().empty());
    }
}

TEST_F(BusTakenTest, ACommandRunsOnceTheOtherEnds)
{
    wait.at = 250ms;
    wait.action = [this] { bus.busLock().release(); };
    ASSERT_TRUE(commands.OnOpenDrawer1());
    EXPECT_EQ(told.size(), 1);
    // The whole pulse, set-up writes first, after the other command's end.
    ASSERT_EQ(writes(), 4u);
    EXPECT_GE(bus.records().front().at, std::chrono::nanoseconds(250ms));
}

TEST_F(BusTakenTest, AStopWhileWaitingWritesNothing)
{
    wait.stopAt = 100ms;
    const CommandResult result = commands.OnOpenDrawer1();
    EXPECT_EQ(result.status, CommandResult::Status::Refused);
    EXPECT_EQ(result.message,
              QStringLiteral("Stopped while waiting for another command on the ports; nothing was written."));
    EXPECT_TRUE(bus.records().empty());
}

TEST_F(BusTakenTest, TheWindowsThreadNeverWaits)
{
    bool busy = false;
    EXPECT_EQ(commands.readStatusNow(*commands.selectedModel(), busy), std::nullopt);
    EXPECT_TRUE(busy);
    for (const PreparedCommand& c : {commands.prepareGetStatus(), commands.prepareOpenDrawer(1)}) {
        ASSERT_TRUE(c.runIfBusFree);
        EXPECT_EQ(c.runIfBusFree(), std::nullopt);
    }
    EXPECT_EQ(clock.now, std::chrono::nanoseconds(0));
    EXPECT_TRUE(told.isEmpty());
    EXPECT_TRUE(bus.records().empty());

    bus.busLock().release();
    EXPECT_EQ(commands.readStatusNow(*commands.selectedModel(), busy), std::optional<bool>(true));
    EXPECT_FALSE(busy);
}

// Two threads of one process pulse one GPIO model each, many times over, on
// one bus: every pulse's writes (set-up pairs, open, close) stay together.
TEST(PortBusTwoThreadsTest, PulsesNeverInterleave)
{
    SimulatedPortAccess bus;
    const auto modelOf = [](std::uint16_t open) {
        DrawerModel m = tillModel(2);
        m.name = QStringLiteral("M%1").arg(open);
        m.open1Value = open;
        m.useGpio = 1;
        m.gpioInit = QString::fromLatin1("2E,87,2E,87,2E,07,2F,07,2E,F1,2F,%1").arg(open, 0, 16).split(u',');
        return m;
    };
    constexpr int kPulses = 40;
    std::atomic<int> ready{0};
    const auto worker = [&](std::uint16_t open) {
        ModelTable table;
        SortedModelList list;
        MonotonicWait wait;
        DrawerCommands commands(table, list, bus, wait);
        const DrawerModel m = modelOf(open);
        ++ready;
        while (ready.load() < 2) {
        }
        for (int i = 0; i < kPulses; ++i)
            EXPECT_TRUE(commands.pulse(m, open));
    };
    std::thread a(worker, std::uint16_t{0xA1});
    std::thread b(worker, std::uint16_t{0xB2});
    a.join();
    b.join();

    const std::size_t perPulse = 6 + 2;  // set-up pairs, open, close
    std::vector<PortAccessRecord> w;
    for (const PortAccessRecord& r : bus.records()) {
        if (r.kind == Kind::Write)
            w.push_back(r);
    }
    ASSERT_EQ(w.size(), 2 * kPulses * perPulse);
    for (std::size_t at = 0; at < w.size(); at += perPulse) {
        // The open value names the pulse; the set-up's last value is the same.
        const std::uint32_t open = w[at + 6].value;
        SCOPED_TRACE(::testing::Message() << "pulse from write " << at);
        EXPECT_EQ(w[at + 5].value, open);
        EXPECT_EQ(w[at + 5].port, 0x2F);
        EXPECT_EQ(w[at].port, 0x2E);
        EXPECT_EQ(w[at].value, 0x87u);
        EXPECT_EQ(w[at + 6].port, 0x378);
        EXPECT_EQ(w[at + 7].port, 0x378);
        EXPECT_EQ(w[at + 7].value, 0u);
    }
}

} // namespace
