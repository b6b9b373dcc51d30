#include "ports/LockFolder.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrune {

QString lockFolder()
{
    const QString named = qEnvironmentVariable(kLockFolderVariable);
    return named.isEmpty() ? QString::fromLatin1(kLockFolder) : named;
}

QString lockFolderFile(const QString& name)
{
    return lockFolder() + QLatin1Char('/') + name;
}

bool mayMakeLockFolder(const QString& folder)
{
    return ::geteuid() == 0 && QDir::cleanPath(folder) == QLatin1String(kLockFolder);
}

int makeLockFolder(const QString& folder, const char* group)
{
    const QByteArray path = QFile::encodeName(folder);
    // Root's alone until the group is given: no one else can open it
    // between the two steps.
    if (::mkdir(path.constData(), 0700) != 0)
        return errno == EEXIST ? 0 : errno;
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const struct group* g = ::getgrnam(group);
    if (g && ::fchown(fd, 0, g->gr_gid) == 0) {
        // Set whatever the umask: mkdir's mode was cut by it. Set-group-ID:
        // a lock file made in it gets the group too, whoever makes it.
        [[maybe_unused]] const int modeSet = ::fchmod(fd, 02770);
    }
    ::close(fd);
    return 0;
}

void makeMissingLockFolder()
{
    const QString folder = lockFolder();
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 && errno == ENOENT && mayMakeLockFolder(folder))
        makeLockFolder(folder);
}

} // namespace kestrune
