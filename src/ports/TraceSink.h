#pragma once
// Where a trace goes: one clock and one output device for every traced thing
// (port accesses, printer traffic), so a trace shows them interleaved in the
// order they happened and the port monitor shows the times --trace shows.
//
// While a TimedSection is open (a pulse: see ports/TimedSection.h), lines
// for a pipe, a terminal, a socket or any device that is not a regular file
// are kept, with the times they were made with, and written in order once
// the last section has closed: such a write can block for as long as its
// reader likes (a full pipe, Ctrl-S) or meet a reader that has gone, and
// neither may touch a pulse. A regular file takes its lines at once (a
// write to it waits for no reader), so `tail -f` of a trace file shows a
// pulse begin.

#include <QString>

#include "ports/ElapsedClock.h"

#include <chrono>
#include <deque>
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
    ~TraceSink();
    TraceSink(const TraceSink&) = delete;
    TraceSink& operator=(const TraceSink&) = delete;

    // The device every line is written to from now on (nullptr: none). Not
    // owned. An open device: whether it is a regular file is read now.
    void setDevice(QIODevice* device);

    std::chrono::nanoseconds sinceStart() const;
    // Writes the line and a line break at once and flushes (or keeps it for
    // later, see above): the trace must be complete even when a stop signal
    // ends the program straight after an access. Lines from several threads
    // stay whole. A write that fails (the reader gone) is dropped quietly.
    void writeLine(const QString& line);

    // Writes the lines every sink kept, unless a TimedSection is open again.
    // Called as the last section closes. A stop signal caught while a device
    // cannot take more (its reader does not read) drops that device's kept
    // lines instead of waiting on: the command ends as asked.
    static void writeKeptLines();

private:
    void writeKept();

    Clock m_clock;
    std::mutex m_queueMutex;  // m_kept and m_device; held only briefly
    std::mutex m_writeMutex;  // one writer of the device at a time, in order
    QIODevice* m_device = nullptr;
    bool m_keepInSections = true;  // not a regular file
    std::deque<QByteArray> m_kept;
};

} // namespace kestrune
