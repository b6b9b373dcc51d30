#pragma once
// kestrunectl --json scan: the devices of the scan as one JSON object,
//   {"devices": [{"path": ..., "kind": ..., "description": ...}, ...]}
// with --probe "probe": the answer in the words of the text form, and for a
// serial port "modem_lines": the input lines that read high (["dsr", "cts"],
// [] for none), or "modem_lines_error": why they were not read.

#include "cli/JsonOutput.h"
#include "core/UserMessages.h"
#include "drawer/printer/PrinterLink.h"
#include "model/CommandResult.h"

namespace kestrune::cli {

// "No printer-like devices found." still goes to notes; the object is
// written in any case. Done in either case.
CommandResult scanPrintersAsJson(PrinterLinkFactory& links, bool probe, JsonLines& json, UserMessages& notes);

} // namespace kestrune::cli
