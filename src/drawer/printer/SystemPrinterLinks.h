#pragma once
// The real printer transports: tcp:HOST:PORT connects over the network; a
// device path is opened and becomes a SerialLink when it is a tty (serial
// ports, USB serial adapters) or a DeviceLink otherwise (USB printers).

#include "drawer/printer/PrinterLink.h"

namespace kestrune {

class SystemPrinterLinks final : public PrinterLinkFactory {
public:
    LinkStatus open(const PrinterEndpoint& endpoint, Deadline deadline,
                    std::unique_ptr<PrinterLink>& link) override;
};

} // namespace kestrune
