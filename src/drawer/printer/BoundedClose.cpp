#include "drawer/printer/BoundedClose.h"

#include "ports/ProcessSignals.h"

#include <pthread.h>
#include <signal.h>
#include <time.h>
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

bool closeWithin(int fd, std::chrono::milliseconds bound)
{
    installProcessSignals();
    const int cancel = linkCancelSignal();
    // A timer that signals this thread only: at the bound, then every 20 ms,
    // in case the first signal came in the instant before the close began
    // to wait.
    sigevent event {};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = cancel;
    event._sigev_un._tid = ::gettid();
    timer_t timer {};
    const bool timed = ::timer_create(CLOCK_MONOTONIC, &event, &timer) == 0;
    // Without a timer (none to be had) the close is a plain one.
    if (timed) {
        itimerspec when {};
        when.it_value = toTimespec(std::max(bound, std::chrono::milliseconds{1}));
        when.it_interval = toTimespec(std::chrono::milliseconds{20});
        ::timer_settime(timer, 0, &when, nullptr);
    }
    sigset_t only {};
    sigset_t before {};
    sigemptyset(&only);
    sigaddset(&only, cancel);
    ::pthread_sigmask(SIG_UNBLOCK, &only, &before);

    const auto start = std::chrono::steady_clock::now();
    // Never repeated: the descriptor is gone even when the close was cut
    // short (EINTR).
    ::close(fd);
    const auto took = std::chrono::steady_clock::now() - start;

    if (timed)
        ::timer_delete(timer);
    // A signal of the timer that came after the close is taken here, while
    // the signal is still unblocked; none is left pending.
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return took < bound;
}

} // namespace kestrune
