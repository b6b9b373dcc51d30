/*
 * Turns one traffic record into one trace line, its layout chosen by the record's kind.
 */
#include "drawer/printer/PrinterTrace.h"

#include "model/ByteText.h"
#include "ports/TraceFormat.h"

namespace kestrune {

QString formatTraceLine(const PrinterTrafficRecord& r)
{
    using Kind = PrinterTrafficRecord::Kind;
    if (r.kind == Kind::LineSet) {
        return QStringLiteral("%1 %2 %3 %4")
            .arg(formatTraceSeconds(r.at), QLatin1String(modemLineName(r.line)),
                 r.high ? QStringLiteral("1") : QStringLiteral("0"), r.device);
    }
    if (r.kind == Kind::LinesRead)
        return QStringLiteral("%1 lines %2 %3").arg(formatTraceSeconds(r.at), modemLinesText(r.lines), r.device);
    // Only Send and Recv get this far. One arg() call fills all the places in a single pass, so a
    // "%1" inside a device name stays as it is.
    return QStringLiteral("%1 %2 %3 %4")
        .arg(formatTraceSeconds(r.at),
             r.kind == PrinterTrafficRecord::Kind::Send ? QStringLiteral("send") : QStringLiteral("recv"),
             r.device, hexBytesText(r.bytes));
}

} // namespace kestrune
