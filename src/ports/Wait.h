#pragma once
// The blocking wait of a pulse, behind an interface so tests can use a fake
// clock instead of sleeping.

#include <atomic>
#include <chrono>
#include <cstdint>

namespace kestrune {

class Wait {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~Wait() = default;
    // Blocks for ms milliseconds. Returns false when the wait ended early
    // because the program was asked to stop (a signal) or the wait was
    // cancelled; the caller must still leave the hardware in a safe state.
    virtual bool waitMs(std::uint32_t ms) = 0;

    // The clock that waitUntil's deadlines are on.
    virtual TimePoint now() const { return std::chrono::steady_clock::now(); }
    // Blocks until deadline (not at all when it has passed), and returns as
    // waitMs does. A caller that times something from an earlier moment (a
    // pulse from its open write) takes now() then, so that a delay before the
    // wait begins (the thread preempted) does not lengthen what it times.
    // This default waits the whole milliseconds left, rounded up.
    virtual bool waitUntil(TimePoint deadline);

    // Callable from any thread: ends the wait in progress at once, and every
    // later one, until resetCancel(). A pulse's Stop button uses it while the
    // pulse waits on another thread. Waits that never block need neither.
    virtual void cancel() {}
    virtual void resetCancel() {}
};

// Waits to an absolute CLOCK_MONOTONIC deadline: a timerfd (which has no
// timer slack) wakes the thread just before it and the last stretch is spun,
// so the wait is as long as asked for to within the scheduler's wake-up
// latency. SIGINT, SIGTERM, SIGHUP and SIGQUIT that arrive during the wait,
// on any thread of the process, end it early (see StopSignalDeferral), and
// so does cancel() from another thread.
class MonotonicWait final : public Wait {
public:
    MonotonicWait();
    ~MonotonicWait() override;
    MonotonicWait(const MonotonicWait&) = delete;
    MonotonicWait& operator=(const MonotonicWait&) = delete;

    bool waitMs(std::uint32_t ms) override;
    // Read from CLOCK_MONOTONIC itself, the clock the wait sleeps on.
    TimePoint now() const override;
    bool waitUntil(TimePoint deadline) override;
    void cancel() override;
    void resetCancel() override;
    bool cancelled() const { return m_cancelled.load(); }

private:
    bool stopOrCancel() const;

    std::atomic<bool> m_cancelled{false};
    int m_timerFd = -1;   // armed with each wait's wake-up time
    int m_cancelFd = -1;  // an eventfd that cancel() writes to wake the wait
};

// While alive, SIGINT, SIGTERM, SIGHUP and SIGQUIT are held back instead of
// ending the process; when the last scope closes, the first signal caught is
// raised again, so the process ends (or the program's stop action runs) only
// after the code in scope has finished. Scopes nest, also across threads (a
// drawer test and a pulse of the window): a scope is only a count, and the
// handler that consults it is the process's own, installed once (see
// ports/ProcessSignals.h).
class StopSignalDeferral {
public:
    StopSignalDeferral();
    ~StopSignalDeferral();
    StopSignalDeferral(const StopSignalDeferral&) = delete;
    StopSignalDeferral& operator=(const StopSignalDeferral&) = delete;

    // True once a stop signal has arrived during this (outermost) scope.
    static bool stopRequested();
    // The first stop signal caught in this scope (SIGINT, ...), or 0.
    static int stopSignal();
};

} // namespace kestrune
