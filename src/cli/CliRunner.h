#pragma once
// Runs one kestrunectl command line against the core: builds the port back
// end (simulated or real) and the core, loads the settings file as the dialog
// does at start, selects the model and carries out the command.

#include "cli/CliArguments.h"

class QIODevice;
class QString;

namespace kestrune {
class PortStack;
}

namespace kestrune::cli {

enum class CliOutcome {
    Done,        // the command did what it was asked
    Refused,     // refused or failed; a message went to the error stream
    TimedOut,    // wait-close, cycle: the drawer did not close in time
    NotOpened,   // open --verify, cycle: the drawer did not report open
    Interrupted, // cycle, open, open-port: a stop signal ended it (the process ends by it)
    UsageError,  // a bad --codepage or KESTRUNE_CODEPAGE; the message went to the error stream
};

// "Try 'kestrunectl --help'.": the line under a usage error.
QString tryHelpHint();

// The exit status for an outcome (cli/ExitStatus.h).
int exitStatus(CliOutcome outcome);

// out and err stand for standard output and standard error. Without
// options.simulate this touches real I/O ports (for the commands that use
// ports at all: see commandUsesPorts).
CliOutcome runCommandLine(const CliOptions& options, QIODevice& out, QIODevice& err);

// The same on a port stack the caller built (tests give one whose start
// fails). options.simulate is not looked at.
CliOutcome runCommandLine(const CliOptions& options, QIODevice& out, QIODevice& err,
                          PortStack& stack);

} // namespace kestrune::cli
