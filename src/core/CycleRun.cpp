/*
 * Runs a drawer through repeated open and close cycles and sums up the results. run drives the
 * loop: before each cycle after the first it pauses and, if the last one did not report open,
 * waits for the drawer to be shut. runCycle then pulses, watches and stores a result in m_results.
 * Both record an early end in the summary, whose end stays Completed while the run may go on.
 * summarise derives the totals from m_results, so they also hold for a run cut short.
 */
#include "core/CycleRun.h"

#include "drawer/printer/PrinterWatch.h"

#include <QCoreApplication>

#include <algorithm>

namespace kestrune {

using std::chrono::milliseconds;

namespace {

CommandResult stayedOpen(milliseconds timeout)
{
    // Divided as a double so that fractions survive: 1500 ms reads as 1.5 s.
    return CommandResult::failed(QCoreApplication::translate("CycleRun", "The drawer did not close within %1 s.")
                                     .arg(static_cast<double>(timeout.count()) / 1000.0));
}

// Ends the run when a wait for the closed drawer did not see it shut.
void endUnlessClosed(const CloseCheck& close, milliseconds timeout, CycleSummary& summary)
{
    switch (close.outcome) {
    // Leaves summary.end untouched, and the callers take that as leave to go on.
    case CloseCheck::Outcome::Closed:
        return;
    case CloseCheck::Outcome::StayedOpen:
        summary.end = CycleSummary::End::StayedOpen;
        summary.failure = stayedOpen(timeout);
        return;
    case CloseCheck::Outcome::Failed:
        summary.end = CycleSummary::End::Failed;
        summary.failure = close.failure;
        return;
    case CloseCheck::Outcome::Interrupted:
        summary.end = CycleSummary::End::Interrupted;
        return;
    }
}

} // namespace

std::optional<milliseconds> medianOf(std::vector<milliseconds> values)
{
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    // With four values mid is 2, so the two middle ones are at indexes 1 and 2; with five, index 2
    // is the middle itself.
    const std::size_t mid = values.size() / 2;
    if (values.size() % 2 == 1)
        return values[mid];
    // Rounded half up, so 80 and 81 give 81 rather than a fraction.
    return milliseconds((values[mid - 1].count() + values[mid].count() + 1) / 2);
}

std::optional<milliseconds> percentileOf(std::vector<milliseconds> values, int percent)
{
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // The clamp keeps rank between 1 and n, so rank - 1 is a valid index. For 20 values and 95
    // percent, (95 * 20 + 99) / 100 gives 19, the 19th smallest; a percent of 0 counts as 1.
    const std::size_t p = static_cast<std::size_t>(std::clamp(percent, 1, 100));
    const std::size_t rank = (p * n + 99) / 100;  // ceil(p / 100 * n), from 1
    return values[rank - 1];
}

CycleRun::CycleRun(DrawerTest& test, CycleSettings settings) : m_test(test), m_settings(settings) {}

CycleSummary CycleRun::run(const CycleObserver& onCycle, const PhaseObserver& onPhase)
{
    // A receipt printer stays open for the whole run: its kicks and status
    // reads go through one link.
    const PrinterWatch oneLink;
    // Calling an empty std::function throws, so an observer left out has to be tested for first.
    const auto phase = [&](int number, CyclePhase p) {
        if (onPhase)
            onPhase(number, p);
    };
    // Results of an earlier run on the same object are dropped here; until then results() still
    // shows them.
    m_results.clear();
    CycleSummary summary;
    summary.count = m_settings.count;
    for (int number = 1; number <= m_settings.count; ++number) {
        // From the second cycle on, m_results has a last element: runCycle returns true only after
        // storing its result.
        if (number > 1) {
            phase(number, CyclePhase::Pausing);
            if (!m_test.pause(m_settings.pauseMs)) {
                summary.end = CycleSummary::End::Interrupted;
                break;
            }
            // A drawer that did not report open in time may have opened
            // late; the next pulse shows something only once it is shut.
            if (!m_results.back().opened) {
                // The wait counts from now, not from the last pulse, because the pause has already
                // used up time. If the drawer is not seen shut, the run ends before this cycle's
                // pulse and the cycle is not counted.
                const CloseCheck shut =
                    m_test.waitClosed(m_test.now(), m_settings.closeTimeout, m_settings.open.intervalMs);
                endUnlessClosed(shut, m_settings.closeTimeout, summary);
                if (shut.outcome != CloseCheck::Outcome::Closed)
                    break;
            }
        }
        phase(number, CyclePhase::Pulsing);
        if (!runCycle(number, summary, onCycle, onPhase))
            break;
    }
    // Each way out of the loop ends up here, so an interrupted or failed run gets its totals too.
    return summarise(summary);
}

bool CycleRun::runCycle(int number, CycleSummary& summary, const CycleObserver& onCycle,
                        const PhaseObserver& onPhase)
{
    const OpenCheck check = m_test.pulseAndWatch(m_settings.drawer, m_settings.open);
    CycleResult result;
    result.number = number;
    switch (check.outcome) {
    case OpenCheck::Outcome::Failed:
        summary.end = CycleSummary::End::Failed;
        summary.failure = check.failure;
        return false;
    // Returning before the result is stored leaves this cycle out of the totals, and onCycle does
    // not hear of it.
    case OpenCheck::Outcome::Interrupted:
        summary.end = CycleSummary::End::Interrupted;
        return false;
    // Not opening is a finding, not an end: the result is stored without times and the run goes
    // on.
    case OpenCheck::Outcome::NotOpened:
        break;
    case OpenCheck::Outcome::Opened: {
        result.opened = check.openAfter;
        if (onPhase)
            onPhase(number, CyclePhase::WaitingForClose);
        // Passing the pulse's start gives the closing time the same zero point as the opening
        // time.
        const CloseCheck close =
            m_test.waitClosed(check.start, m_settings.closeTimeout, m_settings.open.intervalMs);
        if (close.outcome == CloseCheck::Outcome::Closed)
            result.closed = close.closedAfter;
        result.interrupted = close.outcome == CloseCheck::Outcome::Interrupted;
        endUnlessClosed(close, m_settings.closeTimeout, summary);
        // The drawer did open, so a stop while it stands open (the usual
        // moment for Ctrl-C) still counts the cycle; a failed read does not.
        if (close.outcome == CloseCheck::Outcome::Failed)
            return false;
        break;
    }
    }
    m_results.push_back(result);
    if (onCycle)
        onCycle(result);
    // A drawer that stayed open, or a stop while it stood open, has been stored and reported by
    // now; only then does the run end.
    return summary.end == CycleSummary::End::Completed;
}

CycleSummary CycleRun::summarise(CycleSummary summary) const
{
    std::vector<milliseconds> openTimes;
    for (const CycleResult& r : m_results) {
        if (r.opened)
            openTimes.push_back(*r.opened);
    }
    summary.cycles = static_cast<int>(m_results.size());
    // The size must be read before openTimes is moved into medianOf below.
    summary.opened = static_cast<int>(openTimes.size());
    summary.failedToOpen = summary.cycles - summary.opened;
    summary.medianOpen = medianOf(std::move(openTimes));
    return summary;
}

} // namespace kestrune
