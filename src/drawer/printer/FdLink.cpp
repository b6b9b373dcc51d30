#include "drawer/printer/FdLink.h"

#include <QCoreApplication>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace kestrune {

QString errnoText(int errnum)
{
    return QString::fromStdString(std::generic_category().message(errnum));
}

int msUntil(Deadline deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - PrinterClock::now());
    return left.count() <= 0 ? 0 : static_cast<int>(std::min<long long>(left.count(), 60'000));
}

int pollUntil(int fd, short events, Deadline deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, msUntil(deadline));
        if (n > 0)
            return p.revents;
        if (n == 0) {
            if (PrinterClock::now() >= deadline)
                return 0;
            continue;  // woken early by rounding: wait out the rest
        }
        if (errno != EINTR)
            return -1;
        if (PrinterClock::now() >= deadline)
            return 0;
    }
}

int pollUntil(int fd, short events, Deadline deadline, const std::function<bool()>& stopped)
{
    if (!stopped)
        return pollUntil(fd, events, deadline);
    for (;;) {
        if (stopped()) {
            errno = ECANCELED;
            return -1;
        }
        const Deadline now = PrinterClock::now();
        const Deadline until = std::min(deadline, now + kStopCheckTick);
        const int got = pollUntil(fd, events, until);
        if (got != 0 || until == deadline)
            return got;
    }
}

FdLink::FdLink(int fd, QString device) : m_fd(fd), m_device(std::move(device)) {}

void FdLink::keepLockUntilClosed(std::unique_ptr<DeviceLockFile> lock)
{
    if (lock)
        lock->moveAbove(m_fd);
    m_lock = std::move(lock);
}

FdLink::~FdLink()
{
    closeFd();
}

void FdLink::closeFd()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

int FdLink::releaseFd()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

long FdLink::writeSome(const char* data, std::size_t size)
{
    return ::write(m_fd, data, size);
}

QString FdLink::hangUpText() const
{
    return QCoreApplication::translate("FdLink", "hung up");
}

QString FdLink::stuckText() const
{
    return QCoreApplication::translate("FdLink", "is the printer offline or out of paper?");
}

LinkStatus FdLink::notTaken() const
{
    //: %2 is a question on why: "is the printer offline or out of paper?"
    const QString text = QCoreApplication::translate("FdLink", "%1 did not take the bytes in time (%2).");
    return fail(text.arg(m_device, stuckText()), ETIMEDOUT);
}

LinkStatus FdLink::cannotWrite(int errnum) const
{
    return fail(QCoreApplication::translate("FdLink", "Cannot write to %1: %2.").arg(m_device, errnoText(errnum)),
                errnum);
}

LinkStatus FdLink::goneBeforeTaking() const
{
    //: %1 is the device, %2 how it went away: "hung up", "closed the connection".
    const QString text = QCoreApplication::translate("FdLink", "%1 %2 before taking all the bytes.");
    return fail(text.arg(m_device, hangUpText()), EPIPE);
}

LinkStatus FdLink::send(const QByteArray& bytes, Deadline deadline)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const long n = writeSome(bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return cannotWrite(errno);
        // A device that keeps saying "writable" but takes nothing must not
        // hold the command past its deadline either.
        if (PrinterClock::now() >= deadline)
            return notTaken();
        const int events = pollFor(POLLOUT, deadline);
        if (events == 0)
            return notTaken();
        if (events < 0)
            return cannotWrite(errno);
        // POLLERR or POLLHUP: the next write says what is wrong.
    }
    return afterWrite(deadline);
}

LinkStatus FdLink::receive(std::uint8_t& byte, Deadline deadline)
{
    // Poll first: a raw tty reads 0 bytes when nothing has come yet, so only
    // poll can tell "nothing yet" from "the other end is gone".
    const auto noAnswer = [this] {
        return fail(QCoreApplication::translate("FdLink", "%1 sent no answer in time.").arg(m_device), ETIMEDOUT);
    };
    const auto cannotRead = [this](int errnum) {
        return fail(QCoreApplication::translate("FdLink", "Cannot read from %1: %2.").arg(m_device, errnoText(errnum)),
                    errnum);
    };
    for (;;) {
        const int events = pollFor(POLLIN, deadline);
        if (events == 0)
            return noAnswer();
        if (events < 0)
            return cannotRead(errno);
        char c = 0;
        const long n = ::read(m_fd, &c, 1);
        if (n == 1) {
            byte = static_cast<std::uint8_t>(c);
            LinkStatus done = LinkStatus::done();
            done.serialLine = isSerialLine();  // for what the caller makes of the byte
            return done;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            if (PrinterClock::now() >= deadline)
                return noAnswer();
            continue;
        }
        // Readable but nothing to read, or the other end gone (a tty reads
        // EIO then, a socket ECONNRESET).
        if (n == 0 || errno == EIO || errno == ECONNRESET || errno == ENODEV) {
            //: %1 is the device, %2 how it went away: "hung up", "closed the connection".
            const QString text = QCoreApplication::translate("FdLink", "%1 %2 without answering.");
            return fail(text.arg(m_device, hangUpText()), EPIPE);
        }
        return cannotRead(errno);
    }
}

LinkStatus FdLink::setModemLine(ModemLine, bool)
{
    return noModemLines(m_device, ENOTTY);
}

LinkStatus FdLink::readModemLines(ModemLineSet&)
{
    return noModemLines(m_device, ENOTTY);
}

void FdLink::dropStaleInput(Deadline deadline)
{
    flushInput();
    char buffer[256];
    // Bounded by the deadline and by the number of reads: a device that
    // keeps sending cannot hold the query up.
    for (int reads = 0; reads < 64; ++reads) {
        const Deadline quietUntil = std::min(PrinterClock::now() + staleInputQuiet(), deadline);
        const int events = pollFor(POLLIN, quietUntil);
        if (events <= 0 || !(events & POLLIN))
            return;
        if (::read(m_fd, buffer, sizeof buffer) <= 0)
            return;  // nothing after all, or an error the query will meet and tell
    }
}

} // namespace kestrune
