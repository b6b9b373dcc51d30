#include "drawer/printer/CommandLink.h"

#include "drawer/printer/PrinterDrawer.h"
#include "drawer/printer/PrinterWatch.h"

#include "ports/LockWait.h"

#include <algorithm>
#include <thread>

namespace kestrune {

Deadline limitsFrom(Deadline start)
{
    return std::max(start, PrinterClock::now() - kPrinterOpenTime);
}

namespace {

// Long enough for a waiting command's next try (every kLockRetryInterval)
// to find the device free before this one tries again.
constexpr std::chrono::milliseconds kHandOver = 3 * kLockRetryInterval;

void letWaitingCommandIn(const PrinterEndpoint& endpoint)
{
    if (endpoint.wait)
        endpoint.wait->waitMs(static_cast<std::uint32_t>(kHandOver.count()));
    else
        std::this_thread::sleep_for(kHandOver);
}

} // namespace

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
        PrinterLink* kept = used.watch->link(endpoint, links);
        if (kept && !kept->othersWaiting()) {
            used.link = kept;
            used.staleInputToDrop = dropsStaleInput && used.watch->takeStaleInputDrop();
            return LinkStatus::done();
        }
        // A link to another printer, or another speed, closes first; so does
        // one another command waits for, which gets its turn before the
        // watch opens the device again.
        used.watch->drop();
        if (kept)
            letWaitingCommandIn(endpoint);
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
