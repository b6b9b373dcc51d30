#pragma once
// What a model's serial-drawer keys mean (connection "serial": a drawer
// interface wired straight to a serial port). The drawer opens by bytes sent
// at the port's speed (trigger "data") or by a modem control line held up
// for the pulse length (trigger "dtr" or "rts"); a port-powered interface
// takes its power from DTR or RTS ("power"), held up from open to close and
// given "warmup" ms before the first kick counts; the drawer switch reads on
// a modem status line ("statusline"). Pure text rules; the link that acts
// on them is in drawer/printer.

#include "model/DrawerModel.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace kestrune {

enum class SerialTrigger { Data, Dtr, Rts };
enum class PowerLine { None, Dtr, Rts };
enum class StatusLine { None, Ri, Dsr, Cts, Dcd };

// The words of the choice keys, the default first, in the order of their
// enumerations above.
inline constexpr std::array<const char*, 3> kTriggerWords{"data", "dtr", "rts"};
inline constexpr std::array<const char*, 3> kPowerWords{"none", "dtr", "rts"};
inline constexpr std::array<const char*, 5> kStatusLineWords{"none", "ri", "dsr", "cts", "dcd"};

// The longest warm-up a port-powered interface is given (interfaces ask for
// a few seconds at most).
inline constexpr std::uint32_t kMaxWarmupMs = 30000;

// The byte a data-triggered drawer opens on when kick1 is empty (BEL).
inline constexpr char kDefaultSerialKick = 0x07;

std::optional<SerialTrigger> triggerOf(const DrawerModel& model);
std::optional<PowerLine> powerOf(const DrawerModel& model);
std::optional<StatusLine> statusLineOf(const DrawerModel& model);

// Why the model's serial-drawer keys cannot be used, with the key at fault;
// nullopt when they can. Every model: the three words must be known. A
// serial model also needs a serial device path (not tcp:), and a line that
// is both its power and its trigger cannot be pulsed.
struct SerialKeyProblem {
    const char* key;
    QString message;
};
std::optional<SerialKeyProblem> serialKeyProblem(const DrawerModel& model);

} // namespace kestrune
