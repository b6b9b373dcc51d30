/*
 * Turns a port access into one line of trace text, with the time cut to whole microseconds.
 */
#include "ports/TraceFormat.h"

namespace kestrune {

QString formatTraceSeconds(std::chrono::nanoseconds at)
{
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(at).count();
    // Padding to six digits keeps 1000005 microseconds as 1.000005 rather than 1.5.
    return QStringLiteral("%1.%2").arg(us / 1000000).arg(us % 1000000, 6, 10, QLatin1Char('0'));
}

QString formatTraceLine(const PortAccessRecord& r)
{
    const QString seconds = formatTraceSeconds(r.at);
    // Upper-casing the digits also changes the prefix, so it is put back: 0x2e comes out as
    // 0x002E.
    const auto hex4 = [](std::uint32_t v) {
        return QStringLiteral("0x%1").arg(v, 4, 16, QLatin1Char('0')).toUpper().replace(
            QStringLiteral("0X"), QStringLiteral("0x"));
    };
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(seconds,
             r.kind == PortAccessRecord::Kind::Write ? QStringLiteral("write") : QStringLiteral("read"),
             hex4(r.port), hex4(r.value))
        .arg(r.width);
}

} // namespace kestrune
