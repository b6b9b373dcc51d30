#pragma once
// The modem lines of a serial port, as a serial drawer uses them: DTR and
// RTS are outputs (a line trigger, the power of a port-powered interface),
// RI, DSR, CTS and DCD inputs (the drawer switch). The names are those of
// the model's keys and of the trace ("rts 1").

#include "model/DrawerModel.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrune {

enum class ModemLine : std::uint8_t { Dtr, Rts, Ri, Dsr, Cts, Dcd };

// A set of lines, one bit (lineBit) each: those that read high.
using ModemLineSet = std::uint8_t;
constexpr ModemLineSet lineBit(ModemLine line)
{
    return static_cast<ModemLineSet>(1u << static_cast<unsigned>(line));
}

// "dtr", "rts", "ri", "dsr", "cts", "dcd".
const char* modemLineName(ModemLine line);
// The lines of the set by name, joined by ",", or "none".
QString modemLinesText(ModemLineSet lines);
// The input lines named in text, separated by commas ("ri", "dsr,cts"; any
// case), or nullopt when a name is not one of ri, dsr, cts, dcd. "none" and
// an empty text name no line.
std::optional<ModemLineSet> parseInputLines(std::string_view text);

// The lines of a drawer on a serial port, from its model's keys.
struct SerialDrawerLines {
    std::optional<ModemLine> trigger;  // held up for the pulse; none: the drawer opens by bytes
    std::optional<ModemLine> power;    // held up from open to close
    std::optional<ModemLine> status;   // reads high while the drawer is open
    bool operator==(const SerialDrawerLines&) const = default;

    // Whether the drawer needs a port with modem lines at all.
    bool usesLines() const { return trigger || power || status; }
};
SerialDrawerLines serialDrawerLinesOf(const DrawerModel& model);

} // namespace kestrune
