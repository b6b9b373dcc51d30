#include "drawer/printer/PrinterLink.h"

#include "drawer/printer/FdLink.h"

#include <QCoreApplication>

#include <cerrno>

namespace kestrune {

LinkStatus noModemLines(const QString& device, int errnum)
{
    //: %2 is the system's reason, such as "Inappropriate ioctl for device".
    return LinkStatus::failed(QCoreApplication::translate("PrinterLink", "%1 has no modem lines (%2).")
                                  .arg(device, errnoText(errnum)),
                              errnum, true);
}

// Links that know their device (FdLink, the simulated and traced links)
// name it; these are for any other.
LinkStatus PrinterLink::setModemLine(ModemLine, bool)
{
    return noModemLines(QCoreApplication::translate("PrinterLink", "The device"), ENOTTY);
}

LinkStatus PrinterLink::readModemLines(ModemLineSet&)
{
    return noModemLines(QCoreApplication::translate("PrinterLink", "The device"), ENOTTY);
}

LinkStatus PrinterLink::waitForLineChange(ModemLineSet, Deadline, const std::function<bool()>&, LineWait& result)
{
    result = LineWait::Unsupported;
    return LinkStatus::done();
}

} // namespace kestrune
