#pragma once
// Small wrappers over POSIX file calls that retry on interruption and hand
// back errno values, so callers can say exactly why a file could not be used.

#include <QByteArray>
#include <QString>

namespace kestrune::ini {

// Reads the whole file from the start. Returns 0 or an errno value.
int readWholeFile(int fd, QByteArray* bytes);

// Writes every byte. Returns 0 or an errno value (ENOSPC on a full disk).
int writeAllBytes(int fd, const QByteArray& bytes);

// The system's text for an errno value, e.g. "Permission denied".
QString errorText(int error);

// Error texts that say which refused a write, the folder or the file, when
// the system refused it for permission's sake (EACCES, EPERM, EROFS):
//   "the folder /srv/shop refused: Permission denied"
//   "the file refused: Read-only file system"
// Any other error is its plain text; a folder that is not there says so.
// folder is made absolute, so the user learns which folder it is.
QString folderErrorText(const QByteArray& folder, int error);
QString fileErrorText(int error);

// Owns a file descriptor and closes it.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    ~FileDescriptor();

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    int release();
    // Closes now and reports the error of close (0 when fine).
    int close();

private:
    int m_fd = -1;
};

} // namespace kestrune::ini
