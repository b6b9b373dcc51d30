#pragma once
// The longest pulse Kestrune will drive. A drawer's solenoid is built for a
// pulse of a few hundred milliseconds; one held open for minutes (a typo, or
// a negative Sleep that the file's signed form turns into 49 days) can burn
// it out, and the pulse cannot be undone from the keyboard once the port is
// driven. Every entry point checks this one limit: the property dialog and
// kestrunectl set/add before a model is stored, the save before it is
// written, and the drawer commands before any port is written.

#include "model/DrawerModel.h"

#include <QString>

#include <cstdint>

namespace kestrune {

inline constexpr std::uint32_t kMaxPulseMs = 10000;

// Whether a pulse of this length may be driven. Lengths the file and the
// dialog show as negative are above 2^31 here, so they are refused too.
constexpr bool pulseWithinLimit(std::uint32_t sleepMs)
{
    return sleepMs <= kMaxPulseMs;
}

// Why an entered Sleep is refused, e.g. "Sleep must be from 0 to 10000 ms;
// -5 is not." (the value in the signed form the user typed and sees).
QString sleepOutOfRangeText(std::uint32_t sleepMs);

// Why OPEN refuses a model whose stored Sleep is over the limit: names the
// model, the value and the limit.
QString pulseRefusedText(const DrawerModel& model);
// What to do about it.
QString pulseRefusedDetail();

} // namespace kestrune
