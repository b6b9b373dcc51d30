#include "settings/ini/FileLock.h"

#include "settings/ini/FilePaths.h"
#include "settings/ini/LockHolder.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>

namespace kestrune::ini {

namespace {

// Each retry means another writer replaced the file meanwhile; this many in
// a row would mean something is replacing it without end.
constexpr int kMaxAttempts = 1000;

using Clock = std::chrono::steady_clock;

std::atomic<std::chrono::milliseconds::rep> g_lockPatienceMs{kDefaultLockPatience.count()};

// flock() itself waits without a bound, so the lock is tried without
// waiting, again and again until the deadline: at first often (another save
// holds it for a few milliseconds), then every 20 ms. EWOULDBLOCK when the
// deadline passed with the lock still held elsewhere.
int lockExclusive(int fd, Clock::time_point deadline)
{
    auto pause = std::chrono::milliseconds{1};
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return 0;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return errno;
        const auto now = Clock::now();
        if (now >= deadline)
            return EWOULDBLOCK;
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds{20});
    }
}

// "the settings file is locked by another program (PID 4242)".
QString lockedText(int fd)
{
    struct stat st {};
    std::optional<pid_t> holder;
    if (::fstat(fd, &st) == 0)
        holder = flockHolder(st);
    if (holder) {
        return QCoreApplication::translate("FileLock", "the settings file is locked by another program (PID %1)")
            .arg(*holder);
    }
    return QCoreApplication::translate("FileLock", "the settings file is locked by another program");
}

// The reason for a failed lockExclusive.
QString lockFailureText(int fd, int err)
{
    return err == EWOULDBLOCK ? lockedText(fd) : errorText(err);
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

void setLockPatience(std::chrono::milliseconds patience)
{
    g_lockPatienceMs.store(patience.count());
}

std::chrono::milliseconds lockPatience()
{
    return std::chrono::milliseconds{g_lockPatienceMs.load()};
}

QString FileLock::acquire(const QByteArray& path)
{
    const Clock::time_point deadline = Clock::now() + lockPatience();
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        m_file = FileDescriptor();
        m_folder = FileDescriptor();
        if (const int err = resolveLinks(path, &m_target); err != 0)
            return errorText(err);

        // O_NONBLOCK: opening a FIFO must not hang; O_NOFOLLOW: the target
        // turned into a link since it was resolved, so resolve again.
        FileDescriptor file(::open(m_target.constData(),
                                   O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
        if (!file.isOpen() && errno == ELOOP)
            continue;
        if (!file.isOpen() && errno != ENOENT)
            return fileErrorText(errno);

        if (!file.isOpen()) {
            FileDescriptor folder(::open(folderOf(m_target).constData(),
                                         O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (!folder.isOpen())
                return errno == ENOTDIR ? errorText(errno) : folderErrorText(folderOf(m_target), errno);
            if (const int err = lockExclusive(folder.get(), deadline); err != 0)
                return lockFailureText(folder.get(), err);
            struct stat st {};
            if (::lstat(m_target.constData(), &st) == 0)
                continue; // another writer created it meanwhile
            if (errno != ENOENT)
                return errorText(errno);
            m_folder = std::move(folder);
            return {};
        }

        struct stat st {};
        if (::fstat(file.get(), &st) != 0)
            return errorText(errno);
        if (S_ISDIR(st.st_mode))
            return errorText(EISDIR);
        if (!S_ISREG(st.st_mode))
            return QCoreApplication::translate("FileLock", "not a regular file");
        if (const int err = lockExclusive(file.get(), deadline); err != 0)
            return lockFailureText(file.get(), err);

        struct stat now {};
        if (::lstat(m_target.constData(), &now) != 0) {
            if (errno == ENOENT)
                continue; // removed while we waited
            return errorText(errno);
        }
        if (!sameFile(st, now))
            continue; // replaced while we waited
        // Size and times as they are now that nobody else is writing.
        if (::fstat(file.get(), &m_status) != 0)
            return errorText(errno);
        m_file = std::move(file);
        return {};
    }
    return QCoreApplication::translate("FileLock", "the file keeps being replaced by another program");
}

} // namespace kestrune::ini
