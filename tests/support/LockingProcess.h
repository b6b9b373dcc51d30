#pragma once
// Another process holding flock() on a file, for the tests of a settings
// file that another program keeps locked; and a shorter bound on the wait
// for such a lock than a user gets.

#include "settings/ini/FileLock.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace kestrune::testing {

// Another process holding flock() on the file until told to let go (its
// pipe closed) or killed.
class LockingProcess {
public:
    explicit LockingProcess(const QString& path)
    {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            return;
        const QByteArray name = QFile::encodeName(path);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            const int fd = ::open(name.constData(), O_RDONLY);
            const char ok = (fd >= 0 && ::flock(fd, LOCK_EX) == 0) ? 'y' : 'n';
            [[maybe_unused]] const ssize_t w = ::write(ready[1], &ok, 1);
            char c = 0;
            [[maybe_unused]] const ssize_t r = ::read(release[0], &c, 1);  // until the parent lets go or ends
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        m_release = release[1];
        char ok = 'n';
        m_locked = m_pid > 0 && ::read(ready[0], &ok, 1) == 1 && ok == 'y';
        ::close(ready[0]);
    }
    ~LockingProcess()
    {
        letGo();
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
    }
    void letGo()
    {
        if (m_release >= 0)
            ::close(m_release);
        m_release = -1;
    }
    bool locked() const { return m_locked; }
    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_locked = false;
};

// For the duration of one test.
class ShortLockPatience {
public:
    explicit ShortLockPatience(std::chrono::milliseconds patience) : m_saved(ini::lockPatience())
    {
        ini::setLockPatience(patience);
    }
    ~ShortLockPatience() { ini::setLockPatience(m_saved); }

private:
    std::chrono::milliseconds m_saved;
};

} // namespace kestrune::testing
