#include "drawer/printer/TcpLink.h"

#include <QCoreApplication>

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace kestrune {
namespace {

// The outcome of one name lookup, shared with the thread that does it: the
// lookup itself has no timeout, so a lookup that takes too long is left to
// finish on its own while the command reports the failure.
struct Lookup {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    int result = EAI_AGAIN;
    addrinfo* addresses = nullptr;
    ~Lookup()
    {
        if (addresses)
            ::freeaddrinfo(addresses);
    }
};

std::shared_ptr<Lookup> lookUp(const QString& host, std::uint16_t port, Deadline deadline)
{
    auto lookup = std::make_shared<Lookup>();
    const std::string name = host.toStdString();
    const std::string service = std::to_string(port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV | AI_NUMERICHOST;
    // An address needs no lookup.
    if (::getaddrinfo(name.c_str(), service.c_str(), &hints, &lookup->addresses) == 0) {
        lookup->done = true;
        lookup->result = 0;
        return lookup;
    }
    lookup->addresses = nullptr;
    // No AI_ADDRCONFIG: on a machine with only a loopback address it would
    // make "localhost" unknown.
    hints.ai_flags = AI_NUMERICSERV;
    std::thread([lookup, name, service, hints] {
        addrinfo* found = nullptr;
        const int result = ::getaddrinfo(name.c_str(), service.c_str(), &hints, &found);
        std::lock_guard lock(lookup->mutex);
        lookup->result = result;
        lookup->addresses = found;
        lookup->done = true;
        lookup->finished.notify_all();
    }).detach();
    std::unique_lock lock(lookup->mutex);
    lookup->finished.wait_until(lock, deadline, [&] { return lookup->done; });
    return lookup;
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

LinkStatus TcpLink::connectTo(const PrinterEndpoint& endpoint, Deadline deadline,
                              std::unique_ptr<PrinterLink>& link)
{
    const PrinterAddress& a = endpoint.address;
    const QString peer = a.host.contains(u':') ? QStringLiteral("[%1]:%2").arg(a.host).arg(a.port)
                                                : QStringLiteral("%1:%2").arg(a.host).arg(a.port);
    const std::shared_ptr<Lookup> lookup = lookUp(a.host, a.port, deadline);
    {
        std::lock_guard lock(lookup->mutex);
        if (!lookup->done) {
            return LinkStatus::failed(
                QCoreApplication::translate("TcpLink", "Cannot connect to %1: the name %2 was not found in time.")
                    .arg(peer, a.host),
                ETIMEDOUT);
        }
        if (lookup->result != 0) {
            return LinkStatus::failed(QCoreApplication::translate("TcpLink", "Cannot connect to %1: %2.")
                                          .arg(peer, QString::fromLocal8Bit(::gai_strerror(lookup->result))),
                                      EHOSTUNREACH);
        }
    }
    int error = ETIMEDOUT;
    for (const addrinfo* ai = lookup->addresses; ai && PrinterClock::now() < deadline; ai = ai->ai_next) {
        const int fd = connectOne(*ai, deadline);
        if (fd >= 0) {
            const int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            link.reset(new TcpLink(fd, endpoint.device));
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

long TcpLink::writeSome(const char* data, std::size_t size)
{
    return ::send(fd(), data, size, MSG_NOSIGNAL);
}

} // namespace kestrune
