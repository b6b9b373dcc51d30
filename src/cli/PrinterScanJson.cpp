#include "cli/PrinterScanJson.h"

#include "cli/PrinterScanText.h"
#include "drawer/printer/PrinterScan.h"

#include <QJsonArray>

namespace kestrune::cli {

CommandResult scanPrintersAsJson(PrinterLinkFactory& links, bool probing, JsonLines& json, UserMessages& notes)
{
    const std::vector<FoundPrinterDevice> found = findPrinterDevices(scanRoots());
    if (found.empty())
        notes.showMessage(noPrinterDevices());
    QJsonArray devices;
    for (const FoundPrinterDevice& d : found) {
        QJsonObject device{{QStringLiteral("path"), d.path},
                           {QStringLiteral("kind"), d.kind},
                           {QStringLiteral("description"), d.description}};
        if (probing)
            device.insert(QStringLiteral("probe"), probeAnswer(links, d));
        devices.append(device);
    }
    json.write({{QStringLiteral("devices"), devices}});
    return CommandResult::done();
}

} // namespace kestrune::cli
