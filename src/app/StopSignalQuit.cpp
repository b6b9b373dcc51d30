#include "app/StopSignalQuit.h"

#include "ports/ProcessSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace kestrune::app {
namespace {

static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> g_caught{0};
std::atomic<int> g_wakeFd{-1};  // the write end of the pipe the notifier reads

// The process's stop action while the dialog runs (see
// ports/ProcessSignals.h); async-signal-safe: an atomic and a write to a non-blocking pipe.
extern "C" void quitOnSignal(int sig)
{
    const int savedErrno = errno;
    int none = 0;
    g_caught.compare_exchange_strong(none, sig);
    if (const int fd = g_wakeFd.load(); fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

StopSignalQuit::StopSignalQuit(std::function<void()> onStop) : m_onStop(std::move(onStop))
{
    int fds[2] = {-1, -1};
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        m_notifier = new QSocketNotifier(fds[0], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &StopSignalQuit::onSignal);
        g_wakeFd.store(fds[1]);
    }
    setStopSignalAction(quitOnSignal);
    // One that came before this is not lost: it ended the process. One that
    // came since waits in the pipe for the loop.
}

StopSignalQuit::~StopSignalQuit()
{
    setStopSignalAction(nullptr);
    const int writeEnd = g_wakeFd.exchange(-1);
    if (writeEnd >= 0)
        ::close(writeEnd);
    if (m_notifier) {
        const auto readEnd = static_cast<int>(m_notifier->socket());
        delete m_notifier;
        ::close(readEnd);
    }
}

int StopSignalQuit::caughtSignal()
{
    return g_caught.load();
}

void StopSignalQuit::onSignal()
{
    char buffer[16];
    while (::read(static_cast<int>(m_notifier->socket()), buffer, sizeof buffer) > 0) {
    }
    if (m_handled)
        return;  // a second signal while the first one's shutdown goes on
    m_handled = true;
    if (m_onStop)
        m_onStop();
    // Leaves every event loop of this thread, the modal ones included (the
    // main dialog, a message box, the property dialog); a loop started after
    // this returns at once, so the program runs on to its shutdown.
    QCoreApplication::exit(128 + caughtSignal());
}

int endBySignal(int sig)
{
    std::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(sig);
    return 128 + sig;
}

} // namespace kestrune::app
