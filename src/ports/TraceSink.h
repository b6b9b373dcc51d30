#pragma once
// Where a trace goes: one clock and one output device for every traced thing
// (port accesses, printer traffic), so a trace shows them interleaved in the
// order they happened and the port monitor shows the times --trace shows.

#include <QString>

#include "ports/ElapsedClock.h"

#include <chrono>
#include <mutex>

class QIODevice;

namespace kestrune {

class TraceSink {
public:
    // Time since the trace's start.
    using Clock = ElapsedClock;

    // Times count from construction. Without a device lines go nowhere
    // until setDevice gives one (records still get their times).
    TraceSink();
    explicit TraceSink(QIODevice& device);
    // Times read from clock instead (a test's fake clock); none: as above.
    explicit TraceSink(Clock clock);

    // The device every line is written to from now on (nullptr: none). Not owned.
    void setDevice(QIODevice* device);

    std::chrono::nanoseconds sinceStart() const;
    // Writes the line and a line break at once and flushes: the trace must be
    // complete even when a stop signal ends the program straight after an
    // access. Lines from several threads stay whole.
    void writeLine(const QString& line);

private:
    Clock m_clock;
    std::mutex m_mutex;
    QIODevice* m_device = nullptr;
};

} // namespace kestrune
