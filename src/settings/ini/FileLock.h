#pragma once
// Exclusive lock around a read-modify-write of a settings file, so that two
// programs (or threads) saving different keys into one file keep both keys.
//
// The lock is taken on the file itself. Because every write replaces the
// file by a new one, a waiter may wake up holding the lock of a file that is
// no longer there; it then checks that the path still names the locked file
// and otherwise starts again with the new one. A file that does not exist yet
// is guarded by a lock on its folder instead.
//
// The wait has a bound: a lock held elsewhere for longer than
// lockPatience() (another program that keeps the file locked) is a failure
// that says so, with the holder's process ID when the kernel lists it.

#include "settings/ini/PosixIo.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

#include <chrono>

namespace kestrune::ini {

// How long a save waits for the lock of a file another writer holds.
inline constexpr std::chrono::milliseconds kDefaultLockPatience{3000};
// Process-wide; tests shorten it.
void setLockPatience(std::chrono::milliseconds patience);
std::chrono::milliseconds lockPatience();

class FileLock {
public:
    // Resolves links in path and locks the file they lead to, waiting
    // lockPatience() at most. Returns an empty string when locked, otherwise
    // the reason it could not be ("the settings file is locked by another
    // program (PID 4242)").
    QString acquire(const QByteArray& path);

    // The file the path finally names (links followed).
    const QByteArray& target() const { return m_target; }
    bool fileExists() const { return m_file.isOpen(); }
    // The locked file, readable; only when fileExists().
    int fileDescriptor() const { return m_file.get(); }
    const struct stat& fileStatus() const { return m_status; }

private:
    QByteArray m_target;
    FileDescriptor m_file;
    FileDescriptor m_folder;
    struct stat m_status {};
};

} // namespace kestrune::ini
