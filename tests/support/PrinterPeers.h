#pragma once
// Receipt printers made of real kernel objects, for tests: a pseudo-terminal
// pair (the program opens the slave as its serial printer) and a TCP server
// on 127.0.0.1 (a network printer on an ephemeral port). Each serves from a
// thread of its own and records what it was sent; what it does with a status
// query is its Behaviour. Nothing here opens a device of the machine.

#include <QByteArray>
#include <QString>

#include <termios.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace kestrune::testing {

enum class PeerBehaviour {
    Answer,      // answers every status query (10 04 ..) with the answer byte
    Silent,      // reads everything, answers nothing
    Garbage,     // answers a status query with 'A' (0x41), not a status byte
    CloseEarly,  // hangs up as soon as the first bytes arrive (TCP: at once)
    NeverRead,   // takes the connection but never reads from it
};

// What both kinds share: the serving thread, the bytes received and when
// each arrived.
class PrinterPeer {
public:
    PrinterPeer(const PrinterPeer&) = delete;
    PrinterPeer& operator=(const PrinterPeer&) = delete;
    virtual ~PrinterPeer();

    // The model's device text for this printer.
    virtual QString device() const = 0;

    QByteArray received() const;
    // Waits until at least n bytes have arrived; when the nth arrived, or
    // nullopt when not within `within`.
    std::optional<std::chrono::steady_clock::time_point> waitForBytes(qsizetype n,
                                                                       std::chrono::milliseconds within);
    void setAnswer(std::uint8_t byte) { m_answer = byte; }

protected:
    PrinterPeer(PeerBehaviour behaviour, std::uint8_t answer);
    void start();
    void stop();
    // One round of serving: wait (at most ~50 ms) for work and do it.
    virtual void serveOnce() = 0;
    // Records bytes read from fd; writes the answer to replyFd when they end
    // a status query. False when the other end has gone.
    bool takeBytes(int fd, int replyFd);
    PeerBehaviour behaviour() const { return m_behaviour; }
    bool stopping() const { return m_stop; }

private:
    PeerBehaviour m_behaviour;
    std::atomic<std::uint8_t> m_answer;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    QByteArray m_received;
    std::vector<std::chrono::steady_clock::time_point> m_arrivals;  // one per byte
};

// A serial printer: a pseudo-terminal pair. The test keeps a slave
// descriptor open too, to see the port's settings.
class PtyPrinter final : public PrinterPeer {
public:
    explicit PtyPrinter(PeerBehaviour behaviour = PeerBehaviour::Answer, std::uint8_t answer = 0x12);
    ~PtyPrinter() override;

    QString device() const override { return m_slavePath; }
    // The port's settings now (through the test's own slave descriptor).
    termios settingsNow() const;
    // Sets the port's settings, as `stty` would (the port's stored ones).
    bool applySettings(const termios& settings);
    // Sends bytes nobody asked for (a late answer), as the printer.
    void sendUnasked(const QByteArray& bytes);

private:
    void serveOnce() override;

    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
};

// A network printer: a TCP server on 127.0.0.1, one connection at a time.
class LoopbackPrinter final : public PrinterPeer {
public:
    explicit LoopbackPrinter(PeerBehaviour behaviour = PeerBehaviour::Answer, std::uint8_t answer = 0x12);
    ~LoopbackPrinter() override;

    QString device() const override;
    std::uint16_t port() const { return m_port; }
    int connections() const { return m_connections; }

private:
    void serveOnce() override;

    int m_listener = -1;
    int m_client = -1;
    std::uint16_t m_port = 0;
    std::atomic<int> m_connections{0};
};

// A TCP port on 127.0.0.1 where a connection never completes: a listener
// with a backlog of one that is already full and never accepts, so the
// handshake of the next connection gets no answer.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    QString device() const;

private:
    int m_listener = -1;
    int m_filler = -1;
    std::uint16_t m_port = 0;
};

// "tcp:127.0.0.1:PORT" for a port nobody listens on: connecting is refused.
QString refusedTcpDevice();

} // namespace kestrune::testing
