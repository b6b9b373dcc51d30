// The pulse's wait when the pulse runs on a worker thread: a cancel from
// another thread, or a stop signal that the kernel hands to another thread,
// ends it at once; a wait that nobody cuts short still lasts as long as asked,
// and a wait to a deadline ends at the deadline, however late it began.

#include "ports/Wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace kestrune;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

milliseconds since(Clock::time_point start)
{
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

TEST(CancellableWait, AnUncutWaitLastsAsLongAsAsked)
{
    MonotonicWait wait;
    const auto start = Clock::now();
    EXPECT_TRUE(wait.waitMs(50));
    EXPECT_GE(Clock::now() - start, milliseconds(50));
}

TEST(CancellableWait, AWaitUntilADeadlineEndsAtTheDeadlineHoweverLateItBegins)
{
    // The real clock: the hold-up leaves a loaded machine a second's room to
    // wake the thread up.
    constexpr milliseconds kWait{1200};
    MonotonicWait wait;
    const auto start = wait.now();
    const auto deadline = start + kWait;
    std::this_thread::sleep_for(milliseconds(1000));  // held up before the wait begins
    const auto begins = wait.now();
    EXPECT_TRUE(wait.waitUntil(deadline));
    const auto end = wait.now();
    EXPECT_GE(end, deadline);
    // Counted from the call instead, it would end the whole wait after it.
    EXPECT_LT(end, begins + kWait);
}

TEST(CancellableWait, AWaitUntilAPassedDeadlineReturnsAtOnce)
{
    // Well past: a wait of the time since (or any wait of its length) would
    // outlast the bound, which leaves a loaded machine room.
    MonotonicWait wait;
    const auto start = wait.now();
    EXPECT_TRUE(wait.waitUntil(start - milliseconds(5000)));
    EXPECT_LT(wait.now() - start, milliseconds(2000));
}

TEST(CancellableWait, TheWaitsClockIsTheSteadyClock)
{
    // Callers may take a deadline from either.
    MonotonicWait wait;
    const auto before = Clock::now();
    const auto mine = wait.now();
    const auto after = Clock::now();
    EXPECT_LE(before, mine);
    EXPECT_LE(mine, after);
}

TEST(CancellableWait, ACancelFromAnotherThreadEndsTheWaitAtOnce)
{
    MonotonicWait wait;
    const auto start = Clock::now();
    std::thread stopper([&] {
        std::this_thread::sleep_for(milliseconds(100));
        wait.cancel();
    });
    const bool completed = wait.waitMs(10000);
    const milliseconds took = since(start);
    stopper.join();
    EXPECT_FALSE(completed);
    EXPECT_GE(took, milliseconds(100));
    EXPECT_LT(took, milliseconds(2000));
}

TEST(CancellableWait, ACancelHoldsUntilReset)
{
    MonotonicWait wait;
    wait.cancel();
    const auto start = Clock::now();
    EXPECT_FALSE(wait.waitMs(5000));  // a cancel that came before the wait
    EXPECT_FALSE(wait.waitMs(5000));
    EXPECT_FALSE(wait.waitUntil(wait.now() + milliseconds(5000)));
    EXPECT_FALSE(wait.waitUntil(wait.now() - milliseconds(1)));  // even one already due
    EXPECT_LT(since(start), milliseconds(2500));  // not even one of the waits
    wait.resetCancel();
    EXPECT_TRUE(wait.waitMs(20));
}

TEST(CancellableWaitDeathTest, AStopSignalOnAnotherThreadEndsTheWait)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The waiting thread blocks SIGTERM, so the kernel must hand it to the
    // main thread: the wait still ends early, and the program ends by the
    // signal once the scope that held it back is left.
    EXPECT_EXIT(
        {
            std::thread worker([] {
                sigset_t term;
                sigemptyset(&term);
                sigaddset(&term, SIGTERM);
                pthread_sigmask(SIG_BLOCK, &term, nullptr);
                MonotonicWait wait;
                StopSignalDeferral deferStop;
                const auto start = Clock::now();
                const bool completed = wait.waitMs(10000);
                if (!completed && since(start) < milliseconds(5000))
                    std::fputs("cut short\n", stderr);
                pthread_sigmask(SIG_UNBLOCK, &term, nullptr);
            });
            std::this_thread::sleep_for(milliseconds(200));
            ::kill(::getpid(), SIGTERM);
            worker.join();
            std::this_thread::sleep_for(milliseconds(500));
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "cut short");
}

// Four threads open and close 2000 scopes each, racing on the handlers.
void openAndCloseScopesOnManyThreads()
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 2000; ++i)
                StopSignalDeferral deferStop;
        });
    }
    for (std::thread& t : threads)
        t.join();
}

TEST(CancellableWaitDeathTest, ScopesOpenedAndClosedOnManyThreadsAtOnceLeaveNoSignalSwallowed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Threads open and close scopes at the same time, many times over; a
    // stop signal that comes while one is open is held back and ends the
    // process when the last one closes, and once all are closed a stop
    // signal ends the process at once, as if there had been none.
    EXPECT_EXIT(
        {
            openAndCloseScopesOnManyThreads();
            {
                StopSignalDeferral deferStop;
                ::kill(::getpid(), SIGTERM);
                const auto start = Clock::now();
                while (!StopSignalDeferral::stopRequested() && since(start) < milliseconds(5000))
                    std::this_thread::sleep_for(milliseconds(1));
                if (StopSignalDeferral::stopRequested())
                    std::fputs("held back\n", stderr);
            }
            std::this_thread::sleep_for(milliseconds(500));
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "held back");
    EXPECT_EXIT(
        {
            openAndCloseScopesOnManyThreads();
            ::kill(::getpid(), SIGTERM);
            std::this_thread::sleep_for(milliseconds(2000));
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

} // namespace
