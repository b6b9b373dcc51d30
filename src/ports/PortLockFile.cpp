#include "ports/PortLockFile.h"

#include <QFile>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <charconv>

namespace kestrune {
namespace {

// Read by all (flock needs no more), written by the owner and the port group.
constexpr mode_t kLockFileMode = 0664;
// Made by someone the port group cannot be given to (root without its
// capabilities, or no such group on this machine): written by all, or the
// others could not record their id. The id is all it holds.
constexpr mode_t kLockFileModeWithoutGroup = 0666;

// O_NOFOLLOW: a symbolic link planted under /run/lock is not followed.
// O_NONBLOCK: should the path name a FIFO, the open does not hang (the type
// is checked right after).
constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

int openExisting(const QByteArray& path, bool& writable)
{
    int fd = ::open(path.constData(), O_RDWR | kOpenFlags);
    writable = fd >= 0;
    if (fd < 0 && errno == EACCES)
        fd = ::open(path.constData(), O_RDONLY | kOpenFlags);
    return fd;
}

// Made by the first command: the port group given where this user belongs
// to it, and the mode set whatever the umask, so every technician can write
// the holder's id.
int create(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, kLockFileMode);
    if (fd < 0)
        return fd;
    const group* g = ::getgrnam(kPortGroup);
    const bool grouped = g && ::fchown(fd, static_cast<uid_t>(-1), g->gr_gid) == 0;
    [[maybe_unused]] const int modeSet = ::fchmod(fd, grouped ? kLockFileMode : kLockFileModeWithoutGroup);
    return fd;
}

bool sameFile(int fd, const QByteArray& path)
{
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::stat(path.constData(), &named) == 0 && open.st_dev == named.st_dev
           && open.st_ino == named.st_ino;
}

} // namespace

PortLockFile::PortLockFile(QString path) : m_path(std::move(path)) {}

PortLockFile::~PortLockFile()
{
    unlock();
    closeFile();
}

bool PortLockFile::openFile()
{
    if (m_fd >= 0)
        return true;
    const QByteArray path = QFile::encodeName(m_path);
    int fd = openExisting(path, m_writable);
    if (fd < 0 && errno == ENOENT) {
        fd = create(path);
        m_writable = fd >= 0;
        if (fd < 0 && errno == EEXIST)  // another command made it first
            fd = openExisting(path, m_writable);
    }
    if (fd < 0) {
        m_errno = errno;
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        m_errno = EINVAL;  // a device or a FIFO is no lock file
        return false;
    }
    m_fd = fd;
    return true;
}

void PortLockFile::closeFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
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
                    *holder = recordedHolder();
                return LockTry::Busy;
            }
            m_errno = errno;
            return LockTry::Failed;
        }
        if (sameFile(m_fd, QFile::encodeName(m_path)))
            break;
        ::flock(m_fd, LOCK_UN);
        closeFile();
        if (attempt == 1) {
            m_errno = ESTALE;
            return LockTry::Failed;
        }
    }
    m_locked = true;
    if (m_writable) {
        std::array<char, 24> text{};
        auto [end, ec] = std::to_chars(text.data(), text.data() + text.size() - 1, static_cast<long long>(::getpid()));
        *end++ = '\n';
        // The id only helps a waiting command say for whom it waits.
        [[maybe_unused]] const int truncated = ::ftruncate(m_fd, 0);
        [[maybe_unused]] const ssize_t written = ::pwrite(m_fd, text.data(), static_cast<size_t>(end - text.data()), 0);
    }
    return LockTry::Taken;
}

void PortLockFile::unlock()
{
    if (!m_locked)
        return;
    // The id goes with the lock, so no later reader takes it for a holder.
    if (m_writable) {
        [[maybe_unused]] const int truncated = ::ftruncate(m_fd, 0);
    }
    ::flock(m_fd, LOCK_UN);
    m_locked = false;
}

qint64 PortLockFile::recordedHolder() const
{
    std::array<char, 24> text{};
    const ssize_t n = ::pread(m_fd, text.data(), text.size() - 1, 0);
    if (n <= 0)
        return 0;
    long long pid = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + n, pid);
    if (ec != std::errc() || pid <= 0 || pid == ::getpid())
        return 0;
    // A holder that opened the file read-only leaves an earlier id there:
    // named only while that process runs.
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM)
        return 0;
    return pid;
}

} // namespace kestrune
