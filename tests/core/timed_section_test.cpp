// A pulse that nothing outside its timed path can lengthen or end: trace
// lines for a pipe wait until the close is out (a reader that does not read
// holds up nothing, one that has gone ends the process only after the
// close), a regular trace file and the monitor still see every access as it
// happens, and a job-control stop that comes mid-pulse, on whichever thread
// the kernel hands it to, stops the process only once the close is out.

#include "drawer/DrawerCommands.h"
#include "model/ModelList.h"
#include "ports/ProcessSignals.h"
#include "ports/SimulatedPortAccess.h"
#include "ports/TimedSection.h"
#include "ports/TracingPortAccess.h"
#include "DrawerFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

using namespace kestrune;
using namespace kestrune::testing;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::uint32_t kPulseMs = 300;

// Ports, a trace over them to one device, the commands, and the times of
// the writes as the monitor saw them.
struct TracedPulse {
    explicit TracedPulse(QIODevice& device) : sink(device), traced(bus, sink), commands(table, list, traced, wait)
    {
        traced.addObserver([this](const PortAccessRecord& r) {
            if (r.kind != PortAccessRecord::Kind::Write)
                return;
            std::lock_guard lock(mutex);
            writes.push_back(r);
        });
    }
    std::vector<PortAccessRecord> seenWrites()
    {
        std::lock_guard lock(mutex);
        return writes;
    }
    bool pulse() { return commands.pulse(tillModel(kPulseMs), 0x01); }

    SimulatedPortAccess bus;
    TraceSink sink;
    TracingPortAccess traced;
    MonotonicWait wait;
    ModelTable table;
    SortedModelList list;
    DrawerCommands commands;
    std::mutex mutex;
    std::vector<PortAccessRecord> writes;
};

struct Pipe {
    Pipe() { EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0); }
    ~Pipe()
    {
        closeRead();
        closeWrite();
    }
    void closeRead()
    {
        if (fds[0] >= 0)
            ::close(fds[0]);
        fds[0] = -1;
    }
    void closeWrite()
    {
        if (fds[1] >= 0)
            ::close(fds[1]);
        fds[1] = -1;
    }
    // Everything the pipe holds now, without waiting.
    QByteArray readAvailable() const
    {
        QByteArray all;
        const int flags = ::fcntl(fds[0], F_GETFL);
        ::fcntl(fds[0], F_SETFL, flags | O_NONBLOCK);
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
            all.append(buffer, n);
        ::fcntl(fds[0], F_SETFL, flags);
        return all;
    }
    // Fills the pipe to the brim, so that the next write blocks.
    void fill() const
    {
        ::fcntl(fds[1], F_SETPIPE_SZ, 4096);
        const int flags = ::fcntl(fds[1], F_GETFL);
        ::fcntl(fds[1], F_SETFL, flags | O_NONBLOCK);
        const QByteArray filler(512, 'x');
        while (::write(fds[1], filler.constData(), filler.size()) > 0) {
        }
        ::fcntl(fds[1], F_SETFL, flags);
    }
    int fds[2] = {-1, -1};
};

QByteArray line(const PortAccessRecord& r)
{
    return (formatTraceLine(r) + u'\n').toUtf8();
}

template <typename Condition>
bool waitFor(Condition condition, milliseconds bound = milliseconds(10000))
{
    const auto start = Clock::now();
    while (!condition()) {
        if (Clock::now() - start > bound)
            return false;
        std::this_thread::sleep_for(milliseconds(2));
    }
    return true;
}

TEST(TimedSection, TraceLinesForAPipeWaitForTheCloseAndAFileGetsThemAtOnce)
{
    // What reached each device by the time the monitor saw the open write,
    // and by the end.
    struct Case {
        const char* what;
        bool regularFile;
    };
    for (const Case c : {Case{"pipe", false}, Case{"regular file", true}}) {
        SCOPED_TRACE(c.what);
        Pipe pipe;
        QTemporaryDir dir;
        QFile device;
        if (c.regularFile) {
            device.setFileName(dir.filePath(QStringLiteral("trace.txt")));
            ASSERT_TRUE(device.open(QIODevice::WriteOnly));
        } else {
            ASSERT_TRUE(device.open(pipe.fds[1], QIODevice::WriteOnly | QIODevice::Unbuffered));
        }
        const auto written = [&] {
            if (!c.regularFile)
                return pipe.readAvailable();
            QFile file(device.fileName());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        TracedPulse p(device);
        QByteArray atOpen;
        p.traced.addObserver([&](const PortAccessRecord& r) {
            if (r.kind == PortAccessRecord::Kind::Write && r.value == 0x01)
                atOpen = written();
        });
        ASSERT_TRUE(p.pulse());
        const std::vector<PortAccessRecord> writes = p.seenWrites();
        ASSERT_EQ(writes.size(), 2u);  // the monitor saw both, as they came
        EXPECT_GE(writes[1].at - writes[0].at, milliseconds(kPulseMs));
        EXPECT_EQ(atOpen, c.regularFile ? line(writes[0]) : QByteArray());
        // Every line, with the time of its access.
        const QByteArray all = c.regularFile ? written() : atOpen + written();
        EXPECT_EQ(all, line(writes[0]) + line(writes[1]));
    }
}

TEST(TimedSection, AReaderThatDoesNotReadNeitherLengthensThePulseNorLosesItsLines)
{
    Pipe pipe;
    pipe.fill();
    QFile device;
    ASSERT_TRUE(device.open(pipe.fds[1], QIODevice::WriteOnly | QIODevice::Unbuffered));
    TracedPulse p(device);
    std::atomic<bool> returned{false};
    std::thread pulsing([&] {
        p.pulse();
        returned = true;
    });
    // Nobody reads: the close comes on time all the same.
    const bool closed = waitFor([&] { return p.seenWrites().size() == 2; });
    EXPECT_TRUE(closed) << "the close value never came while the reader did not read";
    const std::vector<PortAccessRecord> writes = p.seenWrites();
    if (closed) {
        EXPECT_GE(writes[1].at - writes[0].at, milliseconds(kPulseMs));
        EXPECT_LT(writes[1].at - writes[0].at, milliseconds(kPulseMs + 1000));
        // The lines wait for the reader, after the close, never before it.
        EXPECT_FALSE(returned.load());
    }
    QByteArray all;
    const bool drained = waitFor([&] {
        all += pipe.readAvailable();
        return returned.load() && all.endsWith('\n');
    });
    pulsing.join();
    ASSERT_TRUE(drained);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_TRUE(all.endsWith(line(writes[0]) + line(writes[1])));
}

TEST(TimedSectionDeathTest, AReaderThatHasGoneEndsTheProcessQuietlyAfterTheClose)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Pipe pipe;
            pipe.closeRead();
            QFile device;
            device.open(pipe.fds[1], QIODevice::WriteOnly | QIODevice::Unbuffered);
            TracedPulse p(device);
            std::chrono::nanoseconds openAt{0};
            p.traced.addObserver([&openAt](const PortAccessRecord& r) {
                if (r.kind == PortAccessRecord::Kind::Write && r.value == 0x01)
                    openAt = r.at;
                if (r.kind == PortAccessRecord::Kind::Write && r.value == 0x00)
                    std::fputs(r.at - openAt >= milliseconds(kPulseMs) ? "close written\n" : "cut short\n", stderr);
            });
            p.pulse();
            std::fputs("went on after the reader had gone\n", stderr);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGPIPE), "^close written\n$");
}

TEST(TimedSectionDeathTest, AStopSignalEndsACommandWhoseReaderDoesNotRead)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The close is out and the kept lines wait for a reader that never
    // reads: SIGTERM drops them and ends the process, as asked.
    EXPECT_EXIT(
        {
            std::thread watchdog([] {
                std::this_thread::sleep_for(milliseconds(15000));
                std::fputs("still waiting for the reader\n", stderr);
                std::_Exit(3);
            });
            watchdog.detach();
            Pipe pipe;
            pipe.fill();
            QFile device;
            device.open(pipe.fds[1], QIODevice::WriteOnly | QIODevice::Unbuffered);
            TracedPulse p(device);
            std::thread pulsing([&] { p.pulse(); });
            if (waitFor([&] { return p.seenWrites().size() == 2; }))
                std::fputs("closed\n", stderr);
            ::kill(::getpid(), SIGTERM);
            pulsing.join();
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "^closed\n$");
}

TEST(TimedSectionDeathTest, TheDialogProgramGoesOnWhenItsReaderHasGone)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setBrokenPipeIgnored(true);
            Pipe pipe;
            pipe.closeRead();
            QFile device;
            device.open(pipe.fds[1], QIODevice::WriteOnly | QIODevice::Unbuffered);
            TracedPulse p(device);
            p.pulse();
            p.sink.writeLine(QStringLiteral("after"));
            std::fputs(p.seenWrites().size() == 2 ? "went on\n" : "no pulse\n", stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "went on");
}

// A child process in a process group of its own (so a stop is not dropped
// as in an orphaned group): pulses drawer 1 of Till for kPulseMs on a worker
// thread, or on its only thread, tracing to a file; exits 0 after.
pid_t pulsingChild(const QString& tracePath, bool onWorker)
{
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    ::setpgid(0, 0);
    QFile device(tracePath);
    if (!device.open(QIODevice::WriteOnly))
        ::_exit(2);
    TracedPulse p(device);
    if (onWorker) {
        std::thread worker([&] { p.pulse(); });
        worker.join();  // the main thread idles: the kernel gives it the signal
    } else {
        p.pulse();
    }
    ::_exit(0);
}

// The child's state as waitpid tells it, bounded: stopped (by which
// signal), exited (with which status), or still running.
struct ChildState {
    bool stopped = false;
    bool exited = false;
    int value = 0;
};
ChildState waitForChild(pid_t pid, milliseconds bound = milliseconds(10000))
{
    ChildState state;
    waitFor(
        [&] {
            int status = 0;
            if (::waitpid(pid, &status, WUNTRACED | WNOHANG) != pid)
                return false;
            state.stopped = WIFSTOPPED(status);
            state.exited = WIFEXITED(status);
            state.value = state.stopped ? WSTOPSIG(status) : (state.exited ? WEXITSTATUS(status) : -1);
            return true;
        },
        bound);
    return state;
}

// Whether sig waits to be delivered to the process (not yet handled).
bool pending(pid_t pid, int sig)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& l : status.readAll().split('\n')) {
        if (l.startsWith("ShdPnd:") || l.startsWith("SigPnd:")) {
            if ((l.mid(7).trimmed().toULongLong(nullptr, 16) >> (sig - 1)) & 1)
                return true;
        }
    }
    return false;
}

TEST(TimedSection, AJobControlStopMidPulseIsTakenOnceTheCloseIsOutOnAnyThread)
{
    struct Case {
        int sig;
        bool onWorker;
        bool continuedMidPulse;  // a SIGCONT straight after: the stop is not lost
    };
    const Case cases[] = {
        {SIGTSTP, false, false}, {SIGTSTP, true, false}, {SIGTTIN, true, false},
        {SIGTTOU, false, false}, {SIGTSTP, true, true},  {SIGTSTP, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "signal " << c.sig << (c.onWorker ? ", worker thread" : ", one thread")
                                        << (c.continuedMidPulse ? ", continued at once" : ""));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("trace.txt"));
        const auto trace = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const pid_t child = pulsingChild(path, c.onWorker);
        ASSERT_GT(child, 0);
        // A regular file gets the open write's line as it happens.
        ASSERT_TRUE(waitFor([&] { return trace().contains(" 0x0001 2\n"); })) << "the pulse did not begin";
        ::kill(child, c.sig);
        if (c.continuedMidPulse) {
            // Once handled: a SIGCONT drops a stop the kernel has not yet
            // handed over, with or without a handler.
            EXPECT_TRUE(waitFor([&] { return !pending(child, c.sig); }));
            ::kill(child, SIGCONT);
        }
        const ChildState stopped = waitForChild(child);
        const QByteArray atStop = trace();
        ::kill(child, SIGCONT);
        const ChildState ended = waitForChild(child);
        if (!ended.exited)
            ::kill(child, SIGKILL);
        EXPECT_TRUE(stopped.stopped && stopped.value == c.sig) << "not stopped by the signal";
        EXPECT_TRUE(atStop.contains(" 0x0000 2\n")) << "stopped before the close:\n" << atStop.constData();
        EXPECT_TRUE(ended.exited && ended.value == 0);
        const QList<QByteArray> lines = atStop.trimmed().split('\n');
        if (lines.size() == 2) {
            const double length = lines[1].split(' ')[0].toDouble() - lines[0].split(' ')[0].toDouble();
            EXPECT_GE(length, kPulseMs / 1000.0 - 1e-6);
            EXPECT_LT(length, kPulseMs / 1000.0 + 1.0);
        }
    }
}

TEST(TimedSection, AJobControlStopOutsideAPulseStopsTheProcessAtOnce)
{
    // No section open: the process stops as it would without a handler, and
    // goes on when continued.
    for (const int sig : {SIGTSTP, SIGTTIN, SIGTTOU}) {
        SCOPED_TRACE(sig);
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::setpgid(0, 0);
            installProcessSignals();
            { const TimedSection opened; }  // one came and went before
            ::close(go[1]);
            char c = 0;
            [[maybe_unused]] const ssize_t n = ::read(go[0], &c, 1);
            ::_exit(7);
        }
        ::close(go[0]);
        // Sent once the handler is in place, to the handler.
        const bool caught = waitFor([&] {
            QFile status(QStringLiteral("/proc/%1/status").arg(child));
            if (!status.open(QIODevice::ReadOnly))
                return false;
            for (const QByteArray& l : status.readAll().split('\n')) {
                if (l.startsWith("SigCgt:"))
                    return ((l.mid(7).trimmed().toULongLong(nullptr, 16) >> (sig - 1)) & 1) != 0;
            }
            return false;
        });
        EXPECT_TRUE(caught);
        ::kill(child, sig);
        const ChildState stopped = waitForChild(child);
        ::kill(child, SIGCONT);
        ::close(go[1]);
        const ChildState ended = waitForChild(child);
        if (!ended.exited)
            ::kill(child, SIGKILL);
        EXPECT_TRUE(stopped.stopped && stopped.value == sig);
        EXPECT_TRUE(ended.exited && ended.value == 7);
    }
}

} // namespace
