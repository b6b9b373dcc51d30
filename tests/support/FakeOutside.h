#pragma once
// Stand-ins for what the core reaches outside itself: a wait that advances a
// fake clock instead of sleeping, and messages that are recorded.

#include "ports/SimulatedPortAccess.h"
#include "core/UserMessages.h"
#include "ports/Wait.h"

#include <QStringList>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace kestrune::testing {

// Time shared by a FakeWait and a SimulatedPortAccess, so trace timestamps
// show the waits exactly.
struct FakeClock {
    std::chrono::nanoseconds now{0};
    SimulatedPortAccess::Clock function()
    {
        return [this] { return now; };
    }
};

// Without a FakeClock its clock stands still, so a deadline is always the
// whole wait away.
class FakeWait final : public Wait {
public:
    explicit FakeWait(FakeClock* clock = nullptr) : m_clock(clock) {}
    bool waitMs(std::uint32_t ms) override
    {
        beginLate();
        waits.push_back(ms);
        advance(std::chrono::milliseconds(ms));
        return true;
    }
    TimePoint now() const override { return TimePoint(m_clock ? m_clock->now : std::chrono::nanoseconds(0)); }
    bool waitUntil(TimePoint deadline) override
    {
        beginLate();
        const auto left = std::max(deadline - now(), TimePoint::duration::zero());
        waits.push_back(static_cast<std::uint32_t>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
        advance(left);
        return true;
    }
    std::vector<std::uint32_t> waits;
    // Time that passes on the clock after each call before its wait begins,
    // as when the thread is preempted on the way in.
    std::chrono::milliseconds startsLate{0};

private:
    void beginLate() { advance(startsLate); }
    void advance(std::chrono::nanoseconds by)
    {
        if (m_clock)
            m_clock->now += by;
    }

    FakeClock* m_clock;
};

class RecordingMessages final : public UserMessages {
public:
    void showMessage(const QString& text, const QString& detail) override
    {
        texts.append(text);
        details.append(detail);
    }
    QStringList texts;
    QStringList details;
};

} // namespace kestrune::testing
