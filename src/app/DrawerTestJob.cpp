#include "app/DrawerTestJob.h"

#include "core/CycleJson.h"
#include "core/DrawerTest.h"
#include "core/OneModelCommands.h"

#include <QCoreApplication>
#include <QEvent>
#include <QtConcurrent/QtConcurrentRun>

namespace kestrune::app {

DrawerTestJob::DrawerTestJob(PortAccess& ports, PrinterLinkFactory* links, QObject* parent)
    : QObject(parent), m_ports(ports), m_links(links)
{
    m_pool.setMaxThreadCount(1);
    connect(&m_watcher, &QFutureWatcher<CycleSummary>::finished, this, &DrawerTestJob::onWorkerDone);
}

DrawerTestJob::~DrawerTestJob()
{
    // The worker uses the ports, which outlive the job; its pulse must have
    // written the close value before the job (and the window) go.
    if (m_running) {
        stop();
        m_watcher.waitForFinished();
    }
    m_pool.waitForDone();
}

CommandResult DrawerTestJob::start(const DrawerTestSetup& setup)
{
    if (m_running)
        return CommandResult::refused(tr("A drawer test is already running."));
    // A log that cannot be written stops the run before the first pulse.
    m_log.reset();
    m_logProblem = CommandResult::done();
    if (!setup.logPath.isEmpty()) {
        EventLog& log = m_log.emplace();
        const CommandResult opened = log.open(setup.logPath, {setup.model.name, setup.settingsPath});
        if (!opened)
            return opened;
        if (!log.append(cycleStartJson(setup.settings)))
            return logUnwritable(setup.logPath, log.lastError());
    }
    m_stop.store(false);
    m_wait.resetCancel();
    m_running = true;
    ++m_run;
    m_watcher.setFuture(QtConcurrent::run(&m_pool, [this, setup] { return run(setup); }));
    return CommandResult::done();
}

CycleSummary DrawerTestJob::run(const DrawerTestSetup& setup)
{
    OneModelCommands one(setup.model, m_ports, m_wait, m_links);
    one.commands().setWaitListener([this](const QString& text) {
        QMetaObject::invokeMethod(this, [this, text] { Q_EMIT waiting(text); }, Qt::QueuedConnection);
    });
    // Stop (and a stop signal, during a pulse) ends the run; see CKestruneApp
    // for the signals that come between pulses.
    DrawerTest test(one.commands(), m_wait, steadyClock(),
                    [this] { return m_stop.load() || StopSignalDeferral::stopRequested(); });
    CycleRun cycles(test, setup.settings);
    // Reported on the window's thread only while this run is the one going
    // on: what comes after it has finished (or from an earlier run) is
    // dropped.
    const std::uint64_t run = m_run;
    const auto current = [this, run] { return m_running && m_run == run; };
    const CycleSummary summary = cycles.run(
        [this, &setup, current](const CycleResult& result) {
            appendToLog(cycleJson(result, setup.settings));
            QMetaObject::invokeMethod(
                this, [this, result, current] { if (current()) Q_EMIT cycleDone(result); }, Qt::QueuedConnection);
        },
        [this, current](int number, CyclePhase phase) {
            QMetaObject::invokeMethod(
                this, [this, number, phase, current] { if (current()) Q_EMIT phaseChanged(number, phase); },
                Qt::QueuedConnection);
        });
    appendToLog(cycleSummaryJson(summary));
    return summary;
}

void DrawerTestJob::appendToLog(const QJsonObject& event)
{
    // Said once: one line lost is as bad as many.
    if (!m_log || m_log->append(event) || !m_logProblem.ok())
        return;
    m_logProblem = logUnwritable(m_log->path(), m_log->lastError());
}

void DrawerTestJob::stop()
{
    if (!m_running)
        return;
    m_stop.store(true);
    m_wait.cancel();
}

void DrawerTestJob::waitForFinished()
{
    if (!m_running)
        return;
    m_watcher.waitForFinished();
    // What the run reported before it ended comes before finished, as it
    // would through the event loop.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    onWorkerDone();
}

void DrawerTestJob::onWorkerDone()
{
    // Called by waitForFinished and again by the watcher's signal: report once.
    if (!m_running || !m_watcher.isFinished())
        return;
    m_running = false;
    m_log.reset();  // closed: the next run may name another file
    Q_EMIT finished(m_watcher.future().result(), m_logProblem);
}

} // namespace kestrune::app
