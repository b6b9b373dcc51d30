#pragma once
// Printer links that make one record of every send and every byte received,
// pass them on to the links beneath (simulated or real), write the record to
// a trace (the send/recv lines of PrinterTrace) and give it to every observer
// (the port monitor). The trace sink is the port trace's, so one --trace and
// one monitor show ports and printers in time order.

#include "drawer/printer/PrinterLink.h"
#include "drawer/printer/PrinterTrace.h"
#include "ports/RecordObservers.h"
#include "ports/TraceSink.h"

namespace kestrune {

class TracingPrinterLinks final : public PrinterLinkFactory {
public:
    // Neither is owned.
    TracingPrinterLinks(PrinterLinkFactory& inner, TraceSink& trace) : m_inner(inner), m_trace(trace) {}

    LinkStatus open(const PrinterEndpoint& endpoint, Deadline deadline,
                    std::unique_ptr<PrinterLink>& link) override;

    // observer is called after every send and receive with its record, on
    // the thread of the link. Returns an id for removeObserver.
    int addObserver(RecordObservers<PrinterTrafficRecord>::Observer observer)
    {
        return m_observers.add(std::move(observer));
    }
    void removeObserver(int id) { m_observers.remove(id); }

    void publish(const PrinterTrafficRecord& record);
    TraceSink& trace() { return m_trace; }

private:
    PrinterLinkFactory& m_inner;
    TraceSink& m_trace;
    RecordObservers<PrinterTrafficRecord> m_observers;
};

} // namespace kestrune
