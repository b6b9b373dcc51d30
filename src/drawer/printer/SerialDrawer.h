#pragma once
// The drawer commands of a model on a serial port of its own (connection
// "serial"), over the same links as receipt printers (real, simulated,
// traced) and the same one-link-per-watch rule (PrinterWatch):
//
//   open    trigger "data": the kick bytes at the port's speed (kick1, BEL
//           when empty; kick2, or no drawer 2 when empty). trigger "dtr" or
//           "rts": that line raised for Sleep ms, then dropped; the drop
//           comes on every way out, and first when a stop signal or a
//           cancel of the wait ends the pulse early (then the command says
//           it was stopped after so many ms: see PulseStopped).
//   status  the status line read (TIOCMGET), swapped by statusinvert.
//
// When a command opens the port, DTR and RTS are dropped at once (the kernel
// raises both when a tty opens; a line-triggered drawer's port keeps its
// speed, so one kept at B0 is not raised at all) and the power line raised;
// the link drops the power line again when it closes, at the end of the
// command or of the watch that keeps it, and HUPCL drops it should the
// program be killed. An open that raised the power line waits the model's
// warm-up before anything else. The port is the command's from before it is
// opened (SystemPrinterLinks): a second command waits without touching it.

#include "drawer/printer/PrinterLink.h"
#include "model/CommandResult.h"
#include "model/DrawerModel.h"
#include "ports/Wait.h"

#include <chrono>
#include <optional>

namespace kestrune {

struct CommandLink;

// The bytes that open drawer 1 or 2 of a data-triggered serial drawer, or
// nullopt when that drawer is not wired (drawer 2 without kick2).
std::optional<QByteArray> serialKickBytes(const DrawerModel& model, int drawer);

class SerialDrawer {
public:
    // endpoint: the model's (endpointOf, with its serial-drawer lines).
    SerialDrawer(PrinterLinkFactory& links, const PrinterEndpoint& endpoint, Wait& wait)
        : m_links(links), m_endpoint(endpoint), m_wait(wait)
    {
    }

    CommandResult open(const DrawerModel& model, int drawer);
    std::optional<bool> status(const DrawerModel& model, CommandResult* failure);

private:
    // The watch's link, or one opened now: its trigger line dropped, its
    // power line raised and, with power, the warm-up waited (stoppedAfter:
    // a stop signal or a cancel ended the warm-up after so long).
    LinkStatus takeLink(const DrawerModel& model, CommandLink& used,
                        std::optional<std::chrono::milliseconds>& stoppedAfter);
    // Holds a line up for ms on the wait's clock, then drops it. A stop
    // signal or a cancel that cuts the wait short drops it at once and sets
    // stoppedAfter to how long it was up.
    LinkStatus pulseLine(PrinterLink& link, ModemLine line, std::uint32_t ms,
                         std::optional<std::chrono::milliseconds>& stoppedAfter);

    PrinterLinkFactory& m_links;
    const PrinterEndpoint& m_endpoint;
    Wait& m_wait;
};

// The refusal of a status read of a model whose statusline is none, as a
// port model with status port 0 is refused.
CommandResult serialDrawerWithoutSwitch(const DrawerModel& model);

// What to do about a device without modem lines, for a model that needs them.
QString modemLinesHint();

} // namespace kestrune
