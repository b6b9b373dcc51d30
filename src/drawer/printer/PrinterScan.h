#pragma once
// The printer-like devices of this machine: USB printers (/dev/usb/lp*), USB
// serial adapters (/dev/ttyUSB*, /dev/ttyACM*) and the serial ports that
// have a UART behind them (/dev/ttyS*), with what sysfs tells about each
// (USB vendor and product, I/O port and IRQ). Listing opens no device; only
// a probe (queryStatusByte) writes to one.

#include <QString>

#include <vector>

namespace kestrune {

// Where /dev and /sys are; other roots let tests scan a made-up machine.
struct ScanRoots {
    QString dev = QStringLiteral("/dev");
    QString sys = QStringLiteral("/sys");
};

struct FoundPrinterDevice {
    QString path;         // the device, under the dev root
    QString kind;         // "USB printer", "USB serial", "serial port"
    QString description;  // "04b8:0202 EPSON TM-T88V", "I/O 0x3F8, IRQ 4", or empty
    bool operator==(const FoundPrinterDevice&) const = default;
};

// The devices present, USB printers first, each family in number order.
// Only character devices count.
std::vector<FoundPrinterDevice> findPrinterDevices(const ScanRoots& roots);

} // namespace kestrune
