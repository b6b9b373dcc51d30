#include "drawer/printer/PrinterTrace.h"

#include "model/ByteText.h"
#include "ports/TraceFormat.h"

namespace kestrune {

QString formatTraceLine(const PrinterTrafficRecord& r)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(formatTraceSeconds(r.at),
             r.kind == PrinterTrafficRecord::Kind::Send ? QStringLiteral("send") : QStringLiteral("recv"),
             r.device, hexBytesText(r.bytes));
}

} // namespace kestrune
