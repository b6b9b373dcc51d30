/*
 * Passes each port access to the inner layer, then hands one record of it to the trace sink and
 * after that to the observers, whether or not the access succeeded.
 */
#include "ports/TracingPortAccess.h"

namespace kestrune {

TracingPortAccess::TracingPortAccess(PortAccess& inner, TraceSink& trace) : m_inner(inner), m_trace(trace) {}

// m_ownSink must stay declared before m_trace, which binds to the sink it holds.
TracingPortAccess::TracingPortAccess(PortAccess& inner)
    : m_inner(inner), m_ownSink(std::make_unique<TraceSink>()), m_trace(*m_ownSink)
{
}

void TracingPortAccess::publish(const PortAccessRecord& record)
{
    m_trace.writeLine(formatTraceLine(record));
    m_observers.notify(record);
}

bool TracingPortAccess::SetPortVal(std::uint16_t port, std::uint32_t value, std::uint8_t width)
{
    return SetPortValThen(port, value, width, [] {});
}

bool TracingPortAccess::SetPortValThen(std::uint16_t port, std::uint32_t value, std::uint8_t width,
                                       const std::function<void()>& justWritten)
{
    // Stays 0 in the record if the inner layer never runs the callback.
    std::chrono::nanoseconds at{0};
    const bool ok = m_inner.SetPortValThen(port, value, width, [&] {
        at = m_trace.sinceStart();
        justWritten();
    });
    publish({PortAccessRecord::Kind::Write, port, value, width, at});
    return ok;
}

bool TracingPortAccess::GetPortVal(std::uint16_t port, std::uint32_t* value, std::uint8_t width)
{
    const bool ok = m_inner.GetPortVal(port, value, width);
    // A failed read or a null value pointer is recorded as 0.
    const std::uint32_t read = (ok && value) ? *value : 0;
    publish({PortAccessRecord::Kind::Read, port, read, width, m_trace.sinceStart()});
    return ok;
}

} // namespace kestrune
