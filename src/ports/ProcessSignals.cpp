#include "ports/ProcessSignals.h"

#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <mutex>

namespace kestrune {
namespace {

constexpr std::array kStopSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array kJobStopSignals{SIGTSTP, SIGTTIN, SIGTTOU};

// Lock-free atomics may be used in a signal handler; these are read by
// whichever thread the kernel hands a signal to.
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<StopSignalAction>::is_always_lock_free);
std::atomic<int> g_depth{0};          // open StopSignalDeferral scopes, all threads
std::atomic<int> g_caught{0};         // the first stop signal of the open scopes
std::atomic<int> g_wakeFd{-1};        // written when a signal is recorded
std::atomic<StopSignalAction> g_action{nullptr};

static_assert(std::atomic<bool>::is_always_lock_free);
std::atomic<int> g_timedDepth{0};     // open TimedSection scopes, all threads
std::atomic<int> g_stopping{0};       // job-control handlers running now, all threads
std::atomic<int> g_heldJobStop{0};    // the first job-control stop of the open sections
std::atomic<bool> g_heldPipe{false};  // a SIGPIPE came while a section was open
std::atomic<bool> g_pipeIgnored{false};

extern "C" void onStopSignal(int sig)
{
    const int savedErrno = errno;
    if (g_depth.load() > 0) {
        int none = 0;
        g_caught.compare_exchange_strong(none, sig);
        if (const int fd = g_wakeFd.load(); fd >= 0) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t n = ::write(fd, &one, sizeof one);
        }
    } else if (const StopSignalAction action = g_action.load()) {
        action(sig);
    } else {
        // The default action, as if there were no handler: raised now, it
        // waits (blocked while this handler runs) and ends the process the
        // moment the handler returns.
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        sigemptyset(&byDefault.sa_mask);
        ::sigaction(sig, &byDefault, nullptr);
        ::raise(sig);
    }
    errno = savedErrno;
}

// The default action of a job-control stop, taken from its handler: the
// handler steps aside, the signal is raised again (it waits, blocked while
// the handler runs) and let through, so the process stops right here, with
// the signal the shell expects to see; continued, the handler is put back.
// In an orphaned process group the kernel drops the signal instead, as it
// would without a handler.
extern "C" void onJobStop(int sig);

// The job-control stops' handler, as installed (and put back).
struct sigaction restartingAction(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return action;
}

struct sigaction jobStopAction()
{
    return restartingAction(onJobStop);
}

// A signal the process was started to ignore (nohup, a background job's
// SIGTTOU under some shells) stays ignored.
void handleUnlessIgnored(int sig, const struct sigaction& action)
{
    struct sigaction inherited {};
    ::sigaction(sig, nullptr, &inherited);
    if (inherited.sa_handler != SIG_IGN)
        ::sigaction(sig, &action, nullptr);
}

void stopByDefault(int sig)
{
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(sig, &byDefault, nullptr);
    ::raise(sig);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    sigset_t before;
    ::pthread_sigmask(SIG_UNBLOCK, &only, &before);  // the process stops here
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    // The handler itself, not the disposition found above: a handler taking
    // the same stop on another thread may have set the default meanwhile.
    const struct sigaction mine = jobStopAction();
    ::sigaction(sig, &mine, nullptr);
}

// Held, a SIGTTOU the kernel sends for a background write to a terminal
// (with stty tostop) comes again each time the write is restarted, until
// the section closes and the stop is taken. No trace line reaches a terminal
// during a section, so only another thread's write can do that.
extern "C" void onJobStop(int sig)
{
    const int savedErrno = errno;
    // Announced before the sections are counted, and a section counts itself
    // before it looks here (both sequentially consistent): either this sees
    // the section and holds the signal, or the section waits for this stop.
    ++g_stopping;
    if (g_timedDepth.load() > 0) {
        int none = 0;
        g_heldJobStop.compare_exchange_strong(none, sig);
    } else {
        stopByDefault(sig);
    }
    --g_stopping;
    errno = savedErrno;
}

extern "C" void onBrokenPipe(int sig)
{
    if (g_pipeIgnored.load())
        return;
    if (g_timedDepth.load() > 0) {
        g_heldPipe.store(true);
        return;
    }
    onStopSignal(sig);
}

extern "C" void onLinkCancel(int) {}

} // namespace

int linkCancelSignal()
{
    return SIGRTMIN + 1;
}

void installProcessSignals()
{
    static std::once_flag once;
    std::call_once(once, [] {
        g_wakeFd.store(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
        // Restarted calls: the toolkit's reads and writes go on. The waits
        // that a stop signal ends poll the wake-up descriptor instead.
        for (const int sig : kStopSignals)
            handleUnlessIgnored(sig, restartingAction(onStopSignal));
        for (const int sig : kJobStopSignals)
            handleUnlessIgnored(sig, jobStopAction());
        // A handler, not SIG_IGN: a program this one starts gets the default
        // action, as an ignored signal would be passed on to it.
        handleUnlessIgnored(SIGPIPE, restartingAction(onBrokenPipe));
        // No SA_RESTART: the call it is sent to must end with EINTR.
        struct sigaction cancel {};
        cancel.sa_handler = onLinkCancel;
        sigemptyset(&cancel.sa_mask);
        cancel.sa_flags = 0;
        ::sigaction(linkCancelSignal(), &cancel, nullptr);
    });
}

void setStopSignalAction(StopSignalAction action)
{
    installProcessSignals();
    g_action.store(action);
}

void setBrokenPipeIgnored(bool ignored)
{
    installProcessSignals();
    g_pipeIgnored.store(ignored);
}

namespace detail {

void openDeferral()
{
    installProcessSignals();
    ++g_depth;
}

int closeDeferral()
{
    if (--g_depth > 0)
        return 0;
    // A signal recorded for the scopes now closed; a scope that opened
    // meanwhile gets it again from the caller's raise.
    const int sig = g_caught.exchange(0);
    if (const int fd = g_wakeFd.load(); fd >= 0 && g_depth.load() == 0) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = ::read(fd, &count, sizeof count);
    }
    return sig;
}

int caughtStopSignal()
{
    return g_caught.load();
}

int stopWakeFd()
{
    return g_wakeFd.load();
}

void openTimedSection()
{
    installProcessSignals();
    ++g_timedDepth;
    // A stop that another thread's handler is taking began before this
    // section: it happens (and the process is continued) before the pulse.
    while (g_stopping.load() > 0) {
        const timespec pause{0, 200000};
        ::nanosleep(&pause, nullptr);
    }
}

HeldBySection closeTimedSection()
{
    if (--g_timedDepth > 0)
        return {};
    return {true, g_heldPipe.exchange(false), g_heldJobStop.exchange(0)};
}

bool timedSectionOpen()
{
    return g_timedDepth.load() > 0;
}

} // namespace detail
} // namespace kestrune
