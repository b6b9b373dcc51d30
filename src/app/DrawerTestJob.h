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

#include "core/CycleRun.h"
#include "core/EventLog.h"
#include "drawer/printer/PrinterLink.h"
#include "model/CommandResult.h"
#include "ports/PortAccess.h"
#include "ports/Wait.h"

#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>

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
    // links: where receipt-printer models are reached; not owned.
    DrawerTestJob(PortAccess& ports, PrinterLinkFactory* links, QObject* parent = nullptr);
    ~DrawerTestJob() override;

    // Opens the log (and writes its start line), then starts the run. Refused
    // while a run goes on; failed, with nothing started, when the log cannot
    // be written.
    CommandResult start(const DrawerTestSetup& setup);
    bool running() const { return m_running; }
    // Ends the run after the step in progress; a pulse writes its close
    // value at once. finished follows.
    void stop();
    // Blocks until the run has ended, then reports finished. For shutdown and tests.
    void waitForFinished();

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
    void onWorkerDone();

    PortAccess& m_ports;
    PrinterLinkFactory* m_links;
    MonotonicWait m_wait;
    std::atomic<bool> m_stop{false};
    std::optional<EventLog> m_log;  // open while a run with a log goes on
    CommandResult m_logProblem;  // written by the worker only while it runs
    QThreadPool m_pool;
    QFutureWatcher<CycleSummary> m_watcher;
    bool m_running = false;  // read and written on the window's thread only
    std::uint64_t m_run = 0;  // counts the runs started; the worker reads it at its start
};

} // namespace kestrune::app
