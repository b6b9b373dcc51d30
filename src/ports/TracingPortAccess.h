#pragma once
// A port-access layer that makes one record of every access and passes the
// access on to the layer beneath. The record becomes a line of the trace
// device (in the simulated bus's trace format) and goes to every observer
// (a live monitor), so both show the same time for the same access. --trace
// uses it over either back end, so a trace of real ports reads the same as
// one of the simulated bus.

#include "ports/PortAccess.h"
#include "ports/TraceFormat.h"

#include <chrono>
#include <functional>
#include <map>
#include <mutex>

class QIODevice;

namespace kestrune {

class TracingPortAccess final : public PortAccess {
public:
    using Observer = std::function<void(const PortAccessRecord&)>;

    // Neither is owned. Times in the records count from construction.
    TracingPortAccess(PortAccess& inner, QIODevice& trace);
    // Records without a trace device until setTrace gives one.
    explicit TracingPortAccess(PortAccess& inner);

    // The device every access is written to from now on (nullptr: none).
    void setTrace(QIODevice* trace);

    // observer is called after every access with its record, on the thread
    // that made the access, one access at a time. Returns an id for
    // removeObserver.
    int addObserver(Observer observer);
    void removeObserver(int id);

    bool InitializeWinIo() override { return m_inner.InitializeWinIo(); }
    bool ShutdownWinIo() override { return m_inner.ShutdownWinIo(); }
    bool SetPortVal(std::uint16_t port, std::uint32_t value, std::uint8_t width) override;
    bool GetPortVal(std::uint16_t port, std::uint32_t* value, std::uint8_t width) override;
    PortStartFailure startFailure() const override { return m_inner.startFailure(); }

private:
    std::chrono::nanoseconds sinceStart() const;
    void publish(const PortAccessRecord& record);

    PortAccess& m_inner;
    std::chrono::steady_clock::time_point m_start;
    // The window's pulse runs on a worker thread while the monitor is
    // attached or removed on the window's thread.
    std::mutex m_mutex;
    QIODevice* m_trace = nullptr;
    std::map<int, Observer> m_observers;
    int m_nextObserver = 1;
};

} // namespace kestrune
