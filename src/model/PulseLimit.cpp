#include "model/PulseLimit.h"

#include "model/NumberText.h"

#include <QCoreApplication>

namespace kestrune {
namespace {

// The length as the file and the dialog show it; a negative one also as the
// wait would take it, so the user sees why it is far too long.
QString shownLength(std::uint32_t sleepMs)
{
    const QString shown = QCoreApplication::translate("PulseLimit", "%1 ms").arg(signedDecimal(sleepMs));
    if (static_cast<std::int32_t>(sleepMs) >= 0)
        return shown;
    return QCoreApplication::translate("PulseLimit", "%1 (taken as %2 ms)").arg(shown).arg(sleepMs);
}

} // namespace

QString sleepOutOfRangeText(std::uint32_t sleepMs)
{
    return QCoreApplication::translate("PulseLimit", "Sleep must be from 0 to %1 ms; %2 is not.")
        .arg(kMaxPulseMs)
        .arg(signedDecimal(sleepMs));
}

QString pulseRefusedText(const DrawerModel& model)
{
    return QCoreApplication::translate("PulseLimit",
                                       "The model \"%1\" has a pulse of %2, longer than the limit of %3 ms: "
                                       "the drawer was not opened.")
        .arg(model.name, shownLength(model.sleepMs), QString::number(kMaxPulseMs));
}

QString pulseRefusedDetail()
{
    return QCoreApplication::translate("PulseLimit",
                                       "Nothing was written to the ports. Set Sleep to a value from 0 to %1 "
                                       "with Setting (or kestrunectl set sleep=MS).")
        .arg(kMaxPulseMs);
}

} // namespace kestrune
