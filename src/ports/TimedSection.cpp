#include "ports/TimedSection.h"

#include "ports/ProcessSignals.h"
#include "ports/TraceSink.h"

#include <csignal>

namespace kestrune {

TimedSection::TimedSection()
{
    detail::openTimedSection();
}

TimedSection::~TimedSection()
{
    const detail::HeldBySection held = detail::closeTimedSection();
    if (!held.last)
        return;
    // The close is out. A stop held back is taken now, before anything else
    // (the process stops here), then the kept lines go out, so that a trace
    // is whole even when a signal the deferral holds ends the process as the
    // section closes. A reader that went away is told to that deferral.
    if (held.jobStop != 0)
        std::raise(held.jobStop);
    TraceSink::writeKeptLines();
    if (held.brokenPipe)
        std::raise(SIGPIPE);
}

} // namespace kestrune
