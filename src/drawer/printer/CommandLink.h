#pragma once
// The link one device command uses: the one the thread's watch keeps to the
// device (PrinterWatch), or one opened now (and kept by the watch, when
// there is one). Shared by the printer and serial-drawer commands.

#include "drawer/printer/PrinterLink.h"

#include <memory>

namespace kestrune {

class PrinterWatch;

// The moment a command's later time limits count from once its link is
// open: its start, unless the open waited for a device another command held
// (SystemPrinterLinks), which must not eat into the time of the steps after.
Deadline limitsFrom(Deadline start);

struct CommandLink {
    PrinterLink* link = nullptr;
    std::unique_ptr<PrinterLink> owned;  // without a watch: closed with the command
    PrinterWatch* watch = nullptr;
    bool staleInputToDrop = false;
    bool fresh = false;  // opened by this command (not kept from an earlier one)

    // A failure leaves the link in a state nobody knows (an answer may
    // still come): the next command opens it afresh.
    void failed();
};

// dropsStaleInput: the command drops old input itself when told to (a
// status query); a kick leaves that to the watch's first query.
LinkStatus commandLink(PrinterLinkFactory& links, const PrinterEndpoint& endpoint, Deadline openBy,
                       bool dropsStaleInput, CommandLink& used);

} // namespace kestrune
