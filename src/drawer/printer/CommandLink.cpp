#include "drawer/printer/CommandLink.h"

#include "drawer/printer/PrinterDrawer.h"
#include "drawer/printer/PrinterWatch.h"

#include <algorithm>

namespace kestrune {

Deadline limitsFrom(Deadline start)
{
    return std::max(start, PrinterClock::now() - kPrinterOpenTime);
}

void CommandLink::failed()
{
    if (watch)
        watch->drop();
    link = nullptr;
}

LinkStatus commandLink(PrinterLinkFactory& links, const PrinterEndpoint& endpoint, Deadline openBy,
                       bool dropsStaleInput, CommandLink& used)
{
    used.watch = PrinterWatch::current();
    if (used.watch) {
        if (PrinterLink* kept = used.watch->link(endpoint, links)) {
            used.link = kept;
            used.staleInputToDrop = dropsStaleInput && used.watch->takeStaleInputDrop();
            return LinkStatus::done();
        }
        used.watch->drop();  // a link to another printer, or another speed, closes first
    }
    std::unique_ptr<PrinterLink> opened;
    const LinkStatus status = links.open(endpoint, openBy, opened);
    if (!status.ok())
        return status;
    used.link = opened.get();
    used.fresh = true;
    used.staleInputToDrop = dropsStaleInput;
    if (used.watch)
        used.watch->keep(endpoint, links, std::move(opened), dropsStaleInput);
    else
        used.owned = std::move(opened);
    return status;
}

} // namespace kestrune
