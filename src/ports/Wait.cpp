#include "ports/Wait.h"

#include "ports/ProcessSignals.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <limits>

namespace kestrune {
namespace {

void wake(int fd)
{
    const std::uint64_t one = 1;
    // A full counter already means "wake"; nothing else can go wrong here.
    [[maybe_unused]] const ssize_t n = ::write(fd, &one, sizeof one);
}

void drain(int fd)
{
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = ::read(fd, &count, sizeof count);
}

constexpr long kSpinNs = 200000;

timespec plusMs(timespec t, std::uint32_t ms)
{
    t.tv_sec += static_cast<time_t>(ms / 1000);
    t.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
    if (t.tv_nsec >= 1000000000L) {
        t.tv_sec += 1;
        t.tv_nsec -= 1000000000L;
    }
    return t;
}

timespec toTimespec(Wait::TimePoint t)
{
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch());
    const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    return {static_cast<time_t>(seconds.count()), static_cast<long>((sinceEpoch - seconds).count())};
}

timespec minus(timespec t, long ns)
{
    t.tv_nsec -= ns;
    while (t.tv_nsec < 0) {
        t.tv_nsec += 1000000000L;
        t.tv_sec -= 1;
    }
    return t;
}

bool before(const timespec& a, const timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

void lowerTimerSlack()
{
    // The default 50 us slack would lengthen the fallback sleep below; 1 ns
    // asks for none.
    static thread_local bool done = false;
    if (!done) {
        prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
        done = true;
    }
}

} // namespace

MonotonicWait::MonotonicWait()
    : m_timerFd(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)),
      m_cancelFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

MonotonicWait::~MonotonicWait()
{
    if (m_timerFd >= 0)
        ::close(m_timerFd);
    if (m_cancelFd >= 0)
        ::close(m_cancelFd);
}

void MonotonicWait::cancel()
{
    m_cancelled.store(true);
    if (m_cancelFd >= 0)
        wake(m_cancelFd);
}

void MonotonicWait::resetCancel()
{
    m_cancelled.store(false);
    if (m_cancelFd >= 0)
        drain(m_cancelFd);
}

bool MonotonicWait::stopOrCancel() const
{
    return StopSignalDeferral::stopRequested() || m_cancelled.load();
}

bool Wait::waitUntil(TimePoint deadline)
{
    const auto left = std::max(deadline - now(), TimePoint::duration::zero());
    using Rep = std::chrono::milliseconds::rep;
    const Rep ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    const Rep most = std::numeric_limits<std::uint32_t>::max();
    return waitMs(static_cast<std::uint32_t>(std::min(ms, most)));
}

Wait::TimePoint MonotonicWait::now() const
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::seconds(t.tv_sec)
                                                                     + std::chrono::nanoseconds(t.tv_nsec)));
}

bool MonotonicWait::waitMs(std::uint32_t ms)
{
    return waitUntil(now() + std::chrono::milliseconds(ms));
}

bool MonotonicWait::waitUntil(TimePoint deadline)
{
    lowerTimerSlack();
    timespec current{};
    const timespec endAt = toTimespec(deadline);
    // Sleep to just before the deadline, then spin the last stretch: waking
    // takes tens of microseconds, reading the clock well under one.
    const timespec wakeAt = minus(endAt, kSpinNs);
    if (stopOrCancel())
        return false;

    itimerspec timer{};
    timer.it_value = wakeAt;
    const bool armed = m_timerFd >= 0 && m_cancelFd >= 0
                       && ::timerfd_settime(m_timerFd, TFD_TIMER_ABSTIME, &timer, nullptr) == 0;
    if (armed) {
        std::array<pollfd, 3> fds{{{m_timerFd, POLLIN, 0}, {m_cancelFd, POLLIN, 0}, {-1, POLLIN, 0}}};
        fds[2].fd = detail::stopWakeFd();  // written when a deferral records a stop signal
        for (;;) {
            if (stopOrCancel())
                return false;
            const int rc = ::poll(fds.data(), fds.size(), -1);
            if (rc < 0 && errno != EINTR)
                break;  // cannot wait this way: spin the rest
            if (rc > 0 && (fds[0].revents & POLLIN)) {
                drain(m_timerFd);
                break;
            }
            // A stop signal or a cancel woke the poll: the check above ends
            // it. A wake-up left from a scope that has closed is dropped.
            if (rc > 0 && (fds[2].revents & POLLIN) && !StopSignalDeferral::stopRequested())
                drain(fds[2].fd);
        }
    } else {
        // No timer or eventfd to be had (file descriptors exhausted): sleep in
        // short stretches, so a cancel is seen within one of them.
        for (;;) {
            if (stopOrCancel())
                return false;
            clock_gettime(CLOCK_MONOTONIC, &current);
            if (!before(current, wakeAt))
                break;
            const timespec slice = plusMs(current, 10);
            const timespec until = before(slice, wakeAt) ? slice : wakeAt;
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
        }
    }
    do {
        if (stopOrCancel())
            return false;
        clock_gettime(CLOCK_MONOTONIC, &current);
    } while (before(current, endAt));
    return true;
}

StopSignalDeferral::StopSignalDeferral()
{
    detail::openDeferral();
}

StopSignalDeferral::~StopSignalDeferral()
{
    // The signal goes to the process's handler again, now that no scope
    // holds it back (or to the scope another thread opened meanwhile).
    if (const int sig = detail::closeDeferral(); sig != 0)
        std::raise(sig);
}

bool StopSignalDeferral::stopRequested()
{
    return detail::caughtStopSignal() != 0;
}

int StopSignalDeferral::stopSignal()
{
    return detail::caughtStopSignal();
}

} // namespace kestrune
