#pragma once
// Printer links that write every send and every byte received to a trace
// (the send/recv lines of PrinterTrace) and pass them on to the links
// beneath, simulated or real. The trace sink is the port trace's, so one
// --trace shows ports and printers in time order.

#include "drawer/printer/PrinterLink.h"
#include "ports/TraceSink.h"

namespace kestrune {

class TracingPrinterLinks final : public PrinterLinkFactory {
public:
    // Neither is owned.
    TracingPrinterLinks(PrinterLinkFactory& inner, TraceSink& trace) : m_inner(inner), m_trace(trace) {}

    LinkStatus open(const PrinterEndpoint& endpoint, Deadline deadline,
                    std::unique_ptr<PrinterLink>& link) override;

private:
    PrinterLinkFactory& m_inner;
    TraceSink& m_trace;
};

} // namespace kestrune
