#pragma once
// kestrunectl scan: the printer-like devices present, one line each
//   PATH  KIND  DESCRIPTION
// and with --probe the answer to a status query after it, asked of one
// device at a time. The roots of /dev and /sys come from KESTRUNE_DEV_ROOT
// and KESTRUNE_SYS_ROOT when set (tests scan a made-up machine).

#include "core/UserMessages.h"
#include "drawer/printer/PrinterLink.h"
#include "drawer/printer/PrinterScan.h"
#include "model/CommandResult.h"

#include <chrono>

class QIODevice;

namespace kestrune::cli {

// Where the scan looks: /dev and /sys, or the roots the variables name.
ScanRoots scanRoots();

// The answer of one device to the status query, in words ("status byte 16",
// "no status byte: ..."), at 9600 baud without flow control for a serial port;
// the system console is not probed ("not probed: the system console").
QString probeAnswer(PrinterLinkFactory& links, const FoundPrinterDevice& device);

// "No printer-like devices found.", said when a scan finds nothing.
QString noPrinterDevices();

// Lists (and probes through links) to out; "No printer-like devices found."
// goes to notes. Done in either case.
CommandResult scanPrinters(PrinterLinkFactory& links, bool probe, QIODevice& out, UserMessages& notes);

} // namespace kestrune::cli
