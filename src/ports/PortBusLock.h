#pragma once
// One port transaction at a time on a port bus: a pulse (GPIO set-up writes,
// open value, the wait, close value), a status read, the Open Port sequence.
// Every command of the process takes the lock of the bus it drives (the
// window's buttons, the drawer test on its worker thread, the status watch),
// and with a lock file (PortLockFile) so do the commands of every other
// process on the machine. A watch that runs for minutes takes it for each
// of its reads only, so another command waits at most about one pulse.
//
// Taking it never blocks: it is tried, and waited for with waitForLock, so
// every wait for it is bounded and can be stopped.

#include "ports/LockWait.h"
#include "ports/PortLockFile.h"

#include <QString>

#include <atomic>
#include <memory>
#include <utility>

namespace kestrune {

class PortBusLock {
public:
    PortBusLock();
    ~PortBusLock();
    PortBusLock(const PortBusLock&) = delete;
    PortBusLock& operator=(const PortBusLock&) = delete;

    // From now on every taking also locks the file at path (a PortLockFile
    // in the lock folder), so that the commands of other processes on the
    // same bus wait too. Call it before the first transaction. Empty: this
    // process only.
    void shareWith(const QString& lockFile);
    // The lock file, or empty.
    QString lockFile() const;

    // One try, without blocking. Busy: another thread of this process, or
    // another process, holds it; *holder (when given) receives the other
    // process's id when it is known, else 0. Failed: the lock file cannot be
    // used (at once: it is not waited for); fileFailure() and fileError()
    // say why.
    LockTry tryTake(qint64* holder = nullptr);
    // Tries until taken, failed or the deadline (see waitForLock); onWaiting
    // is told once, with the holder's process id (0: not known, or a command
    // of this process), when it has to wait.
    LockWaitEnd take(Wait& wait, Wait::TimePoint deadline, const std::function<void(qint64 holder)>& onWaiting = {});
    // Only by the thread that took it.
    void release();
    LockFileFailure fileFailure() const;
    int fileError() const;

private:
    std::atomic<bool> m_held{false};
    // Used only by the thread that holds m_held.
    std::unique_ptr<PortLockFile> m_file;
};

// Holds a PortBusLock that was taken until it goes out of scope.
class PortBusHold {
public:
    PortBusHold() = default;
    explicit PortBusHold(PortBusLock& lock) : m_lock(&lock) {}
    ~PortBusHold()
    {
        if (m_lock)
            m_lock->release();
    }
    PortBusHold(PortBusHold&& other) noexcept : m_lock(std::exchange(other.m_lock, nullptr)) {}
    PortBusHold& operator=(PortBusHold&&) = delete;
    PortBusHold(const PortBusHold&) = delete;
    PortBusHold& operator=(const PortBusHold&) = delete;

private:
    PortBusLock* m_lock = nullptr;
};

} // namespace kestrune
