/*
 * Passes each port read and write on to the wrapped back end first and then writes a trace line
 * stamped with the time since construction, so the back end and the trace device, both held by
 * reference, must outlive this object.
 */
#include "app/TracingPortAccess.h"

#include "drawer/SimulatedPortAccess.h"

#include <QFileDevice>

namespace kestrune::app {

TracingPortAccess::TracingPortAccess(PortAccess& inner, QIODevice& trace)
    : m_inner(inner), m_trace(trace), m_start(std::chrono::steady_clock::now())
{
}

bool TracingPortAccess::SetPortVal(std::uint16_t port, std::uint32_t value, std::uint8_t width)
{
    const bool ok = m_inner.SetPortVal(port, value, width);
    // A write is traced even when the back end reports failure.
    trace(true, port, value, width);
    return ok;
}

bool TracingPortAccess::GetPortVal(std::uint16_t port, std::uint32_t* value, std::uint8_t width)
{
    const bool ok = m_inner.GetPortVal(port, value, width);
    // A failed read has no value to show, so it gets no line.
    if (ok && value)
        trace(false, port, *value, width);
    return ok;
}

void TracingPortAccess::trace(bool write, std::uint16_t port, std::uint32_t value,
                              std::uint8_t width)
{
    const PortAccessRecord r{write ? PortAccessRecord::Kind::Write : PortAccessRecord::Kind::Read,
                             port, value, width,
                             std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::steady_clock::now() - m_start)};
    m_trace.write((formatTraceLine(r) + QLatin1Char('\n')).toLatin1());
    if (auto* file = qobject_cast<QFileDevice*>(&m_trace))
        file->flush();
}

} // namespace kestrune::app
