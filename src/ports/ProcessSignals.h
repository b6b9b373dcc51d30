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

namespace detail {
// For StopSignalDeferral and MonotonicWait (ports/Wait.cpp).
void openDeferral();
// Returns the stop signal caught while the last scope was open, or 0.
int closeDeferral();
int caughtStopSignal();
// An eventfd the handler writes to when it records a signal; -1 until
// installed.
int stopWakeFd();
} // namespace detail

} // namespace kestrune
