#pragma once
// The one table of system ports: ports that belong to the machine itself
// (DMA, interrupt controllers, timer, keyboard controller, CMOS, the APM/SMI
// command port, the legacy ATA disk controllers, PCI configuration and
// reset). A write there can reset the machine, corrupt the
// clock or hang the bus, so no model may name one as its open port, status
// port or a GPIO set-up port, at entry (property dialog, kestrunectl add and
// set, the save) or at use (OPEN, GET STATUS), unless the user lifts the
// check for one command (kestrunectl --allow-system-ports).
//
// Every write of a model is 16 bits wide and also reaches the port above the
// one named (outw to 0x5F writes 0x5F and 0x60), so a written port is checked
// together with its neighbour. The Super I/O index/data pairs 2E/2F and
// 4E/4F are not system ports: GPIO set-up and Open Port use them.
//
// Port FFFF cannot be written at all: the upper byte of a 16-bit write goes
// to port 0x10000, whose permission bit lies past the I/O bitmap the kernel
// keeps (the trailing all-ones byte), so the CPU raises a general-protection
// fault and the program dies, even after ioperm(0, 65536). It is refused as
// an open port and a GPIO set-up port whatever is allowed; a status port
// (a one-byte read) may be FFFF.

#include "model/DrawerModel.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kestrune {

struct SystemPortRange {
    std::uint16_t first;
    std::uint16_t last;
    const char* owner;  // what the ports belong to, e.g. "CMOS"
};

// Every range, in port order.
std::span<const SystemPortRange> systemPortRanges();

// The range a port lies in, or nullptr for a port a model may use.
const SystemPortRange* findSystemPort(std::uint16_t port);

// How the model uses a port: the role decides the wording and whether the
// access is a 16-bit write (which also reaches port + 1).
enum class PortRole { OpenPort, StatusPort, GpioPort };

// Why a model must not use this port in this role, or nullopt when it may:
// e.g. "0x0064 is a system port (keyboard controller and system port B,
// 0060-0064)", or for a 16-bit write to 0x005F "a 16-bit write to 0x005F also
// writes 0x0060, a system port (keyboard controller and system port B,
// 0060-0064)".
std::optional<QString> systemPortProblem(std::uint16_t port, PortRole role);

// Why no write in this role can reach the port, or nullopt: for a written
// role, port FFFF ("a 16-bit write to 0xFFFF also reaches port 0x10000,
// ..."). Nothing lifts it.
std::optional<QString> unwritablePortProblem(std::uint16_t port, PortRole role);

// The ports the GPIO set-up writes, in order: entries 0, 2, 4, ... of a
// list by the "%x" rule (0 for an entry without a number), whole pairs only.
std::vector<std::uint16_t> gpioSetupPorts(const QStringList& entries);

// Which ports of a model a use touches: a pulse writes the GPIO set-up and
// the open port, the status test reads the status port, a model as a whole
// (entry, the settings check) has all three.
enum class PortUse { Pulse, Status, All };

// The first port of the model that this use must not touch, with the
// settings key of its field ("openaddr", "status", "initGPIO") and the text
// of the problem, e.g. "The model "X" has a system port as its open port:
// 0x0070 is a system port (CMOS, 0070-0071)." ("as its status port", "in its
// GPIO set-up"); nullopt when there is none, and always for a model on a
// receipt printer (it touches no ports). An open port of 0 on a port model
// is "not set up" (notSetUpText) whether or not system ports are allowed; a
// status port of 0 means the model has no status test: fine for a model as a
// whole, refused (whatever is allowed) by the status test. Port FFFF in a
// written role is refused whatever is allowed ("The model "X" has port FFFF
// as its open port: ...", "... in its GPIO set-up: ...").
struct ModelPortProblem {
    const char* key;
    QString message;
    QString detail;           // what to do about it
    bool systemPort = false;  // a system port: --allow-system-ports lifts it
};
std::optional<ModelPortProblem> modelPortProblem(const DrawerModel& model, PortUse use = PortUse::All,
                                                 bool allowSystemPorts = false);

// "The model "NAME" is not set up: its open port is 0." Port 0 is the
// first port of DMA 1 and also what an empty field stores.
QString notSetUpText(const DrawerModel& model);

} // namespace kestrune
