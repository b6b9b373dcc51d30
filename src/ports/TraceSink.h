#pragma once
// Where a trace goes: one output device and one clock for every traced
// thing (port accesses, printer traffic), so a trace shows them interleaved
// in the order they happened.

#include <QString>

#include <chrono>
#include <mutex>

class QIODevice;

namespace kestrune {

class TraceSink {
public:
    // The device is not owned. Times count from construction.
    explicit TraceSink(QIODevice& device);

    std::chrono::nanoseconds sinceStart() const;
    // Writes the line and a line break at once: the trace must be complete
    // even when a stop signal ends the program straight after an access.
    // Lines from several threads stay whole.
    void writeLine(const QString& line);

private:
    QIODevice& m_device;
    std::chrono::steady_clock::time_point m_start;
    std::mutex m_mutex;
};

} // namespace kestrune
