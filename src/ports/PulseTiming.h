#pragma once
// The last pulse in a run of port-access records, with its measured length:
// what the port monitor's timing strip draws. A pulse is two writes in a row
// to one port (reads may come between, other writes may not) with different
// values: the first drives the port, the second releases it. A drawer pulse
// is exactly that (open value, the wait, close value); the GPIO set-up
// writes before it go to other ports or repeat a value.

#include "ports/TraceFormat.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

namespace kestrune {

struct PulseTiming {
    std::uint16_t port = 0;
    std::uint32_t openValue = 0;   // written first
    std::uint32_t closeValue = 0;  // written when the pulse ended
    std::chrono::nanoseconds openAt{0};
    std::chrono::nanoseconds closeAt{0};

    std::chrono::nanoseconds length() const { return closeAt - openAt; }
    bool operator==(const PulseTiming&) const = default;
};

// The latest pulse in records (oldest first), or nullopt when they hold none.
std::optional<PulseTiming> findLastPulse(std::span<const PortAccessRecord> records);

} // namespace kestrune
