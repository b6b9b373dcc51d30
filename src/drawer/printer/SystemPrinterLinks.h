#pragma once
// The real printer transports: tcp:HOST:PORT connects over the network; a
// device path is opened and becomes a SerialLink when it is a tty (serial
// ports, USB serial adapters) or a DeviceLink otherwise (USB printers).
//
// A device is locked (flock) while a link to it is open, so that two
// commands never mix their bytes on one printer. An open that finds it
// locked waits for it, bounded by kDeviceWaitLimit and apart from the
// open's own deadline, then fails with EBUSY.
//
// That wait is on a MonotonicWait of each open (a stop signal ends it) or,
// for tests, on a Wait given at construction (a fake clock).

#include "drawer/printer/PrinterDrawer.h"
#include "drawer/printer/PrinterLink.h"
#include "ports/Wait.h"

#include <chrono>

namespace kestrune {

// One of our commands holds a device for kPrinterCommandTime at most; the
// margin is room for a loaded machine.
inline constexpr std::chrono::milliseconds kDeviceWaitLimit = kPrinterCommandTime + std::chrono::milliseconds(2000);

class SystemPrinterLinks final : public PrinterLinkFactory {
public:
    // deviceWait: the wait for a device another program holds; not owned.
    explicit SystemPrinterLinks(Wait* deviceWait = nullptr) : m_deviceWait(deviceWait) {}

    LinkStatus open(const PrinterEndpoint& endpoint, Deadline deadline,
                    std::unique_ptr<PrinterLink>& link) override;

private:
    Wait* m_deviceWait;
};

} // namespace kestrune
