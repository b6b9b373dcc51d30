#pragma once
// What a drawer command reports when a stop cut its wait short (the Stop
// button, Escape, a stop signal): never done, but "Drawer 1 was stopped
// after 412 ms.", with what was done to leave the hardware safe. The time
// is that of the wait's clock, from the moment the drawer was driven (the
// open value out, the line up) to the moment the wait ended, right before
// the close value or the line drop was written.

#include "model/CommandResult.h"
#include "ports/Wait.h"

#include <QString>

#include <chrono>

namespace kestrune {

// Whole milliseconds from `from` to `to`, rounded down; never below 0.
std::chrono::milliseconds heldFor(Wait::TimePoint from, Wait::TimePoint to);

// A port pulse cut short: its close value was written.
CommandResult portPulseStopped(int drawer, std::chrono::milliseconds after);
// A serial drawer's line pulse cut short: its trigger line (lineName, as in
// the model: "dtr", "rts") was dropped.
CommandResult linePulseStopped(int drawer, std::chrono::milliseconds after, const QString& lineName);
// The Open Port sequence cut short in its wait: what was left undone.
CommandResult openPortStopped(std::chrono::milliseconds after);
// A serial drawer's warm-up cut short (after so long), before drawer
// `drawer` was kicked or pulsed, or before its status was read: nothing was
// sent, no line raised but the power.
CommandResult warmUpStoppedOpen(int drawer, std::chrono::milliseconds after);
CommandResult warmUpStoppedStatus(std::chrono::milliseconds after);

} // namespace kestrune
