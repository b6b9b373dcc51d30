#include "drawer/printer/BoundedClose.h"

#include "drawer/printer/ThreadSignalTimer.h"

#include <unistd.h>

namespace kestrune {

bool closeWithin(int fd, std::chrono::milliseconds bound)
{
    // At the bound, then every 20 ms, in case the first signal came in the
    // instant before the close began to wait.
    const ThreadSignalTimer cutShort(bound, std::chrono::milliseconds{20});
    const auto start = std::chrono::steady_clock::now();
    // Never repeated: the descriptor is gone even when the close was cut
    // short (EINTR).
    ::close(fd);
    return std::chrono::steady_clock::now() - start < bound;
}

} // namespace kestrune
