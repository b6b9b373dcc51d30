#include "drawer/printer/SerialLink.h"

#include <QCoreApplication>
#include <QStringList>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace kestrune {
namespace {

struct Speed {
    std::uint32_t baud;
    speed_t constant;
};
constexpr std::array<Speed, 13> kSpeeds{{
    {1200, B1200}, {2400, B2400}, {4800, B4800}, {9600, B9600}, {19200, B19200},
    {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400},
    {460800, B460800}, {500000, B500000}, {921600, B921600}, {1000000, B1000000},
}};

QString speedList()
{
    QStringList list;
    for (const Speed& s : kSpeeds)
        list.append(QString::number(s.baud));
    return list.join(QStringLiteral(", "));
}

// Raw bytes both ways: no echo, no line editing, no character translation,
// reads that return at once (the link polls).
termios rawSettings(const termios& previous, speed_t speed, SerialFlow flow)
{
    termios t = previous;
    ::cfmakeraw(&t);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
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

} // namespace

// The outcome of one tcdrain(), shared with the thread that waits in it.
struct SerialLink::Drain {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool cancelled = false;
    int error = 0;
    std::thread thread;
};

namespace {

// The signal that cuts a drain short: its handler does nothing, but a
// signal caught without SA_RESTART ends the kernel's waits in tcdrain()
// and in the last close of a tty (an ignored one would end nothing).
int cancelSignal()
{
    static const int number = [] {
        const int s = SIGRTMIN;
        struct sigaction current {};
        if (::sigaction(s, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            struct sigaction caught {};
            caught.sa_handler = [](int) {};
            ::sigemptyset(&caught.sa_mask);
            ::sigaction(s, &caught, nullptr);
        }
        return s;
    }();
    return number;
}

} // namespace

// tcdrain() on a descriptor of its own, on a thread of its own: true when
// it finished before the deadline (error set when it failed). A drain that
// is still waiting at the deadline is cut short when the link closes.
bool SerialLink::drainBy(Deadline deadline, int& error)
{
    const int own = ::fcntl(fd(), F_DUPFD_CLOEXEC, 0);
    if (own < 0) {
        error = errno;
        return true;
    }
    const int cancelBy = cancelSignal();
    auto drain = std::make_shared<Drain>();
    drain->thread = std::thread([drain, own, cancelBy] {
        sigset_t cancel;
        ::sigemptyset(&cancel);
        ::sigaddset(&cancel, cancelBy);
        ::pthread_sigmask(SIG_UNBLOCK, &cancel, nullptr);
        int result = 0;
        while (::tcdrain(own) != 0) {
            if (errno != EINTR) {
                result = errno;
                break;
            }
            std::lock_guard lock(drain->mutex);
            if (drain->cancelled)
                break;
        }
        // The last close of a tty waits (up to half a minute) for output
        // the driver still holds, which a flush does not reach on every
        // driver (cdc-acm's USB transfers in flight): a signal cuts it short.
        ::close(own);
        std::lock_guard lock(drain->mutex);
        drain->done = true;
        drain->error = result;
        drain->finished.notify_all();
    });
    m_drain = drain;
    std::unique_lock lock(drain->mutex);
    if (!drain->finished.wait_until(lock, deadline, [&] { return drain->done; }))
        return false;
    error = drain->error;
    return true;
}

// Ends a drain still waiting: signalled until it has given up and closed
// its descriptor, a second at most (then it is left to the process's end).
void SerialLink::endDrain()
{
    if (!m_drain)
        return;
    const std::shared_ptr<Drain> drain = std::move(m_drain);
    std::unique_lock lock(drain->mutex);
    drain->cancelled = true;
    for (int tries = 0; !drain->done && tries < 50; ++tries) {
        ::pthread_kill(drain->thread.native_handle(), cancelSignal());
        drain->finished.wait_for(lock, std::chrono::milliseconds{20});
    }
    const bool done = drain->done;
    lock.unlock();
    if (done)
        drain->thread.join();
    else
        drain->thread.detach();
}

speed_t SerialLink::speedOf(std::uint32_t baud)
{
    for (const Speed& s : kSpeeds) {
        if (s.baud == baud)
            return s.constant;
    }
    return B0;
}

SerialLink::SerialLink(int fd, const QString& device, const termios& previous)
    : FdLink(fd, device), m_previous(previous)
{
}

SerialLink::~SerialLink()
{
    // Output still queued (a send that timed out) is dropped, so neither
    // the restore nor the close waits on it.
    if (m_outputPending)
        ::tcflush(fd(), TCOFLUSH);
    termios restored = m_previous;
    restored.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    ::tcsetattr(fd(), TCSANOW, &restored);
    // The drain's descriptor closes last, where a signal can cut its wait.
    closeFd();
    endDrain();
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
    std::unique_ptr<SerialLink> serial(new SerialLink(fd, device, previous));
    const speed_t speed = speedOf(endpoint.baud);
    if (speed == B0) {
        return LinkStatus::failed(QCoreApplication::translate("SerialLink",
                                                              "%1: baud %2 is not a serial speed (one of %3).")
                                      .arg(device, QString::number(endpoint.baud), speedList()),
                                  EINVAL, true);
    }
    const termios raw = rawSettings(previous, speed, endpoint.flow);
    if (::tcsetattr(fd, TCSANOW, &raw) != 0) {
        const int e = errno;
        return LinkStatus::failed(
            QCoreApplication::translate("SerialLink", "Cannot set up the serial port %1: %2.")
                .arg(device, errnoText(e)),
            e, true);
    }
    // tcsetattr succeeds when any of the settings took: check the speed.
    termios now{};
    if (::tcgetattr(fd, &now) != 0 || ::cfgetospeed(&now) != speed) {
        return LinkStatus::failed(
            QCoreApplication::translate("SerialLink", "The serial port %1 does not take the speed %2.")
                .arg(device, QString::number(endpoint.baud)),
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

LinkStatus SerialLink::afterWrite(Deadline deadline)
{
    m_outputPending = true;
    endDrain();
    int error = 0;
    if (!drainBy(deadline, error))
        return notTaken();
    if (error != 0) {
        if (error == EIO) {
            //: %1 is the device, %2 how it went away: "hung up".
            const QString text = QCoreApplication::translate("SerialLink", "%1 %2 before the bytes were sent.");
            return fail(text.arg(device(), hangUpText()), EPIPE);
        }
        return fail(QCoreApplication::translate("SerialLink", "Cannot send to %1: %2.").arg(device(), errnoText(error)),
                    error);
    }
    m_outputPending = false;
    return LinkStatus::done();
}

void SerialLink::flushInput()
{
    ::tcflush(fd(), TCIFLUSH);
}

} // namespace kestrune
