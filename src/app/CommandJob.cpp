#include "app/CommandJob.h"

#include <QtConcurrent/QtConcurrentRun>

namespace kestrune::app {

CommandJob::CommandJob(Wait& wait, QObject* parent) : QObject(parent), m_wait(wait)
{
    m_pool.setMaxThreadCount(1);
    connect(&m_watcher, &QFutureWatcher<CommandResult>::finished, this, &CommandJob::onWorkerDone);
}

CommandJob::~CommandJob()
{
    // The worker uses the ports and the wait, which outlive the job; it must
    // have written its close value before the job (and the window) go.
    if (m_running) {
        m_wait.cancel();
        m_watcher.waitForFinished();
    }
    m_pool.waitForDone();
}

bool CommandJob::start(const PreparedCommand& command)
{
    if (m_running || !command.runnable())
        return false;
    m_command = command;
    m_running = true;
    // A Stop of the previous command must not cut this one short.
    m_wait.resetCancel();
    m_elapsed.start();
    m_watcher.setFuture(QtConcurrent::run(&m_pool, m_command.run));
    return true;
}

void CommandJob::stop()
{
    if (m_running)
        m_wait.cancel();
}

void CommandJob::waitForFinished()
{
    if (!m_running)
        return;
    m_watcher.waitForFinished();
    onWorkerDone();
}

void CommandJob::onWorkerDone()
{
    // Called by waitForFinished and again by the watcher's signal: report once.
    if (!m_running || !m_watcher.isFinished())
        return;
    m_running = false;
    const CommandResult result = m_watcher.future().result();
    Q_EMIT finished(result);
}

} // namespace kestrune::app
