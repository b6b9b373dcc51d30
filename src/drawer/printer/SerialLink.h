#pragma once
// A printer on a serial port (a tty): opened raw at the model's speed, 8 data
// bits, no parity, 1 stop bit, with its flow control and with HUPCL (the
// kernel drops DTR and RTS at the last close, however the program ends), and
// put back to the settings it had when the link closes in order, on every
// path, with one exception: echo stays off. The kernel echoes what arrives while a line has echo on,
// and a USB serial driver starts reading the moment the port is opened, so a
// byte the printer sent late (an answer after its deadline) would go back to
// the printer, which prints it, in the instant between open and the raw
// settings or between putting the settings back and close. Echo off after
// the first use leaves no such instant.
//
// Everything happens on the thread that uses the link, the close included:
// no thread of its own, and no signal whose handler depends on how the
// program was started.

#include "drawer/printer/FdLink.h"

#include <termios.h>

#include <optional>

namespace kestrune {

class SerialLink final : public FdLink {
public:
    // fd: an open, non-blocking tty. On failure the port's settings are
    // already restored and fd closed.
    static LinkStatus setUp(int fd, const PrinterEndpoint& endpoint, std::unique_ptr<PrinterLink>& link);
    // Output not sent (a send that failed or ran out of time) is dropped,
    // the settings are put back and the port closed, within a bound even
    // where the driver holds on to bytes it has handed to USB.
    ~SerialLink() override;

    // The setting the port did not take, as the user knows it ("8 data
    // bits", "RTS/CTS flow control on"), comparing what was asked with what
    // reads back after tcsetattr (which succeeds when any setting took);
    // empty when every one took. The speed is compared by the caller.
    static QString settingNotTaken(const termios& asked, const termios& got);

    // The TIOCM_* bit of a modem line.
    static int tiocmBit(ModemLine line);

    // Every open of a tty raises DTR and RTS (unless its speed is B0).
    // Whether they go down again at once for this endpoint: for a probe, and
    // for a serial drawer, whose lines are what its model says (the power
    // line goes up again as the command sets the port up).
    static bool dropsLinesAtOpen(const PrinterEndpoint& endpoint);
    // Whether the port keeps its speed: nothing is sent (a probe of the
    // lines, a drawer triggered by a line).
    static bool keepsSpeed(const PrinterEndpoint& endpoint);
    // DTR and RTS down; a port without modem lines is left as it is, silently.
    static void dropOutputLines(int fd);

    // The termios speed constant of a baud rate of kSerialSpeeds, or B0.
    static speed_t speedOf(std::uint32_t baud);

    // Output counts as pending from before the first byte is written until
    // the port has sent it, so that a write that runs out of time is
    // flushed before the close as well.
    LinkStatus send(const QByteArray& bytes, Deadline deadline) override;

    // TIOCMBIS/TIOCMBIC and TIOCMGET. A line raised here is dropped before
    // the port's settings are put back at close (without HUPCL the kernel
    // would leave it up).
    LinkStatus setModemLine(ModemLine line, bool high) override;
    LinkStatus readModemLines(ModemLineSet& high) override;

    // TIOCMIWAIT where the driver has it, cut short every kLineWaitTick by
    // the link-cancel signal (the ioctl takes no time limit), and the lines
    // read again after each return: a change the wait does not report (the
    // 8250 counts RI only as it falls, a UART in loopback reports no change
    // at all) is still seen within a tick. A driver without TIOCMIWAIT is
    // read every kLinePollTick. A device that goes away ends the wait with
    // its error at once where the driver wakes the wait (USB serial drivers
    // do), within a tick otherwise.
    LinkStatus waitForLineChange(ModemLineSet lines, Deadline deadline, const std::function<bool()>& keepWaiting,
                                 LineWait& result) override;
    static constexpr std::chrono::milliseconds kLineWaitTick{10};
    static constexpr std::chrono::milliseconds kLinePollTick{5};

protected:
    // The bytes must have left the port before the link closes: closing a
    // tty with output pending can block for half a minute, and a USB serial
    // adapter drops what it has not sent. The port's output queue (TIOCOUTQ)
    // is watched until it is empty or the deadline passes; then the time
    // the last bytes take on the line at the port's speed (what the UART's
    // own buffer may still hold) is waited out.
    LinkStatus afterWrite(Deadline deadline) override;
    QString stuckText() const override;
    bool isSerialLine() const override { return true; }
    void flushInput() override;
    // A USB serial adapter hands over old bytes a moment after the open.
    std::chrono::milliseconds staleInputQuiet() const override { return std::chrono::milliseconds{50}; }

private:
    // TIOCMGET, leaving m_lastRead as it is.
    LinkStatus readLines(ModemLineSet& high);

    SerialLink(int fd, const QString& device, const termios& previous, std::uint32_t baud);

    termios m_previous;
    std::uint32_t m_baud;
    bool m_outputPending = false;
    qsizetype m_lastWrite = 0;  // bytes of the last send
    ModemLineSet m_raised = 0;  // output lines this link raised and has not dropped
    std::optional<ModemLineSet> m_lastRead;  // the lines at the last readModemLines
    bool m_driverWaits = true;  // false once TIOCMIWAIT turned out to be missing
};

} // namespace kestrune
