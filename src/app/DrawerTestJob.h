#pragma once
// A drawer test (core/CycleRun) on a worker thread, so the drawer test
// window keeps answering while a cycle pulses, watches or pauses. It runs on
// its own copy of the model (OneModelCommands) and its own wait, so Stop ends
// this run only: stop() cancels the wait, a pulse in progress writes its
// close value at once, and the run ends after the step it is in. Destroying
// a running job stops it and waits for that. The log, when one is asked for,
// gets the same JSON lines as `kestrunectl cycle --log`.
//
// What the run does is reported on the window's thread, in order: phases and
// cycles as they come, then finished; nothing of a run after its finished.

#include "app/WorkerJob.h"
#include "core/CycleRun.h"
#include "core/EventLog.h"
#include "drawer/printer/PrinterLink.h"
#include "model/CommandResult.h"
#include "ports/PortAccess.h"
#include "ports/Wait.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <optional>

namespace kestrune::app {

struct DrawerTestSetup {
    DrawerModel model;
    CycleSettings settings;
    QString logPath;       // empty: no log
    QString settingsPath;  // named in every log line
};

class DrawerTestJob final : public QObject {
    Q_OBJECT

public:
    // links: where receipt-printer models are reached; not owned. wait:
    // what the run waits on and times by (not owned); by default a
    // MonotonicWait of the job's own and the steady clock.
    DrawerTestJob(PortAccess& ports, PrinterLinkFactory* links, Wait* wait = nullptr, QObject* parent = nullptr);

    // Opens the log (and writes its start line), then starts the run. Refused
    // while a run goes on; failed, with nothing started, when the log cannot
    // be written.
    CommandResult start(const DrawerTestSetup& setup);
    bool running() const { return m_worker.running(); }
    // Ends the run after the step in progress; a pulse writes its close
    // value at once. finished follows.
    void stop() { m_worker.stop(); }
    // Blocks until the run has ended, then reports what it reported before
    // and finished. For shutdown and tests.
    void waitForFinished() { m_worker.waitForFinished(); }

Q_SIGNALS:
    void phaseChanged(int number, kestrune::CyclePhase phase);
    void cycleDone(const kestrune::CycleResult& result);
    // The run waits for another command (on the port bus, or for a printer
    // device): the sentence to show, once a wait.
    void waiting(const QString& text);
    // logProblem: set when the log could not be written during the run.
    void finished(const kestrune::CycleSummary& summary, const kestrune::CommandResult& logProblem);

private:
    CycleSummary run(const DrawerTestSetup& setup);
    void appendToLog(const QJsonObject& event);
    void onWorkerDone(const CycleSummary& summary);

    PortAccess& m_ports;
    PrinterLinkFactory* m_links;
    MonotonicWait m_ownWait;
    Wait& m_wait;
    std::atomic<bool> m_stop{false};
    std::optional<EventLog> m_log;  // open while a run with a log goes on
    CommandResult m_logProblem;  // written by the worker only while it runs
    std::uint64_t m_run = 0;  // counts the runs started; the worker reads it at its start
    // Last: destroyed first, it stops a running run while the rest exists.
    WorkerJob<CycleSummary> m_worker;
};

} // namespace kestrune::app
