#pragma once
// The timed part of a pulse, a kick or a line pulse: from before its open
// write (the line raised, the kick's bytes sent) until its close is out.
// Nothing outside that path may lengthen or end it, so while a section is
// open on any thread:
// - a stop signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) is held as a
//   StopSignalDeferral holds it: it ends the wait, the close goes out, and
//   it takes effect when the section closes;
// - a job-control stop (SIGTSTP, Ctrl-Z; SIGTTIN, SIGTTOU) is held, and
//   taken when the last section closes: the process stops after the close,
//   and the pulse keeps its length;
// - SIGPIPE (a reader that has gone) is held, and raised when the last
//   section closes (see ports/ProcessSignals.h);
// - trace lines for a pipe, a terminal or a socket are kept, and written
//   when the last section closes (see ports/TraceSink.h), so the pulse never
//   waits for a reader.
// Sections nest, also across threads: each is a count.

#include "ports/Wait.h"

namespace kestrune {

class TimedSection {
public:
    TimedSection();
    ~TimedSection();
    TimedSection(const TimedSection&) = delete;
    TimedSection& operator=(const TimedSection&) = delete;

private:
    // First made, last gone: a stop signal takes effect (perhaps ending the
    // process) only after the kept lines are out.
    StopSignalDeferral m_deferStop;
};

} // namespace kestrune
