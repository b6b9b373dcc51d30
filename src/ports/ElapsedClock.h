#pragma once
// The clock of the records and traces: time since some start, as a
// function, so that a test can put a fake clock in its place.

#include <chrono>
#include <functional>

namespace kestrune {

using ElapsedClock = std::function<std::chrono::nanoseconds()>;

// The real clock, counting from the moment of this call.
inline ElapsedClock steadyClockFromNow()
{
    return [start = std::chrono::steady_clock::now()] {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
    };
}

// clock, or the real one from now when none is given.
inline ElapsedClock orSteadyClockFromNow(ElapsedClock clock)
{
    return clock ? std::move(clock) : steadyClockFromNow();
}

} // namespace kestrune
