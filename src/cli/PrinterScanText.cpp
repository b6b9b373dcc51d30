#include "cli/PrinterScanText.h"
#include "cli/CommandLineText.h"
#include "core/TextLayout.h"

#include "cli/StreamMessages.h"
#include "drawer/printer/EscPos.h"
#include "drawer/printer/PrinterProbe.h"
#include "drawer/printer/PrinterScan.h"
#include "drawer/printer/PrinterWatch.h"

#include <QCoreApplication>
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
    if (const QString proc = qEnvironmentVariable("KESTRUNE_PROC_ROOT"); !proc.isEmpty())
        roots.proc = proc;
    return roots;
}

DeviceProbe probeDevice(PrinterLinkFactory& links, const FoundPrinterDevice& device)
{
    // The console is the machine's own terminal: a status query there would
    // land on whoever reads it, so it is never sent.
    if (device.systemConsole)
        return {QCoreApplication::translate("PrinterScanText", "not probed: the system console"), {}, 0};
    // DTR and RTS down at once after the open: a drawer wired to one of
    // them is not fired by the scan.
    const PrinterEndpoint endpoint = probeEndpoint(deviceEndpoint(device.path));
    DeviceProbe probe;
    // One open for the lines and the query: each open of a serial port
    // raises DTR and RTS, and its close drops them.
    const PrinterWatch oneOpen;
    if (isSerialPort(device))
        probe.lines = probeModemLines(links, endpoint, probe.high);
    probe.answer = probeAnswer(links, endpoint, escpos::defaultStatusQuery());
    return probe;
}

QString noPrinterDevices()
{
    return QCoreApplication::translate("PrinterScanText", "No printer-like devices found.");
}

CommandResult scanPrinters(PrinterLinkFactory& links, bool probing, QIODevice& out, UserMessages& notes)
{
    const std::vector<FoundPrinterDevice> found = findPrinterDevices(scanRoots());
    if (found.empty()) {
        notes.showMessage(noPrinterDevices());
        return CommandResult::done();
    }
    // The kind is shown in the reader's language; Chinese takes two
    // columns a character, so it is padded by columns, not characters.
    const auto columns = [](const QString& text) { return displayWidth(text.toUtf8().toStdString()); };
    qsizetype pathWidth = 0;
    std::size_t kindWidth = 0;
    for (const FoundPrinterDevice& d : found) {
        pathWidth = std::max(pathWidth, d.path.size());
        kindWidth = std::max(kindWidth, columns(printerKindText(d.kind)));
    }
    for (const FoundPrinterDevice& d : found) {
        const QString kind = printerKindText(d.kind);
        QString line = d.path.leftJustified(pathWidth) + QStringLiteral("  ") + kind
                       + QString(static_cast<qsizetype>(kindWidth - columns(kind)), u' ') + QStringLiteral("  ")
                       + d.description;
        if (probing) {
            const DeviceProbe probe = probeDevice(links, d);
            line = line.trimmed() + QStringLiteral("  ") + probe.answer;
            if (probe.lines)
                line += QStringLiteral("  ") + modemLinesAnswer(*probe.lines, probe.high);
        }
        writeLine(out, line.trimmed());
    }
    return CommandResult::done();
}

} // namespace kestrune::cli
