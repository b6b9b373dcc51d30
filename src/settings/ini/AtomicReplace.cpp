#include "settings/ini/AtomicReplace.h"

#include "settings/ini/FilePaths.h"
#include "settings/ini/PosixIo.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace kestrune::ini {

namespace {

// The process umask. Linux shows it in /proc/self/status, which reads it
// without changing it; umask() itself can only be read by setting it, which
// would race with other threads creating files.
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return static_cast<mode_t>(mask);
            }
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// A folder that cannot be flushed (some file systems refuse) is no reason to
// report a failed write: the rename has taken place.
int flushFolder(const QByteArray& folder)
{
    FileDescriptor fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.isOpen())
        return 0;
    if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != EROFS)
        return errno;
    return 0;
}

// Gives the new file the old one's owner and mode. Changing the owner is
// allowed only to root (or within one's own groups); when refused the file
// simply belongs to the writer, as a new file would.
int copyAccess(int fd, const struct stat* previous)
{
    if (previous) {
        if (::fchown(fd, previous->st_uid, previous->st_gid) != 0) {
            // not permitted: keep the writer as owner
        }
        if (::fchmod(fd, previous->st_mode & 07777) != 0)
            return errno;
        return 0;
    }
    if (::fchmod(fd, 0666 & ~currentUmask()) != 0)
        return errno;
    return 0;
}

// The new file beside target is ".<name>." and mkostemp's six characters.
QByteArray replacementPrefix(const QByteArray& target)
{
    return "." + fileNameOf(target) + ".";
}

constexpr qsizetype kTemplateLength = 6;

} // namespace

void removeAbandonedReplacements(const QByteArray& target)
{
    const QByteArray folder = folderOf(target);
    const QByteArray prefix = replacementPrefix(target);
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArrayView name(entry->d_name);
        if (name.size() != prefix.size() + kTemplateLength || !name.startsWith(prefix))
            continue;
        const QByteArray path = folder + '/' + name.toByteArray();
        struct stat st {};
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(path.constData());
    }
    ::closedir(dir);
}

QString replaceFileAtomically(const QByteArray& target, const QByteArray& bytes,
                              const struct stat* previous)
{
    const QByteArray folder = folderOf(target);
    QByteArray temp = folder + '/' + replacementPrefix(target) + QByteArray(kTemplateLength, 'X');
    FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (!fd.isOpen())
        return folderErrorText(folder, errno);

    int err = copyAccess(fd.get(), previous);
    if (err == 0)
        err = writeAllBytes(fd.get(), bytes);
    if (err == 0 && ::fsync(fd.get()) != 0)
        err = errno;
    if (const int closeErr = fd.close(); err == 0)
        err = closeErr;
    bool renaming = false;
    if (err == 0 && ::rename(temp.constData(), target.constData()) != 0) {
        err = errno;
        renaming = true;
    }
    if (err != 0) {
        ::unlink(temp.constData());
        return renaming ? folderErrorText(folder, err) : errorText(err);
    }
    if (const int flushErr = flushFolder(folder); flushErr != 0)
        return errorText(flushErr);
    return {};
}

} // namespace kestrune::ini
