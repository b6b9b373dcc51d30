#include "drawer/printer/SystemPrinterLinks.h"

#include "drawer/printer/DeviceLink.h"
#include "drawer/printer/DeviceLockFile.h"
#include "drawer/printer/SerialLink.h"
#include "drawer/printer/TcpLink.h"
#include "ports/LockFolder.h"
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

// Whether a wait has been ended (a cancel, a stop signal), asked without
// waiting.
bool waitEnded(Wait& wait)
{
    if (auto* monotonic = dynamic_cast<MonotonicWait*>(&wait))
        return monotonic->cancelled() || StopSignalDeferral::stopRequested();
    return !wait.waitMs(0);
}

// The wait for a device that another command or program holds: tried
// again every few milliseconds on the command's wait until it is free,
// until kDeviceWaitLimit has passed since the first try or until the
// command is stopped. One deadline and one "waiting" sentence for both
// locks a device has (the lock file, the device's own flock).
class DeviceWait {
public:
    DeviceWait(const PrinterEndpoint& endpoint, Wait& wait)
        : m_endpoint(endpoint), m_wait(wait), m_deadline(wait.now() + kDeviceWaitLimit)
    {
    }

    // tryTake: one try; holder: who holds it after a Busy try.
    LockWaitEnd take(const std::function<LockTry()>& tryTake, const std::function<std::optional<pid_t>()>& holder)
    {
        const auto tryAndName = [&] {
            const LockTry got = tryTake();
            if (got == LockTry::Busy) {
                if (const std::optional<pid_t> pid = holder())
                    m_holder = pid;
            }
            return got;
        };
        return waitForLock(tryAndName, m_wait, m_deadline, [this] { tell(); });
    }

    // Why the device was not had, after take() did not take it.
    LinkStatus failure(LockWaitEnd end) const
    {
        const QString& device = m_endpoint.device;
        if (end == LockWaitEnd::Stopped) {
            return LinkStatus::failed(
                QCoreApplication::translate("SystemPrinterLinks",
                                            "Stopped while waiting for %1, which another program holds.")
                    .arg(device),
                EBUSY);
        }
        const QString limit = QString::number(static_cast<double>(kDeviceWaitLimit.count()) / 1000.0);
        if (m_holder) {
            //: %3 is a process: its id and name, such as "1234 (kestrunectl)".
            return LinkStatus::failed(
                QCoreApplication::translate("SystemPrinterLinks", "%1 was still in use by process %3 after %2 s.")
                    .arg(device, limit, processText(*m_holder)),
                EBUSY);
        }
        return LinkStatus::failed(
            QCoreApplication::translate("SystemPrinterLinks", "%1 was still in use by another program after %2 s.")
                .arg(device, limit),
            EBUSY);
    }

private:
    void tell()
    {
        if (m_told || !m_endpoint.onWaiting)
            return;
        m_told = true;
        if (m_holder) {
            //: %2 is a process: its id and name, such as "1234 (kestrunectl)".
            m_endpoint.onWaiting(
                QCoreApplication::translate("SystemPrinterLinks", "Waiting for process %2 to finish with %1...")
                    .arg(m_endpoint.device, processText(*m_holder)));
        } else {
            m_endpoint.onWaiting(
                QCoreApplication::translate("SystemPrinterLinks",
                                            "Waiting for another command or program to finish with %1...")
                    .arg(m_endpoint.device));
        }
    }

    const PrinterEndpoint& m_endpoint;
    Wait& m_wait;
    Wait::TimePoint m_deadline;
    std::optional<pid_t> m_holder;
    bool m_told = false;
};

LinkStatus cannotOpen(const QString& device, int e)
{
    return LinkStatus::failed(
        QCoreApplication::translate("SystemPrinterLinks", "Cannot open %1: %2.").arg(device, errnoText(e)), e);
}

LinkStatus notADevice(const QString& device)
{
    return LinkStatus::failed(
        QCoreApplication::translate("SystemPrinterLinks",
                                    "%1 is not a printer device or serial port (not a character device).")
            .arg(device),
        ENODEV);
}

LinkStatus openDevice(const PrinterEndpoint& endpoint, Wait* deviceWait, std::unique_ptr<PrinterLink>& link)
{
    const QString& device = endpoint.device;
    const QByteArray path = QFile::encodeName(endpoint.address.path);
    std::optional<MonotonicWait> ownWait;
    Wait& wait = deviceWait ? *deviceWait : endpoint.wait ? *endpoint.wait : ownWait.emplace();
    DeviceWait turn(endpoint, wait);

    // The device, whatever path names it (links followed).
    struct stat named {};
    if (::stat(path.constData(), &named) != 0)
        return cannotOpen(device, errno);
    if (S_ISDIR(named.st_mode))
        return cannotOpen(device, EISDIR);  // as open() says it
    if (!S_ISCHR(named.st_mode))
        return notADevice(device);

    // One command at a time on the device, from before the open: the open
    // of a tty raises DTR and RTS, and a command that holds the port may be
    // in the middle of a pulse. Where the lock folder cannot be used (not
    // made, as on a machine without the package, or this user not in the
    // port group) the device is locked after the open only, as below: that
    // still keeps two commands' bytes apart, but not the second one's open
    // from the first one's lines. No folder of our own is made in its
    // place: one that anybody could write would let anybody hold the ports.
    auto lock = std::make_unique<DeviceLockFile>(named.st_rdev, lockFolder());
    if (lock->open()) {
        const LockWaitEnd end = turn.take([&] { return lock->tryLock(); }, [&] { return lock->holder(); });
        if (end == LockWaitEnd::Failed)
            lock.reset();  // a file system without flock: done without, as below
        else if (end != LockWaitEnd::Taken)
            return turn.failure(end);
    } else {
        lock.reset();
    }

    // O_NONBLOCK: a serial port without carrier does not hold up the open,
    // and every later read and write waits through poll() with a deadline.
    // O_NOCTTY: the port never becomes this process's controlling terminal.
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return cannotOpen(device, errno);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISCHR(opened.st_mode) || opened.st_rdev != named.st_rdev) {
        // The path was pointed elsewhere between the two looks (a by-id link
        // of an adapter plugged out and in): this is not the device locked.
        ::close(fd);
        return S_ISCHR(opened.st_mode) ? cannotOpen(device, ESTALE) : notADevice(device);
    }
    const bool tty = ::isatty(fd) != 0;
    const bool dropLines = tty && SerialLink::dropsLinesAtOpen(endpoint);

    // Another program talking to the same device would mix its bytes with
    // ours: the device itself is locked too (flock), as such programs do.
    // A lock the device's file system cannot give is done without.
    const auto tryFlock = [fd] {
        return ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK ? LockTry::Busy : LockTry::Taken;
    };
    LockTry first = tryFlock();
    // The kernel raised DTR and RTS as it opened the tty: down again at once
    // where they must stay down, unless another program holds the port (its
    // lines are its own until it lets go).
    if (dropLines && first == LockTry::Taken)
        SerialLink::dropOutputLines(fd);
    if (first == LockTry::Busy) {
        const LockWaitEnd end = turn.take(tryFlock, [&] { return flockHolderOf(opened); });
        if (end != LockWaitEnd::Taken) {
            ::close(fd);
            return turn.failure(end);
        }
        if (dropLines)
            SerialLink::dropOutputLines(fd);
    }
    LinkStatus status = tty ? SerialLink::setUp(fd, endpoint, link) : LinkStatus::done();
    if (!tty)
        link = std::make_unique<DeviceLink>(fd, device);
    if (!status.ok())
        return status;
    auto& fdLink = static_cast<FdLink&>(*link);
    fdLink.keepLockUntilClosed(std::move(lock));
    if (endpoint.probe && endpoint.wait) {
        Wait* probeWait = endpoint.wait;
        fdLink.setStopped([probeWait] { return waitEnded(*probeWait); });
    }
    return status;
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
