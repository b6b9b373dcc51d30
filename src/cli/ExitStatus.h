#pragma once
// kestrunectl's exit statuses, as its --help and manual page list them.

namespace kestrune::cli {

enum ExitStatus : int {
    kExitDone = 0,
    kExitRefused = 1,    // refused or failed
    kExitUsage = 2,
    kExitTimedOut = 3,   // wait-close timed out; cycle: the drawer stayed open
    kExitNotOpened = 4,  // open --verify, cycle: the drawer did not report open
    // Ended by a stop signal: 128 + the signal, as a shell reports it. The
    // program ends by the signal itself; this is what it says it will be.
    kExitSignalBase = 128,
};

} // namespace kestrune::cli
