#pragma once
// The blocking wait of a pulse, behind an interface so tests can use a fake
// clock instead of sleeping.

#include <cstdint>

namespace kestrune {

class Wait {
public:
    virtual ~Wait() = default;
    // Blocks for ms milliseconds. Returns false when the wait ended early
    // because the program was asked to stop (a signal); the caller must still
    // leave the hardware in a safe state.
    virtual bool waitMs(std::uint32_t ms) = 0;
};

// Sleeps to an absolute CLOCK_MONOTONIC deadline with the thread's timer
// slack lowered to 1 ns, so the wait is as long as asked for to within the
// scheduler's wake-up latency. SIGINT, SIGTERM, SIGHUP and SIGQUIT that
// arrive during the wait end it early; see StopSignalDeferral.
class MonotonicWait final : public Wait {
public:
    bool waitMs(std::uint32_t ms) override;
};

// While alive, SIGINT, SIGTERM, SIGHUP and SIGQUIT are caught instead of
// ending the process; the destructor restores the previous handlers and then
// raises the first signal caught, so the process ends (or the previous handler
// runs) only after the code in scope has finished. Scopes nest.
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
