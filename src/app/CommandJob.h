#pragma once
// Runs one prepared drawer command on a worker thread, so the window keeps
// repainting and answering while a pulse waits, and reports on the window's
// thread when it has ended. The job owns the hardware's safety: stop() (the
// Stop button, closing the window) cancels the wait, and the pulse then
// writes its close value at once; destroying a job stops its command and
// waits for the close value to be written (see WorkerJob).

#include "app/WorkerJob.h"
#include "drawer/DrawerCommands.h"
#include "model/CommandResult.h"
#include "ports/Wait.h"

#include <QElapsedTimer>
#include <QObject>

namespace kestrune::app {

class CommandJob final : public QObject {
    Q_OBJECT

public:
    // wait: the wait the commands use, cancelled by stop().
    explicit CommandJob(Wait& wait, QObject* parent = nullptr);

    // Starts command.run() on the worker; false (and nothing started) when a
    // command is still running or command has nothing to run.
    bool start(const PreparedCommand& command);
    bool running() const { return m_worker.running(); }
    // The wait the commands use (stop() cancels it).
    Wait& wait() const { return m_wait; }
    // The running (or last) command: what it does and how long it waits.
    const PreparedCommand& command() const { return m_command; }
    // Milliseconds since the running command started.
    qint64 elapsedMs() const { return m_elapsed.isValid() ? m_elapsed.elapsed() : 0; }

    // Ends the command's wait at once: the pulse writes its close value and
    // the command ends; finished follows. Nothing happens when idle.
    void stop() { m_worker.stop(); }
    // Blocks until the running command has ended (at once after stop()),
    // then reports finished. For shutdown and tests.
    void waitForFinished() { m_worker.waitForFinished(); }

Q_SIGNALS:
    // On the window's thread, once the command has ended.
    void finished(const kestrune::CommandResult& result);

private:
    Wait& m_wait;
    PreparedCommand m_command;
    QElapsedTimer m_elapsed;
    // Last: destroyed first, it stops a running command while the rest exists.
    WorkerJob<CommandResult> m_worker;
};

} // namespace kestrune::app
