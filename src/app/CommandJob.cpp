#include "app/CommandJob.h"

namespace kestrune::app {

CommandJob::CommandJob(Wait& wait, QObject* parent)
    : QObject(parent),
      m_wait(wait),
      m_worker(*this, [this] { m_wait.cancel(); },
               [this](const CommandResult& result) { Q_EMIT finished(result); })
{
}

bool CommandJob::start(const PreparedCommand& command)
{
    if (m_worker.running() || !command.runnable())
        return false;
    m_command = command;
    // A Stop of the previous command must not cut this one short.
    m_wait.resetCancel();
    m_elapsed.start();
    return m_worker.start(m_command.run);
}

} // namespace kestrune::app
