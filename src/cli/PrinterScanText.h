#pragma once
// kestrunectl scan: the printer-like devices present, one line each
//   PATH  KIND  DESCRIPTION
// and with --probe the answer to a status query after it, asked of one
// device at a time, and for a serial port its input modem lines:
//   /dev/ttyS2  serial port  16550A UART, I/O 0x3E8, IRQ 4  status byte 12  modem lines high: dsr,cts,dcd The roots of /dev and /sys come from KESTRUNE_DEV_ROOT
// and KESTRUNE_SYS_ROOT when set (tests scan a made-up machine).

#include "core/UserMessages.h"
#include "drawer/printer/PrinterLink.h"
#include "drawer/printer/PrinterScan.h"
#include "model/CommandResult.h"

#include <chrono>
#include <optional>

class QIODevice;

namespace kestrune::cli {

// Where the scan looks: /dev and /sys, or the roots the variables name.
ScanRoots scanRoots();

// What a probe found at one device.
struct DeviceProbe {
    QString answer;  // to the status query, in words ("status byte 16", "no status byte: ...")
    // A serial port's input lines that read high, or why they were not read.
    std::optional<LinkStatus> lines;
    ModemLineSet high = 0;
};

// The answer of one device to the status query, at 9600 baud without flow
// control for a serial port, and a serial port's modem lines, read first on
// the same open; the system console is not probed ("not probed: the
// system console", nothing opened).
DeviceProbe probeDevice(PrinterLinkFactory& links, const FoundPrinterDevice& device);

// "No printer-like devices found.", said when a scan finds nothing.
QString noPrinterDevices();

// Lists (and probes through links) to out; "No printer-like devices found."
// goes to notes. Done in either case.
CommandResult scanPrinters(PrinterLinkFactory& links, bool probe, QIODevice& out, UserMessages& notes);

} // namespace kestrune::cli
