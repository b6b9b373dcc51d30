// A real kestrunectl on the simulated bus, as a technician's shell runs it:
// a pulse keeps its length and its close when the trace's reader has gone or
// does not read, and when Ctrl-Z (SIGTSTP) comes mid-pulse; the stop is
// taken once the close is out, and SIGCONT lets the command finish. Without
// a pulse, SIGTSTP stops the program at once.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

template <typename Condition>
bool waitFor(Condition condition, milliseconds bound = milliseconds(15000))
{
    const auto start = Clock::now();
    while (!condition()) {
        if (Clock::now() - start > bound)
            return false;
        std::this_thread::sleep_for(milliseconds(2));
    }
    return true;
}

QByteArray fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A settings folder with a 1000 ms port pulse and a 1000 ms RTS line pulse.
class Settings {
public:
    Settings()
    {
        QFile file(path());
        if (file.open(QIODevice::WriteOnly)) {
            file.write("[Slow]\nGPIO=0\nopenaddr=378\nopen1=1\nclose=0\nstatus=379\nstatusmask=40\nsleep=1000\n"
                       "[Line]\nconnection=serial\ndevice=/dev/ttyS0\ntrigger=rts\nsleep=1000\n");
        }
    }
    QString path() const { return m_dir.filePath(QStringLiteral("pulses.ini")); }
    QString file(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private:
    QTemporaryDir m_dir;
};

// kestrunectl --simulate ARGS in a process group of its own (as a shell with
// job control starts it: a stop is not dropped as in an orphaned group),
// standard output to outFd (-1: /dev/null), standard error to errPath.
pid_t startCtl(const std::vector<std::string>& args, int outFd, const QString& errPath)
{
    std::vector<std::string> all{KESTRUNECTL_PROGRAM, "--simulate"};
    all.insert(all.end(), args.begin(), args.end());
    const QByteArray err = QFile::encodeName(errPath);
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    ::setpgid(0, 0);
    const int devNull = ::open("/dev/null", O_RDWR);
    ::dup2(devNull, STDIN_FILENO);
    ::dup2(outFd >= 0 ? outFd : devNull, STDOUT_FILENO);
    const int errFd = ::open(err.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(errFd, STDERR_FILENO);
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    ::setenv("LANG", "C.UTF-8", 1);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

struct Ended {
    bool stopped = false;
    bool exited = false;
    bool signalled = false;
    int value = 0;
};

// How the child is now, as waitpid tells it; waits for a change, bounded.
Ended waitForChange(pid_t pid, milliseconds bound = milliseconds(15000))
{
    Ended e;
    waitFor(
        [&] {
            int status = 0;
            if (::waitpid(pid, &status, WUNTRACED | WNOHANG) != pid)
                return false;
            e.stopped = WIFSTOPPED(status);
            e.exited = WIFEXITED(status);
            e.signalled = WIFSIGNALED(status);
            e.value = e.stopped ? WSTOPSIG(status) : e.exited ? WEXITSTATUS(status) : WTERMSIG(status);
            return true;
        },
        bound);
    if (!e.stopped && !e.exited && !e.signalled) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    return e;
}

// Seconds between the first two lines of a trace.
double pulseLength(const QByteArray& trace)
{
    const QList<QByteArray> lines = trace.trimmed().split('\n');
    if (lines.size() < 2)
        return -1;
    return lines[1].split(' ')[0].toDouble() - lines[0].split(' ')[0].toDouble();
}

// The field of /proc/PID/stat after the command name: R, S, T...
char processState(pid_t pid)
{
    const QByteArray stat = fileText(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype end = stat.lastIndexOf(')');
    return end >= 0 && end + 2 < stat.size() ? stat[end + 2] : '?';
}

TEST(CliPulseSurvives, CtrlZMidPulseStopsTheCommandOnlyOnceTheCloseIsOut)
{
    struct Case {
        const char* what;
        std::vector<std::string> command;
        const char* opened;  // the trace line of the open write
        const char* closed;  // and of the close (the sequence's last write)
        double seconds;      // from the open write to the next access
    };
    const Case cases[] = {
        {"port pulse", {"--model", "Slow", "open", "1"}, " write 0x0378 0x0001 2", " write 0x0378 0x0000 2", 1.0},
        {"line pulse", {"--model", "Line", "open", "1"}, " rts 1 /dev/ttyS0", " rts 0 /dev/ttyS0", 1.0},
        // Its pins driven within the 200 ms wait.
        {"Open Port", {"open-port"}, " write 0x002F 0x00FF 2", " write 0x048F 0x0008 2", 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings settings;
        const QString trace = settings.file("trace.txt");
        std::vector<std::string> args{"--settings", QFile::encodeName(settings.path()).toStdString(), "--trace",
                                      QFile::encodeName(trace).toStdString()};
        args.insert(args.end(), c.command.begin(), c.command.end());
        const pid_t pid = startCtl(args, -1, settings.file("err.txt"));
        ASSERT_GT(pid, 0);
        // A trace file gets the open write's line as it happens.
        ASSERT_TRUE(waitFor([&] { return fileText(trace).contains(c.opened); })) << "the pulse did not begin";
        ::kill(pid, SIGTSTP);
        const Ended stopped = waitForChange(pid);
        const QByteArray atStop = fileText(trace);
        const char state = processState(pid);
        ::kill(pid, SIGCONT);
        const Ended ended = stopped.stopped ? waitForChange(pid) : stopped;
        EXPECT_TRUE(stopped.stopped && stopped.value == SIGTSTP);
        EXPECT_EQ(state, 'T');
        EXPECT_TRUE(atStop.contains(c.closed)) << "stopped before the close:\n" << atStop.constData();
        // From the open write's line (a line pulse's trace begins with the
        // trigger line set low as the port opens).
        const QByteArray fromOpen = atStop.mid(atStop.lastIndexOf('\n', atStop.indexOf(c.opened)) + 1);
        const double length = pulseLength(fromOpen);
        EXPECT_GE(length, c.seconds - 0.001) << fromOpen.constData();
        EXPECT_LT(length, c.seconds + 1.0) << fromOpen.constData();
        EXPECT_TRUE(ended.exited && ended.value == 0) << "after SIGCONT: " << ended.value;
    }
}

TEST(CliPulseSurvives, WithoutAPulseCtrlZStopsTheCommandAndSigcontResumesIt)
{
    Settings settings;
    // Waits for a drawer that never closes (the floating bus reads open).
    const pid_t pid = startCtl({"--settings", QFile::encodeName(settings.path()).toStdString(), "--model", "Slow",
                                "--input", "379=FF", "wait-close", "--timeout", "3", "--interval", "50"},
                               -1, settings.file("err.txt"));
    ASSERT_GT(pid, 0);
    // Once its handlers are in place (SigCgt), so the handler takes the stop.
    const bool handled = waitFor([&] {
        for (const QByteArray& l : fileText(QStringLiteral("/proc/%1/status").arg(pid)).split('\n')) {
            if (l.startsWith("SigCgt:"))
                return ((l.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTSTP - 1)) & 1) != 0;
        }
        return false;
    });
    EXPECT_TRUE(handled);
    ::kill(pid, SIGTSTP);
    const Ended stopped = waitForChange(pid);
    EXPECT_TRUE(stopped.stopped && stopped.value == SIGTSTP);
    EXPECT_EQ(processState(pid), 'T');
    ::kill(pid, SIGCONT);
    const Ended ended = stopped.stopped ? waitForChange(pid) : stopped;
    EXPECT_TRUE(ended.exited && ended.value == 3) << "wait-close did not time out as usual: " << ended.value;
}

TEST(CliPulseSurvives, AReaderThatHasGoneEndsTheCommandByItsSignalAfterTheWholePulse)
{
    Settings settings;
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    ::close(fds[0]);  // the reader has gone before the first line
    const auto start = Clock::now();
    const pid_t pid = startCtl({"--settings", QFile::encodeName(settings.path()).toStdString(), "--model", "Slow",
                                "--trace", "-", "open", "1"},
                               fds[1], settings.file("err.txt"));
    ::close(fds[1]);
    ASSERT_GT(pid, 0);
    const Ended ended = waitForChange(pid);
    // As `yes | head` ends: by SIGPIPE (the shell's 141), with nothing said;
    // the lines came after the close, so not before the whole pulse.
    EXPECT_TRUE(ended.signalled && ended.value == SIGPIPE) << ended.value;
    EXPECT_GE(Clock::now() - start, milliseconds(1000));
    EXPECT_EQ(fileText(settings.file("err.txt")), QByteArray());
}

TEST(CliPulseSurvives, AReaderThatDoesNotReadGetsTheLinesAfterAWholePulse)
{
    Settings settings;
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    // Full before the command starts: its first write waits for the reader.
    ::fcntl(fds[1], F_SETPIPE_SZ, 4096);
    ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
    const QByteArray filler(512, '#');
    while (::write(fds[1], filler.constData(), filler.size()) > 0) {
    }
    ::fcntl(fds[1], F_SETFL, 0);
    const pid_t pid = startCtl({"--settings", QFile::encodeName(settings.path()).toStdString(), "--model", "Slow",
                                "--trace", "-", "open", "1"},
                               fds[1], settings.file("err.txt"));
    ::close(fds[1]);
    ASSERT_GT(pid, 0);
    // The reader does not read for two seconds longer than the pulse. Had a
    // line been written mid-pulse, the pulse would have lasted that long.
    std::this_thread::sleep_for(milliseconds(3000));
    EXPECT_NE(processState(pid), 'Z') << "ended without writing its lines";
    // Everything, until the command closes its end (bounded).
    QByteArray all;
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    const bool drained = waitFor([&] {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
            all.append(buffer, n);
        return n == 0;
    });
    ::close(fds[0]);
    EXPECT_TRUE(drained);
    const Ended ended = waitForChange(pid);
    EXPECT_TRUE(ended.exited && ended.value == 0);
    const QByteArray trace = all.mid(all.lastIndexOf('#') + 1);
    EXPECT_TRUE(trace.contains(" write 0x0378 0x0001 2\n") && trace.contains(" write 0x0378 0x0000 2\n"))
        << trace.constData();
    EXPECT_GE(pulseLength(trace), 0.999);
    EXPECT_LT(pulseLength(trace), 2.0);
}

} // namespace
