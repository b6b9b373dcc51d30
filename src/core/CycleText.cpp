#include "core/CycleText.h"

namespace kestrune {
namespace {

QString seconds(std::chrono::milliseconds t)
{
    return QString::number(static_cast<double>(t.count()) / 1000.0, 'f', 1);
}

} // namespace

QString openedText(std::chrono::milliseconds openAfter)
{
    return QStringLiteral("Opened after %1 ms").arg(openAfter.count());
}

QString notOpenedText(std::uint32_t withinMs)
{
    return QStringLiteral("The drawer did not report open within %1 ms").arg(withinMs);
}

QString cycleText(const CycleResult& result, const CycleSettings& settings)
{
    QString text = QStringLiteral("cycle %1/%2: ").arg(result.number).arg(settings.count);
    if (!result.opened)
        return text + QStringLiteral("did not report open within %1 ms").arg(settings.open.withinMs);
    text += QStringLiteral("opened after %1 ms, ").arg(result.opened->count());
    if (result.closed)
        return text + QStringLiteral("closed after %1 s").arg(seconds(*result.closed));
    if (result.interrupted)
        return text + QStringLiteral("interrupted before it closed");
    return text + QStringLiteral("did not close within %1 s")
                      .arg(static_cast<double>(settings.closeTimeout.count()) / 1000.0);
}

QString summaryText(const CycleSummary& summary)
{
    QString text = QStringLiteral("%1 %2: %3 opened, %4 failed to open")
                       .arg(summary.cycles)
                       .arg(summary.cycles == 1 ? QStringLiteral("cycle") : QStringLiteral("cycles"))
                       .arg(summary.opened)
                       .arg(summary.failedToOpen);
    if (summary.medianOpen)
        text += QStringLiteral(", median open time %1 ms").arg(summary.medianOpen->count());
    return text;
}

CommandResult cycleProblem(const CycleSummary& summary)
{
    switch (summary.end) {
    case CycleSummary::End::Completed:
        if (summary.failedToOpen == 0)
            return CommandResult::done();
        return CommandResult::failed(QStringLiteral("%1 of %2 cycles did not report open.")
                                         .arg(summary.failedToOpen)
                                         .arg(summary.cycles));
    case CycleSummary::End::StayedOpen:
    case CycleSummary::End::Failed:
        return summary.failure;
    case CycleSummary::End::Interrupted:
        return CommandResult::failed(
            QStringLiteral("Interrupted after %1 of %2 cycles.").arg(summary.cycles).arg(summary.count));
    }
    return CommandResult::done();
}

} // namespace kestrune
