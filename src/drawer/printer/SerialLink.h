#pragma once
// A printer on a serial port (a tty): opened raw at the model's speed, 8 data
// bits, no parity, 1 stop bit, with its flow control, and put back to the
// settings it had when the link closes, on every path, with one exception:
// echo stays off. The kernel echoes what arrives while a line has echo on,
// and a USB serial driver starts reading the moment the port is opened, so a
// byte the printer sent late (an answer after its deadline) would go back to
// the printer, which prints it, in the instant between open and the raw
// settings or between putting the settings back and close. Echo off after
// the first use leaves no such instant.

#include "drawer/printer/FdLink.h"

#include <termios.h>

namespace kestrune {

class SerialLink final : public FdLink {
public:
    // fd: an open, non-blocking tty. On failure the port's settings are
    // already restored and fd closed.
    static LinkStatus setUp(int fd, const PrinterEndpoint& endpoint, std::unique_ptr<PrinterLink>& link);
    ~SerialLink() override;

    // The termios speed constant of a baud rate, or B0 when it has none.
    static speed_t speedOf(std::uint32_t baud);

protected:
    // The bytes must have left the port before the link closes: closing a
    // tty with output pending can block for half a minute, and a USB serial
    // adapter drops what it has not sent. tcdrain() has no timeout, so it
    // runs on a thread of its own and the send stops waiting at the
    // deadline; closing the link then ends that thread with a signal, in
    // tcdrain() and in the last close, which would otherwise wait up to
    // half a minute for bytes a flush does not reach (cdc-acm's).
    LinkStatus afterWrite(Deadline deadline) override;
    QString stuckText() const override;
    bool isSerialLine() const override { return true; }
    void flushInput() override;
    // A USB serial adapter hands over old bytes a moment after the open.
    std::chrono::milliseconds staleInputQuiet() const override { return std::chrono::milliseconds{50}; }

private:
    struct Drain;

    SerialLink(int fd, const QString& device, const termios& previous);
    bool drainBy(Deadline deadline, int& error);
    void endDrain();

    termios m_previous;
    bool m_outputPending = false;
    std::shared_ptr<Drain> m_drain;  // the last drain, until it has ended
};

} // namespace kestrune
