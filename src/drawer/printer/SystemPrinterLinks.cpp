#include "drawer/printer/SystemPrinterLinks.h"

#include "drawer/printer/DeviceLink.h"
#include "drawer/printer/SerialLink.h"
#include "drawer/printer/TcpLink.h"
#include "ports/LockWait.h"

#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace kestrune {
namespace {

LinkStatus openDevice(const PrinterEndpoint& endpoint, Wait* deviceWait, std::unique_ptr<PrinterLink>& link)
{
    const QString& device = endpoint.device;
    // O_NONBLOCK: a serial port without carrier does not hold up the open,
    // and every later read and write waits through poll() with a deadline.
    // O_NOCTTY: the port never becomes this process's controlling terminal.
    const int fd = ::open(QFile::encodeName(endpoint.address.path).constData(),
                          O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        return LinkStatus::failed(
            QCoreApplication::translate("SystemPrinterLinks", "Cannot open %1: %2.").arg(device, errnoText(e)), e);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) {
        ::close(fd);
        return LinkStatus::failed(
            QCoreApplication::translate("SystemPrinterLinks",
                                        "%1 is not a printer device or serial port (not a character device).")
                .arg(device),
            ENODEV);
    }
    // Every open of a tty raises DTR and RTS: a drawer that fires on one of
    // them gets it dropped again at once, before the lock is waited for and
    // the port set up (the command's own set-up then reports a port without
    // modem lines).
    if (endpoint.serialDrawer && endpoint.serialDrawer->trigger && ::isatty(fd)) {
        const int bit = SerialLink::tiocmBit(*endpoint.serialDrawer->trigger);
        ::ioctl(fd, TIOCMBIC, &bit);
    }
    // Another program talking to the same printer would mix its bytes with
    // ours; the lock goes with the descriptor. One that holds it is waited
    // for, as a command waits for the port bus; a lock the device's file
    // system cannot give is done without, as before.
    const auto tryLock = [fd] {
        return ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK ? LockTry::Busy : LockTry::Taken;
    };
    std::optional<MonotonicWait> ownWait;
    Wait& wait = deviceWait ? *deviceWait : ownWait.emplace();
    const LockWaitEnd locked = waitForLock(tryLock, wait, wait.now() + kDeviceWaitLimit, [&] {
        if (endpoint.onWaiting) {
            endpoint.onWaiting(
                QCoreApplication::translate("SystemPrinterLinks", "Waiting for another command or program to finish with %1...")
                    .arg(device));
        }
    });
    if (locked != LockWaitEnd::Taken) {
        ::close(fd);
        return LinkStatus::failed(
            locked == LockWaitEnd::Stopped
                ? QCoreApplication::translate("SystemPrinterLinks", "Stopped while waiting for %1, which another program "
                                                                    "holds.").arg(device)
                : QCoreApplication::translate("SystemPrinterLinks", "%1 was still in use by another program after %2 s.")
                      .arg(device, QString::number(static_cast<double>(kDeviceWaitLimit.count()) / 1000.0)),
            EBUSY);
    }
    if (::isatty(fd))
        return SerialLink::setUp(fd, endpoint, link);
    link = std::make_unique<DeviceLink>(fd, device);
    return LinkStatus::done();
}

} // namespace

LinkStatus SystemPrinterLinks::open(const PrinterEndpoint& endpoint, Deadline deadline,
                                    std::unique_ptr<PrinterLink>& link)
{
    if (endpoint.address.kind == PrinterAddress::Kind::Tcp)
        return TcpLink::connectTo(endpoint, deadline, link);
    return openDevice(endpoint, m_deviceWait, link);
}

} // namespace kestrune
