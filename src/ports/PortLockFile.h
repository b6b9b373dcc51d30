#pragma once
// The lock file every process that drives this machine's port bus takes
// (flock) for one port transaction, so that the writes of two commands never
// interleave on the bus: a Super I/O chip's index/data pairs of one command
// mixed with another's would program the wrong register. The kernel drops a
// flock when its holder ends, however it ends, so a crashed command never
// leaves the bus locked.
//
// The file is made on first use, readable by all and writable by the port
// group (by all where that group cannot be given to it); the package makes
// it at boot (see packaging/). Whoever holds
// the lock writes its process id into it, so that a command that has to wait
// can say for whom.

#include "ports/LockWait.h"

#include <QString>

namespace kestrune {

// The lock file of the real port bus.
inline constexpr char kPortLockFile[] = "/run/lock/kestrune-ports.lock";
// The group the package gives the programs, and so the lock file.
inline constexpr char kPortGroup[] = "kestrune";

class PortLockFile {
public:
    explicit PortLockFile(QString path);
    // Releases the lock (if held) and closes the file.
    ~PortLockFile();
    PortLockFile(const PortLockFile&) = delete;
    PortLockFile& operator=(const PortLockFile&) = delete;

    const QString& path() const { return m_path; }

    // One try, without blocking. Taken: this process holds the lock (and its
    // id is in the file where the file may be written); Busy: another open
    // of the file holds it, *holder (when given) receives that process's id
    // when it is known and still running, else 0; Failed: the file cannot be
    // opened or locked, error() says why.
    LockTry tryLock(qint64* holder = nullptr);
    void unlock();
    // The errno of the last failure.
    int error() const { return m_errno; }

private:
    bool openFile();
    void closeFile();
    qint64 recordedHolder() const;

    QString m_path;
    int m_fd = -1;
    bool m_writable = false;
    bool m_locked = false;
    int m_errno = 0;
};

} // namespace kestrune
