#pragma once
// A wait on a FakeClock that a stop cuts short, as the Stop button or a stop
// signal does: the waits before the cut one run out on the clock; the cut
// one ends `after` into it, and it and every later one (a cancel lasts until
// it is reset) return false. The clock is the one the bus's records share,
// so a test reads exactly when the close came.

#include "FakeOutside.h"

#include "ports/Wait.h"

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace kestrune::testing {

class CutWait final : public Wait {
public:
    // cutWait: which wait is cut, counted from 0.
    CutWait(FakeClock& clock, std::size_t cutWait, std::chrono::milliseconds after)
        : m_clock(clock), m_cut(cutWait), m_after(after)
    {
    }
    TimePoint now() const override { return TimePoint(m_clock.now); }
    bool waitMs(std::uint32_t ms) override { return waitUntil(now() + std::chrono::milliseconds(ms)); }
    bool waitUntil(TimePoint deadline) override
    {
        const std::size_t n = m_waits++;
        if (n == m_cut)
            m_clock.now += m_after;
        if (n >= m_cut)
            return false;
        m_clock.now = std::max(m_clock.now, deadline.time_since_epoch());
        return true;
    }
    std::size_t waits() const { return m_waits; }

private:
    FakeClock& m_clock;
    const std::size_t m_cut;
    const std::chrono::milliseconds m_after;
    std::size_t m_waits = 0;
};

} // namespace kestrune::testing
