/*
 * Finds which other process holds a flock() lock by matching a file's device and inode against the
 * kernel's lock list. flockHolder reads the list and adds this process's pid; flockHolderIn does
 * the matching on plain text. The holder may have let go before the answer is used.
 */
#include "settings/ini/LockHolder.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <sys/sysmacros.h>
#include <unistd.h>

namespace kestrune::ini {

namespace {

// "MAJOR:MINOR:INODE", the first two in hexadecimal, as /proc/locks writes
// them.
QByteArray fileKey(const struct stat& st)
{
    // Padded to two digits because the key is compared as text: device 8:1 with inode 1234 gives
    // "08:01:1234".
    return QByteArray::number(major(st.st_dev), 16).rightJustified(2, '0') + ':'
           + QByteArray::number(minor(st.st_dev), 16).rightJustified(2, '0') + ':'
           + QByteArray::number(static_cast<qulonglong>(st.st_ino));
}

} // namespace

std::optional<pid_t> flockHolderIn(std::string_view locks, const struct stat& st, pid_t self)
{
    const QByteArray key = fileKey(st);
    const QByteArray text = QByteArray::fromRawData(locks.data(), static_cast<qsizetype>(locks.size()));
    // "1: FLOCK  ADVISORY  WRITE 4242 08:01:1234 0 EOF"; a waiter's line
    // has "->" before FLOCK, so it is skipped here.
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields[1] != "FLOCK" || fields[5] != key)
            continue;
        bool ok = false;
        const long pid = fields[4].toLong(&ok);
        // A pid of zero or below names no process; the search then goes on, as a shared lock can
        // have several holders.
        if (ok && pid > 0 && pid != self)
            return static_cast<pid_t>(pid);
    }
    return std::nullopt;
}

std::optional<pid_t> flockHolder(const struct stat& st)
{
    QFile file(QStringLiteral("/proc/locks"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.readAll();
    return flockHolderIn(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), st, ::getpid());
}

} // namespace kestrune::ini
