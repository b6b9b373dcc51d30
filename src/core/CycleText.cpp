/*
 * Turns the results of drawer cycles into translated sentences and, for a whole run, into a
 * CommandResult. cycleText words one cycle and summaryText the totals, while cycleProblem decides
 * from the same summary whether the run counts as failed. Nothing is stored between calls, so they
 * may come in any order.
 */
#include "core/CycleText.h"

#include <QCoreApplication>

namespace kestrune {
namespace {

// Seconds to one decimal, with a point whatever the user's locale: 2149 ms gives "2.1", 84 ms
// gives "0.1".
QString seconds(std::chrono::milliseconds t)
{
    return QString::number(static_cast<double>(t.count()) / 1000.0, 'f', 1);
}

} // namespace

QString openedText(std::chrono::milliseconds openAfter)
{
    return QCoreApplication::translate("CycleText", "Opened after %1 ms").arg(openAfter.count());
}

QString notOpenedText(std::uint32_t withinMs)
{
    return QCoreApplication::translate("CycleText", "The drawer did not report open within %1 ms").arg(withinMs);
}

QString cycleText(const CycleResult& result, const CycleSettings& settings)
{
    const QString cycle = QString::number(result.number);
    const QString count = QString::number(settings.count);
    if (!result.opened) {
        return QCoreApplication::translate("CycleText", "cycle %1/%2: did not report open within %3 ms")
            .arg(cycle, count, QString::number(settings.open.withinMs));
    }
    // Safe to dereference only because the return above took the cycles without an open time.
    const QString opened = QString::number(result.opened->count());
    // Tested before the interruption, so a cycle with a close time is worded as closed even if
    // interrupted is set too.
    if (result.closed) {
        return QCoreApplication::translate("CycleText", "cycle %1/%2: opened after %3 ms, closed after %4 s")
            .arg(cycle, count, opened, seconds(*result.closed));
    }
    if (result.interrupted) {
        return QCoreApplication::translate("CycleText", "cycle %1/%2: opened after %3 ms, interrupted before it closed")
            .arg(cycle, count, opened);
    }
    // The first arg fills %1 to %3 in one pass, which leaves %4 for the timeout. As a plain double
    // it drops needless decimals: 30000 ms shows as 30, 2500 ms as 2.5.
    return QCoreApplication::translate("CycleText", "cycle %1/%2: opened after %3 ms, did not close within %4 s")
        .arg(cycle, count, opened)
        .arg(static_cast<double>(settings.closeTimeout.count()) / 1000.0);
}

QString summaryText(const CycleSummary& summary)
{
    // The English says "1 cycle" but "2 cycles"; each form is a sentence of
    // its own, so a language without that difference translates both alike.
    const bool one = summary.cycles == 1;
    const QString cycles = QString::number(summary.cycles);
    const QString opened = QString::number(summary.opened);
    const QString failed = QString::number(summary.failedToOpen);
    // Without a median the sentence stops after the counts, since the optional must not be read
    // when empty. Zero cycles take the plural form.
    if (!summary.medianOpen) {
        return (one ? QCoreApplication::translate("CycleText", "%1 cycle: %2 opened, %3 failed to open")
                    : QCoreApplication::translate("CycleText", "%1 cycles: %2 opened, %3 failed to open"))
            .arg(cycles, opened, failed);
    }
    return (one ? QCoreApplication::translate("CycleText",
                                              "%1 cycle: %2 opened, %3 failed to open, median open time %4 ms")
                : QCoreApplication::translate("CycleText",
                                              "%1 cycles: %2 opened, %3 failed to open, median open time %4 ms"))
        .arg(cycles, opened, failed, QString::number(summary.medianOpen->count()));
}

CommandResult cycleProblem(const CycleSummary& summary)
{
    switch (summary.end) {
    case CycleSummary::End::Completed:
        if (summary.failedToOpen == 0)
            return CommandResult::done();
        return CommandResult::failed(QCoreApplication::translate("CycleText", "%1 of %2 cycles did not report open.")
                                         .arg(summary.failedToOpen)
                                         .arg(summary.cycles));
    // Both ends already carry their own result in the summary, so it is passed on unchanged.
    case CycleSummary::End::StayedOpen:
    case CycleSummary::End::Failed:
        return summary.failure;
    // cycles is the number counted so far and count the number asked for, as in 3 of 10.
    case CycleSummary::End::Interrupted:
        return CommandResult::failed(QCoreApplication::translate("CycleText", "Interrupted after %1 of %2 cycles.")
                                         .arg(summary.cycles)
                                         .arg(summary.count));
    }
    // Reached only if end holds none of the values above; without a default case, compilers can
    // warn when a new one is not handled.
    return CommandResult::done();
}

} // namespace kestrune
