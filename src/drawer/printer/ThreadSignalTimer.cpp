#include "drawer/printer/ThreadSignalTimer.h"

#include "ports/ProcessSignals.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>

namespace kestrune {
namespace {

timespec toTimespec(std::chrono::nanoseconds ns)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(ns);
    return {static_cast<time_t>(seconds.count()), static_cast<long>((ns - seconds).count())};
}

} // namespace

ThreadSignalTimer::ThreadSignalTimer(std::chrono::nanoseconds first, std::chrono::nanoseconds every)
{
    installProcessSignals();
    const int cancel = linkCancelSignal();
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = cancel;
    event._sigev_un._tid = ::gettid();
    m_armed = ::timer_create(CLOCK_MONOTONIC, &event, &m_timer) == 0;
    if (m_armed) {
        itimerspec when{};
        // A zero it_value would disarm the timer.
        when.it_value = toTimespec(std::max(first, std::chrono::nanoseconds{1000}));
        when.it_interval = toTimespec(std::max(every, std::chrono::nanoseconds{1000}));
        ::timer_settime(m_timer, 0, &when, nullptr);
    }
    sigset_t only{};
    sigemptyset(&only);
    sigaddset(&only, cancel);
    ::pthread_sigmask(SIG_UNBLOCK, &only, &m_maskBefore);
}

ThreadSignalTimer::~ThreadSignalTimer()
{
    if (m_armed)
        ::timer_delete(m_timer);
    // A signal the timer sent before it went was taken while the signal was
    // still unblocked: none is left pending for the mask put back here.
    ::pthread_sigmask(SIG_SETMASK, &m_maskBefore, nullptr);
}

} // namespace kestrune
