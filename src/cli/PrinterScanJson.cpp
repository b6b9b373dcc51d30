/*
 * Scans for devices and gathers them in one JSON object, written only after the last device is
 * handled. With probing on, each device is asked through probeDevice in turn and the answer joins
 * that device's entry.
 */
#include "cli/PrinterScanJson.h"

#include "cli/PrinterScanText.h"
#include "drawer/printer/PrinterProbe.h"
#include "drawer/printer/PrinterScan.h"

#include <QJsonArray>

namespace kestrune::cli {

CommandResult scanPrintersAsJson(PrinterLinkFactory& links, bool probing, JsonLines& json, UserMessages& notes)
{
    const std::vector<FoundPrinterDevice> found = findPrinterDevices(scanRoots());
    // No return here: an empty scan still writes an empty "devices" array.
    if (found.empty())
        notes.showMessage(noPrinterDevices());
    QJsonArray devices;
    for (const FoundPrinterDevice& d : found) {
        QJsonObject device{{QStringLiteral("path"), d.path},
                           {QStringLiteral("kind"), d.kind},
                           {QStringLiteral("description"), d.description}};
        if (probing) {
            const DeviceProbe probe = probeDevice(links, d);
            device.insert(QStringLiteral("probe"), probe.answer);
            // Without a lines result, neither modem key is added. A successful read with no line
            // high gives an empty array, which a reader can tell apart from a failed read.
            if (probe.lines && probe.lines->ok()) {
                QJsonArray high;
                for (const ModemLine line : {ModemLine::Ri, ModemLine::Dsr, ModemLine::Cts, ModemLine::Dcd}) {
                    if (probe.high & lineBit(line))
                        high.append(QLatin1String(modemLineName(line)));
                }
                device.insert(QStringLiteral("modem_lines"), high);
            } else if (probe.lines) {
                device.insert(QStringLiteral("modem_lines_error"), modemLinesAnswer(*probe.lines, probe.high));
            }
        }
        devices.append(device);
    }
    json.write({{QStringLiteral("devices"), devices}});
    return CommandResult::done();
}

} // namespace kestrune::cli
