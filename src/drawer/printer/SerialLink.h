#pragma once
// A printer on a serial port (a tty): opened raw at the model's speed, 8 data
// bits, no parity, 1 stop bit, with its flow control, and put back to the
// settings it had when the link closes, on every path.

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
    // tty with output pending can block for half a minute.
    LinkStatus afterWrite(Deadline deadline) override;

private:
    SerialLink(int fd, const QString& device, const termios& previous);

    termios m_previous;
    bool m_outputPending = false;
};

} // namespace kestrune
