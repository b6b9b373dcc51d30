// The bounded close of a printer link: a close the kernel holds up is cut
// short at its bound by the reserved signal, on the closing thread itself,
// whatever disposition of that signal the program was started with. A TCP
// socket that lingers for a peer which never reads stands in for the last
// close of a serial port waiting on a driver: both waits end only by a
// signal.

#include "drawer/printer/BoundedClose.h"
#include "ports/ProcessSignals.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace kestrune;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kChildVariable = "KESTRUNE_BOUNDED_CLOSE_CHILD";

// A loopback connection whose peer accepts and never reads, with as much
// written to it as the buffers take, and SO_LINGER set: its close waits for
// the peer to take the bytes, 30 s at most.
struct LingeringSocket {
    LingeringSocket()
    {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0
            || ::listen(listener, 1) != 0
            || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int small = 4096;
        ::setsockopt(client, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
        if (::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            return;
        peer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        ::setsockopt(peer, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        ::fcntl(client, F_SETFL, ::fcntl(client, F_GETFL) | O_NONBLOCK);
        const std::vector<char> block(4096, 'x');
        while (::send(client, block.data(), block.size(), MSG_NOSIGNAL) > 0) {
        }
        ::fcntl(client, F_SETFL, ::fcntl(client, F_GETFL) & ~O_NONBLOCK);
        const linger wait{1, 30};
        ready = ::setsockopt(client, SOL_SOCKET, SO_LINGER, &wait, sizeof wait) == 0;
    }
    ~LingeringSocket()
    {
        if (peer >= 0)
            ::close(peer);
        if (listener >= 0)
            ::close(listener);
    }
    int listener = -1;
    int client = -1;  // closed by the test
    int peer = -1;
    bool ready = false;
};

// The close is cut short at the bound, not after the linger time.
void expectCutShort()
{
    LingeringSocket socket;
    ASSERT_TRUE(socket.ready);
    const auto start = Clock::now();
    EXPECT_FALSE(closeWithin(socket.client, 200ms));
    const auto took = Clock::now() - start;
    EXPECT_GE(took, 200ms);
    EXPECT_LT(took, 10s);  // the bound, with room for a loaded machine; not the 30 s
    // The descriptor is gone.
    EXPECT_EQ(::fcntl(socket.client, F_GETFD), -1);
}

TEST(BoundedClose, ACloseTheKernelHoldsUpIsCutShortAtItsBound)
{
    expectCutShort();
}

TEST(BoundedClose, ACloseThatEndsByItselfIsNotCutShort)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    EXPECT_TRUE(closeWithin(fds[0], 1000ms));
    EXPECT_TRUE(closeWithin(fds[1], 1000ms));
    // No signal of the timer is left over to cut a later wait short.
    const auto start = Clock::now();
    std::this_thread::sleep_for(100ms);
    EXPECT_GE(Clock::now() - start, 100ms);
}

TEST(BoundedClose, TheCloseOfAnotherThreadIsNotDisturbed)
{
    // Two closes at once, each on its own thread: each is cut at its own
    // bound, and the first one's signals never reach the second.
    LingeringSocket late;
    ASSERT_TRUE(late.ready);
    Clock::duration lateTook{};
    std::thread other([&] {
        const auto start = Clock::now();
        closeWithin(late.client, 1500ms);
        lateTook = Clock::now() - start;
    });
    expectCutShort();
    other.join();
    EXPECT_GE(lateTook, 1500ms);
}

// A program started with the reserved signal ignored (some service
// managers and wrappers start programs so) still cuts the close short: the
// handler is installed whatever was inherited. The check runs in a new
// process started that way.
TEST(BoundedClose, ASignalIgnoredAtStartStillCutsTheCloseShort)
{
    if (std::getenv(kChildVariable)) {
        struct sigaction inherited {};
        ASSERT_EQ(::sigaction(linkCancelSignal(), nullptr, &inherited), 0);
        ASSERT_EQ(inherited.sa_handler, SIG_IGN);  // started as it should be
        expectCutShort();
        return;
    }
    const std::string filter = "--gtest_filter=BoundedClose.ASignalIgnoredAtStartStillCutsTheCloseShort";
    const std::string variable = std::string(kChildVariable) + "=1";
    char* const argv[] = {const_cast<char*>("kestrune_core_tests"), const_cast<char*>(filter.c_str()), nullptr};
    char* const envp[] = {const_cast<char*>(variable.c_str()), nullptr};
    const int ignored = linkCancelSignal();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(ignored, SIG_IGN);  // kept across exec
        ::execve("/proc/self/exe", argv, envp);
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

} // namespace
