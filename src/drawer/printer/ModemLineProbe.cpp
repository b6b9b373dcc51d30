#include "drawer/printer/ModemLineProbe.h"

#include "drawer/printer/PrinterDrawer.h"

#include <QCoreApplication>

namespace kestrune {

QString modemLinesAnswer(PrinterLinkFactory& links, const PrinterEndpoint& endpoint, bool statusInvert)
{
    // Opened on its own, never kept by a watch: the probe is no command, and
    // the power line a command raises stays down.
    // DTR and RTS down at once after the open; the port keeps its speed.
    PrinterEndpoint probed = endpoint;
    probed.probe = true;
    probed.linesOnly = true;
    std::unique_ptr<PrinterLink> link;
    LinkStatus status = links.open(probed, PrinterClock::now() + kPrinterOpenTime, link);
    ModemLineSet high = 0;
    if (status.ok())
        status = link->readModemLines(high);
    link.reset();
    if (!status.ok())
        return QCoreApplication::translate("ModemLineProbe", "no modem lines read: %1").arg(status.error);
    //: %1 lists the lines that read high, such as "dtr,rts,ri", or "none".
    QString answer = QCoreApplication::translate("ModemLineProbe", "lines high: %1").arg(modemLinesText(high));
    const std::optional<ModemLine> switchLine =
        endpoint.serialDrawer ? endpoint.serialDrawer->status : std::optional<ModemLine>();
    if (!switchLine) {
        return answer + QStringLiteral("; ")
               + QCoreApplication::translate("ModemLineProbe", "no drawer switch set up (statusline none)");
    }
    const bool open = ((high & lineBit(*switchLine)) != 0) != statusInvert;
    //: %1 is the line's name, such as "ri".
    return answer + QStringLiteral("; ")
           + (open ? QCoreApplication::translate("ModemLineProbe", "the drawer switch (%1) reads open")
                   : QCoreApplication::translate("ModemLineProbe", "the drawer switch (%1) reads closed"))
                 .arg(QLatin1String(modemLineName(*switchLine)));
}

} // namespace kestrune
