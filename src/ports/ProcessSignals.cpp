#include "ports/ProcessSignals.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <mutex>

namespace kestrune {
namespace {

constexpr std::array kStopSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Lock-free atomics may be used in a signal handler; these are read by
// whichever thread the kernel hands a signal to.
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<StopSignalAction>::is_always_lock_free);
std::atomic<int> g_depth{0};          // open StopSignalDeferral scopes, all threads
std::atomic<int> g_caught{0};         // the first stop signal of the open scopes
std::atomic<int> g_wakeFd{-1};        // written when a signal is recorded
std::atomic<StopSignalAction> g_action{nullptr};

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
        struct sigaction stop {};
        stop.sa_handler = onStopSignal;
        sigemptyset(&stop.sa_mask);
        // Restarted calls: the toolkit's reads and writes go on. The waits
        // that a stop signal ends poll the wake-up descriptor instead.
        stop.sa_flags = SA_RESTART;
        for (const int sig : kStopSignals) {
            struct sigaction inherited {};
            ::sigaction(sig, nullptr, &inherited);
            if (inherited.sa_handler != SIG_IGN)
                ::sigaction(sig, &stop, nullptr);
        }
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

} // namespace detail
} // namespace kestrune
