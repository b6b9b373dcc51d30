#include "drawer/printer/SerialLink.h"

#include "drawer/printer/BoundedClose.h"
#include "drawer/printer/ThreadSignalTimer.h"

#include <QCoreApplication>

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <thread>

namespace kestrune {
namespace {

// The termios constant of each speed of kSerialSpeeds, in its order.
constexpr std::array<speed_t, kSerialSpeeds.size()> kSpeedConstants{
    B300, B600, B1200, B1800, B2400, B4800, B9600, B19200, B38400, B57600, B115200, B230400, B460800,
    B500000, B576000, B921600, B1000000, B1152000, B1500000, B2000000, B2500000, B3000000, B3500000, B4000000,
};

// Raw bytes both ways: no echo, no line editing, no character translation,
// reads that return at once (the link polls). HUPCL: should the program end
// without closing the port in order (SIGKILL, a crash), the kernel's last
// close drops DTR and RTS, so no pulse and no power outlives the command.
termios rawSettings(const termios& previous, speed_t speed, SerialFlow flow)
{
    termios t = previous;
    ::cfmakeraw(&t);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8 | CLOCAL | CREAD | HUPCL;
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    if (flow == SerialFlow::RtsCts)
        t.c_cflag |= CRTSCTS;
    else if (flow == SerialFlow::XonXoff)
        t.c_iflag |= IXON | IXOFF;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);
    return t;
}

// How long the close of the port may take: it waits for what the UART
// still holds (a few bytes after a successful send), or, after a failed one,
// for USB transfers a flush cannot recall.
constexpr std::chrono::milliseconds kCloseBound{300};
constexpr std::chrono::milliseconds kCloseBoundAfterFailure{100};

// The time n bytes take on the line at baud (10 bits each: start, 8 data,
// stop), rounded up to whole milliseconds.
std::chrono::milliseconds lineTime(qsizetype n, std::uint32_t baud)
{
    if (baud == 0)
        return std::chrono::milliseconds{0};
    const long long bits = static_cast<long long>(n) * 10;
    return std::chrono::milliseconds{(bits * 1000 + baud - 1) / baud};
}

// The TIOCM_* bit of each line, in the order of ModemLine.
constexpr std::array<int, 6> kTiocmBits{TIOCM_DTR, TIOCM_RTS, TIOCM_RNG, TIOCM_DSR, TIOCM_CTS, TIOCM_CAR};

} // namespace

int SerialLink::tiocmBit(ModemLine line)
{
    return kTiocmBits[static_cast<std::size_t>(line)];
}

bool SerialLink::dropsLinesAtOpen(const PrinterEndpoint& endpoint)
{
    return endpoint.probe || endpoint.serialDrawer.has_value();
}

bool SerialLink::keepsSpeed(const PrinterEndpoint& endpoint)
{
    return endpoint.linesOnly || (endpoint.serialDrawer && endpoint.serialDrawer->trigger);
}

void SerialLink::dropOutputLines(int fd)
{
    // A port without modem lines (a pseudo-terminal) says ENOTTY or EINVAL:
    // nothing to drop, and nothing to tell.
    const int bits = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd, TIOCMBIC, &bits);
}

QString SerialLink::settingNotTaken(const termios& asked, const termios& got)
{
    const auto on = [](tcflag_t flags, tcflag_t bits) { return (flags & bits) == bits; };
    if ((got.c_cflag & CSIZE) != (asked.c_cflag & CSIZE))
        return QCoreApplication::translate("SerialLink", "8 data bits");
    if ((got.c_cflag & PARENB) != (asked.c_cflag & PARENB))
        return QCoreApplication::translate("SerialLink", "no parity");
    if ((got.c_cflag & CSTOPB) != (asked.c_cflag & CSTOPB))
        return QCoreApplication::translate("SerialLink", "1 stop bit");
    if (on(got.c_cflag, CRTSCTS) != on(asked.c_cflag, CRTSCTS)) {
        return on(asked.c_cflag, CRTSCTS) ? QCoreApplication::translate("SerialLink", "RTS/CTS flow control on")
                                          : QCoreApplication::translate("SerialLink", "RTS/CTS flow control off");
    }
    const tcflag_t xonXoff = IXON | IXOFF;
    if ((got.c_iflag & xonXoff) != (asked.c_iflag & xonXoff)) {
        return on(asked.c_iflag, xonXoff) ? QCoreApplication::translate("SerialLink", "XON/XOFF flow control on")
                                          : QCoreApplication::translate("SerialLink", "XON/XOFF flow control off");
    }
    // Raw bytes both ways: no line editing, echo, signals or output
    // processing, and reads that return at once.
    const tcflag_t lflags = ICANON | ECHO | ECHONL | ISIG | IEXTEN;
    const tcflag_t iflags = IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL;
    if ((got.c_lflag & lflags) != (asked.c_lflag & lflags) || (got.c_iflag & iflags) != (asked.c_iflag & iflags)
        || (got.c_oflag & OPOST) != (asked.c_oflag & OPOST) || (got.c_cflag & CREAD) != (asked.c_cflag & CREAD)
        || (got.c_cflag & CLOCAL) != (asked.c_cflag & CLOCAL) || got.c_cc[VMIN] != asked.c_cc[VMIN]
        || got.c_cc[VTIME] != asked.c_cc[VTIME])
        return QCoreApplication::translate("SerialLink", "raw mode (no line editing, echo or character translation)");
    return {};
}

speed_t SerialLink::speedOf(std::uint32_t baud)
{
    for (std::size_t i = 0; i < kSerialSpeeds.size(); ++i) {
        if (kSerialSpeeds[i] == baud)
            return kSpeedConstants[i];
    }
    return B0;
}

SerialLink::SerialLink(int fd, const QString& device, const termios& previous, std::uint32_t baud)
    : FdLink(fd, device), m_previous(previous), m_baud(baud)
{
}

SerialLink::~SerialLink()
{
    // Output still queued (a send that failed) is dropped, so neither the
    // restore nor the close waits on it.
    if (m_outputPending)
        ::tcflush(fd(), TCOFLUSH);
    if (m_raised != 0) {
        int bits = 0;
        for (std::size_t i = 0; i < kTiocmBits.size(); ++i) {
            if (m_raised & lineBit(static_cast<ModemLine>(i)))
                bits |= kTiocmBits[i];
        }
        ::ioctl(fd(), TIOCMBIC, &bits);
    }
    termios restored = m_previous;
    restored.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    ::tcsetattr(fd(), TCSANOW, &restored);
    closeWithin(releaseFd(), m_outputPending ? kCloseBoundAfterFailure : kCloseBound);
}

LinkStatus SerialLink::setUp(int fd, const PrinterEndpoint& endpoint, std::unique_ptr<PrinterLink>& link)
{
    const QString& device = endpoint.device;
    termios previous{};
    if (::tcgetattr(fd, &previous) != 0) {
        const int e = errno;
        ::close(fd);
        return LinkStatus::failed(
            QCoreApplication::translate("SerialLink", "Cannot read the serial settings of %1: %2.")
                .arg(device, errnoText(e)),
            e, true);
    }
    // From here the link owns fd and restores the settings when it goes.
    std::unique_ptr<SerialLink> serial(new SerialLink(fd, device, previous, endpoint.baud));
    const speed_t modelSpeed = speedOf(endpoint.baud);
    if (modelSpeed == B0) {
        return LinkStatus::failed(QCoreApplication::translate("SerialLink",
                                                              "%1: baud %2 is not a serial speed (one of %3).")
                                      .arg(device, QString::number(endpoint.baud), serialSpeedList()),
                                  EINVAL, true);
    }
    // A link that sends no byte leaves the speed as it is: a port at B0
    // stays there, and a change from B0 would raise DTR and RTS.
    const bool keepSpeed = keepsSpeed(endpoint);
    const speed_t speed = keepSpeed ? ::cfgetospeed(&previous) : modelSpeed;
    termios raw = rawSettings(previous, speed, endpoint.flow);
    if (keepSpeed)
        ::cfsetispeed(&raw, ::cfgetispeed(&previous));
    if (::tcsetattr(fd, TCSANOW, &raw) != 0) {
        const int e = errno;
        return LinkStatus::failed(
            QCoreApplication::translate("SerialLink", "Cannot set up the serial port %1: %2.")
                .arg(device, errnoText(e)),
            e, true);
    }
    // The change from B0 to a speed raises DTR and RTS (as an open does
    // from any other speed): down again at once where they must stay down.
    if (::cfgetospeed(&previous) == B0 && speed != B0 && dropsLinesAtOpen(endpoint))
        dropOutputLines(fd);
    // tcsetattr succeeds when any of the settings took, and an adapter may
    // drop one it cannot do (flow control): read them back and compare.
    termios now{};
    if (::tcgetattr(fd, &now) != 0 || ::cfgetospeed(&now) != speed || ::cfgetispeed(&now) != ::cfgetispeed(&raw)) {
        return LinkStatus::failed(
            QCoreApplication::translate("SerialLink", "The serial port %1 does not take the speed %2.")
                .arg(device, QString::number(endpoint.baud)),
            EINVAL, true);
    }
    if (const QString missed = settingNotTaken(raw, now); !missed.isEmpty()) {
        //: %2 is a setting: "8 data bits", "RTS/CTS flow control on", ...
        return LinkStatus::failed(QCoreApplication::translate("SerialLink", "The serial port %1 does not take %2.")
                                      .arg(device, missed),
                                  EINVAL, true);
    }
    // Bytes that arrived before this command are no answer to it.
    ::tcflush(fd, TCIFLUSH);
    link = std::move(serial);
    return LinkStatus::done();
}

QString SerialLink::stuckText() const
{
    return QCoreApplication::translate("SerialLink", "is flow control holding them back, or the printer offline?");
}

LinkStatus SerialLink::send(const QByteArray& bytes, Deadline deadline)
{
    m_outputPending = true;
    m_lastWrite = bytes.size();
    return FdLink::send(bytes, deadline);
}

LinkStatus SerialLink::afterWrite(Deadline deadline)
{
    auto pause = std::chrono::milliseconds{1};
    for (;;) {
        int queued = 0;
        if (::ioctl(fd(), TIOCOUTQ, &queued) != 0) {
            const int error = errno;
            if (error == EIO) {
                //: %1 is the device, %2 how it went away: "hung up".
                const QString text = QCoreApplication::translate("SerialLink", "%1 %2 before the bytes were sent.");
                return fail(text.arg(device(), hangUpText()), EPIPE);
            }
            return fail(
                QCoreApplication::translate("SerialLink", "Cannot send to %1: %2.").arg(device(), errnoText(error)),
                error);
        }
        if (queued == 0)
            break;
        const auto now = PrinterClock::now();
        if (now >= deadline)
            return notTaken();
        std::this_thread::sleep_for(std::min<PrinterClock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds{8});
    }
    // What the UART holds after the queue is empty: its buffer (16 bytes on
    // a 16550, more on USB adapters) at most, the last bytes of this send.
    const auto onLine = lineTime(std::min<qsizetype>(m_lastWrite, 64), m_baud);
    std::this_thread::sleep_until(std::min(PrinterClock::now() + onLine, deadline));
    m_outputPending = false;
    return LinkStatus::done();
}

LinkStatus SerialLink::setModemLine(ModemLine line, bool high)
{
    const int bits = tiocmBit(line);
    if (::ioctl(fd(), high ? TIOCMBIS : TIOCMBIC, &bits) != 0) {
        const int error = errno;
        if (error == ENOTTY || error == EINVAL)
            return noModemLines(device(), error);
        //: %1 is a line ("rts"), %2 the device, %3 the system's reason.
        return fail(QCoreApplication::translate("SerialLink", "Cannot set %1 of %2: %3.")
                        .arg(QLatin1String(modemLineName(line)), device(), errnoText(error)),
                    error);
    }
    if (high)
        m_raised |= lineBit(line);
    else
        m_raised &= static_cast<ModemLineSet>(~lineBit(line));
    return LinkStatus::done();
}

LinkStatus SerialLink::readModemLines(ModemLineSet& high)
{
    LinkStatus status = readLines(high);
    if (status.ok())
        m_lastRead = high;
    return status;
}

LinkStatus SerialLink::readLines(ModemLineSet& high)
{
    int bits = 0;
    if (::ioctl(fd(), TIOCMGET, &bits) != 0) {
        const int error = errno;
        if (error == ENOTTY || error == EINVAL)
            return noModemLines(device(), error);
        return fail(QCoreApplication::translate("SerialLink", "Cannot read the modem lines of %1: %2.")
                        .arg(device(), errnoText(error)),
                    error);
    }
    high = 0;
    for (std::size_t i = 0; i < kTiocmBits.size(); ++i) {
        if (bits & kTiocmBits[i])
            high |= lineBit(static_cast<ModemLine>(i));
    }
    return LinkStatus::done();
}

LinkStatus SerialLink::waitForLineChange(ModemLineSet lines, Deadline deadline,
                                         const std::function<bool()>& keepWaiting, LineWait& result)
{
    result = LineWait::Unsupported;
    if (!m_lastRead)  // nothing to compare with: the caller reads first
        return LinkStatus::done();
    int watched = 0;
    for (std::size_t i = 0; i < kTiocmBits.size(); ++i) {
        if (lines & lineBit(static_cast<ModemLine>(i)))
            watched |= kTiocmBits[i];
    }
    std::optional<ThreadSignalTimer> ticks;
    for (;;) {
        ModemLineSet now = 0;
        if (LinkStatus status = readLines(now); !status.ok())
            return status;
        if ((now ^ *m_lastRead) & lines) {
            result = LineWait::Changed;
            return LinkStatus::done();
        }
        result = LineWait::Passed;
        const Deadline at = PrinterClock::now();
        if (at >= deadline || !keepWaiting())
            return LinkStatus::done();
        if (!m_driverWaits) {
            std::this_thread::sleep_until(std::min(deadline, at + kLinePollTick));
            continue;
        }
        if (!ticks)
            ticks.emplace(std::min<PrinterClock::duration>(kLineWaitTick, deadline - at), kLineWaitTick);
        if (!ticks->armed()) {
            // Nothing would end the wait: read at the poll's pace instead.
            m_driverWaits = false;
            continue;
        }
        if (::ioctl(fd(), TIOCMIWAIT, watched) == 0)
            continue;
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error == ENOTTY || error == EINVAL || error == ENOSYS) {
            m_driverWaits = false;
            continue;
        }
        if (error == EIO) {
            //: %1 is the device, %2 how it went away: "hung up".
            return fail(QCoreApplication::translate("SerialLink", "%1 %2 while its modem lines were watched.")
                            .arg(device(), hangUpText()),
                        EPIPE);
        }
        return fail(QCoreApplication::translate("SerialLink", "Cannot wait for the modem lines of %1: %2.")
                        .arg(device(), errnoText(error)),
                    error);
    }
}

void SerialLink::flushInput()
{
    ::tcflush(fd(), TCIFLUSH);
}

} // namespace kestrune
