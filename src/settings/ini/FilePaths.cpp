#include "settings/ini/FilePaths.h"

#include <cerrno>
#include <climits>
#include <unistd.h>

namespace kestrune::ini {

namespace {

// The same bound the kernel puts on links followed in one lookup.
constexpr int kMaxLinks = 40;

} // namespace

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}

QByteArray fileNameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

int resolveLinks(const QByteArray& path, QByteArray* target)
{
    QByteArray current = path;
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(current.constData(), buffer, sizeof buffer);
        if (n < 0) {
            // Not a link, or nothing there yet: this is the file to write.
            if (errno == EINVAL || errno == ENOENT) {
                *target = current;
                return 0;
            }
            return errno;
        }
        if (static_cast<size_t>(n) == sizeof buffer)
            return ENAMETOOLONG;
        const QByteArray link(buffer, n);
        current = link.startsWith('/') ? link : folderOf(current) + '/' + link;
    }
    return ELOOP;
}

} // namespace kestrune::ini
