/*
 * Keeps one printer link open across the commands of a thread. The first watch on a thread
 * registers itself in a thread-local pointer, through which current() finds it. A command asks
 * link() for a match and hands a newly opened link to keep(); drop() or the watch's end closes it.
 */
#include "drawer/printer/PrinterWatch.h"

namespace kestrune {
namespace {

thread_local PrinterWatch* t_current = nullptr;

// The probe flag counts too, so a link opened for a probe does not serve an ordinary command.
bool sameEndpoint(const PrinterEndpoint& a, const PrinterEndpoint& b)
{
    return a.device == b.device && a.address == b.address && a.baud == b.baud && a.flow == b.flow
           && a.serialDrawer == b.serialDrawer && a.probe == b.probe && a.linesOnly == b.linesOnly;
}

} // namespace

PrinterWatch::PrinterWatch()
{
    if (!t_current) {
        t_current = this;
        m_outermost = true;
    }
}

PrinterWatch::~PrinterWatch()
{
    // A nested watch leaves the pointer alone, so the outer one stays current.
    if (m_outermost)
        t_current = nullptr;
    m_link.reset();
}

PrinterWatch* PrinterWatch::current()
{
    return t_current;
}

PrinterLink* PrinterWatch::link(const PrinterEndpoint& endpoint, const PrinterLinkFactory& links) const
{
    // Factories are compared by address.
    if (!m_link || m_links != &links || !sameEndpoint(m_endpoint, endpoint))
        return nullptr;
    return m_link.get();
}

void PrinterWatch::keep(const PrinterEndpoint& endpoint, const PrinterLinkFactory& links,
                        std::unique_ptr<PrinterLink> link, bool staleInputDropped)
{
    m_link.reset();  // the old one closes first: the same device may not be open twice
    m_link = std::move(link);
    m_endpoint = endpoint;
    m_links = &links;
    m_staleInputDropped = staleInputDropped;
}

bool PrinterWatch::takeStaleInputDrop()
{
    // True at most once for each keep() that passed false.
    const bool due = !m_staleInputDropped;
    m_staleInputDropped = true;
    return due;
}

void PrinterWatch::drop()
{
    m_link.reset();
}

LinkStatus PrinterWatch::waitForStatusLine(Deadline deadline, const std::function<bool()>& keepWaiting,
                                           PrinterLink::LineWait& result)
{
    // Set before the early return, where done() with Unsupported means "cannot wait here", not a
    // failure.
    result = PrinterLink::LineWait::Unsupported;
    if (!m_link || !m_endpoint.serialDrawer || !m_endpoint.serialDrawer->status)
        return LinkStatus::done();
    // Another command waiting for the device ends the wait: the next read
    // lets the device go to it.
    PrinterLink& link = *m_link;
    return link.waitForLineChange(lineBit(*m_endpoint.serialDrawer->status), deadline,
                                  [&] { return keepWaiting() && !link.othersWaiting(); }, result);
}

} // namespace kestrune
