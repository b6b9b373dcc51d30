#pragma once
// The real printer transports: tcp:HOST:PORT connects over the network; a
// device path is opened and becomes a SerialLink when it is a tty (serial
// ports, USB serial adapters) or a DeviceLink otherwise (USB printers).
//
// A device is locked (flock) while a link to it is open, so that two
// commands never mix their bytes on one printer. An open that finds it
// locked waits for it, bounded by kDeviceWaitLimit and apart from the
// open's own deadline, then fails with EBUSY.

#include "drawer/printer/PrinterDrawer.h"
#include "drawer/printer/PrinterLink.h"

#include <chrono>

namespace kestrune {

// One of our commands holds a device for kPrinterCommandTime at most; the
// margin is room for a loaded machine.
inline constexpr std::chrono::milliseconds kDeviceWaitLimit = kPrinterCommandTime + std::chrono::milliseconds(2000);

class SystemPrinterLinks final : public PrinterLinkFactory {
public:
    LinkStatus open(const PrinterEndpoint& endpoint, Deadline deadline,
                    std::unique_ptr<PrinterLink>& link) override;
};

} // namespace kestrune
