#pragma once
// The printer-like devices of this machine: USB printers (/dev/usb/lp*), USB
// serial adapters (/dev/ttyUSB*, /dev/ttyACM*) and the serial ports that
// have a UART behind them (/dev/ttyS*), with what sysfs tells about each
// (USB vendor and product, the UART's type, I/O port and IRQ), and which of
// them is the system console. Listing opens no device; only a probe
// (queryStatusByte) writes to one, and never to the console.

#include <QString>
#include <QStringList>

#include <vector>

namespace kestrune {

// Where /dev, /sys and /proc are; other roots let tests scan a made-up
// machine.
struct ScanRoots {
    QString dev = QStringLiteral("/dev");
    QString sys = QStringLiteral("/sys");
    QString proc = QStringLiteral("/proc");
};

struct FoundPrinterDevice {
    QString path;         // the device, under the dev root
    QString kind;         // "USB printer", "USB serial", "serial port" (English, as JSON gives it)
    QString description;  // "04b8:0202 EPSON TM-T88V", "16550A UART, I/O 0x3F8, IRQ 4", or empty
    bool systemConsole = false;  // the kernel writes its messages there (and a login may run on it)
    bool operator==(const FoundPrinterDevice&) const = default;
};

// The kind of a device in the user's language, for a list a person reads.
QString printerKindText(const QString& kind);

// Whether the device is a serial port (a UART or a USB serial adapter),
// with modem lines to read, rather than a USB printer.
bool isSerialPort(const FoundPrinterDevice& device);

// The devices present, USB printers first, each family in number order.
// Only character devices count.
std::vector<FoundPrinterDevice> findPrinterDevices(const ScanRoots& roots);

// The names of the active system consoles ("ttyS0", "tty0"): those of
// class/tty/console/active under the sys root and of the proc root's
// consoles.
QStringList systemConsoles(const ScanRoots& roots);

} // namespace kestrune
