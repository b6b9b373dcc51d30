#include "ports/PortBusLock.h"

namespace kestrune {

PortBusLock::PortBusLock() = default;
PortBusLock::~PortBusLock() = default;

void PortBusLock::shareWith(const QString& lockFile)
{
    m_file = lockFile.isEmpty() ? nullptr : std::make_unique<PortLockFile>(lockFile);
}

QString PortBusLock::lockFile() const
{
    return m_file ? m_file->path() : QString();
}

LockFileFailure PortBusLock::fileFailure() const
{
    return m_file ? m_file->failure() : LockFileFailure::None;
}

int PortBusLock::fileError() const
{
    return m_file ? m_file->error() : 0;
}

LockTry PortBusLock::tryTake(qint64* holder)
{
    if (holder)
        *holder = 0;
    if (m_held.exchange(true, std::memory_order_acquire))
        return LockTry::Busy;  // a command on another thread of this process
    if (m_file) {
        const LockTry file = m_file->tryLock(holder);
        if (file != LockTry::Taken) {
            // Free for this process's other threads while it waits: each
            // then waits for the other process in its own right.
            m_held.store(false, std::memory_order_release);
            return file;
        }
    }
    return LockTry::Taken;
}

LockWaitEnd PortBusLock::take(Wait& wait, Wait::TimePoint deadline, const std::function<void(qint64)>& onWaiting)
{
    // The holder is looked up (in the kernel's list of locks) until the
    // waiter has been told, not on every later try.
    qint64 holder = 0;
    bool told = false;
    return waitForLock([&] { return tryTake(told ? nullptr : &holder); }, wait, deadline, [&] {
        told = true;
        if (onWaiting)
            onWaiting(holder);
    });
}

void PortBusLock::release()
{
    if (m_file)
        m_file->unlock();
    m_held.store(false, std::memory_order_release);
}

} // namespace kestrune
