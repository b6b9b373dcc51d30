#pragma once
// kestrunectl's drawer checks, `open --verify`, `cycle` and `wait-close`. The core runs
// them (core/DrawerTest, core/CycleRun); this words what they found, as text
// or JSON lines, keeps the log, and says how the command ended.

#include "cli/CliArguments.h"
#include "cli/CliRunner.h"
#include "cli/JsonOutput.h"
#include "core/CycleRun.h"
#include "core/UserMessages.h"
#include "drawer/DrawerCommands.h"

class QIODevice;

namespace kestrune::cli {

class DrawerCheckCommands {
public:
    // settingsPath: the settings file the models came from, as the log
    // records it. json: where JSON lines go, or nullptr for text on out.
    // Messages for the user (what went wrong) go to messages either way.
    DrawerCheckCommands(const CliOptions& options, const QString& settingsPath, DrawerCommands& commands,
                        Wait& wait, QIODevice& out, UserMessages& messages, JsonLines* json);

    // open 1|2 --verify
    CliOutcome verifyOpen();
    // cycle 1|2. A stop signal ends the run after the step in progress; the
    // summary is printed and logged, then the process ends by the signal.
    CliOutcome cycle();
    // wait-close: reads the status every --interval ms until it reads
    // closed, for at most --timeout seconds (none: for ever).
    CliOutcome waitClose();

private:
    OpenCheckSettings openSettings() const;
    CycleSettings cycleSettings() const;
    QString modelName() const;

    const CliOptions& m_options;
    QString m_settingsPath;
    DrawerCommands& m_commands;
    Wait& m_wait;
    QIODevice& m_out;
    UserMessages& m_messages;
    JsonLines* m_json;
};

} // namespace kestrune::cli
