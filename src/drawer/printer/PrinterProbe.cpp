/*
 * Asks a printer device for one status byte, or for its input modem lines, and puts the outcome
 * into words for a person. Both questions go out on a copy of the endpoint marked as a probe. A
 * failed query comes back as text, a failed line read as a LinkStatus that modemLinesAnswer words.
 */
#include "drawer/printer/PrinterProbe.h"

#include "drawer/printer/EscPos.h"
#include "drawer/printer/CommandLink.h"
#include "drawer/printer/PrinterDrawer.h"

#include <QCoreApplication>

#include <cerrno>

namespace kestrune {

PrinterEndpoint deviceEndpoint(const QString& path)
{
    PrinterEndpoint endpoint;
    endpoint.device = path;
    endpoint.address = PrinterAddress{PrinterAddress::Kind::Device, path, {}, 0};
    return endpoint;
}

PrinterEndpoint probeEndpoint(PrinterEndpoint endpoint)
{
    endpoint.probe = true;
    return endpoint;
}

QString probeAnswer(PrinterLinkFactory& links, const PrinterEndpoint& endpoint, const QByteArray& query,
                    std::chrono::milliseconds answerTime)
{
    std::uint8_t byte = 0;
    const LinkStatus status = queryStatusByte(links, probeEndpoint(endpoint), query, answerTime, byte);
    if (!status.ok())
        return QCoreApplication::translate("PrinterProbe", "no status byte: %1").arg(status.error);
    // Two digits with a leading zero: 22 shows as "16", 10 as "0A". The byte's form is checked
    // only for a real-time status query.
    const QString hex = QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    if (escpos::isRealTimeStatusQuery(query) && !escpos::isStatusByte(byte))
        return QCoreApplication::translate("PrinterProbe", "answered %1, not a status byte").arg(hex);
    return QCoreApplication::translate("PrinterProbe", "status byte %1").arg(hex);
}

LinkStatus probeModemLines(PrinterLinkFactory& links, const PrinterEndpoint& endpoint, ModemLineSet& high)
{
    // Cleared first, so a link that fails to open leaves the caller an empty set.
    high = 0;
    CommandLink used;
    LinkStatus status =
        commandLink(links, probeEndpoint(endpoint), PrinterClock::now() + kPrinterOpenTime, false, used);
    // Reading the lines leaves the link as it was: the probe's query that
    // follows uses it still.
    if (status.ok())
        status = used.link->readModemLines(high);
    // Masks out DTR and RTS, which are outputs.
    high &= kInputLines;
    return status;
}

QString modemLinesAnswer(const LinkStatus& status, ModemLineSet high)
{
    // Tested before the general failure: these errors mean the device has no such lines.
    if (status.errnum == ENOTTY || status.errnum == EINVAL)
        return QCoreApplication::translate("PrinterProbe", "no modem lines");
    if (!status.ok())
        return QCoreApplication::translate("PrinterProbe", "modem lines not read: %1").arg(status.error);
    //: %1 lists lines by their key words ("dsr,cts,dcd"), or "none"
    return QCoreApplication::translate("PrinterProbe", "modem lines high: %1").arg(modemLinesText(high));
}

} // namespace kestrune
