#pragma once
// The drawer commands of a model on a receipt printer (and, through
// SerialDrawer, of one on a serial port of its own): OPEN sends the kick
// bytes (the printer times the pulse: no set-up writes, no close write), GET
// STATUS sends the status query and reads one byte. Each command ends within
// kPrinterCommandTime whatever the printer does; a failure says which device
// failed and why, with a hint on what to do.

#include "drawer/printer/PrinterLink.h"
#include "model/CommandResult.h"
#include "model/DrawerModel.h"
#include "ports/Wait.h"

#include <chrono>
#include <optional>

namespace kestrune {

// Time limits of one command, counted from its start.
inline constexpr std::chrono::milliseconds kPrinterOpenTime{1200};     // device open or connect
inline constexpr std::chrono::milliseconds kPrinterSendTime{1700};     // bytes written (and sent)
inline constexpr std::chrono::milliseconds kPrinterAnswerTime{1000};   // the status byte, after the query
inline constexpr std::chrono::milliseconds kPrinterCommandTime{2800};  // everything
inline constexpr std::chrono::milliseconds kStaleInputTime{300};       // old input dropped before a query

// The endpoint of a printer model whose settings check passed.
PrinterEndpoint endpointOf(const DrawerModel& model);

// What a user can do about a failure of the endpoint: by the errno, and by
// the kind of device (a serial line, a USB printer, a network printer).
QString printerHint(const PrinterEndpoint& endpoint, const LinkStatus& failure);

// "DEVICE belongs to the group G: ..." for a device this user may not open,
// with the group read from the device node itself.
QString deviceGroupHint(const QString& path);

// Sends query to the endpoint and reads one byte, within the time limits
// above (the answer within answerTime of the query). What the printer sent
// before the query is dropped first, so a late answer to an earlier query
// is never taken for this one. A byte that cannot be a status byte is
// returned all the same; the caller decides. Within a PrinterWatch the link
// stays open for the next query, and old input is dropped only before the
// first.
LinkStatus queryStatusByte(PrinterLinkFactory& links, const PrinterEndpoint& endpoint, const QByteArray& query,
                           std::chrono::milliseconds answerTime, std::uint8_t& byte);

class PrinterDrawer {
public:
    // links: where printers are reached (real, simulated, traced); without
    // them printer models are refused.
    void setLinks(PrinterLinkFactory* links) { m_links = links; }
    PrinterLinkFactory* links() const { return m_links; }
    // Told once, with the sentence to show, when a command has to wait for
    // a device another command or program holds.
    void setWaitListener(std::function<void(const QString& text)> listener) { m_onWaiting = std::move(listener); }
    // The wait of a serial drawer's line pulse and warm-up (a stop signal
    // or a cancel ends it early). Not owned; without one, the clock's own.
    void setWait(Wait* wait) { m_wait = wait; }

    // Drawer 1 or 2: done, refused (the model's printer settings are not
    // usable) or failed (the printer), naming the device and the reason.
    CommandResult open(const DrawerModel& model, int drawer);
    // Whether the drawer reads open by the model's mask (and statusinvert);
    // nullopt with *failure set when no status byte was read.
    std::optional<bool> status(const DrawerModel& model, CommandResult* failure);

private:
    // Refused when the model cannot be sent to: bad settings, no links.
    std::optional<CommandResult> refusal(const DrawerModel& model) const;

    PrinterEndpoint endpointFor(const DrawerModel& model) const;

    Wait& wait();

    PrinterLinkFactory* m_links = nullptr;
    std::function<void(const QString&)> m_onWaiting;
    Wait* m_wait = nullptr;
};

} // namespace kestrune
