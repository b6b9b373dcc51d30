/*
 * Decides whether a model's I/O ports may be touched, and words the refusal when they may not.
 * modelPortProblem picks the ports that a use touches and passes each to portProblem, which asks
 * first whether a write can reach the port at all and then whether the port, or the one above it,
 * lies in the table of system ports. The first problem found ends the search, so the order of the
 * checks decides what the user reads. The code only compares numbers and builds text; it accesses
 * no port.
 */
#include "model/SystemPorts.h"

#include "model/NumberText.h"
#include "model/PrinterSettings.h"

#include <QCoreApplication>

#include <array>

namespace kestrune {
namespace {

constexpr std::uint16_t kLastPort = 0xFFFF;

// The legacy PC's own ports, fixed by the platform on every x86 board. The
// owners stay English in the table; messages show them translated.
constexpr std::array kSystemPorts{
    SystemPortRange{0x0000, 0x001F, QT_TRANSLATE_NOOP("SystemPorts", "DMA 1")},
    SystemPortRange{0x0020, 0x0021, QT_TRANSLATE_NOOP("SystemPorts", "interrupt controllers")},
    SystemPortRange{0x0040, 0x0043, QT_TRANSLATE_NOOP("SystemPorts", "timer")},
    SystemPortRange{0x0060, 0x0064, QT_TRANSLATE_NOOP("SystemPorts", "keyboard controller and system port B")},
    SystemPortRange{0x0070, 0x0071, QT_TRANSLATE_NOOP("SystemPorts", "CMOS")},
    SystemPortRange{0x0072, 0x0073, QT_TRANSLATE_NOOP("SystemPorts", "extended CMOS index and data")},
    SystemPortRange{0x0081, 0x008F, QT_TRANSLATE_NOOP("SystemPorts", "DMA pages")},
    SystemPortRange{0x0092, 0x0092, QT_TRANSLATE_NOOP("SystemPorts", "system control port A")},
    SystemPortRange{0x00A0, 0x00A1, QT_TRANSLATE_NOOP("SystemPorts", "interrupt controllers")},
    // A write to B2 is a software SMI: the CPU enters the firmware.
    SystemPortRange{0x00B2, 0x00B3, QT_TRANSLATE_NOOP("SystemPorts", "APM and SMI command port")},
    SystemPortRange{0x00C0, 0x00DF, QT_TRANSLATE_NOOP("SystemPorts", "DMA 2")},
    SystemPortRange{0x00F0, 0x00FF, QT_TRANSLATE_NOOP("SystemPorts", "FPU")},
    SystemPortRange{0x0170, 0x0177, QT_TRANSLATE_NOOP("SystemPorts", "secondary ATA disk controller")},
    SystemPortRange{0x01F0, 0x01F7, QT_TRANSLATE_NOOP("SystemPorts", "primary ATA disk controller")},
    SystemPortRange{0x0376, 0x0376, QT_TRANSLATE_NOOP("SystemPorts", "secondary ATA disk control")},
    SystemPortRange{0x03F6, 0x03F6, QT_TRANSLATE_NOOP("SystemPorts", "primary ATA disk control")},
    SystemPortRange{0x04D0, 0x04D1, QT_TRANSLATE_NOOP("SystemPorts", "interrupt edge/level control")},
    SystemPortRange{0x0CF8, 0x0CFF, QT_TRANSLATE_NOOP("SystemPorts", "PCI configuration and reset")},
};

QString port4(std::uint16_t port)
{
    return QStringLiteral("0x") + hexUpper(port).rightJustified(4, u'0');
}

// A range of one port prints as that port alone, "0092", and a longer one with both ends,
// "0060-0064".
QString rangeText(const SystemPortRange& r)
{
    const QString first = hexUpper(r.first).rightJustified(4, u'0');
    if (r.first == r.last)
        return first;
    return first + u'-' + hexUpper(r.last).rightJustified(4, u'0');
}

// The owner is translated here, at run time; the table only marks the English text for the
// translation tools.
QString whatItIs(const SystemPortRange& r)
{
    return QCoreApplication::translate("SystemPorts", "a system port (%1, %2)")
        .arg(QCoreApplication::translate("SystemPorts", r.owner), rangeText(r));
}

} // namespace

std::vector<std::uint16_t> gpioSetupPorts(const QStringList& entries)
{
    // The drawer commands write only whole pairs (an odd last entry is
    // ignored); each port by the "%x" rule, 0 when it holds no number.
    std::vector<std::uint16_t> ports;
    // Testing k + 1 keeps both halves of a pair inside the list: three entries yield one port, and
    // an empty or one-entry list yields none. An entry without a number becomes port 0, which lies
    // in the DMA 1 range, so portProblem refuses it unless system ports are allowed.
    for (qsizetype k = 0; k + 1 < entries.size(); k += 2)
        ports.push_back(static_cast<std::uint16_t>(scanHex(entries[k]).value_or(0)));
    return ports;
}

std::span<const SystemPortRange> systemPortRanges()
{
    return kSystemPorts;
}

// Both ends of a range belong to it: 0x0064 is found in 0060-0064, 0x0065 is not. The pointer
// leads into the constant table, so it stays valid for the whole run and the caller must not free
// it.
const SystemPortRange* findSystemPort(std::uint16_t port)
{
    for (const SystemPortRange& r : kSystemPorts) {
        if (port >= r.first && port <= r.last)
            return &r;
    }
    return nullptr;
}

std::optional<QString> systemPortProblem(std::uint16_t port, PortRole role)
{
    // The named port is tested before its neighbour, so a port that is itself in the table is
    // reported directly and not as a side effect of the wide write.
    if (const SystemPortRange* r = findSystemPort(port))
        return QCoreApplication::translate("SystemPorts", "%1 is %2").arg(port4(port), whatItIs(*r));
    // The status test reads one byte; the other roles write two. Above FFFF
    // is no port (unwritablePortProblem says why).
    if (role == PortRole::StatusPort || port == kLastPort)
        return std::nullopt;
    // The test for kLastPort above must come first: FFFF + 1 would wrap to 0 in 16 bits and be
    // blamed on DMA 1. For an open port of 0x0375, next is 0x0376, so the write is refused for the
    // secondary ATA disk control; the same number as a status port passes.
    const auto next = static_cast<std::uint16_t>(port + 1);
    if (const SystemPortRange* r = findSystemPort(next)) {
        return QCoreApplication::translate("SystemPorts", "a 16-bit write to %1 also writes %2, %3")
            .arg(port4(port), port4(next), whatItIs(*r));
    }
    return std::nullopt;
}

std::optional<QString> unwritablePortProblem(std::uint16_t port, PortRole role)
{
    if (role == PortRole::StatusPort || port != kLastPort)
        return std::nullopt;
    return QCoreApplication::translate("SystemPorts",
                                       "a 16-bit write to %1 also reaches port 0x10000, outside the I/O permission "
                                       "bitmap: the CPU faults and the program is killed")
        .arg(port4(port));
}

namespace {

// The sentences of a role: %1 the model, %2 the port's problem.
struct RoleSentences {
    // Passed to both port checks, where it decides whether the access counts as a 16-bit write.
    PortRole role;
    // The settings key handed back in ModelPortProblem, so that the caller can tell which field is
    // at fault.
    const char* key;
    const char* unwritable;  // nullptr: the role only reads
    // Used when the port or, for a written role, its upper neighbour is in the table. Like the
    // sentence above, it is stored in English and translated in portProblem, so it needs the
    // QT_TRANSLATE_NOOP mark to be found by the translation tools.
    const char* system;
};
constexpr RoleSentences kGpioPort{
    PortRole::GpioPort, "initGPIO",
    QT_TRANSLATE_NOOP("SystemPorts", "The model \"%1\" has port FFFF in its GPIO set-up: %2."),
    QT_TRANSLATE_NOOP("SystemPorts", "The model \"%1\" has a system port in its GPIO set-up: %2.")};
constexpr RoleSentences kOpenPort{
    PortRole::OpenPort, "openaddr",
    QT_TRANSLATE_NOOP("SystemPorts", "The model \"%1\" has port FFFF as its open port: %2."),
    QT_TRANSLATE_NOOP("SystemPorts", "The model \"%1\" has a system port as its open port: %2.")};
// The nullptr is never read: unwritablePortProblem returns nullopt for the status role, so
// portProblem does not reach its first sentence. A new role that writes must supply one.
constexpr RoleSentences kStatusPort{
    PortRole::StatusPort, "status", nullptr,
    QT_TRANSLATE_NOOP("SystemPorts", "The model \"%1\" has a system port as its status port: %2.")};

// What is wrong with one port of the model in one role: a port no write can
// reach is refused whatever is allowed, a system port unless allowed.
std::optional<ModelPortProblem> portProblem(const DrawerModel& model, std::uint16_t port, const RoleSentences& r,
                                            bool allowSystemPorts)
{
    // Name and problem go into a single arg call, which fills both places in one pass; with two
    // chained calls, a "%2" inside a model's name would be taken for the place of the problem.
    const auto inRole = [&model](const char* sentence, const QString& problem) {
        return QCoreApplication::translate("SystemPorts", sentence).arg(model.name, problem);
    };
    if (const auto p = unwritablePortProblem(port, r.role)) {
        return ModelPortProblem{r.key, inRole(r.unwritable, *p),
                                QCoreApplication::translate("SystemPorts",
                                                            "Nothing was written to the ports. Correct the model "
                                                            "with Setting (or kestrunectl set): no switch lifts "
                                                            "this.")};
    }
    if (allowSystemPorts)
        return std::nullopt;
    if (const auto p = systemPortProblem(port, r.role)) {
        return ModelPortProblem{
            r.key, inRole(r.system, *p),
            QCoreApplication::translate(
                "SystemPorts",
                "Nothing was written to or read from the ports. Correct the model with Setting (or kestrunectl "
                "set). Only for a board that really needs this port: kestrunectl --allow-system-ports lifts the "
                "check for one command."),
            /*systemPort=*/true};
    }
    return std::nullopt;
}

} // namespace

// Unset ports are dealt with first, then the GPIO ports, the open port and the status port, in
// that order. For example, a pulse on a model without GPIO set-up and with open port 0x005F passes
// the zero test and the FFFF test, then fails on the neighbour 0x0060 and returns the key
// "openaddr".
std::optional<ModelPortProblem> modelPortProblem(const DrawerModel& model, PortUse use,
                                                 bool allowSystemPorts)
{
    if (usesPrinter(model))
        return std::nullopt;
    // True for PortUse::All as well, so a check of the whole model also demands an open port.
    const bool pulse = use != PortUse::Status;
    // This has to precede the table lookup: port 0 is in the DMA 1 range, so it would otherwise be
    // reported as a system port, and would pass once system ports are allowed.
    if (pulse && model.openAddr == 0)
        return ModelPortProblem{"openaddr", notSetUpText(model),
                                QCoreApplication::translate("SystemPorts",
                                                            "Nothing was written to the ports. Enter the drawer's open "
                                                            "port with Setting (or kestrunectl set openaddr=PORT).")};
    // A model may have no status test (status port 0): it is saved so, and
    // only GET STATUS refuses it.
    if (use == PortUse::Status && model.statusAddr == 0)
        return ModelPortProblem{"status",
                                QCoreApplication::translate(
                                    "SystemPorts", "The model \"%1\" has no status port set up: its status port is 0.")
                                    .arg(model.name),
                                QCoreApplication::translate("SystemPorts",
                                                            "Nothing was read from the ports. Enter the drawer's "
                                                            "status port with Setting (or kestrunectl set "
                                                            "status=PORT).")};
    // With useGpio at 0 the list is not looked at, so a system port left in it does not refuse the
    // model.
    if (pulse && model.useGpio != 0) {
        // The set-up runs first, so its ports are named first.
        for (const std::uint16_t port : gpioSetupPorts(model.gpioInit)) {
            if (auto p = portProblem(model, port, kGpioPort, allowSystemPorts))
                return p;
        }
    }
    // A status test yields nullopt here and falls through to the status port.
    if (auto p = pulse ? portProblem(model, model.openAddr, kOpenPort, allowSystemPorts) : std::nullopt)
        return p;
    // For a status test the port is known not to be 0 by now. For a whole model, 0 means there is
    // no status test and must be skipped, or it would be refused as DMA 1.
    const bool status = use == PortUse::Status || (use == PortUse::All && model.statusAddr != 0);
    if (auto p = status ? portProblem(model, model.statusAddr, kStatusPort, allowSystemPorts) : std::nullopt)
        return p;
    return std::nullopt;
}

// Only builds the sentence; the caller must already have found the open port to be 0.
QString notSetUpText(const DrawerModel& model)
{
    return QCoreApplication::translate("SystemPorts", "The model \"%1\" is not set up: its open port is 0.")
        .arg(model.name);
}

} // namespace kestrune
