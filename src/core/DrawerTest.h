#pragma once
// Checks of a drawer that go beyond one command: pulse it and watch the
// status until it reports open, and wait until it reports closed again.
// Everything goes through DrawerCommands (the open commands, readStatus), so
// whatever kind of model is selected, and whatever the open commands refuse,
// applies here unchanged. The clock, the wait and the stop request are given,
// so the checks run on a fake clock in tests.

#include "drawer/DrawerCommands.h"
#include "model/CommandResult.h"
#include "model/DrawerModel.h"
#include "ports/Wait.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace kestrune {

// Monotonic time; only differences count.
using MonotonicClock = std::function<std::chrono::nanoseconds()>;
MonotonicClock steadyClock();

// Messages of the checks, as the user sees them (in the user's language).
QString alreadyOpenText();
QString alreadyOpenDetailText(const DrawerModel& model);

// Watches the status after a pulse until it reads open or the time allowed
// has passed; one status read per step, so a blocking loop (kestrunectl) and
// a timer (the dialog) can drive it alike. Times count from the pulse's start.
class OpenWatch {
public:
    enum class State { Watching, Opened, NotOpened, Unreadable };

    // within: how long after start the drawer may take to report open. The
    // model is copied: the watch may outlive the caller's selection. how:
    // whether a read waits for the port bus while another command holds it;
    // a watch driven by the window's timer does not (BusWait::NoWait).
    OpenWatch(DrawerCommands& commands, DrawerModel model, std::chrono::nanoseconds start, std::chrono::milliseconds within,
              BusWait how = BusWait::Bounded);

    // Reads the status once, at time now. A read at or after the deadline is
    // the last, whatever it shows; so a pulse longer than `within` still gets
    // one read, right after it. With BusWait::NoWait a step that finds the
    // bus taken reads nothing and the next step tries again (at the deadline:
    // Unreadable, as nothing was seen).
    State step(std::chrono::nanoseconds now);

    State state() const { return m_state; }
    // Opened: from the start to the read that saw it open.
    std::chrono::milliseconds openAfter() const { return m_openAfter; }
    // Why the status could not be read (State::Unreadable).
    const CommandResult& failure() const { return m_failure; }
    std::chrono::nanoseconds deadline() const { return m_deadline; }
    const DrawerModel& model() const { return m_model; }

private:
    DrawerCommands& m_commands;
    DrawerModel m_model;
    std::chrono::nanoseconds m_start;
    std::chrono::nanoseconds m_deadline;
    BusWait m_how;
    State m_state = State::Watching;
    std::chrono::milliseconds m_openAfter{0};
    CommandResult m_failure;
};

// How long a drawer may take to report open after its pulse, and how often
// its status is read meanwhile (and while it is waited for to close): the
// defaults of `kestrunectl open --verify` and `cycle`, the drawer test
// window and the main window's line after OPEN.
inline constexpr std::uint32_t kDefaultWithinMs = 1000;
inline constexpr std::uint32_t kDefaultCheckIntervalMs = 10;

struct OpenCheckSettings {
    std::uint32_t withinMs = kDefaultWithinMs;           // from the pulse's start
    std::uint32_t intervalMs = kDefaultCheckIntervalMs;  // between status reads
};

// What a pulse and the watch after it found.
struct OpenCheck {
    enum class Outcome {
        Opened,       // openAfter says when it was seen
        NotOpened,    // no read up to the deadline saw it open
        Failed,       // failure says why: no model, pulse refused, status unreadable, already open
        Interrupted,  // a stop request ended the check (the pulse's close value is written)
    };
    Outcome outcome = Outcome::Failed;
    std::chrono::milliseconds openAfter{0};
    std::chrono::milliseconds pulseTook{0};  // how long the open command blocked
    std::chrono::nanoseconds start{0};       // when the pulse began, on the check's clock
    CommandResult failure;
};

// What a wait for the closed drawer found.
struct CloseCheck {
    enum class Outcome { Closed, StayedOpen, Failed, Interrupted };
    Outcome outcome = Outcome::Failed;
    std::chrono::milliseconds closedAfter{0};  // Closed: since the time given to waitClosed
    CommandResult failure;
};

class DrawerTest {
public:
    // stopRequested: true when the user asked to stop (a signal); checked
    // between steps. The wait's own early return counts as a stop too.
    DrawerTest(DrawerCommands& commands, Wait& wait, MonotonicClock clock = steadyClock(),
               std::function<bool()> stopRequested = &StopSignalDeferral::stopRequested);

    // With the selected model: the status must read closed first (otherwise
    // the pulse could show nothing), then drawer 1 or 2 is pulsed through its
    // open command, then the status is read every interval until it reads
    // open or withinMs have passed since the pulse began.
    OpenCheck pulseAndWatch(int drawer, const OpenCheckSettings& settings);

    // Reads the selected model's status every interval until it reads
    // closed, for at most `timeout` from now. closedAfter counts from `since`.
    CloseCheck waitClosed(std::chrono::nanoseconds since, std::chrono::milliseconds timeout, std::uint32_t intervalMs);

    std::chrono::nanoseconds now() const { return m_clock(); }
    bool stopRequested() const { return m_stopRequested(); }
    // Waits ms; false when a stop request cut it short (or had come before).
    bool pause(std::uint32_t ms);

private:
    // Waits until `deadline` or one interval, whichever comes first.
    bool waitTowards(std::chrono::nanoseconds deadline, std::uint32_t intervalMs);

    DrawerCommands& m_commands;
    Wait& m_wait;
    MonotonicClock m_clock;
    std::function<bool()> m_stopRequested;
};

} // namespace kestrune
