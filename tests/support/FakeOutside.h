#pragma once
// Stand-ins for what the core reaches outside itself: a wait that advances a
// fake clock instead of sleeping, and messages that are recorded.

#include "ports/SimulatedPortAccess.h"
#include "core/UserMessages.h"
#include "ports/Wait.h"

#include <QStringList>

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

class FakeWait final : public Wait {
public:
    explicit FakeWait(FakeClock* clock = nullptr) : m_clock(clock) {}
    bool waitMs(std::uint32_t ms) override
    {
        waits.push_back(ms);
        if (m_clock)
            m_clock->now += std::chrono::milliseconds(ms);
        return true;
    }
    std::vector<std::uint32_t> waits;

private:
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
