#include "drawer/printer/TracingPrinterLinks.h"

#include "drawer/printer/PrinterTrace.h"

namespace kestrune {
namespace {

// Traces what went out and what came in; a failed send or read leaves no
// line, since nothing (or not everything) was sent or received.
class TracingLink final : public PrinterLink {
public:
    TracingLink(std::unique_ptr<PrinterLink> inner, QString device, TracingPrinterLinks& links)
        : m_inner(std::move(inner)), m_device(std::move(device)), m_links(links)
    {
    }

    LinkStatus send(const QByteArray& bytes, Deadline deadline) override
    {
        LinkStatus status = m_inner->send(bytes, deadline);
        if (status.ok())
            record(PrinterTrafficRecord::Kind::Send, bytes);
        return status;
    }

    LinkStatus receive(std::uint8_t& byte, Deadline deadline) override
    {
        LinkStatus status = m_inner->receive(byte, deadline);
        if (status.ok())
            record(PrinterTrafficRecord::Kind::Recv, QByteArray(1, static_cast<char>(byte)));
        return status;
    }

    // Dropped bytes are no answer to anything: they go untraced.
    void dropStaleInput(Deadline deadline) override { m_inner->dropStaleInput(deadline); }

    LinkStatus setModemLine(ModemLine line, bool high) override
    {
        LinkStatus status = m_inner->setModemLine(line, high);
        if (status.ok()) {
            m_raised = high ? (m_raised | lineBit(line)) : (m_raised & static_cast<ModemLineSet>(~lineBit(line)));
            m_links.publish(PrinterTrafficRecord::lineSet(m_device, line, high, m_links.trace().sinceStart()));
        }
        return status;
    }

    LinkStatus readModemLines(ModemLineSet& high) override
    {
        LinkStatus status = m_inner->readModemLines(high);
        if (status.ok())
            m_links.publish(PrinterTrafficRecord::linesRead(m_device, high, m_links.trace().sinceStart()));
        return status;
    }

    // A wait traces nothing: the read that follows it shows what changed.
    LinkStatus waitForLineChange(ModemLineSet lines, Deadline deadline, const std::function<bool()>& keepWaiting,
                                 LineWait& result) override
    {
        return m_inner->waitForLineChange(lines, deadline, keepWaiting, result);
    }

    bool othersWaiting() const override { return m_inner->othersWaiting(); }

    // The lines the link beneath drops as it closes are dropped (and
    // traced) here first.
    ~TracingLink() override
    {
        for (const ModemLine line : {ModemLine::Dtr, ModemLine::Rts}) {
            if (m_raised & lineBit(line))
                setModemLine(line, false);
        }
    }

private:
    void record(PrinterTrafficRecord::Kind kind, const QByteArray& bytes)
    {
        m_links.publish(PrinterTrafficRecord{kind, m_device, bytes, m_links.trace().sinceStart()});
    }

    std::unique_ptr<PrinterLink> m_inner;
    QString m_device;
    TracingPrinterLinks& m_links;
    ModemLineSet m_raised = 0;
};

} // namespace

void TracingPrinterLinks::publish(const PrinterTrafficRecord& record)
{
    m_trace.writeLine(formatTraceLine(record));
    m_observers.notify(record);
}

LinkStatus TracingPrinterLinks::open(const PrinterEndpoint& endpoint, Deadline deadline,
                                     std::unique_ptr<PrinterLink>& link)
{
    std::unique_ptr<PrinterLink> inner;
    LinkStatus status = m_inner.open(endpoint, deadline, inner);
    if (inner)
        link = std::make_unique<TracingLink>(std::move(inner), endpoint.device, *this);
    return status;
}

} // namespace kestrune
