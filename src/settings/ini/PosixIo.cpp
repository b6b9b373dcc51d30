/*
 * Moves whole buffers through descriptors, words errno values for users and ties each descriptor
 * to one owner. The read and write functions return 0 or an errno value, which folderErrorText and
 * fileErrorText can put into words, both building on errorText. FileDescriptor gives up its number
 * on close, release or move, so it is closed only once.
 */
#include "settings/ini/PosixIo.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace kestrune::ini {

int readWholeFile(int fd, QByteArray* bytes)
{
    bytes->clear();
    char chunk[16384];
    off_t offset = 0;
    for (;;) {
        // pread takes its own offset, so reading starts at byte 0 wherever the descriptor stands
        // and leaves that position alone. After an error, bytes holds what was read so far.
        const ssize_t n = ::pread(fd, chunk, sizeof chunk, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return 0;
        bytes->append(chunk, n);
        offset += n;
    }
}

int writeAllBytes(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // write may take fewer bytes than asked: if it takes 6 of 10, data moves on by 6 and the
        // next round writes the remaining 4.
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        left -= n;
    }
    return 0;
}

namespace {

bool isRefusal(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

} // namespace

QString folderErrorText(const QByteArray& folder, int error)
{
    const QString absolute = QFileInfo(QFile::decodeName(folder)).absoluteFilePath();
    if (error == ENOENT)
        return QCoreApplication::translate("PosixIo", "the folder %1 does not exist").arg(absolute);
    if (isRefusal(error))
        return QCoreApplication::translate("PosixIo", "the folder %1 refused: %2").arg(absolute, errorText(error));
    return errorText(error);
}

QString fileErrorText(int error)
{
    if (isRefusal(error))
        return QCoreApplication::translate("PosixIo", "the file refused: %1").arg(errorText(error));
    return errorText(error);
}

QString errorText(int error)
{
    // strerror itself may share a buffer between threads; the GNU strerror_r
    // returns a pointer to a constant text or to our buffer.
    char buffer[256];
    return QString::fromLocal8Bit(::strerror_r(error, buffer, sizeof buffer));
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    if (this != &other) {
        // Closes the old descriptor before taking the new one; on self-assignment this would close
        // the very descriptor to be kept.
        close();
        m_fd = other.release();
    }
    return *this;
}

FileDescriptor::~FileDescriptor()
{
    close();
}

int FileDescriptor::release()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

int FileDescriptor::close()
{
    // The destructor after an explicit close or release finds -1 here and does nothing.
    if (m_fd < 0)
        return 0;
    // On Linux the descriptor is gone even when close fails: never retry.
    const int result = ::close(m_fd);
    m_fd = -1;
    return result == 0 ? 0 : errno;
}

} // namespace kestrune::ini
