#pragma once
// A port bus without hardware: writes are recorded, reads return the input
// byte set for the port (0xFF, a floating ISA bus, unless set). A trace of
// the accesses is TracingPortAccess's job, over this bus as over real ports.

#include "ports/ElapsedClock.h"
#include "ports/PortAccess.h"
#include "ports/TraceFormat.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace kestrune {

class SimulatedPortAccess final : public PortAccess {
public:
    using Clock = ElapsedClock;

    // clock: time since start, for the records and the trace; by default the
    // monotonic clock, measured from construction.
    explicit SimulatedPortAccess(Clock clock = {});

    bool startAccess() override;
    bool stopAccess() override;
    bool SetPortVal(std::uint16_t port, std::uint32_t value, std::uint8_t width) override;
    bool GetPortVal(std::uint16_t port, std::uint32_t* value, std::uint8_t width) override;
    PortStartFailure startFailure() const override { return m_failure; }

    // Makes the next startAccess fail with this reason (for tests and demos).
    void failStartWith(PortStartFailure failure) { m_failure = failure; }

    void setInputByte(std::uint16_t port, std::uint8_t value);
    std::uint8_t inputByte(std::uint16_t port) const;

    // Called after every access with its record (for a live monitor).
    void setObserver(std::function<void(const PortAccessRecord&)> observer);

    std::vector<PortAccessRecord> records() const;
    void clearRecords();
    int startCount() const { return m_starts; }
    int stopCount() const { return m_stops; }

private:
    void record(const PortAccessRecord& r);

    Clock m_clock;
    PortStartFailure m_failure = PortStartFailure::None;
    std::map<std::uint16_t, std::uint8_t> m_inputs;
    mutable std::mutex m_mutex;  // the monitor may read while the GUI thread writes
    std::vector<PortAccessRecord> m_records;
    std::function<void(const PortAccessRecord&)> m_observer;
    int m_starts = 0;
    int m_stops = 0;
};

} // namespace kestrune
