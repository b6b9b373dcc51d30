#include "core/PortStack.h"

#include "ports/LinuxPortAccess.h"

namespace kestrune {

PortStack::PortStack(bool simulate)
{
    if (simulate) {
        auto bus = std::make_unique<SimulatedPortAccess>();
        m_simulated = bus.get();
        m_backEnd = std::move(bus);
    } else {
        m_backEnd = std::make_unique<LinuxPortAccess>();
    }
    m_tracing = std::make_unique<TracingPortAccess>(*m_backEnd);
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
    m_tracing->setTrace(device);
    return CommandResult::done();
}

SimulatedDrawer* PortStack::simulateDrawer(const DrawerBehaviour& behaviour)
{
    if (m_simulated) {
        m_drawer = std::make_unique<SimulatedDrawer>(*m_backEnd, behaviour);
        // The trace and the records now see the drawer's answers too.
        m_tracing = std::make_unique<TracingPortAccess>(*m_drawer);
    }
    return m_drawer.get();
}

PortAccess& PortStack::ports()
{
    return *m_tracing;
}

} // namespace kestrune
