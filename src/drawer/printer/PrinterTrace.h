#pragma once
// Printer traffic as records and trace lines, in the time format of the port
// trace so that both interleave in one trace:
//   <seconds since start, 6 decimals> send <device> <hex bytes>
//   <seconds since start, 6 decimals> recv <device> <hex bytes>
// with the bytes as upper-case pairs separated by blanks.

#include <QByteArray>
#include <QString>

#include <chrono>

namespace kestrune {

struct PrinterTrafficRecord {
    enum class Kind { Send, Recv };
    Kind kind;
    QString device;
    QByteArray bytes;
    std::chrono::nanoseconds at;  // since the trace (or the simulation) started

    bool operator==(const PrinterTrafficRecord&) const = default;
};

// One trace line, without the line break.
QString formatTraceLine(const PrinterTrafficRecord& r);

} // namespace kestrune
