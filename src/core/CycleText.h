#pragma once
// The drawer checks in words, the same at a terminal (kestrunectl) and in
// the dialog's drawer test window:
//   Opened after 84 ms
//   cycle 3/10: opened after 84 ms, closed after 2.1 s
//   10 cycles: 9 opened, 1 failed to open, median open time 81 ms

#include "core/CycleRun.h"

#include <QString>

namespace kestrune {

QString openedText(std::chrono::milliseconds openAfter);
QString notOpenedText(std::uint32_t withinMs);
QString cycleText(const CycleResult& result, const CycleSettings& settings);
QString summaryText(const CycleSummary& summary);

// What went wrong in a run, if anything: the cycles that did not report
// open, a drawer left open, a failure, a stop. Empty message when all went well.
CommandResult cycleProblem(const CycleSummary& summary);

} // namespace kestrune
