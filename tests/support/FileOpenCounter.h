#pragma once
// Counts how often a file is opened, as the kernel sees it (inotify), so a
// test can show that a load reads its file once without a hook in the code.

#include <QFile>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

namespace kestrune::testing {

class FileOpenCounter {
public:
    explicit FileOpenCounter(const QString& path) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // Closes are watched too: inotify merges identical events that follow
        // each other unread, so open, open would count once; open, close,
        // open, close counts twice.
        if (m_fd >= 0)
            ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN | IN_CLOSE);
    }
    ~FileOpenCounter()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileOpenCounter(const FileOpenCounter&) = delete;
    FileOpenCounter& operator=(const FileOpenCounter&) = delete;

    bool watching() const { return m_fd >= 0; }

    // Opens seen since construction.
    int opens()
    {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->mask & IN_OPEN)
                    ++m_opens;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return m_opens;
    }

private:
    int m_fd;
    int m_opens = 0;
};

} // namespace kestrune::testing
