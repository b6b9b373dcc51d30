/*
 * Picks the settings file's path, makes its folder before a save and describes in words how the
 * file reads. findSettingsFile returns the path together with the reason for it, and
 * describeSettingsFile puts both into its line. The descriptions and the code page suggestions
 * pass the same CodePageChoice to detectEncoding, so they agree on how the same bytes read. Only
 * prepareSettingsFolder changes anything on disk.
 */
#include "settings/SettingsLocation.h"

#include "settings/ini/CodePageGuess.h"

#include "settings/ini/Ascii.h"
#include "settings/ini/IniEncoding.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <cerrno>
#include <sys/stat.h>

namespace kestrune {

namespace {

QString fileName()
{
    return QString::fromUtf16(kSettingsFileName);
}

// Works on the text of the path: "." and ".." are folded away, but symbolic links are not
// resolved.
QString absolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// How the file's bytes read, in words.
QString describeBytes(const QByteArray& bytes, const ini::CodePageChoice& choice)
{
    const ini::DetectedEncoding detected =
        ini::detectEncoding(bytes, {choice.codePage, choice.chosen()});
    const QString title = ini::encodingTitle(detected.encoding);
    const QString withMark = QCoreApplication::translate("SettingsLocation", "%1 with a byte-order mark").arg(title);
    switch (detected.encoding.kind) {
    case ini::TextEncoding::Utf16Le:
        return withMark;
    case ini::TextEncoding::Utf8:
        if (!detected.byteOrderMark.isEmpty())
            return withMark;
        // An empty file has no byte outside ASCII, so it is described as ASCII only as well.
        return ini::isAscii(bytes) ? QCoreApplication::translate("SettingsLocation", "%1 (ASCII only)").arg(title)
                                   : title;
    case ini::TextEncoding::CodePage: {
        QString text = ini::isAscii(bytes)
                           ? QCoreApplication::translate("SettingsLocation", "%1, %2; ASCII only so far")
                           : QCoreApplication::translate("SettingsLocation", "%1, %2; the file is not UTF-8");
        text = text.arg(title, choice.origin());
        // The note is added only when there is one; the finished text goes in as an argument, so
        // nothing in it is taken for a marker.
        if (const QString note = ini::likelyCodePageNote(bytes, detected.encoding); !note.isEmpty()) {
            text = QCoreApplication::translate("SettingsLocation", "%1; %2 (give the code page with --codepage)")
                       .arg(text, note);
        }
        return text;
    }
    }
    return title;
}

} // namespace

QString SettingsLocation::origin() const
{
    switch (source) {
    case Source::Option:
        return QCoreApplication::translate("SettingsLocation", "given with --settings");
    case Source::WorkingFolder:
        return QCoreApplication::translate("SettingsLocation", "in the working folder");
    case Source::ConfigFolder:
        return QCoreApplication::translate("SettingsLocation", "in the configuration folder");
    }
    return {};
}

SettingsLocation findSettingsFile(const QString& option)
{
    if (!option.isEmpty())
        return {option, SettingsLocation::Source::Option};
    const QString local = QStringLiteral("./") + fileName();
    // lstat: a link counts even when the file it names is still to be made.
    struct stat st {};
    // Whatever has this name ends the search, even a folder, which describeSettingsFile then
    // reports as not a regular file.
    if (::lstat(QFile::encodeName(local).constData(), &st) == 0)
        return {local, SettingsLocation::Source::WorkingFolder};
    return {configSettingsPath(), SettingsLocation::Source::ConfigFolder};
}

QString configSettingsPath()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    // Cleaned in the same way as absolute() does it, because prepareSettingsFolder compares the
    // two as text.
    return QDir::cleanPath(base + QStringLiteral("/kestrune/") + fileName());
}

bool prepareSettingsFolder(const QString& path, QString* error)
{
    const QString config = configSettingsPath();
    // A path that reaches the same file through a symbolic link differs as text and so counts as
    // another path.
    if (absolute(path) != config)
        return true;
    const QString folder = QFileInfo(config).path();
    // Each missing folder from the top down, so that every one gets 0700.
    const QStringList parts = folder.split(u'/', Qt::SkipEmptyParts);
    QString at;
    for (const QString& part : parts) {
        at += u'/' + part;
        // Folders already there answer EEXIST and are passed over with their mode unchanged: for
        // /home/ana/.config/kestrune the calls start at /home and go down one part at a time.
        if (::mkdir(QFile::encodeName(at).constData(), 0700) != 0 && errno != EEXIST) {
            // Kept at once, since building the message may itself change errno.
            const int err = errno;
            if (error)
                *error = QCoreApplication::translate("SettingsLocation", "Cannot create the folder %1: %2")
                             .arg(at, qt_error_string(err));
            return false;
        }
    }
    return true;
}

QList<ini::CodePage> likelyCodePages(const QString& path, const ini::CodePageChoice& choice)
{
    QFile file(path);
    // A file that cannot be opened, or is not there yet, gives no suggestions and no error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return ini::likelierCodePages(bytes, ini::detectEncoding(bytes, {choice.codePage, choice.chosen()}).encoding);
}

QString describeSettingsFile(const SettingsLocation& location, const ini::CodePageChoice& choice)
{
    // Each text: %1 the path, %2 where it was found, then the rest; in one
    // arg() call, so that a "%" in the path is never taken for a marker.
    const auto about = [&location](const char* text, const auto&... rest) {
        // The text arrives in a variable, so the callers mark their literals with
        // QT_TRANSLATE_NOOP for the translation tools to find them.
        return QCoreApplication::translate("SettingsLocation", text)
            .arg(absolute(location.path), location.origin(), rest...);
    };
    const QFileInfo info(location.path);
    // exists() follows links, unlike the lstat in findSettingsFile: a link to a file still to be
    // made is chosen there and reported here as not there yet.
    if (!info.exists()) {
        const QString created = choice.chosen()
                                    ? QStringLiteral("%1, %2").arg(choice.codePage.title(), choice.origin())
                                    : QStringLiteral("UTF-8");
        return about(QT_TRANSLATE_NOOP("SettingsLocation", "%1 (%2): not there yet; the first save creates it in %3"),
                     created);
    }
    if (!info.isFile())
        return about(QT_TRANSLATE_NOOP("SettingsLocation",
                                       "%1 (%2): not a regular file; it reads as a file without models"));
    QFile file(location.path);
    if (!file.open(QIODevice::ReadOnly))
        return about(QT_TRANSLATE_NOOP("SettingsLocation", "%1 (%2): cannot be read (%3)"), file.errorString());
    return about(QT_TRANSLATE_NOOP("SettingsLocation", "%1 (%2): %3"), describeBytes(file.readAll(), choice));
}

} // namespace kestrune
