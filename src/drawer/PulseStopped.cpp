/*
 * Builds the result a drawer command returns after a stop: CommandResult::cutShort with the
 * elapsed time, a sentence saying what was stopped and, for the pulses and Open Port, a second one
 * on how the hardware was left. Nothing here touches a port or a line, so the caller must have
 * written the close value or dropped the line before returning a text that says so.
 */
#include "drawer/PulseStopped.h"

#include <QCoreApplication>

#include <algorithm>

namespace kestrune {
namespace {

// Shared by the port and line pulses, so both report a stop in the same words and differ only in
// the detail.
QString stoppedText(int drawer, std::chrono::milliseconds after)
{
    return QCoreApplication::translate("PulseStopped", "Drawer %1 was stopped after %2 ms.")
        .arg(drawer)
        .arg(after.count());
}

} // namespace

std::chrono::milliseconds heldFor(Wait::TimePoint from, Wait::TimePoint to)
{
    // 412.9 ms gives 412. A `to` 0.3 ms before `from` floors to -1 and is raised to 0.
    return std::max(std::chrono::floor<std::chrono::milliseconds>(to - from), std::chrono::milliseconds(0));
}

CommandResult portPulseStopped(int drawer, std::chrono::milliseconds after)
{
    return CommandResult::cutShort(
        after, stoppedText(drawer, after),
        QCoreApplication::translate("PulseStopped",
                                    "Its close value was written at once; a pulse cut short may not have opened "
                                    "the drawer."));
}

CommandResult linePulseStopped(int drawer, std::chrono::milliseconds after, const QString& lineName)
{
    return CommandResult::cutShort(
        after, stoppedText(drawer, after),
        QCoreApplication::translate("PulseStopped",
                                    "Its %1 line was dropped at once; a pulse cut short may not have opened the "
                                    "drawer.")
            .arg(lineName.toUpper()));
}

CommandResult openPortStopped(std::chrono::milliseconds after)
{
    return CommandResult::cutShort(
        after,
        QCoreApplication::translate("PulseStopped", "The Open Port sequence was stopped after %1 ms.")
            .arg(after.count()),
        QCoreApplication::translate("PulseStopped",
                                    "The chip was taken out of its configuration mode before the GPIO pins were "
                                    "driven; run Open Port again to set them up."));
}

// The serial drawer's own words, as they were before these were gathered here.
CommandResult warmUpStoppedOpen(int drawer, std::chrono::milliseconds after)
{
    // The context stays SerialDrawer: Qt finds a translation by context and source text, so
    // changing either loses it. The time goes into the result only, not the sentence.
    return CommandResult::cutShort(
        after,
        QCoreApplication::translate("SerialDrawer", "Drawer %1 was not opened: stopped during the warm-up.").arg(drawer));
}

CommandResult warmUpStoppedStatus(std::chrono::milliseconds after)
{
    return CommandResult::cutShort(
        after, QCoreApplication::translate("SerialDrawer", "The status was not read: stopped during the warm-up."));
}

} // namespace kestrune
