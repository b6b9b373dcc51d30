#pragma once
// A connection to a receipt printer and the factory that opens one. The real
// transports (serial port, USB printer device, TCP) and the simulated printer
// implement these. Every operation has a deadline: none waits for ever, and
// a failure comes back as a sentence that names the device and the reason.

#include "drawer/printer/ModemLines.h"
#include "model/PrinterSettings.h"
#include "ports/Wait.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace kestrune {

using PrinterClock = std::chrono::steady_clock;
using Deadline = PrinterClock::time_point;

// Where and how to reach one printer.
struct PrinterEndpoint {
    QString device;            // as the model writes it; names the printer in messages and traces
    PrinterAddress address;
    std::uint32_t baud = 9600; // serial ports only
    SerialFlow flow = SerialFlow::None;
    // A drawer on a serial port of its own: its modem lines. nullopt: a printer.
    std::optional<SerialDrawerLines> serialDrawer;
    // Told once, with the sentence to show, when the open has to wait for
    // another command or program that holds the device.
    std::function<void(const QString& text)> onWaiting;
    // The wait of the command or probe that opens the link, which its Stop,
    // Escape, Cancel and stop signals end: the wait for a device another
    // command holds is made on it, so ending it ends that wait at once. Not
    // owned. nullptr: the open waits on a wait of its own (a stop signal
    // still ends it).
    Wait* wait = nullptr;
    // A probe (the dialog's Probe, scan --probe): DTR and RTS go down at
    // once after the open (the kernel raises them as a tty opens), and an
    // end of `wait` also ends the probe's writes and reads, which are no kick
    // that could be cut in half.
    bool probe = false;
    // Only the modem lines are read or set, no byte is sent: a serial port
    // keeps the speed it has, so a port kept at speed 0 (B0), which the
    // kernel opens without raising DTR and RTS, is not raised by a change of
    // speed either.
    bool linesOnly = false;
};

// What a link operation did: empty error when it succeeded.
struct LinkStatus {
    QString error;            // a sentence naming the device and the reason
    int errnum = 0;           // the errno behind it, where there is one
    bool serialLine = false;  // it failed on a serial line (speed and flow control matter)

    bool ok() const { return error.isEmpty(); }
    static LinkStatus done() { return {}; }
    static LinkStatus failed(QString error, int errnum = 0, bool serialLine = false)
    {
        return {std::move(error), errnum, serialLine};
    }
};

class PrinterLink {
public:
    virtual ~PrinterLink() = default;
    // Returns once the device has taken every byte, before the deadline: a
    // serial port has sent them, a USB printer has acknowledged the transfer.
    // Closing a link earlier could cancel bytes still on their way.
    virtual LinkStatus send(const QByteArray& bytes, Deadline deadline) = 0;
    // Reads one byte before the deadline.
    virtual LinkStatus receive(std::uint8_t& byte, Deadline deadline) = 0;
    // Drops whatever the printer sent before now (such as a late answer to
    // an earlier query), so that the next byte read answers the next query.
    // Returns by the deadline at the latest.
    virtual void dropStaleInput(Deadline deadline) = 0;

    // The modem lines of a serial port: sets an output line (DTR, RTS) high
    // or low, and reads which lines are high. A link whose device has no
    // modem lines (a pseudo-terminal, a USB printer, a network printer)
    // fails with ENOTTY, naming the device. A line a link raised is dropped
    // again when the link closes.
    virtual LinkStatus setModemLine(ModemLine line, bool high);
    virtual LinkStatus readModemLines(ModemLineSet& high);

    // Waits until one of `lines` reads otherwise than at the last
    // readModemLines (Changed), or until the deadline has passed or
    // keepWaiting() says no more (Passed); keepWaiting is asked at least
    // every few milliseconds. Unsupported (at once): the link cannot wait
    // for a line, and the caller reads the lines at its own pace.
    enum class LineWait { Unsupported, Changed, Passed };
    virtual LinkStatus waitForLineChange(ModemLineSet lines, Deadline deadline,
                                         const std::function<bool()>& keepWaiting, LineWait& result);

    // Whether another command waits for the device this link holds (a
    // watch that keeps the link then lets it go between two reads).
    virtual bool othersWaiting() const { return false; }
};

// "DEVICE has no modem lines (REASON)." for a link that cannot set or read them.
LinkStatus noModemLines(const QString& device, int errnum);

class PrinterLinkFactory {
public:
    virtual ~PrinterLinkFactory() = default;
    // Opens a link to the endpoint before the deadline; on failure `link`
    // stays empty.
    virtual LinkStatus open(const PrinterEndpoint& endpoint, Deadline deadline,
                            std::unique_ptr<PrinterLink>& link) = 0;
};

} // namespace kestrune
