#include "ports/TraceSink.h"

#include "ports/ProcessSignals.h"

#include <QFileDevice>

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <utility>
#include <vector>

namespace kestrune {
namespace {

// Every sink, so that the last section to close reaches their kept lines.
// Never destroyed: a sink may outlive the statics of this file.
std::mutex& sinksMutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}

std::vector<TraceSink*>& sinks()
{
    static auto* all = new std::vector<TraceSink*>;
    return *all;
}

bool isRegularFile(QIODevice* device)
{
    const auto* file = qobject_cast<QFileDevice*>(device);
    struct stat st {};
    return file && file->handle() >= 0 && ::fstat(file->handle(), &st) == 0 && S_ISREG(st.st_mode);
}

int descriptorOf(QIODevice* device)
{
    const auto* file = qobject_cast<QFileDevice*>(device);
    return file ? file->handle() : -1;
}

// Waits until fd takes a write (or would fail it at once: the reader gone).
// Returns false, at once, when a stop signal has been caught and fd takes
// nothing now: a reader that does not read cannot keep a stopped command.
bool writableOrStopped(int fd)
{
    const int wakeFd = detail::stopWakeFd();
    for (;;) {
        std::array<pollfd, 2> fds{{{fd, POLLOUT, 0}, {wakeFd, POLLIN, 0}}};
        const bool stopped = detail::caughtStopSignal() != 0;
        const int rc = ::poll(fds.data(), fds.size(), stopped ? 0 : -1);
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc < 0 || (fds[0].revents & (POLLOUT | POLLERR | POLLHUP | POLLNVAL)))
            return true;  // the write says how it went
        if (stopped)
            return false;
        if (detail::caughtStopSignal() != 0)
            continue;  // caught just now: look once more without waiting
        // A wake-up left from a scope that has closed.
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = ::read(wakeFd, &count, sizeof count);
    }
}

} // namespace

TraceSink::TraceSink() : TraceSink(Clock{}) {}

TraceSink::TraceSink(Clock clock) : m_clock(orSteadyClockFromNow(std::move(clock)))
{
    std::lock_guard lock(sinksMutex());
    sinks().push_back(this);
}

TraceSink::TraceSink(QIODevice& device) : TraceSink()
{
    setDevice(&device);
}

TraceSink::~TraceSink()
{
    std::lock_guard lock(sinksMutex());
    std::erase(sinks(), this);
}

void TraceSink::setDevice(QIODevice* device)
{
    std::lock_guard write(m_writeMutex);
    std::lock_guard queue(m_queueMutex);
    m_device = device;
    m_keepInSections = !isRegularFile(device);
}

std::chrono::nanoseconds TraceSink::sinceStart() const
{
    return m_clock();
}

void TraceSink::writeLine(const QString& line)
{
    QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    {
        std::lock_guard queue(m_queueMutex);
        if (!m_device)
            return;
        m_kept.push_back(std::move(bytes));
        // Queued behind any kept line, so lines stay in order.
        if (m_keepInSections && detail::timedSectionOpen())
            return;
    }
    writeKept();
}

void TraceSink::writeKeptLines()
{
    std::lock_guard lock(sinksMutex());
    for (TraceSink* sink : sinks())
        sink->writeKept();
}

void TraceSink::writeKept()
{
    // m_device changes only under this lock too.
    std::lock_guard write(m_writeMutex);
    const int fd = m_keepInSections ? descriptorOf(m_device) : -1;
    for (;;) {
        // The queue's lock is never held across a write or a wait: a pulse
        // on another thread keeps its lines while this waits for a reader.
        const auto nothingToWrite = [this] {
            return m_kept.empty() || (m_keepInSections && detail::timedSectionOpen());
        };
        {
            std::lock_guard queue(m_queueMutex);
            if (nothingToWrite())
                return;
        }
        if (fd >= 0 && !writableOrStopped(fd)) {
            std::lock_guard queue(m_queueMutex);
            m_kept.clear();
            return;
        }
        QByteArray next;
        {
            std::lock_guard queue(m_queueMutex);
            if (nothingToWrite())
                return;
            next = std::move(m_kept.front());
            m_kept.pop_front();
        }
        // A failed write (no reader, a full disk) leaves the device's error
        // set and nothing else: the trace goes on with the next line.
        m_device->write(next);
        if (auto* file = qobject_cast<QFileDevice*>(m_device))
            file->flush();
    }
}

} // namespace kestrune
