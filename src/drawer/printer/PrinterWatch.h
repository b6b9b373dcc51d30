#pragma once
// One open link for a whole watch of a printer's status. While a
// PrinterWatch is alive on a thread, the printer commands run on that thread
// (PrinterDrawer's kick and status read) keep the link they open and use it
// again for the next command to the same printer: what the printer sent
// before is dropped once, before the first status query, and then each
// status read is one query and its answer. Opening the device for every
// query would cost its open, the wait for stale input and its close each
// time, and on a serial port a drop of DTR and RTS.
//
// A command that fails closes the kept link, so the next one opens it afresh
// (and drops whatever a late answer left behind). So does a command that
// finds another command (of this program or another) waiting for the
// device: the watch lets the device go between two reads and opens it again
// after that command, so it holds up nobody for longer than one read, or one
// pulse, of its own. The link closes when the
// watch ends, on the thread that opened it. Watches nest: an inner one is
// part of the outer one.

#include "drawer/printer/PrinterLink.h"

#include <memory>

namespace kestrune {

class PrinterWatch {
public:
    PrinterWatch();
    ~PrinterWatch();
    PrinterWatch(const PrinterWatch&) = delete;
    PrinterWatch& operator=(const PrinterWatch&) = delete;

    // The outermost watch of this thread, or nullptr.
    static PrinterWatch* current();

    // The link kept to the endpoint through links, or nullptr (none kept,
    // or one to another printer).
    PrinterLink* link(const PrinterEndpoint& endpoint, const PrinterLinkFactory& links) const;
    // Keeps link (to the endpoint through links) for the commands that
    // follow, in place of any other. staleInputDropped: false when what the
    // printer sent before is still to be dropped before the first query.
    void keep(const PrinterEndpoint& endpoint, const PrinterLinkFactory& links, std::unique_ptr<PrinterLink> link,
              bool staleInputDropped);
    // Whether the kept link still has old input to drop; marks it dropped.
    bool takeStaleInputDrop();
    // Closes the kept link (after a failure).
    void drop();

    // Waits on the kept link of a serial drawer until its status line
    // reads otherwise than at the last status read, the deadline passes,
    // keepWaiting() says no more or another command waits for the device
    // (PrinterLink::waitForLineChange).
    // Unsupported at once when there is no such link or it cannot wait: the
    // caller waits its interval and reads again.
    LinkStatus waitForStatusLine(Deadline deadline, const std::function<bool()>& keepWaiting,
                                 PrinterLink::LineWait& result);

private:
    bool m_outermost = false;
    std::unique_ptr<PrinterLink> m_link;
    PrinterEndpoint m_endpoint;
    const PrinterLinkFactory* m_links = nullptr;
    bool m_staleInputDropped = true;
};

} // namespace kestrune
