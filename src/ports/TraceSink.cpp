#include "ports/TraceSink.h"

#include <QFileDevice>

#include <utility>

namespace kestrune {

TraceSink::TraceSink() : TraceSink(Clock{}) {}

TraceSink::TraceSink(Clock clock) : m_clock(orSteadyClockFromNow(std::move(clock))) {}

TraceSink::TraceSink(QIODevice& device) : TraceSink()
{
    m_device = &device;
}

void TraceSink::setDevice(QIODevice* device)
{
    std::lock_guard lock(m_mutex);
    m_device = device;
}

std::chrono::nanoseconds TraceSink::sinceStart() const
{
    return m_clock();
}

void TraceSink::writeLine(const QString& line)
{
    std::lock_guard lock(m_mutex);
    if (!m_device)
        return;
    m_device->write((line + QLatin1Char('\n')).toUtf8());
    if (auto* file = qobject_cast<QFileDevice*>(m_device))
        file->flush();
}

} // namespace kestrune
