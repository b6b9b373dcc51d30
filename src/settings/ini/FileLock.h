#pragma once
// Exclusive lock around a read-modify-write of a settings file, so that two
// programs (or threads) saving different keys into one file keep both keys.
//
// The lock is taken on the file itself. Because every write replaces the
// file by a new one, a waiter may wake up holding the lock of a file that is
// no longer there; it then checks that the path still names the locked file
// and otherwise starts again with the new one. A file that does not exist yet
// is guarded by a lock on its folder instead.

#include "settings/ini/PosixIo.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

namespace kestrune::ini {

class FileLock {
public:
    // Resolves links in path and locks the file they lead to. Returns an
    // empty string when locked, otherwise the reason it could not be.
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
