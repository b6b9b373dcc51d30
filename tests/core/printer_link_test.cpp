// Printer drawers against real kernel objects: a pseudo-terminal pair stands
// in for a serial printer, a TCP server on 127.0.0.1 for a network printer.
// The real transports are used unchanged; what is checked is what arrives at
// the printer, what the commands make of its answers, that the serial
// port's settings come back, and that every failure is told (naming the
// device) within the time limit.

#include "drawer/DrawerCommands.h"
#include "drawer/printer/PrinterDrawer.h"
#include "drawer/printer/SerialLink.h"
#include "drawer/printer/SimulatedPrinter.h"
#include "drawer/printer/SystemPrinterLinks.h"
#include "drawer/printer/TcpLink.h"
#include "drawer/printer/TracingPrinterLinks.h"
#include "FakeOutside.h"
#include "PrinterPeers.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

using namespace kestrune;
using namespace kestrune::testing;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Every command must end within this, whatever the printer does: the
// command's own limit, with room for a loaded machine (the VM stage holds
// the real drivers to the exact figures).
constexpr auto kCommandLimit = kPrinterCommandTime + 1200ms;

// A printer model on one device, selected in a drawer-command set over a
// simulated bus (which must stay untouched) and the real printer links.
struct Rig {
    explicit Rig(const QString& device, const std::function<void(DrawerModel&)>& change = {})
        : commands(table, list, bus, wait)
    {
        DrawerModel m;
        m.name = QStringLiteral("Receipt");
        m.connection = QStringLiteral("printer");
        m.device = device;
        m.sleepMs = 200;
        m.statusMask = kPrinterStatusMask;
        if (change)
            change(m);
        table.setLoaded(0, m.name, m);
        list.addItem(m.name);
        list.selectPosition(0);
        commands.setPrinterLinks(&links);
    }

    // Runs a command and checks it kept to the time limit and off the ports.
    CommandResult timed(const std::function<CommandResult()>& command)
    {
        const auto start = Clock::now();
        CommandResult r = command();
        elapsed = Clock::now() - start;
        EXPECT_LT(elapsed, kCommandLimit) << r.message.toStdString();
        EXPECT_TRUE(bus.records().empty());
        return r;
    }
    CommandResult open(int drawer)
    {
        return timed([&] { return drawer == 1 ? commands.OnOpenDrawer1() : commands.OnOpenDrawer2(); });
    }
    CommandResult status() { return timed([&] { return commands.OnGetStatus(); }); }

    SimulatedPortAccess bus;
    FakeWait wait;
    ModelTable table;
    SortedModelList list;
    SystemPrinterLinks links;
    DrawerCommands commands;
    Clock::duration elapsed{};
};

std::string text(const CommandResult& r)
{
    return (r.message + QStringLiteral(" | ") + r.detail).toStdString();
}

// The port's settings after a command are those before it, except that
// echo stays off (a stray byte must never go back to the printer).
bool putBack(const termios& after, const termios& before)
{
    const tcflag_t echo = ECHO | ECHONL;
    return after.c_iflag == before.c_iflag && after.c_oflag == before.c_oflag && after.c_cflag == before.c_cflag
           && after.c_lflag == (before.c_lflag & ~echo) && cfgetispeed(&after) == cfgetispeed(&before)
           && cfgetospeed(&after) == cfgetospeed(&before) && after.c_cc[VMIN] == before.c_cc[VMIN]
           && after.c_cc[VTIME] == before.c_cc[VTIME];
}

// --- serial: bytes, settings, restore ---------------------------------------

// The real links, with a look at the pseudo-terminal's settings at the
// moment the bytes are sent (after that the port is put back at once).
class SettingsAtSend final : public PrinterLinkFactory {
public:
    explicit SettingsAtSend(PtyPrinter& printer) : m_printer(printer) {}
    LinkStatus open(const PrinterEndpoint& endpoint, Deadline deadline, std::unique_ptr<PrinterLink>& link) override
    {
        std::unique_ptr<PrinterLink> inner;
        LinkStatus status = m_real.open(endpoint, deadline, inner);
        if (inner)
            link = std::make_unique<Link>(std::move(inner), *this);
        return status;
    }
    std::optional<termios> seen;

private:
    struct Link final : PrinterLink {
        Link(std::unique_ptr<PrinterLink> inner, SettingsAtSend& owner) : inner(std::move(inner)), owner(owner) {}
        LinkStatus send(const QByteArray& bytes, Deadline deadline) override
        {
            owner.seen = owner.m_printer.settingsNow();
            return inner->send(bytes, deadline);
        }
        LinkStatus receive(std::uint8_t& byte, Deadline deadline) override { return inner->receive(byte, deadline); }
        void dropStaleInput(Deadline deadline) override { inner->dropStaleInput(deadline); }
        std::unique_ptr<PrinterLink> inner;
        SettingsAtSend& owner;
    };
    PtyPrinter& m_printer;
    SystemPrinterLinks m_real;
};

struct SerialCase {
    const char* title;
    std::uint32_t baud;
    const char* flow;
    speed_t speed;
};
void PrintTo(const SerialCase& c, std::ostream* os) { *os << c.title; }

class SerialKickTest : public ::testing::TestWithParam<SerialCase> {};

TEST_P(SerialKickTest, SendsTheKickRawAtTheSpeedAndPutsThePortBack)
{
    const SerialCase& c = GetParam();
    for (const int drawer : {1, 2}) {
        PtyPrinter printer;
        const termios before = printer.settingsNow();
        Rig rig(printer.device(), [&](DrawerModel& m) {
            m.baud = c.baud;
            m.flow = QLatin1String(c.flow);
        });
        SettingsAtSend links(printer);
        rig.commands.setPrinterLinks(&links);
        const CommandResult r = rig.open(drawer);
        ASSERT_TRUE(r.ok()) << c.title << ": " << text(r);
        EXPECT_TRUE(r.message.isEmpty());
        ASSERT_TRUE(printer.waitForBytes(5, 2s)) << c.title;
        EXPECT_EQ(printer.received(), drawer == 1 ? QByteArray("\x1B\x70\x00\x64\xFA", 5)
                                                  : QByteArray("\x1B\x70\x01\x64\xFA", 5));

        const std::optional<termios> sent = links.seen;
        ASSERT_TRUE(sent) << c.title;
        EXPECT_EQ(cfgetospeed(&*sent), c.speed) << c.title;
        EXPECT_EQ(sent->c_cflag & CSIZE, tcflag_t{CS8}) << c.title;
        EXPECT_EQ(sent->c_cflag & (PARENB | CSTOPB), tcflag_t{0}) << c.title;
        EXPECT_EQ(sent->c_lflag & (ICANON | ECHO | ISIG), tcflag_t{0}) << c.title;
        EXPECT_EQ(sent->c_oflag & OPOST, tcflag_t{0}) << c.title;
        EXPECT_EQ((sent->c_cflag & CRTSCTS) != 0, std::string_view(c.flow) == "rtscts") << c.title;
        EXPECT_EQ((sent->c_iflag & (IXON | IXOFF)) == (IXON | IXOFF), std::string_view(c.flow) == "xonxoff")
            << c.title;
        EXPECT_TRUE(putBack(printer.settingsNow(), before)) << c.title << ": settings not put back";
    }
}

INSTANTIATE_TEST_SUITE_P(Ports, SerialKickTest, ::testing::Values(
    SerialCase{"default", 9600, "none", B9600},
    SerialCase{"fast, RTS/CTS", 115200, "rtscts", B115200},
    SerialCase{"slow, XON/XOFF", 2400, "xonxoff", B2400},
    SerialCase{"the fastest", 4000000, "none", B4000000}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(SerialKick, TheModelsOwnBytesGoOutAsTheyAre)
{
    PtyPrinter printer;
    Rig rig(printer.device(), [](DrawerModel& m) { m.kick2 = QStringLiteral("07"); });
    ASSERT_TRUE(rig.open(2).ok());
    ASSERT_TRUE(printer.waitForBytes(1, 2s));
    EXPECT_EQ(printer.received(), QByteArray("\x07", 1));
}

// --- status over both transports --------------------------------------------

struct StatusCase {
    const char* title;
    std::uint8_t answer;
    std::int32_t invert;
    const char* query;  // the model's statusquery ("" for the default)
    const char16_t* shown;
    const char* sent;
};
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.title; }

class PrinterStatusTest : public ::testing::TestWithParam<std::tuple<bool, StatusCase>> {};

TEST_P(PrinterStatusTest, QueryThenOneByteByTheMask)
{
    const auto& [network, c] = GetParam();
    std::unique_ptr<PrinterPeer> printer;
    if (network)
        printer = std::make_unique<LoopbackPrinter>(PeerBehaviour::Answer, c.answer);
    else
        printer = std::make_unique<PtyPrinter>(PeerBehaviour::Answer, c.answer);
    Rig rig(printer->device(), [&](DrawerModel& m) {
        m.statusInvert = c.invert;
        m.statusQuery = QLatin1String(c.query);
    });
    const CommandResult r = rig.status();
    ASSERT_TRUE(r.ok()) << c.title << ": " << text(r);
    EXPECT_EQ(r.message, QString::fromUtf16(c.shown)) << c.title;
    EXPECT_EQ(printer->received(), QByteArray::fromHex(c.sent)) << c.title;
    // Taken when it comes, not at the answer's time-out (any wait for more
    // would last that long).
    EXPECT_LT(rig.elapsed, kPrinterAnswerTime) << c.title << ": an answering printer is quick";
}

INSTANTIATE_TEST_SUITE_P(Answers, PrinterStatusTest, ::testing::Combine(::testing::Bool(), ::testing::Values(
    StatusCase{"pin 3 high: open", 0x16, 0, "", kStatusOpen, "100401"},
    StatusCase{"pin 3 low: closed", 0x12, 0, "", kStatusClose, "100401"},
    StatusCase{"inverted, high", 0x16, 1, "", kStatusClose, "100401"},
    StatusCase{"inverted, low", 0x12, 1, "", kStatusOpen, "100401"},
    StatusCase{"other real-time query", 0x1E, 0, "10 04 04", kStatusOpen, "100404"})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param) ? "tcp" : "pty") + std::to_string(info.index);
    });

// --- old input and echo -------------------------------------------------------

// The real links, with bytes the printer sends unasked just after the port
// is opened: a late answer to an earlier query, still on its way.
class UnaskedAfterOpen final : public PrinterLinkFactory {
public:
    UnaskedAfterOpen(PtyPrinter& printer, QByteArray bytes) : m_printer(printer), m_bytes(std::move(bytes)) {}
    LinkStatus open(const PrinterEndpoint& endpoint, Deadline deadline, std::unique_ptr<PrinterLink>& link) override
    {
        const LinkStatus status = m_real.open(endpoint, deadline, link);
        if (status.ok())
            m_printer.sendUnasked(m_bytes);
        return status;
    }

private:
    PtyPrinter& m_printer;
    QByteArray m_bytes;
    SystemPrinterLinks m_real;
};

TEST(PrinterStaleInput, ALateAnswerIsNoAnswerToTheNextQuery)
{
    PtyPrinter printer(PeerBehaviour::Answer, 0x16);  // reads open
    Rig rig(printer.device());
    UnaskedAfterOpen links(printer, QByteArray("\x12\x12", 2));  // would read closed
    rig.commands.setPrinterLinks(&links);
    const CommandResult r = rig.status();
    ASSERT_TRUE(r.ok()) << text(r);
    EXPECT_EQ(r.message, QString::fromUtf16(kStatusOpen));
}

TEST(PrinterStaleInput, AStrayByteAfterTheCommandIsNotEchoedToThePrinter)
{
    PtyPrinter printer;
    Rig rig(printer.device());
    ASSERT_TRUE(rig.open(1).ok());
    ASSERT_TRUE(printer.waitForBytes(5, 2s));
    EXPECT_EQ(printer.settingsNow().c_lflag & (ECHO | ECHONL), tcflag_t{0});
    // The printer sends a byte later; with echo on, the line would send it
    // straight back and the printer would print it.
    printer.sendUnasked(QByteArray("^", 1));
    EXPECT_FALSE(printer.waitForBytes(6, 200ms)) << printer.received().toHex(' ').toStdString();
}

TEST(NetworkKick, SendsTheKickOverOneConnection)
{
    LoopbackPrinter printer;
    Rig rig(printer.device(), [](DrawerModel& m) { m.pulseOffMs = 100; });
    ASSERT_TRUE(rig.open(1).ok());
    ASSERT_TRUE(printer.waitForBytes(5, 2s));
    EXPECT_EQ(printer.received(), QByteArray("\x1B\x70\x00\x64\x32", 5));
    EXPECT_EQ(printer.connections(), 1);
}

namespace {

// A network printer on a loopback port that takes one connection and reads
// it to the end of the stream, with a time limit: what it received, and
// whether the stream ended in order (end of file, not a reset). It may send
// GREETING first and start reading only after READS_AFTER.
class StreamReadingPrinter {
public:
    explicit StreamReadingPrinter(QByteArray greeting = {}, std::chrono::milliseconds readsAfter = 0ms,
                                  int pollMs = 3000)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        m_listening = m_listener >= 0 && ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) == 0
                      && ::listen(m_listener, 1) == 0
                      && ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) == 0;
        m_port = ntohs(address.sin_port);
        if (!m_listening)
            return;
        m_thread = std::thread([this, greeting, readsAfter, pollMs] {
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                return;
            if (!greeting.isEmpty())
                [[maybe_unused]] const auto sent = ::send(client, greeting.constData(), greeting.size(), MSG_NOSIGNAL);
            std::this_thread::sleep_for(readsAfter);
            char buffer[64];
            for (;;) {
                pollfd p{client, POLLIN, 0};
                if (::poll(&p, 1, pollMs) <= 0)
                    break;
                const auto n = ::recv(client, buffer, sizeof buffer, 0);
                if (n > 0) {
                    m_received.append(buffer, n);
                    continue;
                }
                m_orderlyEnd = n == 0;  // not ECONNRESET
                break;
            }
            ::close(client);
        });
    }
    ~StreamReadingPrinter()
    {
        finish();
        if (m_listener >= 0)
            ::close(m_listener);
    }
    StreamReadingPrinter(const StreamReadingPrinter&) = delete;
    StreamReadingPrinter& operator=(const StreamReadingPrinter&) = delete;

    bool listening() const { return m_listening; }
    QString device() const { return QStringLiteral("tcp:127.0.0.1:%1").arg(m_port); }
    // Waits for the connection's end; then what was read can be looked at.
    void finish()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    const QByteArray& received() const { return m_received; }
    bool orderlyEnd() const { return m_orderlyEnd; }

private:
    int m_listener = -1;
    bool m_listening = false;
    std::uint16_t m_port = 0;
    std::thread m_thread;
    QByteArray m_received;
    bool m_orderlyEnd = false;
};

} // namespace

// A network printer that sends its status on its own as soon as a client
// connects, and reads only later: the kick still arrives whole, and the
// link's close is an orderly end of the stream, not a reset (which would
// drop what the printer has not read yet).
TEST(NetworkKick, APrinterThatTalksFirstAndReadsLateGetsTheKickAndNoReset)
{
    // An automatic status block, then busy printing for 300 ms.
    StreamReadingPrinter printer(QByteArray("\x14\x00\x00\x0F", 4), 300ms);
    ASSERT_TRUE(printer.listening());
    Rig rig(printer.device(), [](DrawerModel& m) { m.pulseOffMs = 100; });
    const CommandResult r = rig.open(1);
    printer.finish();
    EXPECT_TRUE(r.ok()) << text(r);
    EXPECT_EQ(printer.received(), QByteArray("\x1B\x70\x00\x64\x32", 5));
    EXPECT_TRUE(printer.orderlyEnd());
}

TEST(NetworkKick, AHostNameIsLookedUp)
{
    LoopbackPrinter printer;
    Rig rig(QStringLiteral("tcp:localhost:%1").arg(printer.port()));
    const CommandResult r = rig.status();
    // localhost may resolve to ::1 first, where nobody listens; 127.0.0.1 follows.
    ASSERT_TRUE(r.ok()) << text(r);
    EXPECT_EQ(r.message, QString::fromUtf16(kStatusClose));
}

// --- failures: the message names the device and the reason, in time ----------

struct FailureCase {
    const char* title;
    std::function<std::unique_ptr<PrinterPeer>()> peer;  // nullptr: no peer
    std::function<QString(PrinterPeer*)> device;
    bool status;                 // the command: status, else open 1
    std::vector<const char*> says;  // parts of the message, "@" stands for the device
    const char* hint;            // a part of the detail, or nullptr
    std::chrono::milliseconds atLeast;
    bool portGoesAway = false;   // a hung-up pseudo-terminal has no settings left to put back
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.title; }

class PrinterFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PrinterFailureTest, FailsNamingTheDeviceAndTheReasonInTime)
{
    const FailureCase& c = GetParam();
    std::unique_ptr<PrinterPeer> peer = c.peer ? c.peer() : nullptr;
    const QString device = c.device(peer.get());
    auto* pty = dynamic_cast<PtyPrinter*>(peer.get());
    const std::optional<termios> before = pty ? std::optional(pty->settingsNow()) : std::nullopt;
    Rig rig(device);
    const CommandResult r = c.status ? rig.status() : rig.open(1);
    EXPECT_EQ(r.status, CommandResult::Status::Failed) << c.title << ": " << text(r);
    for (const char* part : c.says) {
        const QString expected = QString::fromLatin1(part).replace(QLatin1Char('@'), device);
        EXPECT_TRUE(r.message.contains(expected)) << c.title << ": \"" << text(r) << "\" lacks \""
                                                   << expected.toStdString() << "\"";
    }
    if (c.hint) {
        EXPECT_TRUE(r.detail.contains(QLatin1String(c.hint))) << c.title << ": " << text(r);
    }
    EXPECT_GE(rig.elapsed, c.atLeast) << c.title;
    if (pty && !c.portGoesAway) {
        EXPECT_TRUE(putBack(pty->settingsNow(), *before)) << c.title << ": settings not put back";
    }
}

std::function<std::unique_ptr<PrinterPeer>()> pty(PeerBehaviour b)
{
    return [b] { return std::make_unique<PtyPrinter>(b); };
}
std::function<std::unique_ptr<PrinterPeer>()> tcp(PeerBehaviour b)
{
    return [b] { return std::make_unique<LoopbackPrinter>(b); };
}
const auto peerDevice = [](PrinterPeer* p) { return p->device(); };
QString fixed(const char* device)
{
    return QString::fromLatin1(device);
}
// A regular file: writing a kick into it would be wrong.
QString plainFile()
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("not-a-printer"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    return path;
}

INSTANTIATE_TEST_SUITE_P(Printers, PrinterFailureTest, ::testing::Values(
    FailureCase{"serial printer stays silent", pty(PeerBehaviour::Silent), peerDevice, true,
                {"The status could not be read.", "@ sent no status byte within 1 s."}, "speed (baud)", 900ms},
    FailureCase{"serial printer never reads", pty(PeerBehaviour::NeverRead), peerDevice, true,
                {"@ sent no status byte within 1 s."}, nullptr, 900ms},
    FailureCase{"serial printer answers garbage", pty(PeerBehaviour::Garbage), peerDevice, true,
                {"@ answered 0x41, which is not a printer status byte."}, "speed (baud)", 0ms},
    // The peer hangs up as soon as it has read the query: whether the drain
    // of the query or the wait for the answer sees it first is a race, and
    // either names the device and the hang-up.
    FailureCase{"serial printer hangs up", pty(PeerBehaviour::CloseEarly), peerDevice, true,
                {"@ hung up "}, nullptr, 0ms, true},
    FailureCase{"no such device", nullptr, [](PrinterPeer*) { return fixed("/nonexistent/ttyUSB9"); }, false,
                {"Drawer 1 was not opened.", "Cannot open @: No such file or directory."}, "kestrunectl scan", 0ms},
    FailureCase{"not a device", nullptr, [](PrinterPeer*) { return plainFile(); }, false,
                {"@ is not a printer device or serial port"}, nullptr, 0ms},
    FailureCase{"a folder", nullptr, [](PrinterPeer*) { return fixed("/tmp"); }, true,
                {"Cannot open @: Is a directory."}, nullptr, 0ms},
    FailureCase{"network printer refuses", nullptr, [](PrinterPeer*) { return refusedTcpDevice(); }, false,
                {"Drawer 1 was not opened. Cannot connect to 127.0.0.1:", ": Connection refused."}, "9100", 0ms},
    FailureCase{"network printer refuses the query", nullptr, [](PrinterPeer*) { return refusedTcpDevice(); },
                true, {"The status could not be read. Cannot connect to 127.0.0.1:"}, nullptr, 0ms},
    FailureCase{"network printer silent", tcp(PeerBehaviour::Silent), peerDevice, true,
                {"@ sent no status byte within 1 s."}, "this its address", 900ms},
    FailureCase{"network printer never reads", tcp(PeerBehaviour::NeverRead), peerDevice, true,
                {"@ sent no status byte within 1 s."}, nullptr, 900ms},
    // As on the serial line: the reset may meet the query's delivery or
    // the wait for the answer.
    FailureCase{"network printer hangs up", tcp(PeerBehaviour::CloseEarly), peerDevice, true,
                {"@ closed the connection "}, nullptr, 0ms},
    FailureCase{"network printer answers garbage", tcp(PeerBehaviour::Garbage), peerDevice, true,
                {"@ answered 0x41"}, nullptr, 0ms}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(PrinterFailure, ANetworkPeerThatNeverAnswersTheHandshake)
{
    SilentListener silent;
    for (const bool status : {false, true}) {
        Rig rig(silent.device());
        const CommandResult r = status ? rig.status() : rig.open(1);
        EXPECT_EQ(r.status, CommandResult::Status::Failed);
        EXPECT_TRUE(r.message.contains(QStringLiteral(": no answer in time."))) << text(r);
        EXPECT_GE(rig.elapsed, 1s);  // it waited for the connection, not less
    }
}

// Opens the real link, then waits until the printer has closed its end, so
// that the bytes meet a reset.
class OpenAfterThePeerHasGone final : public PrinterLinkFactory {
public:
    LinkStatus open(const PrinterEndpoint& endpoint, Deadline deadline,
                    std::unique_ptr<PrinterLink>& link) override
    {
        const LinkStatus status = m_real.open(endpoint, deadline, link);
        std::this_thread::sleep_for(200ms);
        return status;
    }

private:
    SystemPrinterLinks m_real;
};

// Not "did not take the bytes in time", which a wait for the acknowledgement
// to the deadline would say.
TEST(PrinterFailure, ANetworkPrinterThatHasGoneIsToldAsGone)
{
    LoopbackPrinter printer(PeerBehaviour::CloseEarly);
    for (const bool status : {false, true}) {
        Rig rig(printer.device());
        OpenAfterThePeerHasGone links;
        rig.commands.setPrinterLinks(&links);
        const CommandResult r = status ? rig.status() : rig.open(1);
        EXPECT_EQ(r.status, CommandResult::Status::Failed);
        const QString gone = printer.device() + QStringLiteral(" closed the connection before taking all the bytes.");
        EXPECT_TRUE(r.message.contains(gone)) << text(r);
    }
}

// Opens network printers as the real links do, with a count of
// unacknowledged bytes that never reaches 0: a printer whose stack never
// acknowledges, which a loopback connection cannot be.
class NeverAcknowledgedLinks final : public PrinterLinkFactory {
public:
    LinkStatus open(const PrinterEndpoint& endpoint, Deadline deadline,
                    std::unique_ptr<PrinterLink>& link) override
    {
        return TcpLink::connectTo(endpoint, deadline, link, [this](int, int& count) {
            ++asked;
            count = 5;
            return 0;
        });
    }
    std::atomic<int> asked{0};
};

// The kick is in the socket's buffer but never acknowledged: the command
// fails at its deadline naming the printer, and the connection is still
// closed in an orderly way (the printer reads the end of the stream).
TEST(PrinterFailure, ANetworkPrinterThatNeverAcknowledgesFailsNamingIt)
{
    StreamReadingPrinter printer({}, 0ms, 10000);
    ASSERT_TRUE(printer.listening());
    const QString device = printer.device();
    Rig rig(device, [](DrawerModel& m) { m.pulseOffMs = 100; });
    NeverAcknowledgedLinks links;
    rig.commands.setPrinterLinks(&links);
    const CommandResult r = rig.open(1);  // within kCommandLimit, the close included
    printer.finish();
    EXPECT_EQ(r.status, CommandResult::Status::Failed);
    EXPECT_TRUE(r.message.contains(device + QStringLiteral(" did not take the bytes in time"))) << text(r);
    EXPECT_GT(links.asked.load(), 1);  // asked again and again, to the deadline
    EXPECT_GE(rig.elapsed, kPrinterSendTime - 50ms);  // it waited for the acknowledgement, not less
    EXPECT_EQ(printer.received(), QByteArray("\x1B\x70\x00\x64\x32", 5));
    EXPECT_TRUE(printer.orderlyEnd());
}

TEST(PrinterFailure, AnUnknownNameIsToldInTime)
{
    Rig rig(QStringLiteral("tcp:no-such-printer.invalid:9100"));
    const CommandResult r = rig.open(1);
    EXPECT_EQ(r.status, CommandResult::Status::Failed);
    EXPECT_TRUE(r.message.contains(QStringLiteral("Cannot connect to no-such-printer.invalid:9100"))) << text(r);
}

// What entry refuses (every speed not in the table) is refused before a
// command opens anything; the link refuses it as well when asked directly,
// and puts the port back.
TEST(PrinterFailure, ASpeedNoSerialPortTakesIsRefusedAndThePortPutBack)
{
    PtyPrinter printer;
    const termios before = printer.settingsNow();
    Rig rig(printer.device(), [](DrawerModel& m) { m.baud = 12345; });
    const CommandResult r = rig.open(1);
    EXPECT_EQ(r.status, CommandResult::Status::Refused);
    EXPECT_TRUE(r.message.contains(QStringLiteral("baud 12345 is not a serial speed"))) << text(r);

    PrinterEndpoint endpoint;
    endpoint.device = printer.device();
    endpoint.address = *parsePrinterAddress(printer.device());
    endpoint.baud = 12345;
    std::unique_ptr<PrinterLink> link;
    SystemPrinterLinks links;
    const LinkStatus opened = links.open(endpoint, Clock::now() + 1s, link);
    EXPECT_FALSE(opened.ok());
    EXPECT_TRUE(opened.error.contains(printer.device() + QStringLiteral(": baud 12345 is not a serial speed")))
        << opened.error.toStdString();
    EXPECT_FALSE(link);
    EXPECT_TRUE(printer.received().isEmpty());
    EXPECT_TRUE(putBack(printer.settingsNow(), before));
}

// After tcsetattr every setting asked for is read back: one the port did
// not take (an adapter that drops RTS/CTS) fails the set-up, naming it.
TEST(SerialSettings, ASettingThePortDidNotTakeIsNamed)
{
    termios asked{};
    ::cfmakeraw(&asked);
    asked.c_cflag |= CS8 | CLOCAL | CREAD | CRTSCTS;
    asked.c_cc[VMIN] = 0;
    asked.c_cc[VTIME] = 0;
    const struct Case {
        const char* named;  // nullptr: every setting took
        std::function<void(termios&)> change;
    } cases[] = {
        {nullptr, [](termios&) {}},
        {"8 data bits", [](termios& t) { t.c_cflag = (t.c_cflag & ~CSIZE) | CS7; }},
        {"no parity", [](termios& t) { t.c_cflag |= PARENB; }},
        {"1 stop bit", [](termios& t) { t.c_cflag |= CSTOPB; }},
        {"RTS/CTS flow control on", [](termios& t) { t.c_cflag &= ~CRTSCTS; }},
        {"XON/XOFF flow control off", [](termios& t) { t.c_iflag |= IXON | IXOFF; }},
        {"raw mode (no line editing, echo or character translation)", [](termios& t) { t.c_lflag |= ECHO; }},
        {"raw mode (no line editing, echo or character translation)", [](termios& t) { t.c_iflag |= ICRNL; }},
        {"raw mode (no line editing, echo or character translation)", [](termios& t) { t.c_cc[VMIN] = 1; }},
    };
    for (const Case& c : cases) {
        termios got = asked;
        c.change(got);
        EXPECT_EQ(SerialLink::settingNotTaken(asked, got).toStdString(), std::string(c.named ? c.named : ""));
    }
    termios noFlow = asked;
    noFlow.c_cflag &= ~CRTSCTS;
    termios flowOn = noFlow;
    flowOn.c_cflag |= CRTSCTS;
    EXPECT_EQ(SerialLink::settingNotTaken(noFlow, flowOn), QStringLiteral("RTS/CTS flow control off"));
}

// Every speed entry accepts is one the serial link sets.
TEST(SerialSpeeds, EverySpeedEntryAcceptsIsSetOnThePort)
{
    for (const std::uint32_t baud : kSerialSpeeds) {
        PtyPrinter printer;
        PrinterEndpoint endpoint;
        endpoint.device = printer.device();
        endpoint.address = *parsePrinterAddress(printer.device());
        endpoint.baud = baud;
        std::unique_ptr<PrinterLink> link;
        SystemPrinterLinks links;
        const LinkStatus opened = links.open(endpoint, Clock::now() + 1s, link);
        ASSERT_TRUE(opened.ok()) << baud << ": " << opened.error.toStdString();
        const termios now = printer.settingsNow();
        EXPECT_NE(SerialLink::speedOf(baud), speed_t{B0}) << baud;
        EXPECT_EQ(cfgetospeed(&now), SerialLink::speedOf(baud)) << baud;
        EXPECT_EQ(cfgetispeed(&now), SerialLink::speedOf(baud)) << baud;
    }
}

TEST(PrinterFailure, APrinterThatTakesNoBytesHoldsNothingUp)
{
    // More bytes than the pseudo-terminal buffers, to a printer that never
    // reads: the write runs into its deadline, the queued bytes are dropped
    // so closing does not wait on them, and the port is put back.
    PtyPrinter printer(PeerBehaviour::NeverRead);
    const termios before = printer.settingsNow();
    QString many;
    for (int i = 0; i < 20000; ++i)
        many += QStringLiteral("00 ");
    Rig rig(printer.device(), [&](DrawerModel& m) { m.kick1 = many; });
    const CommandResult r = rig.open(1);
    EXPECT_EQ(r.status, CommandResult::Status::Failed);
    EXPECT_TRUE(r.message.contains(printer.device() + QStringLiteral(" did not take the bytes in time"))) << text(r);
    EXPECT_TRUE(r.detail.contains(QStringLiteral("speed (baud)"))) << text(r);
    EXPECT_TRUE(putBack(printer.settingsNow(), before));
}

TEST(PrinterHint, AForbiddenDeviceNamesTheGroupThatOwnsIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lp0"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A group of this machine that is not root's: the node's own, read back.
    const gid_t gid = ::getgid() != 0 ? ::getgid() : 7;
    const group* g = ::getgrgid(gid);
    if (!g || ::chown(QFile::encodeName(path).constData(), static_cast<uid_t>(-1), gid) != 0)
        GTEST_SKIP() << "no group to give the file";
    ::chmod(QFile::encodeName(path).constData(), 0660);
    const QString name = QString::fromLocal8Bit(g->gr_name);
    EXPECT_EQ(deviceGroupHint(path), QStringLiteral("%1 belongs to the group %2: join it (sudo adduser $USER %2) and "
                                                    "log in again.")
                                         .arg(path, name));
    ::chmod(QFile::encodeName(path).constData(), 0600);
    EXPECT_TRUE(deviceGroupHint(path).startsWith(QStringLiteral("Only its owner may use ") + path));
}

TEST(PrinterHint, TheTimeoutHintFitsTheKindOfDevice)
{
    PrinterEndpoint device;
    device.address.kind = PrinterAddress::Kind::Device;
    PrinterEndpoint network;
    network.address.kind = PrinterAddress::Kind::Tcp;
    const LinkStatus serial = LinkStatus::failed(QStringLiteral("x"), ETIMEDOUT, true);
    const LinkStatus usb = LinkStatus::failed(QStringLiteral("x"), ETIMEDOUT, false);
    EXPECT_TRUE(printerHint(device, serial).contains(QStringLiteral("speed (baud) and flow control")));
    for (const QString& hint : {printerHint(device, usb), printerHint(network, usb)}) {
        EXPECT_TRUE(hint.contains(QStringLiteral("paper"))) << hint.toStdString();
        EXPECT_FALSE(hint.contains(QStringLiteral("baud"))) << hint.toStdString();
    }
}

TEST(PrinterFailure, UnusableSettingsAreRefusedBeforeAnythingIsOpened)
{
    PtyPrinter printer;
    for (const auto& change : std::vector<std::function<void(DrawerModel&)>>{
             [](DrawerModel& m) { m.device.clear(); },
             [](DrawerModel& m) { m.kick1 = QStringLiteral("1B zz"); },
             [](DrawerModel& m) { m.flow = QStringLiteral("dtrdsr"); },
         }) {
        Rig rig(printer.device(), change);
        const CommandResult r = rig.open(1);
        EXPECT_EQ(r.status, CommandResult::Status::Refused) << text(r);
        EXPECT_TRUE(r.message.startsWith(QStringLiteral("The printer settings of \"Receipt\" cannot be used: ")))
            << text(r);
    }
    EXPECT_FALSE(printer.waitForBytes(1, 100ms));
}

// --- trace and simulation ----------------------------------------------------

TEST(PrinterTrace, SendAndRecvLinesOfTheRealTraffic)
{
    PtyPrinter printer(PeerBehaviour::Answer, 0x16);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TraceSink sink(buffer);
    SystemPrinterLinks real;
    TracingPrinterLinks traced(real, sink);
    Rig rig(printer.device());
    rig.commands.setPrinterLinks(&traced);
    ASSERT_TRUE(rig.status().ok());
    ASSERT_TRUE(rig.open(2).ok());
    const QStringList lines = QString::fromLatin1(buffer.data()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << buffer.data().toStdString();
    const QRegularExpression time(QStringLiteral("^\\d+\\.\\d{6} "));
    const QStringList expected{QStringLiteral("send %1 10 04 01"), QStringLiteral("recv %1 16"),
                               QStringLiteral("send %1 1B 70 01 64 FA")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(time.match(lines[i]).hasMatch()) << lines[i].toStdString();
        EXPECT_EQ(QString(lines[i]).remove(time), expected[i].arg(printer.device()));
    }
}

TEST(SimulatedPrinter, AnswersSixteenUnlessTold)
{
    FakeClock clock;
    SimulatedPrinter simulated(clock.function());
    Rig rig(QStringLiteral("/dev/usb/lp0"));
    rig.commands.setPrinterLinks(&simulated);
    EXPECT_EQ(rig.status().message, QString::fromUtf16(kStatusOpen));
    simulated.setAnswer(0x12);
    clock.now = 5ms;
    EXPECT_EQ(rig.status().message, QString::fromUtf16(kStatusClose));
    simulated.setAnswer(0x41);
    EXPECT_TRUE(rig.status().message.contains(QStringLiteral("/dev/usb/lp0 answered 0x41")));
    ASSERT_TRUE(rig.open(1).ok());
    const std::vector<PrinterTrafficRecord> r = simulated.records();
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(formatTraceLine(r[0]), QStringLiteral("0.000000 send /dev/usb/lp0 10 04 01"));
    EXPECT_EQ(formatTraceLine(r[1]), QStringLiteral("0.000000 recv /dev/usb/lp0 16"));
    EXPECT_EQ(formatTraceLine(r[3]), QStringLiteral("0.005000 recv /dev/usb/lp0 12"));
    EXPECT_EQ(formatTraceLine(r[6]), QStringLiteral("0.005000 send /dev/usb/lp0 1B 70 00 64 FA"));
}

TEST(PrinterDrawer, WithoutLinksAPrinterModelIsNotSentAnywhere)
{
    Rig rig(QStringLiteral("/dev/usb/lp0"));
    rig.commands.setPrinterLinks(nullptr);
    const CommandResult r = rig.open(1);
    EXPECT_EQ(r.status, CommandResult::Status::Failed);
    EXPECT_TRUE(rig.bus.records().empty());
}

} // namespace
