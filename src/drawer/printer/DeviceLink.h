#pragma once
// A printer on a character device that is not a tty: a USB printer
// (/dev/usb/lp*), which the kernel's printer driver makes a byte pipe both
// ways. Its write returns once the transfer is queued, and closing the
// device cancels a transfer still in flight, so a send waits until the
// printer has taken the bytes.

#include "drawer/printer/FdLink.h"

namespace kestrune {

class DeviceLink final : public FdLink {
public:
    DeviceLink(int fd, QString device) : FdLink(fd, std::move(device)) {}

protected:
    // Waits for POLLOUT: the printer driver reports it once the last
    // transfer has finished.
    LinkStatus afterWrite(Deadline deadline) override;
    QString hangUpText() const override;  // "went away (unplugged?)"
    QString stuckText() const override;
    // The driver asks the printer for input from the moment it is opened:
    // old bytes still held by the printer come a few milliseconds later.
    std::chrono::milliseconds staleInputQuiet() const override { return std::chrono::milliseconds{50}; }
};

} // namespace kestrune
