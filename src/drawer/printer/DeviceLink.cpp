#include "drawer/printer/DeviceLink.h"

#include <poll.h>

#include <cerrno>

namespace kestrune {

LinkStatus DeviceLink::afterWrite(Deadline deadline)
{
    const int events = pollUntil(fd(), POLLOUT, deadline);
    if (events == 0)
        return notTaken();
    if (events < 0) {
        const int e = errno;
        return fail(QStringLiteral("Cannot write to %1: %2.").arg(device(), errnoText(e)), e);
    }
    if (events & (POLLHUP | POLLERR))
        return fail(QStringLiteral("%1 %2 before it took the bytes.").arg(device(), hangUpText()), ENODEV);
    return LinkStatus::done();
}

} // namespace kestrune
