#include "settings/ini/FileLock.h"

#include "settings/ini/FilePaths.h"

#include <QCoreApplication>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

namespace kestrune::ini {

namespace {

// Each retry means another writer replaced the file meanwhile; this many in
// a row would mean something is replacing it without end.
constexpr int kMaxAttempts = 1000;

int lockExclusive(int fd)
{
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

QString FileLock::acquire(const QByteArray& path)
{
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
            if (const int err = lockExclusive(folder.get()); err != 0)
                return errorText(err);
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
        if (const int err = lockExclusive(file.get()); err != 0)
            return errorText(err);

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
