#include "ports/Wait.h"

#include <sys/prctl.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <ctime>

namespace kestrune {
namespace {

constexpr std::array kStopSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

volatile std::sig_atomic_t g_caughtSignal = 0;
int g_depth = 0;
std::array<struct sigaction, kStopSignals.size()> g_previous{};

extern "C" void rememberStopSignal(int sig)
{
    if (g_caughtSignal == 0)
        g_caughtSignal = sig;
}

constexpr long kSpinNs = 200000;

timespec minus(timespec t, long ns)
{
    t.tv_nsec -= ns;
    while (t.tv_nsec < 0) {
        t.tv_nsec += 1000000000L;
        t.tv_sec -= 1;
    }
    return t;
}

void lowerTimerSlack()
{
    // The default 50 us slack would lengthen every pulse; 1 ns asks for none.
    static thread_local bool done = false;
    if (!done) {
        prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
        done = true;
    }
}

} // namespace

bool MonotonicWait::waitMs(std::uint32_t ms)
{
    lowerTimerSlack();
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += static_cast<time_t>(ms / 1000);
    deadline.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    // Sleep to just before the deadline, then spin the last stretch: waking
    // from a sleep takes tens of microseconds, reading the clock well under one.
    const timespec wake = minus(deadline, kSpinNs);
    for (;;) {
        if (StopSignalDeferral::stopRequested())
            return false;
        const int rc = clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr);
        if (rc != EINTR)
            break;  // 0, or a bad deadline, which cannot happen here
    }
    timespec now{};
    do {
        if (StopSignalDeferral::stopRequested())
            return false;
        clock_gettime(CLOCK_MONOTONIC, &now);
    } while (now.tv_sec < deadline.tv_sec || (now.tv_sec == deadline.tv_sec && now.tv_nsec < deadline.tv_nsec));
    return true;
}

StopSignalDeferral::StopSignalDeferral()
{
    if (g_depth++ > 0)
        return;
    g_caughtSignal = 0;
    struct sigaction sa {};
    sa.sa_handler = rememberStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: the sleep must see EINTR
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        sigaction(kStopSignals[i], nullptr, &g_previous[i]);
        // A signal the process was started to ignore (nohup, background jobs)
        // stays ignored: it must neither cut the pulse short nor end the program.
        if (g_previous[i].sa_handler != SIG_IGN)
            sigaction(kStopSignals[i], &sa, nullptr);
    }
}

StopSignalDeferral::~StopSignalDeferral()
{
    if (--g_depth > 0)
        return;
    for (std::size_t i = 0; i < kStopSignals.size(); ++i)
        sigaction(kStopSignals[i], &g_previous[i], nullptr);
    const int sig = g_caughtSignal;
    g_caughtSignal = 0;
    if (sig != 0)
        std::raise(sig);
}

bool StopSignalDeferral::stopRequested()
{
    return g_caughtSignal != 0;
}

int StopSignalDeferral::stopSignal()
{
    return g_caughtSignal;
}

} // namespace kestrune
