#include "core/DrawerTest.h"

#include "drawer/printer/PrinterWatch.h"
#include "model/PrinterSettings.h"

#include <QCoreApplication>

#include <algorithm>

namespace kestrune {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

QString alreadyOpenText()
{
    return QCoreApplication::translate(
        "DrawerTest", "The drawer already reports open, so a pulse could not show whether it opens. Close it first.");
}

QString alreadyOpenDetailText(const DrawerModel& model)
{
    // A serial drawer's switch is read from a modem line, not a port.
    if (isSerialModel(model))
        return QCoreApplication::translate(
            "DrawerTest", "If it is closed, the model's status line or inverted status does not match the drawer.");
    return QCoreApplication::translate(
        "DrawerTest", "If it is closed, the model's status port or status mask does not match the drawer.");
}

MonotonicClock steadyClock()
{
    return [] {
        return std::chrono::duration_cast<nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
    };
}

OpenWatch::OpenWatch(DrawerCommands& commands, DrawerModel model, nanoseconds start, milliseconds within,
                     BusWait how)
    : m_commands(commands), m_model(std::move(model)), m_start(start), m_deadline(start + within), m_how(how)
{
}

OpenWatch::State OpenWatch::step(nanoseconds now)
{
    if (m_state != State::Watching)
        return m_state;
    bool busy = false;
    const std::optional<bool> open = m_how == BusWait::NoWait ? m_commands.readStatusNow(m_model, busy, &m_failure)
                                                               : m_commands.readStatus(m_model, &m_failure);
    if (busy) {
        if (now >= m_deadline)
            m_state = State::Unreadable;
        return m_state;
    }
    if (!open)
        m_state = State::Unreadable;
    else if (*open) {
        m_openAfter = std::chrono::round<milliseconds>(now - m_start);
        m_state = State::Opened;
    } else if (now >= m_deadline) {
        m_state = State::NotOpened;
    }
    return m_state;
}

DrawerTest::DrawerTest(DrawerCommands& commands, Wait& wait, MonotonicClock clock,
                       std::function<bool()> stopRequested)
    : m_commands(commands), m_wait(wait), m_clock(std::move(clock)), m_stopRequested(std::move(stopRequested))
{
}

bool DrawerTest::pause(std::uint32_t ms)
{
    if (m_stopRequested())
        return false;
    return m_wait.waitMs(ms) && !m_stopRequested();
}

bool DrawerTest::waitTowards(nanoseconds deadline, std::uint32_t intervalMs)
{
    const milliseconds left = std::chrono::ceil<milliseconds>(deadline - m_clock());
    const auto ms = std::clamp<milliseconds::rep>(left.count(), 0, intervalMs);
    // A serial drawer's status line is waited on through the watch's link:
    // a change ends the interval at once, so the next read sees it within
    // milliseconds however long the interval. A stop or a cancel is looked
    // at every few milliseconds meanwhile.
    if (PrinterWatch* watch = PrinterWatch::current(); watch && ms > 0 && !m_stopRequested()) {
        PrinterLink::LineWait how = PrinterLink::LineWait::Unsupported;
        const auto keepWaiting = [this] { return !m_stopRequested() && m_wait.waitMs(0); };
        const LinkStatus waited = watch->waitForStatusLine(PrinterClock::now() + milliseconds(ms), keepWaiting, how);
        // A failure (the device gone) is for the next read to report.
        if (!waited.ok() || how != PrinterLink::LineWait::Unsupported)
            return !m_stopRequested() && m_wait.waitMs(0);
    }
    return pause(static_cast<std::uint32_t>(ms));
}

OpenCheck DrawerTest::pulseAndWatch(int drawer, const OpenCheckSettings& settings)
{
    // A receipt printer is read through one link from the first status
    // read to the last, the kick included.
    const PrinterWatch oneLink;
    OpenCheck check;
    const DrawerModel* model = m_commands.selectedModel(check.failure);
    if (!model)
        return check;
    const std::optional<bool> before = m_commands.readStatus(*model, &check.failure);
    if (!before) {
        if (m_stopRequested())  // stopped while the read waited for the port bus
            check.outcome = OpenCheck::Outcome::Interrupted;
        return check;
    }
    if (*before) {
        check.failure = CommandResult::refused(alreadyOpenText(), alreadyOpenDetailText(*model));
        return check;
    }
    if (m_stopRequested()) {
        check.outcome = OpenCheck::Outcome::Interrupted;
        return check;
    }

    check.start = m_clock();
    const CommandResult pulsed = drawer == 2 ? m_commands.OnOpenDrawer2() : m_commands.OnOpenDrawer1();
    check.pulseTook = std::chrono::round<milliseconds>(m_clock() - check.start);
    if (!pulsed) {
        // A stop while the pulse waited for the port bus (nothing was
        // written), or one that cut the pulse short (its close written; no
        // status is watched after it, whatever it shows): a stop signal's
        // record is gone once the pulse has let it through.
        if (m_stopRequested() || pulsed.stopped())
            check.outcome = OpenCheck::Outcome::Interrupted;
        check.failure = pulsed;
        return check;
    }

    OpenWatch watch(m_commands, *model, check.start, milliseconds(settings.withinMs));
    for (;;) {
        // A stop during the pulse cut it short; what the status shows then means nothing.
        if (m_stopRequested()) {
            check.outcome = OpenCheck::Outcome::Interrupted;
            return check;
        }
        switch (watch.step(m_clock())) {
        case OpenWatch::State::Opened:
            check.outcome = OpenCheck::Outcome::Opened;
            check.openAfter = watch.openAfter();
            return check;
        case OpenWatch::State::NotOpened:
            check.outcome = OpenCheck::Outcome::NotOpened;
            return check;
        case OpenWatch::State::Unreadable:
            if (m_stopRequested())
                check.outcome = OpenCheck::Outcome::Interrupted;
            check.failure = watch.failure();
            return check;
        case OpenWatch::State::Watching:
            break;
        }
        if (!waitTowards(watch.deadline(), settings.intervalMs)) {
            check.outcome = OpenCheck::Outcome::Interrupted;
            return check;
        }
    }
}

CloseCheck DrawerTest::waitClosed(nanoseconds since, milliseconds timeout, std::uint32_t intervalMs)
{
    const PrinterWatch oneLink;
    CloseCheck check;
    const DrawerModel* model = m_commands.selectedModel(check.failure);
    if (!model)
        return check;
    const nanoseconds deadline = m_clock() + timeout;
    for (;;) {
        if (m_stopRequested()) {
            check.outcome = CloseCheck::Outcome::Interrupted;
            return check;
        }
        const nanoseconds now = m_clock();
        const std::optional<bool> open = m_commands.readStatus(*model, &check.failure);
        if (!open) {
            if (m_stopRequested())  // stopped while the read waited for the port bus
                check.outcome = CloseCheck::Outcome::Interrupted;
            return check;
        }
        if (!*open) {
            check.outcome = CloseCheck::Outcome::Closed;
            check.closedAfter = std::chrono::round<milliseconds>(now - since);
            return check;
        }
        if (now >= deadline) {
            check.outcome = CloseCheck::Outcome::StayedOpen;
            return check;
        }
        if (!waitTowards(deadline, intervalMs)) {
            check.outcome = CloseCheck::Outcome::Interrupted;
            return check;
        }
    }
}

} // namespace kestrune
