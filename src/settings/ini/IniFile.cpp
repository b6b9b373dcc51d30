#include "settings/ini/IniFile.h"

#include "settings/ini/AtomicReplace.h"
#include "settings/ini/FileLock.h"
#include "settings/ini/PosixIo.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <mutex>
#include <fcntl.h>
#include <unistd.h>

namespace kestrune::ini {

namespace {

std::shared_ptr<const IniDocument> emptyDocument()
{
    static const auto empty = std::make_shared<const IniDocument>();
    return empty;
}

// Names the file by its absolute path: "./cashdrawer.ini" does not say
// which folder a user should look at.
bool fail(const QString& path, const QString& reason, QString* error)
{
    if (error) {
        const QString shown = path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
        *error = QCoreApplication::translate("IniFile", "Cannot write %1: %2").arg(shown, reason);
    }
    return false;
}

// Replacing the file would succeed in a writable folder even when the file
// itself is read-only; a read-only settings file must stay unchanged.
int checkWritable(const QByteArray& target)
{
    if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        return errno;
    return 0;
}

std::mutex g_legacyMutex;
LegacyEncoding g_legacy;

struct Snapshot {
    int depth = 0;
    QHash<QString, std::shared_ptr<const IniDocument>> documents;
};
thread_local Snapshot t_snapshot;

std::shared_ptr<const IniDocument> readIniFileNow(const QString& path);

// The document in the open regular file fd, a file that is not UTF-8 read
// in legacy; null (with *error, an errno value) when it cannot be read.
std::shared_ptr<const IniDocument> parseOpenFile(int fd, const LegacyEncoding& legacy, int* error)
{
    QByteArray bytes;
    if (const int err = readWholeFile(fd, &bytes); err != 0) {
        *error = err;
        return nullptr;
    }
    return std::make_shared<const IniDocument>(IniDocument::fromBytes(bytes, legacy));
}

} // namespace

void setLegacyEncoding(const LegacyEncoding& legacy)
{
    const std::lock_guard lock(g_legacyMutex);
    g_legacy = legacy;
}

LegacyEncoding legacyEncoding()
{
    const std::lock_guard lock(g_legacyMutex);
    return g_legacy;
}

ReadSnapshot::ReadSnapshot()
{
    ++t_snapshot.depth;
}

ReadSnapshot::~ReadSnapshot()
{
    if (--t_snapshot.depth == 0)
        t_snapshot.documents.clear();
}

std::shared_ptr<const IniDocument> readIniFile(const QString& path)
{
    if (t_snapshot.depth == 0)
        return readIniFileNow(path);
    auto& doc = t_snapshot.documents[path];
    if (!doc)
        doc = readIniFileNow(path);
    return doc;
}

namespace {

std::shared_ptr<const IniDocument> readIniFileNow(const QString& path)
{
    // O_NONBLOCK: a FIFO in place of the file must not hang the reader.
    FileDescriptor fd(::open(QFile::encodeName(path).constData(),
                             O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.isOpen())
        return emptyDocument();
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return emptyDocument();
    int err = 0;
    auto doc = parseOpenFile(fd.get(), legacyEncoding(), &err);
    return doc ? doc : emptyDocument();
}

} // namespace

bool editIniFile(const QString& path, const IniEdit& edit, QString* error)
{
    t_snapshot.documents.remove(path);
    if (path.isEmpty())
        return fail(path, errorText(ENOENT), error);

    FileLock lock;
    if (const QString why = lock.acquire(QFile::encodeName(path)); !why.isEmpty())
        return fail(path, why, error);

    const LegacyEncoding legacy = legacyEncoding();
    IniDocument doc(legacy);
    if (lock.fileExists()) {
        if (const int err = checkWritable(lock.target()); err != 0)
            return fail(path, fileErrorText(err), error);
        int err = 0;
        const auto current = parseOpenFile(lock.fileDescriptor(), legacy, &err);
        if (!current)
            return fail(path, errorText(err), error);
        doc = *current;
    }

    QString why;
    if (!edit(doc, &why))
        return fail(path, why, error);

    // What a writer killed before its rename left behind goes now; nobody
    // else is writing this file while we hold the lock.
    removeAbandonedReplacements(lock.target());
    why = replaceFileAtomically(lock.target(), doc.toBytes(),
                                lock.fileExists() ? &lock.fileStatus() : nullptr);
    if (!why.isEmpty())
        return fail(path, why, error);
    return true;
}

bool writeIniValue(const QString& path, const QString& section, const QString& key,
                   const QString& value, QString* error)
{
    return editIniFile(
        path,
        [&](IniDocument& doc, QString* why) { return doc.setValue(section, key, value, why); },
        error);
}

} // namespace kestrune::ini
