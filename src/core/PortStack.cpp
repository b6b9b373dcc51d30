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
    m_tracing = std::make_unique<TracingPortAccess>(untraced(), *device);
    return CommandResult::done();
}

SimulatedDrawer* PortStack::simulateDrawer(const DrawerBehaviour& behaviour)
{
    if (m_simulated)
        m_drawer = std::make_unique<SimulatedDrawer>(*m_backEnd, behaviour);
    return m_drawer.get();
}

PortAccess& PortStack::untraced()
{
    return m_drawer ? static_cast<PortAccess&>(*m_drawer) : *m_backEnd;
}

PortAccess& PortStack::ports()
{
    return m_tracing ? *m_tracing : untraced();
}

} // namespace kestrune
