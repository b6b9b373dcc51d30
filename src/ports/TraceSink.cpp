#include "ports/TraceSink.h"

#include <QFileDevice>

namespace kestrune {

TraceSink::TraceSink() : m_start(std::chrono::steady_clock::now()) {}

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
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - m_start);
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
