#pragma once
// A log of drawer checks that many runs (and many terminals, over a shared
// folder) can append to: one JSON object a line, each line complete in
// itself with the time, host, process, model and settings file.

#include "model/CommandResult.h"
#include "settings/ini/PosixIo.h"

#include <QJsonObject>
#include <QString>

namespace kestrune {

class EventLog {
public:
    // What every line says about the run.
    struct Context {
        QString model;
        QString settingsPath;  // logged as an absolute path
    };

    // Opens path for appending, creating it with mode 0640 (less what the
    // umask takes away). Failed, naming the file and the reason, when it
    // cannot be opened for writing.
    CommandResult open(const QString& path, const Context& context);

    // Appends the event with "time" (ISO 8601, local time with its offset,
    // to the millisecond), "host", "pid", "model" and "settings" added. The
    // line goes out in one write to a file opened for appending, so lines of
    // runs that share the file never mix. False, with lastError(), when the
    // whole line could not be written.
    bool append(QJsonObject event);

    bool isOpen() const { return m_fd.isOpen(); }
    const QString& path() const { return m_path; }
    const QString& lastError() const { return m_error; }

private:
    ini::FileDescriptor m_fd;
    QString m_path;
    Context m_context;
    QString m_host;
    QString m_error;
};

// The message for a log that could not be written.
CommandResult logUnwritable(const QString& path, const QString& reason);

} // namespace kestrune
