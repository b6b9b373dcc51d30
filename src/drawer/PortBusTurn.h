#pragma once
// A drawer command's turn on the port bus: the bus lock (ports/PortBusLock)
// taken for one port transaction, after a wait for another command bounded
// by the longest pulse any command may hold the bus for, plus a margin. When
// the other command does not end in time, or the lock file cannot be used,
// the command is refused with a message that says so, before any write.

#include "model/CommandResult.h"
#include "model/PulseLimit.h"
#include "ports/PortBusLock.h"
#include "ports/Wait.h"

#include <chrono>
#include <functional>
#include <optional>

namespace kestrune {

// A command that holds the bus holds it for one pulse at most (set-up
// writes and close value take microseconds); the margin is room for a
// loaded machine.
inline constexpr std::chrono::milliseconds kBusWaitMargin{2000};
inline constexpr std::chrono::milliseconds kBusWaitLimit = std::chrono::milliseconds(kMaxPulseMs) + kBusWaitMargin;

// How a transaction waits for a bus another command holds.
enum class BusWait {
    Bounded,  // up to kBusWaitLimit on the command's Wait, then refused
    NoWait,   // not at all: for the window's own thread, which must never block
};

// Told once, on the command's thread, when it has to wait: the sentence to
// show (see busWaitingText).
using BusWaitListener = std::function<void(const QString& text)>;

// "Waiting for another command on the ports (process 4711) to end..."; the
// process is named when it is known (0: not).
QString busWaitingText(qint64 holder);

// Takes the bus. nullopt when it was not taken, with *refusal (when given)
// saying why: refused when another command held it past kBusWaitLimit (or
// at all, with NoWait) or the wait was stopped, failed when the lock file
// cannot be used. *busy (when given) is set when another command held it.
std::optional<PortBusHold> takePortBus(PortBusLock& lock, Wait& wait, BusWait how, const BusWaitListener& onWaiting,
                                       CommandResult* refusal = nullptr, bool* busy = nullptr);

} // namespace kestrune
