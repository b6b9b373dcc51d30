#pragma once
// The back ends both programs stand on: the port bus (simulated or the real
// ports) and the receipt-printer links (simulated or the real devices and
// network), each under a recording layer that makes one record of every
// port access and of all printer traffic, on one clock, for the trace (when
// asked for) and for a live port monitor alike. Built in one place so the
// dialog and kestrunectl trace and simulate alike.

#include "drawer/printer/PrinterLink.h"
#include "drawer/printer/SimulatedPrinter.h"
#include "drawer/printer/TracingPrinterLinks.h"
#include "model/CommandResult.h"
#include "ports/PortAccess.h"
#include "ports/SimulatedDrawer.h"
#include "ports/SimulatedPortAccess.h"
#include "ports/TraceSink.h"
#include "ports/TracingPortAccess.h"

#include <QFile>

#include <memory>

class QIODevice;

namespace kestrune {

// The lock file the bus takes for each port transaction (see PortBusLock):
// kPortBusLockName in the lock folder (lockFolder(): /run/kestrune, or the
// folder KESTRUNE_LOCK_DIR names) for the real ports. A simulated bus
// belongs to one process and takes none (empty) unless KESTRUNE_LOCK_DIR
// is set: so tests run two processes on one lock, in a folder of their own.
QString portLockFileFor(bool simulatePorts);

class PortStack {
public:
    // simulate: the simulated bus and simulated printers, else the real
    // ports (which need the I/O privilege taken at start) and printers.
    // Either bus takes the lock file portLockFileFor names.
    explicit PortStack(bool simulate);
    // Each simulated or real on its own: simulated ports with real printers
    // reach printers while no port can be touched.
    PortStack(bool simulatePorts, bool simulatePrinters);
    ~PortStack();
    PortStack(const PortStack&) = delete;
    PortStack& operator=(const PortStack&) = delete;

    // Traces every port access and all printer traffic from now on to the
    // file at path, or to standardOutput when path is "-" and one is given.
    // Failed, naming the file and the reason, when the file cannot be written.
    CommandResult traceTo(const QString& path, QIODevice* standardOutput = nullptr);

    // The tops of the stack: what the commands use.
    PortAccess& ports();
    PrinterLinkFactory& printers();
    // The recording layers, for observers of every access and all printer
    // traffic (the port monitor); their records carry the times the trace shows.
    TracingPortAccess& recorder() { return *m_tracing; }
    TracingPrinterLinks& printerRecorder() { return *m_tracingPrinters; }
    // The simulated bus and printers, or nullptr when real.
    SimulatedPortAccess* simulated() { return m_simulated; }
    SimulatedPrinter* simulatedPrinter() { return m_simulatedPrinter; }

    // Puts a simulated drawer on the simulated bus (on real ports: nothing,
    // nullptr), and on the kick-out connector of the simulated printers. Call it before observers are added, so the records show what
    // the drawer answers; wire it once the model is known. clock: the
    // drawer's time (by default the monotonic clock; a test's fake one).
    SimulatedDrawer* simulateDrawer(const DrawerBehaviour& behaviour, SimulatedDrawer::Clock clock = {});
    SimulatedDrawer* simulatedDrawer() { return m_drawer.get(); }

private:
    // One clock for every record; lines reach the trace file once traceTo set it.
    TraceSink m_trace;
    QFile m_traceFile;
    std::unique_ptr<PortAccess> m_backEnd;
    SimulatedPortAccess* m_simulated = nullptr;
    std::unique_ptr<SimulatedDrawer> m_drawer;
    std::unique_ptr<PrinterLinkFactory> m_printerBackEnd;
    SimulatedPrinter* m_simulatedPrinter = nullptr;
    std::unique_ptr<TracingPortAccess> m_tracing;
    std::unique_ptr<TracingPrinterLinks> m_tracingPrinters;
};

} // namespace kestrune
