#pragma once
// Cuts short a call that the kernel blocks in with no time limit of its own
// (the last close of a tty, TIOCMIWAIT): while a ThreadSignalTimer is alive,
// the link-cancel signal (ports/ProcessSignals.h) is unblocked on the
// calling thread and sent to that thread alone, first after `first` and
// then every `every`, so such a call returns with EINTR. The repeats cover a
// signal that came in the instant before the call began to wait. Nothing is
// left pending once the timer is gone.

#include <chrono>

#include <signal.h>
#include <time.h>

namespace kestrune {

class ThreadSignalTimer {
public:
    ThreadSignalTimer(std::chrono::nanoseconds first, std::chrono::nanoseconds every);
    ~ThreadSignalTimer();
    ThreadSignalTimer(const ThreadSignalTimer&) = delete;
    ThreadSignalTimer& operator=(const ThreadSignalTimer&) = delete;

    // False when no timer could be had: then nothing cuts a call short.
    bool armed() const { return m_armed; }

private:
    timer_t m_timer{};
    bool m_armed = false;
    sigset_t m_maskBefore{};
};

} // namespace kestrune
