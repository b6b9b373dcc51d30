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
    : TracingPortAccess(inner)
{
    m_trace = &trace;
}

TracingPortAccess::TracingPortAccess(PortAccess& inner)
    : m_inner(inner), m_start(std::chrono::steady_clock::now())
{
}

void TracingPortAccess::setTrace(QIODevice* trace)
{
    std::lock_guard lock(m_mutex);
    m_trace = trace;
}

int TracingPortAccess::addObserver(Observer observer)
{
    std::lock_guard lock(m_mutex);
    const int id = m_nextObserver++;
    m_observers.emplace(id, std::move(observer));
    return id;
}

void TracingPortAccess::removeObserver(int id)
{
    std::lock_guard lock(m_mutex);
    m_observers.erase(id);
}

std::chrono::nanoseconds TracingPortAccess::sinceStart() const
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                                 m_start);
}

void TracingPortAccess::publish(const PortAccessRecord& record)
{
    std::lock_guard lock(m_mutex);
    if (m_trace)
        writeTraceLine(*m_trace, record);
    for (const auto& [id, observer] : m_observers)
        observer(record);
}

bool TracingPortAccess::SetPortVal(std::uint16_t port, std::uint32_t value, std::uint8_t width)
{
    const bool ok = m_inner.SetPortVal(port, value, width);
    publish({PortAccessRecord::Kind::Write, port, value, width, sinceStart()});
    return ok;
}

bool TracingPortAccess::GetPortVal(std::uint16_t port, std::uint32_t* value, std::uint8_t width)
{
    const bool ok = m_inner.GetPortVal(port, value, width);
    const std::uint32_t read = (ok && value) ? *value : 0;
    publish({PortAccessRecord::Kind::Read, port, read, width, sinceStart()});
    return ok;
}

} // namespace kestrune
