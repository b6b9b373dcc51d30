#include "cli/PrinterScanText.h"

#include "cli/StreamMessages.h"
#include "drawer/printer/EscPos.h"
#include "drawer/printer/PrinterDrawer.h"
#include "drawer/printer/PrinterScan.h"

#include <QtGlobal>

#include <algorithm>

namespace kestrune::cli {

ScanRoots scanRoots()
{
    ScanRoots roots;
    if (const QString dev = qEnvironmentVariable("KESTRUNE_DEV_ROOT"); !dev.isEmpty())
        roots.dev = dev;
    if (const QString sys = qEnvironmentVariable("KESTRUNE_SYS_ROOT"); !sys.isEmpty())
        roots.sys = sys;
    return roots;
}

// The answer of one device to DLE EOT 1, at 9600 baud without flow control
// when it is a serial port.
QString probeAnswer(PrinterLinkFactory& links, const QString& path)
{
    PrinterEndpoint endpoint;
    endpoint.device = path;
    endpoint.address = PrinterAddress{PrinterAddress::Kind::Device, path, {}, 0};
    std::uint8_t byte = 0;
    const LinkStatus status =
        queryStatusByte(links, endpoint, escpos::defaultStatusQuery(), kProbeAnswerTime, byte);
    if (!status.ok())
        return QStringLiteral("no status byte: %1").arg(status.error);
    const QString hex = QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    if (!escpos::isStatusByte(byte))
        return QStringLiteral("answered %1, not a status byte").arg(hex);
    return QStringLiteral("status byte %1").arg(hex);
}

CommandResult scanPrinters(PrinterLinkFactory& links, bool probing, QIODevice& out, UserMessages& notes)
{
    const std::vector<FoundPrinterDevice> found = findPrinterDevices(scanRoots());
    if (found.empty()) {
        notes.showMessage(QStringLiteral("No printer-like devices found."));
        return CommandResult::done();
    }
    qsizetype pathWidth = 0;
    qsizetype kindWidth = 0;
    for (const FoundPrinterDevice& d : found) {
        pathWidth = std::max(pathWidth, d.path.size());
        kindWidth = std::max(kindWidth, d.kind.size());
    }
    for (const FoundPrinterDevice& d : found) {
        QString line = d.path.leftJustified(pathWidth) + QStringLiteral("  ") + d.kind.leftJustified(kindWidth)
                       + QStringLiteral("  ") + d.description;
        if (probing)
            line = line.trimmed() + QStringLiteral("  ") + probeAnswer(links, d.path);
        writeLine(out, line.trimmed());
    }
    return CommandResult::done();
}

} // namespace kestrune::cli
