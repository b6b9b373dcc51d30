/*
 * Turns the settings, the single results and the summary of a cycle run into JSON objects, one
 * function per kind of event. The "event" key tells a reader which kind it holds. The functions
 * keep no state and write nothing themselves; durations pass through ms, and the way a run ended
 * through endName.
 */
#include "core/CycleJson.h"

namespace kestrune {
namespace {

QJsonValue ms(std::chrono::milliseconds t)
{
    // The cast settles on the 64-bit integer form of QJsonValue, whatever integer type the
    // duration counts in.
    return static_cast<qint64>(t.count());
}

QString endName(CycleSummary::End end)
{
    switch (end) {
    case CycleSummary::End::Completed: return QStringLiteral("completed");
    case CycleSummary::End::StayedOpen: return QStringLiteral("stayed-open");
    case CycleSummary::End::Failed: return QStringLiteral("failed");
    case CycleSummary::End::Interrupted: return QStringLiteral("interrupted");
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return {};
}

} // namespace

QJsonObject cycleStartJson(const CycleSettings& settings)
{
    return {
        {QStringLiteral("event"), QStringLiteral("start")},
        {QStringLiteral("command"), QStringLiteral("cycle")},
        {QStringLiteral("drawer"), settings.drawer},
        {QStringLiteral("count"), settings.count},
        {QStringLiteral("within_ms"), static_cast<qint64>(settings.open.withinMs)},
        {QStringLiteral("interval_ms"), static_cast<qint64>(settings.open.intervalMs)},
        {QStringLiteral("close_timeout_ms"), ms(settings.closeTimeout)},
        {QStringLiteral("pause_ms"), static_cast<qint64>(settings.pauseMs)},
    };
}

QJsonObject cycleJson(const CycleResult& result, const CycleSettings& settings)
{
    QJsonObject o{
        {QStringLiteral("event"), QStringLiteral("cycle")},
        {QStringLiteral("cycle"), result.number},
        {QStringLiteral("count"), settings.count},
        {QStringLiteral("opened"), result.opened.has_value()},
    };
    // A drawer that did not open gets none of the keys below, so "closed" is absent rather than
    // false.
    if (result.opened) {
        o.insert(QStringLiteral("open_ms"), ms(*result.opened));
        o.insert(QStringLiteral("closed"), result.closed.has_value());
        if (result.closed)
            o.insert(QStringLiteral("close_ms"), ms(*result.closed));
        // Written only when true; a missing key means the cycle was not interrupted.
        if (result.interrupted)
            o.insert(QStringLiteral("interrupted"), true);
    }
    return o;
}

QJsonObject cycleSummaryJson(const CycleSummary& summary)
{
    // With no cycle opened, the median is an explicit null, so the key is present in each summary.
    return {
        {QStringLiteral("event"), QStringLiteral("summary")},
        {QStringLiteral("count"), summary.count},
        {QStringLiteral("cycles"), summary.cycles},
        {QStringLiteral("opened"), summary.opened},
        {QStringLiteral("failed_to_open"), summary.failedToOpen},
        {QStringLiteral("median_open_ms"), summary.medianOpen ? ms(*summary.medianOpen) : QJsonValue()},
        {QStringLiteral("end"), endName(summary.end)},
    };
}

} // namespace kestrune
