#pragma once
// The port back end both programs stand on: the simulated bus or the real
// ports, with a recording layer over it that makes one record of every
// access for the trace (when asked for) and for a live port monitor alike.
// Built in one place so the dialog and kestrunectl trace and simulate alike.

#include "model/CommandResult.h"
#include "ports/PortAccess.h"
#include "ports/SimulatedDrawer.h"
#include "ports/SimulatedPortAccess.h"
#include "ports/TracingPortAccess.h"

#include <QFile>

#include <memory>

class QIODevice;

namespace kestrune {

class PortStack {
public:
    // simulate: the simulated bus, else the real ports (which need the I/O
    // privilege taken at start).
    explicit PortStack(bool simulate);
    ~PortStack();
    PortStack(const PortStack&) = delete;
    PortStack& operator=(const PortStack&) = delete;

    // Traces every access from now on to the file at path, or to
    // standardOutput when path is "-" and one is given. Failed, naming the
    // file and the reason, when the file cannot be written.
    CommandResult traceTo(const QString& path, QIODevice* standardOutput = nullptr);

    // The top of the stack: what the commands use.
    PortAccess& ports();
    // The recording layer, for observers of every access (the port monitor);
    // its records carry the times the trace shows.
    TracingPortAccess& recorder() { return *m_tracing; }
    // The simulated bus, or nullptr on real ports.
    SimulatedPortAccess* simulated() { return m_simulated; }

    // Puts a simulated drawer on the simulated bus (on real ports: nothing,
    // nullptr). Call it before traceTo, so the trace shows what the drawer
    // answers; wire it once the model is known.
    SimulatedDrawer* simulateDrawer(const DrawerBehaviour& behaviour);
    SimulatedDrawer* simulatedDrawer() { return m_drawer.get(); }

private:
    std::unique_ptr<PortAccess> m_backEnd;
    SimulatedPortAccess* m_simulated = nullptr;
    std::unique_ptr<SimulatedDrawer> m_drawer;
    QFile m_traceFile;
    // Times in records and trace count from the stack's construction.
    std::unique_ptr<TracingPortAccess> m_tracing;
};

} // namespace kestrune
