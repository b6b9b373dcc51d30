#include "ports/TracingPortAccess.h"

#include "ports/TraceFormat.h"

#include <QFileDevice>

namespace kestrune {
namespace {

void writeTraceLine(QIODevice& trace, const PortAccessRecord& r)
{
    trace.write((formatTraceLine(r) + QLatin1Char('\n')).toLatin1());
    // The trace must be complete even when a stop signal ends the program
    // straight after the pulse's close write: no line may wait in a buffer.
    if (auto* file = qobject_cast<QFileDevice*>(&trace))
        file->flush();
}

} // namespace

TracingPortAccess::TracingPortAccess(PortAccess& inner, QIODevice& trace)
    : m_inner(inner), m_trace(trace), m_start(std::chrono::steady_clock::now())
{
}

std::chrono::nanoseconds TracingPortAccess::sinceStart() const
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                                 m_start);
}

bool TracingPortAccess::SetPortVal(std::uint16_t port, std::uint32_t value, std::uint8_t width)
{
    const bool ok = m_inner.SetPortVal(port, value, width);
    writeTraceLine(m_trace, {PortAccessRecord::Kind::Write, port, value, width, sinceStart()});
    return ok;
}

bool TracingPortAccess::GetPortVal(std::uint16_t port, std::uint32_t* value, std::uint8_t width)
{
    const bool ok = m_inner.GetPortVal(port, value, width);
    const std::uint32_t read = (ok && value) ? *value : 0;
    writeTraceLine(m_trace, {PortAccessRecord::Kind::Read, port, read, width, sinceStart()});
    return ok;
}

} // namespace kestrune
