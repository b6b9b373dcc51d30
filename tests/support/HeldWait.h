#pragma once
// A wait on a fake clock that holds the waiting thread (a pulse on a job's
// worker) until the test lets it go, so a test acts while the wait is in
// progress without racing a real deadline, and reads exact times afterwards.
// release() ends the wait at its deadline (the clock jumps there); cancel(),
// as Stop does, ends it at once with the clock where the test left it.

#include "ports/SimulatedPortAccess.h"
#include "ports/Wait.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace kestrune::test {

class HeldWait final : public Wait {
public:
    // A wait nobody lets go of ends after this much real time as if
    // released, and counts in overran(): a fault fails the test instead of
    // hanging it.
    static constexpr std::chrono::seconds kHeldAtMost{30};

    // Without holds, every wait ends at once at its deadline (a FakeWait
    // whose clock the port records share).
    explicit HeldWait(bool holds = true) : m_holds(holds) {}

    TimePoint now() const override
    {
        std::lock_guard lock(m_mutex);
        return TimePoint(m_now);
    }
    bool waitMs(std::uint32_t ms) override { return waitUntil(now() + std::chrono::milliseconds(ms)); }
    bool waitUntil(TimePoint deadline) override
    {
        std::unique_lock lock(m_mutex);
        const auto due = std::max(deadline.time_since_epoch(), m_now);
        m_waits.push_back(static_cast<std::uint32_t>(
            std::chrono::ceil<std::chrono::milliseconds>(due - m_now).count()));
        if (m_cancelled)
            return false;
        if (m_holds) {
            m_holding = true;
            m_changed.notify_all();
            const bool letGo =
                m_changed.wait_for(lock, kHeldAtMost, [this] { return m_cancelled || m_releases > 0; });
            m_holding = false;
            if (!letGo)
                ++m_overran;
            else if (m_cancelled)
                return false;
            else
                --m_releases;
        }
        m_now = due;
        return true;
    }
    void cancel() override
    {
        std::lock_guard lock(m_mutex);
        m_cancelled = true;
        m_changed.notify_all();
    }
    void resetCancel() override
    {
        std::lock_guard lock(m_mutex);
        m_cancelled = false;
    }

    // For the test's thread.
    bool holding() const
    {
        std::lock_guard lock(m_mutex);
        return m_holding;
    }
    // Time passes on the clock (while a wait is held: before it is cut).
    void advance(std::chrono::nanoseconds by)
    {
        std::lock_guard lock(m_mutex);
        m_now += by;
    }
    // Lets the wait in progress, or the next one, run to its deadline.
    void release()
    {
        std::lock_guard lock(m_mutex);
        ++m_releases;
        m_changed.notify_all();
    }
    // The lengths asked for, in whole milliseconds rounded up.
    std::vector<std::uint32_t> waits() const
    {
        std::lock_guard lock(m_mutex);
        return m_waits;
    }
    int overran() const
    {
        std::lock_guard lock(m_mutex);
        return m_overran;
    }
    // The clock for a simulated bus, so its records show the fake times.
    SimulatedPortAccess::Clock clock()
    {
        return [this] {
            std::lock_guard lock(m_mutex);
            return m_now;
        };
    }

private:
    const bool m_holds;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::chrono::nanoseconds m_now{0};
    std::vector<std::uint32_t> m_waits;
    bool m_cancelled = false;
    bool m_holding = false;
    int m_releases = 0;
    int m_overran = 0;
};

} // namespace kestrune::test
