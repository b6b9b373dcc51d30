#pragma once
// A lock file in the lock folder (LockFolder.h), locked with flock() for as
// long as one command needs what it guards: the port bus (a Super I/O
// chip's index/data pairs of one command mixed with another's would program
// the wrong register), one serial device. The kernel drops a flock when its
// holder ends, however it ends, so a crashed command never leaves it locked.
//
// Only root and the port group may open files in the folder (2770
// root:kestrune), so a user outside the group cannot take the lock and hold
// a member's command up: opening fails at once, and the command says that
// the ports need the group. The file is made on first use, 0660 and in the
// folder's group, so every member can open it whoever made it. Nothing is
// written into it: a command that has to wait learns the holder from the
// kernel's list of locks (LockHolder.h).

#include "ports/LockFolder.h"
#include "ports/LockWait.h"

#include <QString>

namespace kestrune {

// The port bus's lock file in the lock folder.
inline constexpr char kPortBusLockName[] = "ports.lock";

// Why a lock file cannot be used.
enum class LockFileFailure {
    None,
    NotPermitted,      // this user may not open files in the folder: not in its group
    FolderMissing,     // the folder does not exist (and this process may not make it)
    FolderOpenToOthers,// users outside the folder's group may write in it: refused
    Unusable,          // anything else (not a regular file, a link, ...); error() says what
};

class PortLockFile {
public:
    // path: a file in a lock folder.
    explicit PortLockFile(QString path);
    // Releases the lock (if held) and closes the file.
    ~PortLockFile();
    PortLockFile(const PortLockFile&) = delete;
    PortLockFile& operator=(const PortLockFile&) = delete;

    const QString& path() const { return m_path; }
    QString folder() const;

    // One try, without blocking. Taken: this process holds the lock; Busy:
    // another open of the file holds it, *holder (when given) receives that
    // process's id when the kernel lists it and it runs, else 0 (this
    // process itself is never named); Failed: the file cannot be opened or
    // locked, failure() and error() say why. A missing built-in lock folder
    // is made first when this process is root (see mayMakeLockFolder).
    LockTry tryLock(qint64* holder = nullptr);
    void unlock();
    // The last failure and its errno.
    LockFileFailure failure() const { return m_failure; }
    int error() const { return m_errno; }

private:
    bool openFile();
    bool openFolder();
    void closeFile();
    bool fail(LockFileFailure failure, int error);

    QString m_path;
    int m_folderFd = -1;
    int m_fd = -1;
    bool m_locked = false;
    LockFileFailure m_failure = LockFileFailure::None;
    int m_errno = 0;
};

} // namespace kestrune
