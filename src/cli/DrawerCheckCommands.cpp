/*
 * Runs the three drawer checks through DrawerTest and CycleRun and turns each result into output,
 * messages and a CliOutcome. Answers go out as a JSON line when m_json is set and as text on m_out
 * otherwise, while problems go to m_messages in both modes. A cycle run also writes events to a
 * log: a start record, one record for each reported cycle, then the summary. The log has to open
 * before the first pulse, and stop signals are deferred from then until the summary has been
 * written everywhere.
 */
#include "cli/DrawerCheckCommands.h"

#include "cli/ExitStatus.h"
#include "cli/StreamMessages.h"
#include "core/CycleJson.h"
#include "core/CycleText.h"
#include "core/DrawerTest.h"
#include "core/EventLog.h"

#include <QCoreApplication>
#include <QFile>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <optional>

namespace kestrune::cli {
namespace {

// Longer than any drawer is left open; beyond this a timeout means "never".
constexpr double kLongestTimeoutSeconds = 1e9;

// How a cycle run ended, for the exit status and the message.
struct CycleEnding {
    CliOutcome outcome = CliOutcome::Done;
    QString problem;  // empty when every cycle opened
    QString detail;
};

// Maps the way a run ended to the command's outcome. A completed run can still end badly: 10
// cycles with 1 that failed to open give NotOpened, and 10 with none give Done. Detail is passed
// on where the drawer stayed open or a step failed, and left empty otherwise.
CycleEnding endingOf(const CycleSummary& summary)
{
    const CommandResult problem = cycleProblem(summary);
    switch (summary.end) {
    case CycleSummary::End::Completed:
        return {summary.failedToOpen == 0 ? CliOutcome::Done : CliOutcome::NotOpened, problem.message, {}};
    case CycleSummary::End::StayedOpen:
        return {CliOutcome::TimedOut, problem.message, problem.detail};
    case CycleSummary::End::Failed:
        return {CliOutcome::Refused, problem.message, problem.detail};
    case CycleSummary::End::Interrupted:
        return {CliOutcome::Interrupted, problem.message, {}};
    }
    return {};
}

// The exit status to announce in JSON, worked out while the process is still running. A caught
// SIGINT (2) gives 128 + 2 = 130; an Interrupted outcome with no caught signal falls back to
// exitStatus().
int exitOf(CliOutcome outcome)
{
    // Said before the signal ends the process, so it is taken from the signal caught.
    if (outcome == CliOutcome::Interrupted && StopSignalDeferral::stopSignal() != 0)
        return kExitSignalBase + StopSignalDeferral::stopSignal();
    return exitStatus(outcome);
}

// Appends events to the log, if there is one; says once when it fails.
class CycleLog {
public:
    CycleLog(EventLog& log, UserMessages& messages) : m_log(log), m_messages(messages) {}
    void append(const QJsonObject& event)
    {
        // The order of these tests matters: the write is tried before m_warned is looked at, so
        // later events are still attempted after a failure and just the message is held back. A
        // log that was never opened returns at once, which lets cycle() call this without asking
        // whether --log was given.
        if (!m_log.isOpen() || m_log.append(event) || m_warned)
            return;
        m_warned = true;
        m_messages.show(logUnwritable(m_log.path(), m_log.lastError()));
    }

private:
    EventLog& m_log;
    UserMessages& m_messages;
    bool m_warned = false;
};

} // namespace

// The settings path is copied. The other arguments are kept as references, or as a pointer for
// json, so they must outlive this object.
DrawerCheckCommands::DrawerCheckCommands(const CliOptions& options, const QString& settingsPath,
                                         DrawerCommands& commands, Wait& wait, QIODevice& out,
                                         UserMessages& messages, JsonLines* json)
    : m_options(options),
      m_settingsPath(settingsPath),
      m_commands(commands),
      m_wait(wait),
      m_out(out),
      m_messages(messages),
      m_json(json)
{
}

// Shared by verifyOpen() and cycle(), so --within and --interval mean the same in both.
OpenCheckSettings DrawerCheckCommands::openSettings() const
{
    return {m_options.withinMs, m_options.checkIntervalMs};
}

CycleSettings DrawerCheckCommands::cycleSettings() const
{
    CycleSettings s;
    s.drawer = m_options.drawer;
    s.count = m_options.count;
    s.open = openSettings();
    s.closeTimeout = std::chrono::milliseconds(m_options.closeTimeoutMs);
    s.pauseMs = m_options.pauseMs;
    return s;
}

// Empty when no model is selected, so the JSON objects keep their "model" key even then.
QString DrawerCheckCommands::modelName() const
{
    const DrawerModel* model = m_commands.selectedModel();
    return model ? model->name : QString();
}

CliOutcome DrawerCheckCommands::verifyOpen()
{
    DrawerTest test(m_commands, m_wait);
    const OpenCheck check = test.pulseAndWatch(m_options.drawer, openSettings());
    // The keys common to the outcomes that write JSON here; each case adds its own, with "exit"
    // among them, before the object is written.
    QJsonObject json{
        {QStringLiteral("model"), modelName()},
        {QStringLiteral("drawer"), m_options.drawer},
        {QStringLiteral("opened"), check.outcome == OpenCheck::Outcome::Opened},
        {QStringLiteral("within_ms"), static_cast<qint64>(m_options.withinMs)},
    };
    switch (check.outcome) {
    case OpenCheck::Outcome::Opened:
        json.insert(QStringLiteral("open_ms"), static_cast<qint64>(check.openAfter.count()));
        json.insert(QStringLiteral("exit"), kExitDone);
        if (m_json)
            m_json->write(json);
        else
            writeLine(m_out, openedText(check.openAfter));
        return CliOutcome::Done;
    case OpenCheck::Outcome::NotOpened: {
        const QString text = notOpenedText(m_options.withinMs);
        QString detail;
        // The status is read after the pulse, so a pulse as long as the window leaves no time to
        // watch. With --within 200 and a pulse of 350 ms the hint is added; with a pulse of 50 ms
        // the detail stays empty.
        if (check.pulseTook.count() >= m_options.withinMs) {
            detail = QCoreApplication::translate("DrawerCheckCommands",
                                                 "The pulse itself took %1 ms and the status is read after it; "
                                                 "allow more time with --within.")
                         .arg(check.pulseTook.count());
        }
        m_messages.showMessage(text, detail);
        json.insert(QStringLiteral("error"), text);
        json.insert(QStringLiteral("exit"), kExitNotOpened);
        if (m_json)
            m_json->write(json);
        return CliOutcome::NotOpened;
    }
    case OpenCheck::Outcome::Failed:
        // No JSON line is written for this outcome, so JsonLines has not yet recorded an "exit"
        // when the command returns.
        m_messages.show(check.failure);
        return CliOutcome::Refused;
    case OpenCheck::Outcome::Interrupted: {
        // A pulse cut short says how long it ran; no status was watched after it.
        const QString text = check.failure.stopped()
                                 ? check.failure.message
                                 : QCoreApplication::translate("DrawerCheckCommands", "Interrupted.");
        m_messages.showMessage(text, check.failure.stopped() ? check.failure.detail : QString());
        // Said here: the signal ends the program once the caller's scope closes.
        json.insert(QStringLiteral("error"), text);
        json.insert(QStringLiteral("exit"), exitOf(CliOutcome::Interrupted));
        // Present only when the pulse reported how long it had run before it was stopped.
        if (check.failure.stoppedAfter)
            json.insert(QStringLiteral("stopped_ms"), static_cast<qint64>(check.failure.stoppedAfter->count()));
        if (m_json)
            m_json->write(json);
        return CliOutcome::Interrupted;
    }
    }
    return CliOutcome::Refused;
}

CliOutcome DrawerCheckCommands::waitClose()
{
    const std::optional<double> timeout = m_options.timeoutSeconds;
    const bool bounded = timeout && *timeout < kLongestTimeoutSeconds;
    // Rounded up, so a small timeout above zero does not become none at all: 0.0004 s waits 1 ms,
    // and 0 stays 0. Without a timeout, or from 1e9 s up, the limit is 1e12 ms; that is 1e18 ns,
    // which still fits a signed 64-bit count of nanoseconds.
    const std::chrono::milliseconds limit =
        bounded ? std::chrono::ceil<std::chrono::milliseconds>(std::chrono::duration<double>(*timeout))
                : std::chrono::milliseconds(static_cast<std::int64_t>(kLongestTimeoutSeconds * 1000));
    DrawerTest test(m_commands, m_wait);
    const CloseCheck check = test.waitClosed(std::chrono::nanoseconds(0), limit, m_options.intervalMs);
    switch (check.outcome) {
    case CloseCheck::Outcome::Closed:
        if (m_json)
            m_json->write(statusJson(modelName(), false));
        else
            writeLine(m_out, QString::fromUtf16(kStatusClose));
        return CliOutcome::Done;
    case CloseCheck::Outcome::StayedOpen:
        // Names the seconds as the user gave them, not the rounded limit.
        m_messages.showMessage(QCoreApplication::translate("DrawerCheckCommands", "The drawer did not close within %1 s.").arg(*timeout));
        return CliOutcome::TimedOut;
    case CloseCheck::Outcome::Failed:
        m_messages.show(check.failure);
        return CliOutcome::Refused;
    case CloseCheck::Outcome::Interrupted:
        m_messages.showMessage(QCoreApplication::translate("DrawerCheckCommands", "Interrupted."));
        return CliOutcome::Interrupted;
    }
    return CliOutcome::Refused;
}

CliOutcome DrawerCheckCommands::cycle()
{
    CommandResult refusal;
    // This overload also fills in why there is no model, and that reason is what the user sees.
    const DrawerModel* model = m_commands.selectedModel(refusal);
    if (!model) {
        m_messages.show(refusal);
        return CliOutcome::Refused;
    }
    const CycleSettings settings = cycleSettings();

    // A log that cannot be written stops the run before the first pulse.
    EventLog log;
    if (m_options.log) {
        // The option holds the bytes from the command line, so they are decoded as a file name and
        // not as UTF-8 text.
        const QString path = QFile::decodeName(m_options.log->c_str());
        const CommandResult opened =
            log.open(path, {model->name, m_settingsPath});
        if (!opened) {
            m_messages.show(opened);
            return CliOutcome::Refused;
        }
        // Written directly and not through CycleLog, because a failure here must refuse the run,
        // while a failure later on warns once and lets the cycles continue.
        if (!log.append(cycleStartJson(settings))) {
            m_messages.show(logUnwritable(path, log.lastError()));
            return CliOutcome::Refused;
        }
    }
    CycleLog events(log, m_messages);

    // From here on a stop signal ends the run after the step in progress
    // (a pulse still writes its close value); the summary goes out, and the
    // signal takes effect when this scope closes.
    StopSignalDeferral deferStop;
    DrawerTest test(m_commands, m_wait);
    CycleRun run(test, settings);
    // The callback reports each result as it arrives, so the output and the log already hold the
    // finished cycles if the run ends early.
    const CycleSummary summary = run.run([&](const CycleResult& result) {
        // Built in text mode too, because the log takes JSON whichever form the output has.
        const QJsonObject json = cycleJson(result, settings);
        if (m_json)
            m_json->write(json);
        else
            writeLine(m_out, cycleText(result, settings));
        events.append(json);
    });

    const CycleEnding ending = endingOf(summary);
    QJsonObject json = cycleSummaryJson(summary);
    // Added before the object is used, so the output line and the log record carry the same exit
    // status and error.
    json.insert(QStringLiteral("exit"), exitOf(ending.outcome));
    if (!ending.problem.isEmpty())
        json.insert(QStringLiteral("error"), ending.problem);
    if (m_json)
        m_json->write(json);
    else
        writeLine(m_out, summaryText(summary));
    // A reader that has gone ends the run as it ends any tool, without a word.
    if (!ending.problem.isEmpty() && StopSignalDeferral::stopSignal() != SIGPIPE)
        m_messages.showMessage(ending.problem, ending.detail);
    // Still inside the scope of deferStop, so a caught signal cannot end the process before the
    // summary is in the log.
    events.append(json);
    return ending.outcome;
}

} // namespace kestrune::cli
