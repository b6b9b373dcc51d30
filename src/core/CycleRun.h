#pragma once
// A drawer opened and closed many times over, the way a technician finds a
// weak solenoid or a worn latch that fails one time in twenty: pulse, check
// that it reports open, wait for someone to close it, pause, again. Each
// cycle gives a result; the run ends with a summary. Plain data: the caller
// words it (text, JSON, a log).

#include "core/DrawerTest.h"

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace kestrune {

// The defaults and limits of a run, the same in the drawer test window and
// in `kestrunectl cycle`.
inline constexpr int kDefaultCycleCount = 10;
inline constexpr int kMostCycles = 1000000;
inline constexpr std::uint32_t kDefaultCloseTimeoutMs = 30000;
// Beyond a day nobody is watching the drawer.
inline constexpr double kLongestCloseTimeoutSeconds = 86400;
inline constexpr std::uint32_t kDefaultCyclePauseMs = 1000;

struct CycleSettings {
    int drawer = 1;
    int count = kDefaultCycleCount;
    OpenCheckSettings open;                                          // how long it may take to report open
    std::chrono::milliseconds closeTimeout{kDefaultCloseTimeoutMs};  // how long it may stay open
    std::uint32_t pauseMs = kDefaultCyclePauseMs;                    // between one close and the next pulse
};

struct CycleResult {
    int number = 0;                                   // from 1
    std::optional<std::chrono::milliseconds> opened;  // since the pulse; none: did not report open
    std::optional<std::chrono::milliseconds> closed;  // since the pulse; none: stayed open (or never opened)
    bool interrupted = false;                         // stopped while it stood open

    bool operator==(const CycleResult&) const = default;
};

struct CycleSummary {
    enum class End {
        Completed,    // every cycle asked for was run
        StayedOpen,   // the drawer did not close in time; the run stopped there
        Failed,       // a command was refused or the status could not be read; see failure
        Interrupted,  // a stop request; a cycle in progress counts only if its drawer had opened
    };
    End end = End::Completed;
    int count = 0;         // cycles asked for
    int cycles = 0;        // cycles run to their end
    int opened = 0;
    int failedToOpen = 0;
    std::optional<std::chrono::milliseconds> medianOpen;  // of the cycles that opened
    CommandResult failure;
};

// The middle value, or the mean of the two middle values; none when empty.
std::optional<std::chrono::milliseconds> medianOf(std::vector<std::chrono::milliseconds> values);
// The nearest-rank percentile (1 to 100): the smallest value that at least
// that share of the values does not exceed; none when empty.
std::optional<std::chrono::milliseconds> percentileOf(std::vector<std::chrono::milliseconds> values, int percent);

// What a run is doing, for a window that shows it as it goes.
enum class CyclePhase {
    Pulsing,          // the pulse, then the watch for "open"
    WaitingForClose,  // the drawer reported open: someone has to push it shut
    Pausing,          // between one cycle and the next
};

class CycleRun {
public:
    using CycleObserver = std::function<void(const CycleResult&)>;
    // Hears the number of the cycle and what it now does.
    using PhaseObserver = std::function<void(int number, CyclePhase phase)>;

    CycleRun(DrawerTest& test, CycleSettings settings);

    // Runs the cycles; onCycle hears of each as soon as it is done, onPhase
    // of each step as it begins. A stop request of the DrawerTest ends it.
    CycleSummary run(const CycleObserver& onCycle = {}, const PhaseObserver& onPhase = {});

    const std::vector<CycleResult>& results() const { return m_results; }
    const CycleSettings& settings() const { return m_settings; }

private:
    // One cycle; false when the run must end (summary.end says why).
    bool runCycle(int number, CycleSummary& summary, const CycleObserver& onCycle, const PhaseObserver& onPhase);
    CycleSummary summarise(CycleSummary summary) const;

    DrawerTest& m_test;
    CycleSettings m_settings;
    std::vector<CycleResult> m_results;
};

} // namespace kestrune
