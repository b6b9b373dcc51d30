#pragma once
// The drawer checks in words, for a technician at a terminal:
//   Opened after 84 ms
//   cycle 3/10: opened after 84 ms, closed after 2.1 s
//   10 cycles: 9 opened, 1 failed to open, median open time 81 ms

#include "core/CycleRun.h"

#include <QString>

namespace kestrune::cli {

QString openedText(std::chrono::milliseconds openAfter);
QString notOpenedText(std::uint32_t withinMs);
QString cycleText(const CycleResult& result, const CycleSettings& settings);
QString summaryText(const CycleSummary& summary);

} // namespace kestrune::cli
