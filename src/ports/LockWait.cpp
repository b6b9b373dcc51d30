#include "ports/LockWait.h"

#include <algorithm>

namespace kestrune {

LockWaitEnd waitForLock(const std::function<LockTry()>& tryTake, Wait& wait, Wait::TimePoint deadline,
                        const std::function<void()>& onFirstBusy, std::chrono::milliseconds retryInterval)
{
    retryInterval = std::max(retryInterval, std::chrono::milliseconds(1));
    // Bounded in tries as well as in time: a wait whose clock does not move
    // (a stand-in in a test) still ends.
    const auto span = std::max(deadline - wait.now(), Wait::TimePoint::duration::zero());
    const auto mostTries = span / retryInterval + 2;
    bool told = false;
    for (auto tries = mostTries; tries > 0; --tries) {
        switch (tryTake()) {
        case LockTry::Taken:
            return LockWaitEnd::Taken;
        case LockTry::Failed:
            return LockWaitEnd::Failed;
        case LockTry::Busy:
            break;
        }
        if (!told) {
            told = true;
            if (onFirstBusy)
                onFirstBusy();
        }
        const Wait::TimePoint now = wait.now();
        if (now >= deadline)
            break;
        // The last try falls on the deadline itself.
        if (!wait.waitUntil(std::min<Wait::TimePoint>(now + retryInterval, deadline)))
            return LockWaitEnd::Stopped;
    }
    return LockWaitEnd::TimedOut;
}

} // namespace kestrune
