#pragma once
// The bounded wait for a lock that another command (or another program)
// holds: the port bus of one machine, a printer device. The lock is tried
// without blocking, and again every few milliseconds on the given Wait,
// until it is taken or the deadline has passed; so the wait ends at the
// deadline at the latest, and early on a cancel of the Wait or a stop
// signal, exactly as a pulse's own wait does. Whoever waits is told once,
// the first time the lock is found taken, so that it can say so.

#include "ports/Wait.h"

#include <chrono>
#include <functional>

namespace kestrune {

// What one try of a lock found.
enum class LockTry {
    Taken,   // the caller holds it now
    Busy,    // someone else holds it
    Failed,  // it cannot be taken at all (the lock file cannot be opened); trying again does not help
};

// How a bounded wait for a lock ended.
enum class LockWaitEnd {
    Taken,
    TimedOut,  // still held by another at the deadline
    Stopped,   // the wait was cancelled or a stop signal came
    Failed,    // tryTake said Failed
};

// Between two tries: short against the pulses the lock guards (tens to
// thousands of milliseconds), long against one try (a system call).
inline constexpr std::chrono::milliseconds kLockRetryInterval{5};

// Tries tryTake until it gives Taken or Failed, or until deadline (on
// wait's clock) has passed; the first try is made at once, also when the
// deadline has passed already. onFirstBusy (if set) runs once, when a try
// first finds the lock busy, before the wait begins.
LockWaitEnd waitForLock(const std::function<LockTry()>& tryTake, Wait& wait, Wait::TimePoint deadline,
                        const std::function<void()>& onFirstBusy = {},
                        std::chrono::milliseconds retryInterval = kLockRetryInterval);

} // namespace kestrune
