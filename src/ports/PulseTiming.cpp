/*
 * Finds the latest pulse by walking the records backwards and comparing each write with the one
 * after it.
 */
#include "ports/PulseTiming.h"

namespace kestrune {

std::optional<PulseTiming> findLastPulse(std::span<const PortAccessRecord> records)
{
    const PortAccessRecord* later = nullptr;  // the write after the one looked at
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (it->kind != PortAccessRecord::Kind::Write)
            continue;
        // On one port, writes 1, 0, 0 give the pulse 1 to 0.
        if (later && later->port == it->port && later->value != it->value)
            return PulseTiming{it->port, it->value, later->value, it->at, later->at};
        later = &*it;
    }
    return std::nullopt;
}

} // namespace kestrune
