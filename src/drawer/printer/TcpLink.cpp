#include "drawer/printer/TcpLink.h"

#include <QCoreApplication>

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <linux/sockios.h>
#include <signal.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace kestrune {
namespace {

// How long a closing link reads what the printer still sends.
constexpr std::chrono::milliseconds kCloseDrainTime{200};

// Whether the connection has ended (reset, or closed on both sides).
bool connectionGone(int fd)
{
    tcp_info info{};
    socklen_t size = sizeof info;
    if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size) != 0)
        return false;  // cannot tell: the deadline still bounds the wait
    return info.tcpi_state == TCP_CLOSE;
}

// One name lookup, through the C library's asynchronous lookup
// (getaddrinfo_a), which the command waits for up to its deadline. The
// library's own helper finishes a lookup that takes longer; the request
// stays alive until then, held by the notification that runs at its end.
struct Lookup {
    std::string name;
    std::string service;
    addrinfo hints{};
    gaicb request{};
    ~Lookup()
    {
        if (request.ar_result)
            ::freeaddrinfo(request.ar_result);
    }
};

extern "C" void lookupFinished(sigval value)
{
    delete static_cast<std::shared_ptr<Lookup>*>(value.sival_ptr);
}

// The addresses of host, or the failure: EAI_AGAIN with *timedOut set when
// the lookup did not end by the deadline.
int lookUp(const QString& host, std::uint16_t port, Deadline deadline, std::shared_ptr<Lookup>& lookup,
           bool* timedOut)
{
    *timedOut = false;
    lookup = std::make_shared<Lookup>();
    lookup->name = host.toStdString();
    lookup->service = std::to_string(port);
    lookup->hints.ai_family = AF_UNSPEC;
    lookup->hints.ai_socktype = SOCK_STREAM;
    // An address needs no lookup.
    lookup->hints.ai_flags = AI_NUMERICSERV | AI_NUMERICHOST;
    addrinfo* found = nullptr;
    if (::getaddrinfo(lookup->name.c_str(), lookup->service.c_str(), &lookup->hints, &found) == 0) {
        lookup->request.ar_result = found;
        return 0;
    }
    // No AI_ADDRCONFIG: on a machine with only a loopback address it would
    // make "localhost" unknown.
    lookup->hints.ai_flags = AI_NUMERICSERV;
    lookup->request.ar_name = lookup->name.c_str();
    lookup->request.ar_service = lookup->service.c_str();
    lookup->request.ar_request = &lookup->hints;
    sigevent done{};
    done.sigev_notify = SIGEV_THREAD;
    done.sigev_notify_function = lookupFinished;
    auto* keep = new std::shared_ptr<Lookup>(lookup);
    done.sigev_value.sival_ptr = keep;
    gaicb* requests[] = {&lookup->request};
    if (const int rc = ::getaddrinfo_a(GAI_NOWAIT, requests, 1, &done); rc != 0) {
        delete keep;
        return rc;
    }
    for (;;) {
        const int state = ::gai_error(&lookup->request);
        if (state != EAI_INPROGRESS)
            return state;
        const auto left = std::chrono::ceil<std::chrono::nanoseconds>(deadline - PrinterClock::now());
        if (left.count() <= 0) {
            *timedOut = true;
            return EAI_AGAIN;
        }
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
        const timespec timeout{static_cast<time_t>(seconds.count()), static_cast<long>((left - seconds).count())};
        const gaicb* waiting[] = {&lookup->request};
        ::gai_suspend(waiting, 1, &timeout);
    }
}

// Connects a non-blocking socket to one address before the deadline; the
// socket, or -1 with errno set (ETIMEDOUT when the peer stayed silent).
int connectOne(const addrinfo& address, Deadline deadline)
{
    const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                            address.ai_protocol);
    if (fd < 0)
        return -1;
    if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0)
        return fd;
    if (errno != EINPROGRESS) {
        const int e = errno;
        ::close(fd);
        errno = e;
        return -1;
    }
    const int events = pollUntil(fd, POLLOUT, deadline);
    int error = 0;
    socklen_t length = sizeof error;
    if (events == 0)
        error = ETIMEDOUT;
    else if (events < 0)
        error = errno;
    else if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        error = errno;
    if (error != 0) {
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

} // namespace

int TcpLink::kernelUnacknowledgedBytes(int fd, int& count)
{
    return ::ioctl(fd, SIOCOUTQ, &count) == 0 ? 0 : errno;
}

LinkStatus TcpLink::connectTo(const PrinterEndpoint& endpoint, Deadline deadline,
                              std::unique_ptr<PrinterLink>& link, UnacknowledgedBytes unacknowledged)
{
    const PrinterAddress& a = endpoint.address;
    const QString peer = a.host.contains(u':') ? QStringLiteral("[%1]:%2").arg(a.host).arg(a.port)
                                                : QStringLiteral("%1:%2").arg(a.host).arg(a.port);
    std::shared_ptr<Lookup> lookup;
    bool timedOut = false;
    const int found = lookUp(a.host, a.port, deadline, lookup, &timedOut);
    if (timedOut) {
        return LinkStatus::failed(
            QCoreApplication::translate("TcpLink", "Cannot connect to %1: the name %2 was not found in time.")
                .arg(peer, a.host),
            ETIMEDOUT);
    }
    if (found != 0) {
        return LinkStatus::failed(QCoreApplication::translate("TcpLink", "Cannot connect to %1: %2.")
                                      .arg(peer, QString::fromLocal8Bit(::gai_strerror(found))),
                                  EHOSTUNREACH);
    }
    int count = 0;
    for (const addrinfo* ai = lookup->request.ar_result; ai; ai = ai->ai_next)
        ++count;
    int error = ETIMEDOUT;
    // Each address gets its share of the time left, the last one all of it:
    // one that never answers must not leave the next none.
    for (const addrinfo* ai = lookup->request.ar_result; ai && PrinterClock::now() < deadline; ai = ai->ai_next) {
        const auto now = PrinterClock::now();
        const Deadline share = count > 1 ? now + (deadline - now) / count : deadline;
        --count;
        const int fd = connectOne(*ai, share);
        if (fd >= 0) {
            const int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            link.reset(new TcpLink(fd, endpoint.device, std::move(unacknowledged)));
            return LinkStatus::done();
        }
        error = errno;
    }
    if (error == ETIMEDOUT) {
        return LinkStatus::failed(
            QCoreApplication::translate("TcpLink", "Cannot connect to %1: no answer in time.").arg(peer), error);
    }
    return LinkStatus::failed(
        QCoreApplication::translate("TcpLink", "Cannot connect to %1: %2.").arg(peer, errnoText(error)), error);
}

QString TcpLink::hangUpText() const
{
    return QCoreApplication::translate("TcpLink", "closed the connection");
}

TcpLink::~TcpLink()
{
    // A close with unread input (a printer's automatic status) sends a
    // reset, which may drop what the printer has not yet taken: say that
    // nothing more comes, read what comes until the printer closes too or
    // a short time has passed, then close.
    ::shutdown(fd(), SHUT_WR);
    const Deadline until = PrinterClock::now() + kCloseDrainTime;
    char buffer[256];
    for (int reads = 0; reads < 64; ++reads) {
        const int events = pollUntil(fd(), POLLIN, until);
        if (events <= 0)
            break;
        const long n = ::recv(fd(), buffer, sizeof buffer, 0);
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
            break;  // the end of the stream, or the connection gone
    }
}

LinkStatus TcpLink::afterWrite(Deadline deadline)
{
    // The bytes are in the socket's buffer; sent means the printer's stack
    // has acknowledged them (SIOCOUTQ: bytes not yet acknowledged).
    auto pause = std::chrono::milliseconds{1};
    for (;;) {
        int unacknowledged = 0;
        if (const int err = m_unacknowledged(fd(), unacknowledged); err != 0)
            return cannotWrite(err);
        if (unacknowledged == 0)
            return LinkStatus::done();
        // A printer that has closed its end answers the bytes with a reset:
        // they stay counted as unacknowledged for good, so waiting longer
        // would only turn a hang-up into a timeout.
        if (connectionGone(fd()))
            return goneBeforeTaking();
        const auto now = PrinterClock::now();
        if (now >= deadline)
            return notTaken();
        std::this_thread::sleep_for(std::min<PrinterClock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds{8});
    }
}

long TcpLink::writeSome(const char* data, std::size_t size)
{
    return ::send(fd(), data, size, MSG_NOSIGNAL);
}

} // namespace kestrune
