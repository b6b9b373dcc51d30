#include "app/ReportedOpenLine.h"

#include "app/DialogTemplate.h"
#include "drawer/PulseStopped.h"
#include "drawer/printer/PrinterWatch.h"
#include "model/PrinterSettings.h"

#include <QCoreApplication>
#include <QDialog>

#include <utility>

namespace kestrune::app {

const char kReportedOpen[] = QT_TRANSLATE_NOOP("ReportedOpenLine", "Drawer reported open");
const char kNotReportedOpen[] = QT_TRANSLATE_NOOP("ReportedOpenLine", "Drawer did not report open");
const char kAlreadyReportedOpen[] =
    QT_TRANSLATE_NOOP("ReportedOpenLine", "The drawer already reported open before the pulse");

namespace {

QString lineText(const char* text)
{
    return QCoreApplication::translate("ReportedOpenLine", text);
}

} // namespace

ReportedOpenLine::ReportedOpenLine(QDialog& dialog, DrawerCommands& commands, Wait& wait)
    : QLabel(&dialog), m_commands(commands), m_wait(wait), m_lineHeight(0)
{
    setObjectName(QStringLiteral("reportedOpen"));
    // Under "Times:" and "10 Sec." (which end 126 units down), across the
    // dialog, in its own font; a longer text wraps and the dialog grows
    // downwards to show all of it (CKestruneDlg places its lines).
    setGeometry(DialogUnits(dialog.font()).rect(7, 128, 124, 9));
    m_lineHeight = height();
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setToolTip(tr("The drawer's status as read before the pulse and during the second after it"));
    hide();
    m_timer.setInterval(kInterval);
    connect(&m_timer, &QTimer::timeout, this, &ReportedOpenLine::step);
}

void ReportedOpenLine::clear()
{
    m_timer.stop();
    m_watch.reset();
    m_findings.reset();
    if (isHidden())
        return;
    hide();
    Q_EMIT changed();
}

PreparedCommand ReportedOpenLine::prepare(const PreparedCommand& open)
{
    clear();
    const DrawerModel* model = m_commands.selectedModel();
    if (!open.runnable() || !model)
        return open;
    auto findings = std::make_shared<Findings>();
    findings->model = *model;  // the pulse works on a copy too
    findings->printer = usesPrinter(*model);
    m_findings = findings;
    PreparedCommand command = open;
    command.run = [run = open.run, drawer = open.drawer, commands = &m_commands, wait = &m_wait, findings] {
        // A printer is read before the kick, kicked and watched through one link.
        const PrinterWatch oneLink;
        CommandResult unread;
        findings->openBefore = commands->readStatus(findings->model, &unread);
        // Stop came during that read (a serial drawer's warm-up): the drawer
        // is not opened after a Stop. (The link the watch keeps would skip
        // the rest of the warm-up and raise the line.)
        if (unread.stopped())
            return warmUpStoppedOpen(drawer, *unread.stoppedAfter);
        CommandResult result = run();
        if (result.ok() && findings->printer && findings->openBefore == false)
            findings->openAfter = watchOnThisThread(*commands, *wait, findings->model);
        return result;
    };
    if (open.runIfBusFree) {
        // A port model's read and pulse on the window's thread, neither
        // waiting for the port bus: when it is taken, run() does both again.
        command.runIfBusFree = [runNow = open.runIfBusFree, commands = &m_commands,
                                findings]() -> std::optional<CommandResult> {
            bool busy = false;
            findings->openBefore = commands->readStatusNow(findings->model, busy);
            if (busy)
                return std::nullopt;
            return runNow();
        };
    }
    return command;
}

std::optional<OpenWatch::State> ReportedOpenLine::watchOnThisThread(DrawerCommands& commands, Wait& wait,
                                                                    const DrawerModel& model)
{
    const MonotonicClock clock = steadyClock();
    OpenWatch watch(commands, model, clock(), kWithin);
    for (;;) {
        const OpenWatch::State state = watch.step(clock());
        if (state != OpenWatch::State::Watching)
            return state;
        if (!wait.waitMs(static_cast<std::uint32_t>(kInterval.count())))
            return std::nullopt;  // stopped: nothing to tell
    }
}

void ReportedOpenLine::watch(const CommandResult& opened)
{
    m_timer.stop();
    m_watch.reset();
    const std::shared_ptr<Findings> findings = std::exchange(m_findings, nullptr);
    if (!opened.ok() || !findings || !findings->openBefore)
        return;  // not opened, or the status cannot be read: nothing to tell
    if (*findings->openBefore) {
        say(lineText(kAlreadyReportedOpen), alreadyOpenDetailText(findings->model));
        return;
    }
    if (findings->printer) {
        if (findings->openAfter == OpenWatch::State::Opened)
            say(lineText(kReportedOpen));
        else if (findings->openAfter == OpenWatch::State::NotOpened)
            say(lineText(kNotReportedOpen));
        return;
    }
    // Read on the window's thread: a read never waits for the port bus (a
    // step that finds it taken reads nothing).
    m_watch.emplace(m_commands, findings->model, std::chrono::nanoseconds(0), kWithin, BusWait::NoWait);
    m_clock.start();
    m_timer.start();
}

void ReportedOpenLine::step()
{
    if (!m_watch) {
        m_timer.stop();
        return;
    }
    switch (m_watch->step(std::chrono::nanoseconds(m_clock.nsecsElapsed()))) {
    case OpenWatch::State::Watching:
        return;
    case OpenWatch::State::Opened:
        say(lineText(kReportedOpen));
        break;
    case OpenWatch::State::NotOpened:
        say(lineText(kNotReportedOpen));
        break;
    case OpenWatch::State::Unreadable:
        break;  // the status port does not answer: nothing to tell
    }
    m_timer.stop();
    m_watch.reset();
}

void ReportedOpenLine::say(const QString& text, const QString& hint)
{
    setText(hint.isEmpty() ? text : tr("%1. %2").arg(text, hint));
    // Wrapped to the line's width; the dialog grows by what does not fit.
    const int needed = heightForWidth(width());
    resize(width(), std::max(needed, m_lineHeight));
    show();
    Q_EMIT changed();
}

} // namespace kestrune::app
