#pragma once
// Printer traffic as records and trace lines, in the time format of the port
// trace so that both interleave in one trace:
//   <seconds since start, 6 decimals> send <device> <hex bytes>
//   <seconds since start, 6 decimals> recv <device> <hex bytes>
// with the bytes as upper-case pairs separated by blanks, and for the modem
// lines of a serial drawer
//   <seconds since start, 6 decimals> <line> 1|0 <device>     a line raised or dropped ("rts 1")
//   <seconds since start, 6 decimals> lines <names> <device>  the lines read high ("ri,cts", "none")

#include "drawer/printer/ModemLines.h"

#include <QByteArray>
#include <QString>

#include <chrono>

namespace kestrune {

struct PrinterTrafficRecord {
    enum class Kind { Send, Recv, LineSet, LinesRead };
    Kind kind;
    QString device;
    QByteArray bytes;
    std::chrono::nanoseconds at;  // since the trace (or the simulation) started
    ModemLine line = ModemLine::Dtr;  // LineSet: the line
    bool high = false;                // LineSet: raised (or dropped)
    ModemLineSet lines = 0;           // LinesRead: the lines read high

    static PrinterTrafficRecord lineSet(const QString& device, ModemLine line, bool high, std::chrono::nanoseconds at)
    {
        return {Kind::LineSet, device, {}, at, line, high, 0};
    }
    static PrinterTrafficRecord linesRead(const QString& device, ModemLineSet lines, std::chrono::nanoseconds at)
    {
        return {Kind::LinesRead, device, {}, at, ModemLine::Dtr, false, lines};
    }

    bool operator==(const PrinterTrafficRecord&) const = default;
};

// One trace line, without the line break.
QString formatTraceLine(const PrinterTrafficRecord& r);

} // namespace kestrune
