/*
 * Appends drawer events to a log file as single lines of JSON. A successful open must come first:
 * it keeps the descriptor, host name and run context that append then adds to each event.
 */
#include "core/EventLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kestrune {

CommandResult logUnwritable(const QString& path, const QString& reason)
{
    // Both texts go in with one arg call, so a "%2" within the path is not taken for a
    // placeholder.
    return CommandResult::failed(
        QCoreApplication::translate("EventLog", "Cannot write the log to %1: %2").arg(path, reason));
}

CommandResult EventLog::open(const QString& path, const Context& context)
{
    // Set before the file is opened, so path() names the file even after a failure.
    m_path = path;
    m_context = context;
    m_context.settingsPath = QFileInfo(context.settingsPath).absoluteFilePath();
    m_host = QSysInfo::machineHostName();
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY,
                          0640);
    if (fd < 0)
        return logUnwritable(path, ini::errorText(errno));
    m_fd = ini::FileDescriptor(fd);
    return CommandResult::done();
}

bool EventLog::append(QJsonObject event)
{
    if (!m_fd.isOpen()) {
        m_error = QCoreApplication::translate("EventLog", "the log is not open");
        return false;
    }
    // The explicit offset makes the ISO text end in one, such as +02:00; a plain local time would
    // be written without it.
    const QDateTime now = QDateTime::currentDateTime();
    event.insert(QStringLiteral("time"), now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODateWithMs));
    event.insert(QStringLiteral("host"), m_host);
    event.insert(QStringLiteral("pid"), static_cast<qint64>(::getpid()));
    event.insert(QStringLiteral("model"), m_context.model);
    event.insert(QStringLiteral("settings"), m_context.settingsPath);
    // Compact JSON escapes line breaks inside strings, so the one added here is the line's only
    // one.
    const QByteArray line = QJsonDocument(event).toJson(QJsonDocument::Compact) + '\n';
    // One write, never a second one for the rest: a line split in two could
    // have another run's line between its halves.
    ssize_t n = 0;
    // Repeating after EINTR cannot duplicate anything, as a write that returns -1 has written
    // nothing.
    do {
        n = ::write(m_fd.get(), line.constData(), static_cast<size_t>(line.size()));
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        m_error = ini::errorText(errno);
        return false;
    }
    if (n != line.size()) {
        m_error = QCoreApplication::translate("EventLog", "only %1 of %2 bytes of a line were written")
                      .arg(n)
                      .arg(line.size());
        return false;
    }
    // An earlier error text stays in place, so lastError() has meaning only right after a false.
    return true;
}

} // namespace kestrune
