#pragma once
// The skeleton of every long job of the windows: one piece of work at a time
// on a worker thread of its own, its result reported once on the window's
// thread. What the work is, how it is told to end early and what is done
// with its result belong to the job that owns this (CommandJob,
// DrawerTestJob, the device chooser's probe, the main window's save of the
// property dialog).
//
// The worker thread is created at the first start, after main has taken the
// port privilege, which the kernel hands on to threads created later (see
// acquireIoPrivilege), so the real ports work from it as from main.

#include <QCoreApplication>
#include <QEvent>
#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <utility>

namespace kestrune::app {

template <typename Result>
class WorkerJob {
public:
    // owner: the job object whose queued calls the work makes (progress
    // reports) come before done when waitForFinished reports. cancel makes
    // a running work end soon (its wait cut short); done receives the result
    // on the window's thread, once a run.
    WorkerJob(QObject& owner, std::function<void()> cancel, std::function<void(const Result&)> done)
        : m_owner(owner), m_cancel(std::move(cancel)), m_done(std::move(done))
    {
        m_pool.setMaxThreadCount(1);
        QObject::connect(&m_watcher, &QFutureWatcherBase::finished, &m_watcher, [this] { report(); });
    }
    // The work uses what outlives the job (the ports, the wait): it is told
    // to end and has ended (a pulse has written its close value) before the
    // job goes. Every wait of the work is bounded and ends at a cancel, so
    // this does not block for long. Nothing is reported then.
    ~WorkerJob()
    {
        if (m_running) {
            m_cancel();
            m_watcher.waitForFinished();
        }
        m_pool.waitForDone();
    }
    WorkerJob(const WorkerJob&) = delete;
    WorkerJob& operator=(const WorkerJob&) = delete;

    // Starts work on the worker; false (and nothing started) while a work
    // still runs.
    bool start(std::function<Result()> work)
    {
        if (m_running)
            return false;
        m_running = true;
        m_watcher.setFuture(QtConcurrent::run(&m_pool, std::move(work)));
        return true;
    }
    // Read and written on the window's thread only: true from start until
    // done has been called.
    bool running() const { return m_running; }
    // Tells a running work to end soon; done follows. Nothing when idle.
    void stop()
    {
        if (m_running)
            m_cancel();
    }
    // Blocks until the running work has ended, then reports it, after what
    // the work had queued for the owner, as the event loop would. For
    // shutdown and tests.
    void waitForFinished()
    {
        if (!m_running)
            return;
        m_watcher.waitForFinished();
        QCoreApplication::sendPostedEvents(&m_owner, QEvent::MetaCall);
        report();
    }

private:
    void report()
    {
        // Called by waitForFinished and again by the watcher's signal: once.
        if (!m_running || !m_watcher.isFinished())
            return;
        m_running = false;
        m_done(m_watcher.future().result());
    }

    QObject& m_owner;
    std::function<void()> m_cancel;
    std::function<void(const Result&)> m_done;
    QThreadPool m_pool;  // one thread: one work at a time
    QFutureWatcher<Result> m_watcher;
    bool m_running = false;
};

} // namespace kestrune::app
