#include "drawer/printer/PrinterProbe.h"

#include "drawer/printer/EscPos.h"
#include "drawer/printer/PrinterDrawer.h"

#include <QCoreApplication>

namespace kestrune {

PrinterEndpoint deviceEndpoint(const QString& path)
{
    PrinterEndpoint endpoint;
    endpoint.device = path;
    endpoint.address = PrinterAddress{PrinterAddress::Kind::Device, path, {}, 0};
    return endpoint;
}

QString probeAnswer(PrinterLinkFactory& links, const PrinterEndpoint& endpoint, const QByteArray& query,
                    std::chrono::milliseconds answerTime)
{
    std::uint8_t byte = 0;
    const LinkStatus status = queryStatusByte(links, endpoint, query, answerTime, byte);
    if (!status.ok())
        return QCoreApplication::translate("PrinterProbe", "no status byte: %1").arg(status.error);
    const QString hex = QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    if (escpos::isRealTimeStatusQuery(query) && !escpos::isStatusByte(byte))
        return QCoreApplication::translate("PrinterProbe", "answered %1, not a status byte").arg(hex);
    return QCoreApplication::translate("PrinterProbe", "status byte %1").arg(hex);
}

} // namespace kestrune
