#pragma once
// A cycle run as JSON objects, one per event: the same objects go to
// kestrunectl's standard output (--json) and, with the time, host, model and
// settings file added, to the log. Times are whole milliseconds.

#include "core/CycleRun.h"

#include <QJsonObject>

namespace kestrune {

// {"event": "start", "command": "cycle", "drawer", "count", "within_ms",
//  "interval_ms", "close_timeout_ms", "pause_ms"}
QJsonObject cycleStartJson(const CycleSettings& settings);

// {"event": "cycle", "cycle": 3, "count": 10, "opened": true, "open_ms": 84,
//  "closed": true, "close_ms": 2080}; a drawer that did not report open has
// "opened": false and no times; one still open at the end has "closed": false
// (and "interrupted": true when a stop request came while it stood open).
QJsonObject cycleJson(const CycleResult& result, const CycleSettings& settings);

// {"event": "summary", "count", "cycles", "opened", "failed_to_open",
//  "median_open_ms" (null when none opened), "end": "completed" |
//  "stayed-open" | "failed" | "interrupted"}
QJsonObject cycleSummaryJson(const CycleSummary& summary);

} // namespace kestrune
