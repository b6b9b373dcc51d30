#pragma once
// A port-access layer that makes one record of every access and passes the
// access on to the layer beneath. The record becomes a line of the trace (in
// the simulated bus's trace format) and goes to every observer (a live
// monitor), so both show the same time for the same access. --trace uses it
// over either back end, so a trace of real ports reads the same as one of the
// simulated bus.

#include "ports/PortAccess.h"
#include "ports/RecordObservers.h"
#include "ports/TraceFormat.h"
#include "ports/TraceSink.h"

#include <memory>

namespace kestrune {

class TracingPortAccess final : public PortAccess {
public:
    using Observer = RecordObservers<PortAccessRecord>::Observer;

    // Neither is owned. Times in the records are the sink's, shared with
    // whatever else traces to it.
    TracingPortAccess(PortAccess& inner, TraceSink& trace);
    // Records on a clock of its own, written nowhere (for observers only).
    explicit TracingPortAccess(PortAccess& inner);

    // observer is called after every access with its record. Returns an id
    // for removeObserver.
    int addObserver(Observer observer) { return m_observers.add(std::move(observer)); }
    void removeObserver(int id) { m_observers.remove(id); }

    bool startAccess() override { return m_inner.startAccess(); }
    bool stopAccess() override { return m_inner.stopAccess(); }
    bool SetPortVal(std::uint16_t port, std::uint32_t value, std::uint8_t width) override;
    // The record's time is read the moment the value is out, then
    // justWritten runs; the trace line is formatted and written after both
    // (during a pulse, kept until its close: see TraceSink).
    bool SetPortValThen(std::uint16_t port, std::uint32_t value, std::uint8_t width,
                        const std::function<void()>& justWritten) override;
    bool GetPortVal(std::uint16_t port, std::uint32_t* value, std::uint8_t width) override;
    PortStartFailure startFailure() const override { return m_inner.startFailure(); }
    PortBusLock& busLock() override { return m_inner.busLock(); }

private:
    void publish(const PortAccessRecord& record);

    PortAccess& m_inner;
    std::unique_ptr<TraceSink> m_ownSink;
    TraceSink& m_trace;
    RecordObservers<PortAccessRecord> m_observers;
};

} // namespace kestrune
