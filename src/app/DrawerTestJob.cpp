#include "app/DrawerTestJob.h"

#include "core/CycleJson.h"
#include "core/DrawerTest.h"
#include "core/OneModelCommands.h"


namespace kestrune::app {

DrawerTestJob::DrawerTestJob(PortAccess& ports, PrinterLinkFactory* links, Wait* wait, QObject* parent)
    : QObject(parent),
      m_ports(ports),
      m_links(links),
      m_wait(wait ? *wait : m_ownWait),
      m_worker(
          *this,
          [this] {
              m_stop.store(true);
              m_wait.cancel();
          },
          [this](const CycleSummary& summary) { onWorkerDone(summary); })
{
}

CommandResult DrawerTestJob::start(const DrawerTestSetup& setup)
{
    if (m_worker.running())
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
    ++m_run;
    m_worker.start([this, setup] { return run(setup); });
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
    // A wait given from outside brings its own clock (a test's fake one).
    MonotonicClock clock = &m_wait == &m_ownWait ? steadyClock()
                                                 : MonotonicClock([this] { return m_wait.now().time_since_epoch(); });
    DrawerTest test(one.commands(), m_wait, std::move(clock),
                    [this] { return m_stop.load() || StopSignalDeferral::stopRequested(); });
    CycleRun cycles(test, setup.settings);
    // Reported on the window's thread only while this run is the one going
    // on: what comes after it has finished (or from an earlier run) is
    // dropped.
    const std::uint64_t run = m_run;
    const auto current = [this, run] { return m_worker.running() && m_run == run; };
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

void DrawerTestJob::onWorkerDone(const CycleSummary& summary)
{
    m_log.reset();  // closed: the next run may name another file
    Q_EMIT finished(summary, m_logProblem);
}

} // namespace kestrune::app
