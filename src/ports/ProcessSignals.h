#pragma once
// The process's signal handlers, installed in one place: main calls
// installProcessSignals() first, before any thread starts, and every piece
// of code that relies on a handler calls it too (later calls do nothing), so
// a library used without that main still finds them in place.
//
// The stop signals (SIGINT, SIGTERM, SIGHUP, SIGQUIT) have one handler for
// the life of the process. While a StopSignalDeferral is open on any thread
// it records the signal and wakes the waits (see ports/Wait.h); otherwise it
// runs the program's stop action (setStopSignalAction: the dialog's clean
// quit) or, without one, the signal's default action (the process ends). A
// stop signal the process was started to ignore (nohup) stays ignored.
//
// The job-control stops (SIGTSTP, SIGTTIN, SIGTTOU) have a handler too.
// While a TimedSection is open on any thread (a pulse, a kick, a line pulse:
// see ports/TimedSection.h) it records the signal, and the section that
// closes last raises it again once the close is out: the process stops then,
// never with a drawer energised. Otherwise the handler takes the signal's
// default action itself (the process stops, or nothing happens in an
// orphaned process group, exactly as without a handler) and puts itself
// back when the process is continued. A SIGCONT while the stop is held does
// not cancel it: the stop was asked for, and is taken after the close. A
// job-control signal the process was started to ignore stays ignored.
//
// SIGPIPE (a write to a pipe or socket whose reader has gone away) never
// ends the process during a TimedSection: it is held and raised when the
// last one closes. Outside one it is a stop signal like SIGINT: held by a
// StopSignalDeferral (the command ends after the step in progress), else
// the process ends by it, quietly, as any command-line tool does when its
// reader has gone. The dialog program ignores it (setBrokenPipeIgnored):
// a write whose reader has gone merely fails.
//
// The link-cancel signal is reserved for cutting short one thread's wait in
// the kernel that only a signal ends (the last close of a serial port that
// waits for output a driver still holds). Its handler does nothing and is
// installed whatever disposition the process inherited: no behaviour of the
// program depends on how it was started.

namespace kestrune {

void installProcessSignals();

// The reserved signal (a real-time one); its handler is installed.
int linkCancelSignal();

// What an undeferred stop signal does besides ending the process: called in
// the signal handler, so it must be async-signal-safe. nullptr: the
// signal's default action.
using StopSignalAction = void (*)(int sig);
void setStopSignalAction(StopSignalAction action);

// true: a write whose reader has gone fails (EPIPE) and nothing else
// happens. false (the default): see above.
void setBrokenPipeIgnored(bool ignored);

namespace detail {
// For StopSignalDeferral and MonotonicWait (ports/Wait.cpp).
void openDeferral();
// Returns the stop signal caught while the last scope was open, or 0.
int closeDeferral();
int caughtStopSignal();
// An eventfd the handler writes to when it records a signal; -1 until
// installed.
int stopWakeFd();

// For TimedSection (ports/TimedSection.cpp). Opening waits while another
// thread's handler is stopping the process (it saw no section open), so no
// section begins in the moment before the stop.
void openTimedSection();
// The signals held while the sections now closed were open: given to the
// caller of the last close only, which raises them again.
struct HeldBySection {
    bool last = false;  // no section is open now
    bool brokenPipe = false;
    int jobStop = 0;  // SIGTSTP, SIGTTIN or SIGTTOU, or 0
};
HeldBySection closeTimedSection();
bool timedSectionOpen();
} // namespace detail

} // namespace kestrune
