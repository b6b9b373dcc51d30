#pragma once
// Closing a descriptor whose last close the kernel may hold up: a tty waits
// (up to half a minute) for output its driver still holds, which a flush
// does not reach on every driver (cdc-acm's USB transfers in flight), and a
// socket may wait for its peer's acknowledgement. The close runs on the
// calling thread, which owns the descriptor to the end; no other thread is
// left holding it.

#include <chrono>

namespace kestrune {

// Closes fd. A close still waiting after `bound` is cut short by the
// link-cancel signal (ports/ProcessSignals.h), sent to this thread, and
// again every 20 ms until the close has returned. The descriptor is closed
// either way. Returns true when the close returned by itself within the
// bound, false when it was cut short.
bool closeWithin(int fd, std::chrono::milliseconds bound);

} // namespace kestrune
