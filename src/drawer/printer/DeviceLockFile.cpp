#include "drawer/printer/DeviceLockFile.h"

#include "ports/PortLockFile.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

namespace kestrune {
namespace {

// Read and written by the owner and the port group; nobody else. The file
// is never written: flock needs it open for reading only.
constexpr mode_t kDeviceLockMode = 0660;

// O_NOFOLLOW: a link planted in the folder is not followed. O_NONBLOCK: a
// FIFO in its place does not hang the open (the type is checked after).
constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

// Made by the first command to use the device: given to the port group
// where this user belongs to it, so every member can open it after, and
// 0660 whatever the umask.
int create(const QByteArray& path)
{
    const int fd = ::open(path.constData(), kOpenFlags | O_CREAT | O_EXCL, kDeviceLockMode);
    if (fd < 0)
        return fd;
    if (const group* g = ::getgrnam(kPortGroup)) {
        [[maybe_unused]] const int grouped = ::fchown(fd, static_cast<uid_t>(-1), g->gr_gid);
    }
    [[maybe_unused]] const int modeSet = ::fchmod(fd, kDeviceLockMode);
    return fd;
}

} // namespace

QString deviceLockPath(const QString& folder, dev_t device)
{
    return QStringLiteral("%1/char-%2-%3.lock").arg(folder).arg(major(device)).arg(minor(device));
}

DeviceLockFile::DeviceLockFile(dev_t device, QString folder) : m_path(deviceLockPath(folder, device)) {}

DeviceLockFile::~DeviceLockFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool DeviceLockFile::open()
{
    if (m_fd >= 0)
        return true;
    const QByteArray path = QFile::encodeName(m_path);
    int fd = ::open(path.constData(), kOpenFlags);
    if (fd < 0 && errno == ENOENT) {
        fd = create(path);
        if (fd < 0 && errno == EEXIST)  // another command made it first
            fd = ::open(path.constData(), kOpenFlags);
    }
    if (fd < 0) {
        m_errno = errno;
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        m_errno = EINVAL;
        return false;
    }
    m_fd = fd;
    return true;
}

LockTry DeviceLockFile::tryLock()
{
    m_holder.reset();
    if (m_fd < 0 && !open())
        return LockTry::Failed;
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
        withdraw();
        return LockTry::Taken;
    }
    if (errno == EWOULDBLOCK || errno == EINTR) {
        struct stat st {};
        if (::fstat(m_fd, &st) == 0)
            m_holder = flockHolderOf(st);
        announceWaiting();
        return LockTry::Busy;
    }
    m_errno = errno;
    return LockTry::Failed;
}

namespace {

struct flock firstByte(short type)
{
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 1;
    return range;
}

} // namespace

void DeviceLockFile::announceWaiting()
{
    if (m_fd < 0 || m_announced)
        return;
    struct flock range = firstByte(F_RDLCK);
    m_announced = ::fcntl(m_fd, F_OFD_SETLK, &range) == 0;
}

void DeviceLockFile::withdraw()
{
    if (!m_announced)
        return;
    struct flock range = firstByte(F_UNLCK);
    ::fcntl(m_fd, F_OFD_SETLK, &range);
    m_announced = false;
}

bool DeviceLockFile::othersWaiting() const
{
    if (m_fd < 0)
        return false;
    // A write lock would conflict with any waiter's read lock: the kernel
    // names the first such lock, or says none (F_UNLCK).
    struct flock range = firstByte(F_WRLCK);
    return ::fcntl(m_fd, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
}

void DeviceLockFile::moveAbove(int fd)
{
    if (m_fd < 0 || m_fd > fd)
        return;
    // The copy shares the lock; the lock stays until the last one closes.
    const int above = ::fcntl(m_fd, F_DUPFD_CLOEXEC, fd + 1);
    if (above < 0)
        return;
    ::close(m_fd);
    m_fd = above;
}

std::optional<pid_t> flockHolderOf(const struct stat& st)
{
    QFile file(QStringLiteral("/proc/locks"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.readAll();
    return flockHolderIn(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), st, ::getpid());
}

QString processText(pid_t pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    const QString name =
        comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QString();
    return name.isEmpty() ? QString::number(pid) : QStringLiteral("%1 (%2)").arg(pid).arg(name);
}

} // namespace kestrune
