#include "ports/PortLockFile.h"

#include "ports/LockHolder.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kestrune {
namespace {

// Read and written by root and the group; flock needs no more than reading.
constexpr mode_t kLockFileMode = 0660;

// O_NOFOLLOW: a symbolic link in the folder is not followed. O_NONBLOCK:
// should the name be a FIFO, the open does not hang (the type is checked
// right after). Read only: nothing is written into the file.
constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

LockFileFailure failureOf(int error)
{
    return error == EACCES || error == EPERM ? LockFileFailure::NotPermitted : LockFileFailure::Unusable;
}

} // namespace

PortLockFile::PortLockFile(QString path) : m_path(std::move(path)) {}

PortLockFile::~PortLockFile()
{
    unlock();
    closeFile();
}

QString PortLockFile::folder() const
{
    return QFileInfo(m_path).path();
}

bool PortLockFile::fail(LockFileFailure failure, int error)
{
    m_failure = failure;
    m_errno = error;
    return false;
}

bool PortLockFile::openFolder()
{
    const QString name = folder();
    const QByteArray path = QFile::encodeName(name);
    // O_PATH: only searching the folder is needed, not reading it.
    m_folderFd = ::open(path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_folderFd < 0 && errno == ENOENT && mayMakeLockFolder(name)) {
        if (const int err = makeLockFolder(name); err != 0)
            return fail(failureOf(err), err);
        m_folderFd = ::open(path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    if (m_folderFd < 0) {
        const int err = errno;
        return fail(err == ENOENT ? LockFileFailure::FolderMissing : failureOf(err), err);
    }
    struct stat st {};
    if (::fstat(m_folderFd, &st) != 0)
        return fail(LockFileFailure::Unusable, errno);
    // Whoever may write in the folder may put a file of their own in the
    // lock's place and hold that.
    if (st.st_mode & S_IWOTH)
        return fail(LockFileFailure::FolderOpenToOthers, EPERM);
    return true;
}

bool PortLockFile::openFile()
{
    if (m_fd >= 0)
        return true;
    closeFile();
    if (!openFolder())
        return false;
    const QByteArray name = QFile::encodeName(QFileInfo(m_path).fileName());
    int fd = ::openat(m_folderFd, name.constData(), kOpenFlags);
    if (fd < 0 && errno == ENOENT) {
        fd = ::openat(m_folderFd, name.constData(), kOpenFlags | O_CREAT | O_EXCL, kLockFileMode);
        if (fd >= 0) {
            // The folder's group, whatever this user's own group is, and the
            // mode whatever the umask: every member opens it.
            struct stat folderStatus {};
            if (::fstat(m_folderFd, &folderStatus) == 0) {
                [[maybe_unused]] const int grouped = ::fchown(fd, static_cast<uid_t>(-1), folderStatus.st_gid);
            }
            [[maybe_unused]] const int modeSet = ::fchmod(fd, kLockFileMode);
        } else if (errno == EEXIST) {  // another command made it first
            fd = ::openat(m_folderFd, name.constData(), kOpenFlags);
        }
    }
    if (fd < 0)
        return fail(failureOf(errno), errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(LockFileFailure::Unusable, EINVAL);  // a device or a FIFO is no lock file
    }
    m_fd = fd;
    return true;
}

void PortLockFile::closeFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_folderFd >= 0)
        ::close(m_folderFd);
    m_fd = -1;
    m_folderFd = -1;
}

LockTry PortLockFile::tryLock(qint64* holder)
{
    if (holder)
        *holder = 0;
    if (m_locked)
        return LockTry::Taken;
    // Twice at most: a lock file that was removed and made anew since it was
    // opened is locked by its new inode, the one the others open.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!openFile())
            return LockTry::Failed;
        if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK || errno == EINTR) {
                if (holder)
                    *holder = flockHolder(m_fd).value_or(0);
                return LockTry::Busy;
            }
            fail(LockFileFailure::Unusable, errno);
            return LockTry::Failed;
        }
        struct stat open {};
        struct stat named {};
        const QByteArray name = QFile::encodeName(QFileInfo(m_path).fileName());
        if (::fstat(m_fd, &open) == 0 && ::fstatat(m_folderFd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
            && open.st_dev == named.st_dev && open.st_ino == named.st_ino) {
            m_locked = true;
            m_failure = LockFileFailure::None;
            return LockTry::Taken;
        }
        ::flock(m_fd, LOCK_UN);
        closeFile();
    }
    fail(LockFileFailure::Unusable, ESTALE);
    return LockTry::Failed;
}

void PortLockFile::unlock()
{
    if (!m_locked)
        return;
    ::flock(m_fd, LOCK_UN);
    m_locked = false;
}

} // namespace kestrune
