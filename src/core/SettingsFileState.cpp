/*
 * Opens the settings file just long enough to ask what it is, and turns the answer into the
 * sentence shown for an empty model list. The state from the first function goes into the second
 * together with the same path, since the state carries no file name. It describes only the moment
 * of the call, as nothing stays open afterwards.
 */
#include "core/SettingsFileState.h"

#include "settings/ini/PosixIo.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrune {

SettingsFileState settingsFileState(const QString& path)
{
    // O_NONBLOCK: a FIFO in place of the file must not hang the check.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return {SettingsFileState::Kind::Missing, {}};
        return {SettingsFileState::Kind::Unreadable, ini::errorText(errno)};
    }
    struct stat st {};
    // errno is copied at once because close() may overwrite it.
    const int statErr = ::fstat(fd, &st) == 0 ? 0 : errno;
    ::close(fd);
    if (statErr != 0)
        return {SettingsFileState::Kind::Unreadable, ini::errorText(statErr)};
    // Opening a directory read-only succeeds, so only its mode gives it away; EISDIR supplies the
    // words.
    if (S_ISDIR(st.st_mode))
        return {SettingsFileState::Kind::Unreadable, ini::errorText(EISDIR)};
    if (!S_ISREG(st.st_mode))
        return {SettingsFileState::Kind::Unreadable,
                QCoreApplication::translate("SettingsFileState", "not a regular file")};
    // The member defaults mean Readable with an empty reason.
    return {};
}

QString emptyListText(const QString& path, const SettingsFileState& state)
{
    const QFileInfo info(path);
    switch (state.kind) {
    case SettingsFileState::Kind::Missing:
        return QCoreApplication::translate("SettingsFileState", "no %1 in %2")
            .arg(info.fileName(), info.absolutePath());
    case SettingsFileState::Kind::Unreadable:
        return QCoreApplication::translate("SettingsFileState", "%1 could not be read: %2")
            .arg(info.fileName(), state.reason);
    case SettingsFileState::Kind::Readable:
        break;
    }
    return QCoreApplication::translate("SettingsFileState", "%1 holds no models").arg(info.fileName());
}

} // namespace kestrune
