#pragma once
// One port access as a record, and the trace line it becomes. The same line
// format is written for the simulated bus and for real ports:
//   <seconds since start, 6 decimals> write 0x<port> 0x<value> <width>
//   <seconds since start, 6 decimals> read 0x<port> 0x<value read> <width>

#include <QString>

#include <chrono>
#include <cstdint>

namespace kestrune {

struct PortAccessRecord {
    enum class Kind { Write, Read };
    Kind kind;
    std::uint16_t port;
    std::uint32_t value;   // written, or read
    std::uint8_t width;
    std::chrono::nanoseconds at;  // since the trace (or the bus) started

    bool operator==(const PortAccessRecord&) const = default;
};

// One trace line, without the line break.
QString formatTraceLine(const PortAccessRecord& r);

// The time of a trace line: seconds since start with six decimals. Every
// kind of trace line (ports here, printer traffic in drawer/printer) starts
// with it, so lines of one trace sort by time.
QString formatTraceSeconds(std::chrono::nanoseconds at);

} // namespace kestrune
