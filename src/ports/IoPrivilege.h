#pragma once
// Raw port I/O privilege on Linux. Taken once, as early as possible in main
// (before any toolkit code runs or any file is read), then every capability
// is dropped, so the rest of the program runs with no privilege beyond the
// port permission bitmap the kernel already granted.

#include "ports/PortAccess.h"

namespace kestrune {

// Asks the kernel for access to every I/O port (ioperm over all 65536 ports,
// iopl(3) where that fails). Records the outcome for LinuxPortAccess and
// returns it. Only the first call does anything. The permission belongs to
// the calling thread and the threads it creates later, so call this before
// any other thread is started.
PortStartFailure acquireIoPrivilege();

// The outcome of acquireIoPrivilege, or NotStarted when it was never called.
PortStartFailure ioPrivilegeOutcome();

// True when the kernel runs in lockdown mode, which refuses raw port I/O.
bool kernelLockedDown();

// Drops every capability from every set (effective, permitted, inheritable,
// ambient, bounding where allowed). Returns false when that failed.
bool dropAllCapabilities();

} // namespace kestrune
