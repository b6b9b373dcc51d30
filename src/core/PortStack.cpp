/*
 * Builds two chains, one for the port bus and one for the printer links: a back end below, and
 * above it the recording layer that callers are handed. Both layers write to m_trace, so their
 * records share its clock. Adding a simulated drawer replaces the port recording layer, so
 * references from ports() or recorder() have to be taken after that.
 */
#include "core/PortStack.h"

#include "drawer/printer/SystemPrinterLinks.h"
#include "ports/LinuxPortAccess.h"
#include "ports/LockFolder.h"
#include "ports/PortLockFile.h"

#include <QCoreApplication>

#include <utility>

namespace kestrune {

QString portLockFileFor(bool simulatePorts)
{
    if (simulatePorts && qEnvironmentVariableIsEmpty(kLockFolderVariable))
        return QString();
    return lockFolderFile(QString::fromLatin1(kPortBusLockName));
}

PortStack::PortStack(bool simulate) : PortStack(simulate, simulate) {}

PortStack::PortStack(bool simulatePorts, bool simulatePrinters)
{
    if (simulatePorts) {
        auto bus = std::make_unique<SimulatedPortAccess>();
        // A plain view of an object m_backEnd owns; null on real ports, which is what
        // simulateDrawer tests.
        m_simulated = bus.get();
        m_backEnd = std::move(bus);
    } else {
        m_backEnd = std::make_unique<LinuxPortAccess>();
    }
    m_backEnd->busLock().shareWith(portLockFileFor(simulatePorts));
    if (simulatePrinters) {
        // The callback may keep this: the stack is neither copied nor moved, and members are
        // destroyed in reverse order, the printer before m_trace.
        auto printer = std::make_unique<SimulatedPrinter>([this] { return m_trace.sinceStart(); });
        m_simulatedPrinter = printer.get();
        m_printerBackEnd = std::move(printer);
    } else {
        m_printerBackEnd = std::make_unique<SystemPrinterLinks>();
    }
    m_tracing = std::make_unique<TracingPortAccess>(*m_backEnd, m_trace);
    m_tracingPrinters = std::make_unique<TracingPrinterLinks>(*m_printerBackEnd, m_trace);
}

PortStack::~PortStack() = default;

CommandResult PortStack::traceTo(const QString& path, QIODevice* standardOutput)
{
    QIODevice* device = standardOutput;
    // Without a standardOutput, "-" is taken as an ordinary file name.
    if (path != QLatin1String("-") || !standardOutput) {
        m_traceFile.setFileName(path);
        if (!m_traceFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            return CommandResult::failed(QCoreApplication::translate("PortStack", "Cannot write the trace to %1: %2")
                                             .arg(path, m_traceFile.errorString()));
        }
        device = &m_traceFile;
    }
    m_trace.setDevice(device);
    return CommandResult::done();
}

SimulatedDrawer* PortStack::simulateDrawer(const DrawerBehaviour& behaviour, SimulatedDrawer::Clock clock)
{
    if (m_simulated) {
        // The drawer sits between the back end and the recording layer, and keeps using the back
        // end it wraps.
        m_drawer = std::make_unique<SimulatedDrawer>(*m_backEnd, behaviour, std::move(clock));
        // The trace and the records now see the drawer's answers too.
        m_tracing = std::make_unique<TracingPortAccess>(*m_drawer, m_trace);
    }
    // A simulated printer's drawer is the same drawer: its kick pulses it
    // and its status byte shows the switch.
    if (m_drawer && m_simulatedPrinter) {
        SimulatedDrawer* drawer = m_drawer.get();
        m_simulatedPrinter->attachDrawer({[drawer] { drawer->kick(); }, [drawer] { return drawer->isOpen(); }});
    }
    // Null when the ports are real, even if the printers are simulated.
    return m_drawer.get();
}

PortAccess& PortStack::ports()
{
    return *m_tracing;
}

PrinterLinkFactory& PortStack::printers()
{
    return *m_tracingPrinters;
}

} // namespace kestrune
