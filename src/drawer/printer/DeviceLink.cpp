/*
 * Ends a send to a non-tty printer device: FdLink::send writes the bytes, then calls afterWrite,
 * whose failures carry the two texts worded here.
 */
#include "drawer/printer/DeviceLink.h"

#include <QCoreApplication>

#include <poll.h>

#include <cerrno>

namespace kestrune {

QString DeviceLink::hangUpText() const
{
    return QCoreApplication::translate("DeviceLink", "went away (unplugged?)");
}

QString DeviceLink::stuckText() const
{
    return QCoreApplication::translate("DeviceLink", "is the printer offline or out of paper, or its cable loose?");
}

LinkStatus DeviceLink::afterWrite(Deadline deadline)
{
    const int events = pollFor(POLLOUT, deadline);
    if (events == 0)
        return notTaken();
    if (events < 0)
        return cannotWrite(errno);
    // poll reports these two unasked, possibly together with POLLOUT, so they are tested before
    // the send counts as done.
    if (events & (POLLHUP | POLLERR)) {
        //: %1 is the device, %2 how it went away: "went away (unplugged?)".
        const QString text = QCoreApplication::translate("DeviceLink", "%1 %2 before it took the bytes.");
        return fail(text.arg(device(), hangUpText()), ENODEV);
    }
    return LinkStatus::done();
}

} // namespace kestrune
