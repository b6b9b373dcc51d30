// One port transaction at a time: the bounded wait for a lock on a fake
// clock, the lock file between processes (in a folder only its group may
// open, made on first use, its holder named by the kernel, released when
// its holder dies), the drawer commands waiting for (or
// refusing) a bus another command holds, and two threads pulsing at once.

#include "core/PortStack.h"
#include "drawer/DrawerCommands.h"
#include "drawer/PortBusTurn.h"
#include "ports/LockFolder.h"
#include "ports/LockHolder.h"
#include "ports/LockWait.h"
#include "ports/PortBusLock.h"
#include "ports/PortLockFile.h"
#include "DrawerFixtures.h"
#include "FakeOutside.h"
#include "LockingProcess.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <optional>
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

// A lock folder of the test's own, as the package makes /run/kestrune:
// 0770, searchable on the way there by everyone (so that only the folder
// itself keeps a user out).
class PortLockFileTest : public ::testing::Test {
protected:
    PortLockFileTest()
    {
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
        ::mkdir(QFile::encodeName(folder()).constData(), 0770);
        ::chmod(QFile::encodeName(folder()).constData(), 0770);
    }
    QString folder() const { return dir.filePath(QStringLiteral("locks")); }
    QString path() const { return folder() + QStringLiteral("/ports.lock"); }
    QByteArray nativePath() const { return QFile::encodeName(path()); }
    qint64 fileSize() const { return QFileInfo(path()).size(); }
    QTemporaryDir dir;
};

TEST_F(PortLockFileTest, MadeOnFirstUseForTheFoldersGroupAndNeverWritten)
{
    struct stat folderStatus {};
    ASSERT_EQ(::stat(QFile::encodeName(folder()).constData(), &folderStatus), 0);
    const mode_t before = ::umask(077);  // a technician's strict umask must not lock the others out
    PortLockFile lock(path());
    EXPECT_EQ(lock.tryLock(), LockTry::Taken);
    ::umask(before);
    struct stat st {};
    ASSERT_EQ(::stat(nativePath().constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0660u);
    EXPECT_EQ(st.st_gid, folderStatus.st_gid);
    EXPECT_EQ(st.st_size, 0);  // the holder is the kernel's to say
}

TEST_F(PortLockFileTest, SecondOpenWaitsAndNeverNamesThisProcess)
{
    PortLockFile first(path());
    PortLockFile second(path());
    ASSERT_EQ(first.tryLock(), LockTry::Taken);
    qint64 holder = -1;
    EXPECT_EQ(second.tryLock(&holder), LockTry::Busy);
    EXPECT_EQ(holder, 0);  // this process itself is never named
    first.unlock();
    EXPECT_EQ(second.tryLock(), LockTry::Taken);
    EXPECT_EQ(fileSize(), 0);
}

TEST_F(PortLockFileTest, TheHolderIsReadFromTheKernelWhileItRuns)
{
    {
        PortLockFile made(path());
        ASSERT_EQ(made.tryLock(), LockTry::Taken);
    }
    PortLockFile waiting(path());
    {
        kestrune::testing::LockingProcess other(path());
        ASSERT_TRUE(other.locked());
        qint64 holder = 0;
        EXPECT_EQ(waiting.tryLock(&holder), LockTry::Busy);
        EXPECT_EQ(holder, qint64(other.pid()));
    }
    // A lock whose taker has ended, held by a child that inherited it: the
    // kernel still lists the ended process, which is not given out.
    int release[2];
    ASSERT_EQ(::pipe(release), 0);
    const QByteArray file = nativePath();
    const pid_t taker = ::fork();
    if (taker == 0) {
        ::close(release[1]);
        const int fd = ::open(file.constData(), O_RDONLY);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            ::_exit(1);
        if (::fork() == 0) {
            char c = 0;
            [[maybe_unused]] const ssize_t r = ::read(release[0], &c, 1);  // until the test lets go
            ::_exit(0);
        }
        ::_exit(0);
    }
    ::close(release[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(taker, &status, 0), taker);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    qint64 holder = -1;
    EXPECT_EQ(waiting.tryLock(&holder), LockTry::Busy);
    EXPECT_EQ(holder, 0);
    ::close(release[1]);  // the child ends and the lock with it
    for (int i = 0; i < 2000 && waiting.tryLock() != LockTry::Taken; ++i)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(waiting.tryLock(), LockTry::Taken);
    EXPECT_EQ(fileSize(), 0);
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
    const QString open = dir.filePath(QStringLiteral("open"));
    ASSERT_EQ(::mkdir(QFile::encodeName(open).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder() + QStringLiteral("/fifo")).constData(), 0600), 0);
    ASSERT_EQ(::mkdir(QFile::encodeName(folder() + QStringLiteral("/sub")).constData(), 0700), 0);
    ASSERT_EQ(::symlink(nativePath().constData(), QFile::encodeName(folder() + QStringLiteral("/link")).constData()), 0);
    struct Case {
        const char* name;
        QString path;
        LockFileFailure failure;
        int error;
    };
    const Case cases[] = {
        {"folder missing", dir.filePath(QStringLiteral("no/such/ports.lock")), LockFileFailure::FolderMissing, ENOENT},
        {"a FIFO", folder() + QStringLiteral("/fifo"), LockFileFailure::Unusable, EINVAL},
        {"a folder", folder() + QStringLiteral("/sub"), LockFileFailure::Unusable, EINVAL},
        {"a symbolic link", folder() + QStringLiteral("/link"), LockFileFailure::Unusable, ELOOP},
        // Anyone could put a file of their own there, and hold it.
        {"in a folder all may write", open + QStringLiteral("/ports.lock"), LockFileFailure::FolderOpenToOthers, EPERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PortLockFile lock(c.path);
        EXPECT_EQ(lock.tryLock(), LockTry::Failed);
        EXPECT_EQ(lock.failure(), c.failure);
        EXPECT_EQ(lock.error(), c.error);
    }
    EXPECT_FALSE(QFileInfo::exists(open + QStringLiteral("/ports.lock")));
}

// Real users, in processes of their own (root may become anyone): one
// outside the folder's group, one in it. Nobody in the folder's group but
// root, the "member", the other way round from the package's group.
class LockFolderUsersTest : public PortLockFileTest {
protected:
    static constexpr uid_t kUser = 65534;
    static constexpr gid_t kUserGroup = 65534;
    static constexpr gid_t kFolderGroup = 65533;

    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can run a process as another user";
        ASSERT_EQ(::chown(QFile::encodeName(folder()).constData(), 0, kFolderGroup), 0);
    }

    // Runs what in a child as kUser (in the folder's group when member),
    // which writes its answer to fd; the child waits for its pipe to close
    // before it ends, so what it holds stays held until then.
    struct Child {
        pid_t pid = -1;
        int answer = -1;
        int release = -1;
    };
    Child start(bool member, const std::function<QByteArray()>& what)
    {
        int answer[2];
        int release[2];
        EXPECT_EQ(::pipe(answer), 0);
        EXPECT_EQ(::pipe(release), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(answer[0]);
            ::close(release[1]);
            const gid_t groups[] = {kFolderGroup};
            if (::setgroups(member ? 1 : 0, groups) != 0 || ::setgid(kUserGroup) != 0 || ::setuid(kUser) != 0)
                ::_exit(2);
            const QByteArray text = what();
            [[maybe_unused]] const ssize_t w = ::write(answer[1], text.constData(), static_cast<size_t>(text.size()));
            ::close(answer[1]);
            char c = 0;
            [[maybe_unused]] const ssize_t r = ::read(release[0], &c, 1);
            ::_exit(0);
        }
        ::close(answer[1]);
        ::close(release[0]);
        return {pid, answer[0], release[1]};
    }
    static QByteArray answerOf(const Child& child)
    {
        QByteArray text;
        char buffer[512];
        ssize_t n = 0;
        while ((n = ::read(child.answer, buffer, sizeof buffer)) > 0)
            text.append(buffer, n);
        return text;
    }
    static void end(const Child& child)
    {
        ::close(child.answer);
        ::close(child.release);
        ::waitpid(child.pid, nullptr, 0);
    }
};

TEST_F(LockFolderUsersTest, OutsideTheGroupIsToldAtOnceAndDelaysNoMember)
{
    {
        PortLockFile made(path());  // there, 0660, as the package makes it
        ASSERT_EQ(made.tryLock(), LockTry::Taken);
    }
    const Child outsider = start(false, [this] {
        // Not even read-only: flock needs no more, so that would be enough.
        const int fd = ::open(nativePath().constData(), O_RDONLY);
        const int openError = fd < 0 ? errno : 0;
        PortBusLock bus;
        bus.shareWith(path());
        MonotonicWait wait;
        bool waited = false;
        CommandResult refusal;
        const bool taken = takePortBus(bus, wait, BusWait::Bounded, [&](const QString&) { waited = true; }, &refusal)
                               .has_value();
        return QByteArray::number(openError) + ' ' + QByteArray::number(int(bus.fileFailure())) + ' '
               + (taken ? "taken" : "refused") + ' ' + (waited ? "waited" : "at-once") + '\n'
               + refusal.message.toUtf8() + '\n' + refusal.detail.toUtf8();
    });
    const QList<QByteArray> lines = answerOf(outsider).split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QByteArray::number(EACCES) + ' ' + QByteArray::number(int(LockFileFailure::NotPermitted))
                            + " refused at-once");
    EXPECT_EQ(lines[1], "The ports need the group kestrune, and this session is not in it; nothing was written.");
    EXPECT_EQ(lines[2], "An administrator adds the user with \"adduser nobody kestrune\"; the group counts from the "
                        "next login.");
    // The outsider still runs; a member takes the ports straight away.
    PortBusLock member;
    member.shareWith(path());
    EXPECT_EQ(member.tryTake(), LockTry::Taken);
    member.release();
    end(outsider);
}

TEST_F(LockFolderUsersTest, AMemberMakesTheFileForTheGroupAndIsNamedWhileItHoldsIt)
{
    const Child holder = start(true, [this] {
        auto* lock = new PortLockFile(path());  // held until the child ends
        return QByteArray(lock->tryLock() == LockTry::Taken ? "taken" : "not taken");
    });
    ASSERT_EQ(answerOf(holder), "taken");
    struct stat st {};
    ASSERT_EQ(::stat(nativePath().constData(), &st), 0);
    EXPECT_EQ(st.st_uid, kUser);
    EXPECT_EQ(st.st_gid, kFolderGroup);  // not the user's own group: the others open it too
    EXPECT_EQ(st.st_mode & 07777, 0660u);
    EXPECT_EQ(st.st_size, 0);
    PortLockFile waiting(path());
    qint64 who = 0;
    EXPECT_EQ(waiting.tryLock(&who), LockTry::Busy);
    EXPECT_EQ(who, qint64(holder.pid));
    end(holder);
    EXPECT_EQ(waiting.tryLock(), LockTry::Taken);
}

TEST(LockFolderTest, MadeOnlyWhereNobodyElseCouldHaveAndOnlyForTheGroup)
{
    QTemporaryDir dir;
    const mode_t before = ::umask(077);
    const QString grouped = dir.filePath(QStringLiteral("grouped"));
    const QString alone = dir.filePath(QStringLiteral("alone"));
    EXPECT_EQ(makeLockFolder(grouped, "root"), 0);
    EXPECT_EQ(makeLockFolder(alone, "no-such-group-here"), 0);
    EXPECT_EQ(makeLockFolder(alone, "no-such-group-here"), 0);  // made meanwhile: fine
    ::umask(before);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(grouped).constData(), &st), 0);
    // The group given (root may give any), else root's alone.
    EXPECT_EQ(st.st_mode & 07777, ::geteuid() == 0 ? 02770u : 0700u);
    EXPECT_EQ(st.st_gid, ::geteuid() == 0 ? 0u : st.st_gid);
    ASSERT_EQ(::stat(QFile::encodeName(alone).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(makeLockFolder(dir.filePath(QStringLiteral("no/such")), "root"), ENOENT);

    const bool root = ::geteuid() == 0;
    EXPECT_EQ(mayMakeLockFolder(QStringLiteral("/run/kestrune")), root);
    EXPECT_EQ(mayMakeLockFolder(QStringLiteral("/run/kestrune/")), root);
    EXPECT_FALSE(mayMakeLockFolder(QStringLiteral("/tmp/kestrune")));
    EXPECT_FALSE(mayMakeLockFolder(grouped));

    // A folder KESTRUNE_LOCK_DIR names is never made, not even by root.
    const QString named = dir.filePath(QStringLiteral("named"));
    const QByteArray saved = qgetenv(kLockFolderVariable);
    qputenv(kLockFolderVariable, QFile::encodeName(named));
    makeMissingLockFolder();
    PortLockFile lock(named + QStringLiteral("/ports.lock"));
    EXPECT_EQ(lock.tryLock(), LockTry::Failed);
    EXPECT_EQ(lock.failure(), LockFileFailure::FolderMissing);
    if (saved.isNull())
        qunsetenv(kLockFolderVariable);
    else
        qputenv(kLockFolderVariable, saved);
    EXPECT_FALSE(QFileInfo::exists(named));
}

TEST(PortStackLockFileTest, TheBusLockLivesInTheLockFolder)
{
    const QByteArray saved = qgetenv(kLockFolderVariable);
    struct Case {
        const char* folder;  // KESTRUNE_LOCK_DIR, null: unset
        bool simulated;
        const char* file;
    };
    const Case cases[] = {
        {nullptr, false, "/run/kestrune/ports.lock"},
        {nullptr, true, ""},  // a simulated bus is its process's own
        {"", true, ""},
        {"/tmp/t/locks", false, "/tmp/t/locks/ports.lock"},
        {"/tmp/t/locks", true, "/tmp/t/locks/ports.lock"},  // two test processes on one bus
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.folder ? c.folder : "unset") << (c.simulated ? " simulated" : " real"));
        if (c.folder)
            qputenv(kLockFolderVariable, c.folder);
        else
            qunsetenv(kLockFolderVariable);
        EXPECT_EQ(portLockFileFor(c.simulated), QString::fromLatin1(c.file));
    }
    if (saved.isNull())
        qunsetenv(kLockFolderVariable);
    else
        qputenv(kLockFolderVariable, saved);
}

TEST(LockHolderTest, TheHolderIsReadFromTheKernelsLockList)
{
    struct stat st {};
    st.st_dev = makedev(0x103, 0x2);
    st.st_ino = 1234567;
    const struct Case {
        const char* locks;
        std::optional<pid_t> holder;
    } cases[] = {
        {"1: FLOCK  ADVISORY  WRITE 4242 103:02:1234567 0 EOF\n", 4242},
        // A waiter ("->") is not the holder; another file's lock is not ours.
        {"1: FLOCK  ADVISORY  WRITE 4242 103:02:1234567 0 EOF\n1: -> FLOCK  ADVISORY  WRITE 77 103:02:1234567 0 EOF\n",
         4242},
        {"1: FLOCK  ADVISORY  WRITE 4242 103:02:7654321 0 EOF\n", std::nullopt},
        {"1: POSIX  ADVISORY  WRITE 4242 103:02:1234567 0 EOF\n", std::nullopt},
        // This process's own lock (another thread's command) names nobody.
        {"1: FLOCK  ADVISORY  WRITE 99 103:02:1234567 0 EOF\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(flockHolderIn(c.locks, st, 99), c.holder) << c.locks;
}

TEST(PortBusLockTest, OneHolderInTheProcessAndWithTheFileAcrossProcesses)
{
    QTemporaryDir dir;
    PortBusLock bus;
    bus.shareWith(dir.filePath(QStringLiteral("ports.lock")));  // a folder of this user's own (0700)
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
