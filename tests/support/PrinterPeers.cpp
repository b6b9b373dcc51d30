/*
 * Plays a printer for tests over a real transport, either a pseudo-terminal or a TCP socket on
 * 127.0.0.1. The derived constructors open their descriptors and then call start(), whose thread
 * runs serveOnce() until stop(). Each pass waits briefly for input and passes it to takeBytes(),
 * which records the bytes with their arrival times and may answer a status query. The test's
 * thread reads that record under m_mutex, or sleeps on m_arrived until enough has come. Two
 * further helpers give TCP addresses where a connection stays unanswered or is refused.
 */
#include "PrinterPeers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace kestrune::testing {
namespace {

// Bounds each pass of the serving thread, so stop() waits roughly this long at most for an idle
// peer to notice m_stop.
constexpr int kServeSliceMs = 20;

// Looks only at the tail, and the last byte may be anything: 10 04 01 matches, 10 04 alone does
// not.
bool endsAStatusQuery(const QByteArray& bytes)
{
    return bytes.size() >= 3 && bytes[bytes.size() - 3] == '\x10' && bytes[bytes.size() - 2] == '\x04';
}

std::uint16_t boundPort(int fd)
{
    // The sockets here are bound to port 0, so the kernel's choice has to be read back, in network
    // byte order.
    sockaddr_in a{};
    socklen_t length = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    return ntohs(a.sin_port);
}

// A socket bound to 127.0.0.1 on an ephemeral port, listening.
int loopbackListener(int backlog)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, backlog) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    return fd;
}

QString loopbackDevice(std::uint16_t port)
{
    return QStringLiteral("tcp:127.0.0.1:%1").arg(port);
}

bool readable(int fd, int ms)
{
    // poll() also returns above 0 for a hang-up or error, so true can mean that the next read
    // yields no bytes.
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}

} // namespace

PrinterPeer::PrinterPeer(PeerBehaviour behaviour, std::uint8_t answer) : m_behaviour(behaviour), m_answer(answer) {}

PrinterPeer::~PrinterPeer() = default;

void PrinterPeer::start()
{
    m_thread = std::thread([this] {
        while (!m_stop)
            serveOnce();
    });
}

// Derived destructors call this before closing anything, because the thread uses their descriptors
// and serveOnce(). A second call is harmless: joinable() is false by then.
void PrinterPeer::stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

QByteArray PrinterPeer::received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

// Gives the time the nth byte was read, not the time this thread woke. With reads of 2 and then 4
// bytes, n = 3 returns the second read's time. n must be at least 1, since it indexes n - 1.
std::optional<std::chrono::steady_clock::time_point> PrinterPeer::waitForBytes(qsizetype n,
                                                                                std::chrono::milliseconds within)
{
    std::unique_lock lock(m_mutex);
    if (!m_arrived.wait_for(lock, within, [&] { return m_received.size() >= n; }))
        return std::nullopt;
    return m_arrivals[static_cast<std::size_t>(n - 1)];
}

bool PrinterPeer::takeBytes(int fd, int replyFd)
{
    char buffer[256];
    const long n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    const auto now = std::chrono::steady_clock::now();
    QByteArray all;
    {
        std::lock_guard lock(m_mutex);
        m_received.append(buffer, n);
        // One entry per byte keeps m_arrivals the same length as m_received, which waitForBytes()
        // relies on when indexing.
        m_arrivals.insert(m_arrivals.end(), static_cast<std::size_t>(n), now);
        all = m_received;
    }
    m_arrived.notify_all();
    // Tests everything received rather than this read alone, so a query split as 10 04 and then 01
    // is still answered. At most one answer goes out per read.
    if (endsAStatusQuery(all) && (m_behaviour == PeerBehaviour::Answer || m_behaviour == PeerBehaviour::Garbage)) {
        const char answer = m_behaviour == PeerBehaviour::Answer ? static_cast<char>(m_answer.load()) : 'A';
        if (::write(replyFd, &answer, 1) != 1)
            return false;
    }
    return true;
}

PtyPrinter::PtyPrinter(PeerBehaviour behaviour, std::uint8_t answer) : PrinterPeer(behaviour, answer)
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
        throw std::runtime_error("no pseudo-terminal");
    char name[128] = {};
    if (::ptsname_r(m_master, name, sizeof name) != 0)
        throw std::runtime_error("no pseudo-terminal name");
    m_slavePath = QString::fromLocal8Bit(name);
    // While this descriptor is open, a client closing its own end of the slave does not hang up
    // the master.
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0)
        throw std::runtime_error("cannot open the pseudo-terminal's slave");
    start();
}

PtyPrinter::~PtyPrinter()
{
    stop();
    if (m_master >= 0)
        ::close(m_master);
    ::close(m_slave);
}

// Terminal settings belong to the device, not to a descriptor, so this sees what another opener of
// the slave path has set.
termios PtyPrinter::settingsNow() const
{
    termios t{};
    ::tcgetattr(m_slave, &t);
    return t;
}

bool PtyPrinter::applySettings(const termios& settings)
{
    return ::tcsetattr(m_slave, TCSANOW, &settings) == 0;
}

void PtyPrinter::sendUnasked(const QByteArray& bytes)
{
    if (::write(m_master, bytes.constData(), static_cast<std::size_t>(bytes.size())) != bytes.size())
        throw std::runtime_error("cannot write to the pseudo-terminal's master");
}

void PtyPrinter::serveOnce()
{
    // CloseEarly sets m_master to -1 after its first input, so later passes merely sleep here
    // until stop().
    if (m_master < 0 || behaviour() == PeerBehaviour::NeverRead) {
        ::usleep(kServeSliceMs * 1000);
        return;
    }
    if (!readable(m_master, kServeSliceMs))
        return;
    takeBytes(m_master, m_master);
    if (behaviour() == PeerBehaviour::CloseEarly) {
        // The slave side now reads end of file or EIO; the test's own slave
        // descriptor keeps the pair from being freed.
        ::close(m_master);
        m_master = -1;
    }
}

LoopbackPrinter::LoopbackPrinter(PeerBehaviour behaviour, std::uint8_t answer) : PrinterPeer(behaviour, answer)
{
    m_listener = loopbackListener(4);
    m_port = boundPort(m_listener);
    start();
}

LoopbackPrinter::~LoopbackPrinter()
{
    stop();
    if (m_client >= 0)
        ::close(m_client);
    ::close(m_listener);
}

QString LoopbackPrinter::device() const
{
    return loopbackDevice(m_port);
}

// Serves one client at a time: a pass either accepts or reads, and further connections wait in the
// listen queue until m_client is -1 again.
void LoopbackPrinter::serveOnce()
{
    if (m_client < 0) {
        if (!readable(m_listener, kServeSliceMs))
            return;
        m_client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (m_client < 0)
            return;
        // Counted before the CloseEarly branch, so connections dropped at once are included.
        ++m_connections;
        if (behaviour() == PeerBehaviour::CloseEarly) {
            ::close(m_client);
            m_client = -1;
        }
        return;
    }
    if (behaviour() == PeerBehaviour::NeverRead) {
        // Keeps the connection (so the peer sees no reset) until the next
        // one arrives.
        if (readable(m_listener, kServeSliceMs)) {
            ::close(m_client);
            m_client = -1;
        }
        return;
    }
    if (!readable(m_client, kServeSliceMs))
        return;
    if (!takeBytes(m_client, m_client)) {
        ::close(m_client);
        m_client = -1;
    }
}

SilentListener::SilentListener()
{
    // With a backlog of 0, Linux still queues one completed connection. Once the filler holds that
    // place, later attempts stay pending instead of being refused.
    m_listener = loopbackListener(0);
    m_port = boundPort(m_listener);
    // The first connection fills the queue; it is never accepted.
    m_filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(m_port);
    ::connect(m_filler, reinterpret_cast<sockaddr*>(&a), sizeof a);
}

SilentListener::~SilentListener()
{
    ::close(m_filler);
    ::close(m_listener);
}

QString SilentListener::device() const
{
    return loopbackDevice(m_port);
}

QString refusedTcpDevice()
{
    // Bound, but not listening: the kernel refuses connections to it while
    // it is held, and no other test can take the port meanwhile.
    static const int holder = [] {
        // Runs once per process and the descriptor stays open, so each call returns the same port.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        return fd;
    }();
    return loopbackDevice(boundPort(holder));
}

} // namespace kestrune::testing
