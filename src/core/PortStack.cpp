#include "core/PortStack.h"

#include "drawer/printer/SystemPrinterLinks.h"
#include "ports/LinuxPortAccess.h"

namespace kestrune {

PortStack::PortStack(bool simulate) : PortStack(simulate, simulate) {}

PortStack::PortStack(bool simulatePorts, bool simulatePrinters)
{
    if (simulatePorts) {
        auto bus = std::make_unique<SimulatedPortAccess>();
        m_simulated = bus.get();
        m_backEnd = std::move(bus);
    } else {
        m_backEnd = std::make_unique<LinuxPortAccess>();
    }
    if (simulatePrinters) {
        // On the bus's clock, so the port monitor's lines interleave.
        auto printer = std::make_unique<SimulatedPrinter>(m_simulated ? m_simulated->clock()
                                                                      : SimulatedPrinter::Clock{});
        m_simulatedPrinter = printer.get();
        m_printerBackEnd = std::move(printer);
    } else {
        m_printerBackEnd = std::make_unique<SystemPrinterLinks>();
    }
}

PortStack::~PortStack() = default;

CommandResult PortStack::traceTo(const QString& path, QIODevice* standardOutput)
{
    QIODevice* device = standardOutput;
    if (path != QLatin1String("-") || !standardOutput) {
        m_traceFile.setFileName(path);
        if (!m_traceFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            return CommandResult::failed(QStringLiteral("Cannot write the trace to %1: %2")
                                             .arg(path, m_traceFile.errorString()));
        }
        device = &m_traceFile;
    }
    m_trace = std::make_unique<TraceSink>(*device);
    m_tracing = std::make_unique<TracingPortAccess>(*m_backEnd, *m_trace);
    m_tracingPrinters = std::make_unique<TracingPrinterLinks>(*m_printerBackEnd, *m_trace);
    return CommandResult::done();
}

PortAccess& PortStack::ports()
{
    return m_tracing ? *m_tracing : *m_backEnd;
}

PrinterLinkFactory& PortStack::printers()
{
    return m_tracingPrinters ? static_cast<PrinterLinkFactory&>(*m_tracingPrinters) : *m_printerBackEnd;
}

} // namespace kestrune
