#pragma once
// One command at a time on a device node (a serial port, a USB printer),
// from before the device is opened. Opening a tty raises DTR and RTS in the
// kernel, so a lock taken on the opened device comes too late: the second
// command's open (and its drop of the trigger line) would already have
// reached the lines of a drawer the first one is pulsing. So the lock is a
// file of its own in the lock folder (ports/LockFolder.h), named for the
// device itself, its character device number: /dev/serial/by-id/... and the
// /dev/ttyUSB0 it points to are one device and one lock.
//
// The file only carries the flock(); nothing is written to it. Who holds it
// is read from /proc/locks, which lists each flock with its process. The
// kernel drops the lock when its holder ends, however it ends.

#include "ports/LockHolder.h"
#include "ports/LockWait.h"

#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string_view>

namespace kestrune {

// "<folder>/char-<major>-<minor>.lock", the numbers in decimal, as
// /sys/dev/char/<major>:<minor> names the device.
QString deviceLockPath(const QString& folder, dev_t device);

class DeviceLockFile {
public:
    // device: the st_rdev of the node. folder: where the lock files are.
    DeviceLockFile(dev_t device, QString folder);
    // Releases the lock (closing the file).
    ~DeviceLockFile();
    DeviceLockFile(const DeviceLockFile&) = delete;
    DeviceLockFile& operator=(const DeviceLockFile&) = delete;

    // Opens the lock file, making it (0660, the port group's where this user
    // is in it) when it is missing. False when the folder cannot be used
    // (not there, not this user's to open, not a plain file): error() says
    // why, and the caller does without.
    bool open();
    // One try, without blocking: Taken, Busy (holder() may name the
    // holder) or Failed (error()).
    LockTry tryLock();
    const QString& path() const { return m_path; }
    int error() const { return m_errno; }
    // The process that held the lock at the last Busy try, when /proc/locks
    // names it.
    std::optional<pid_t> holder() const { return m_holder; }
    // A command that waits for the lock says so to the command that holds
    // it: a read lock (an open file description lock, F_OFD_SETLK) on the
    // file's first byte, apart from the flock and dropped with the file or
    // by withdraw(). A watch that keeps the device between its reads looks
    // for it (othersWaiting) and lets the device go.
    void announceWaiting();
    void withdraw();
    // Whether another command waits for the device this one holds.
    bool othersWaiting() const;
    // Moves the descriptor above fd: a process that is killed closes its
    // descriptors in ascending order, so the device (opened after this file)
    // is closed, and its lines dropped by HUPCL, before the lock goes.
    void moveAbove(int fd);

private:
    QString m_path;
    int m_fd = -1;
    int m_errno = 0;
    std::optional<pid_t> m_holder;
    bool m_announced = false;
};

// The process holding a flock() on the file of `st` (its st_dev and
// st_ino), other than this one, from /proc/locks; nullopt when none is
// listed or the list cannot be read.
std::optional<pid_t> flockHolderOf(const struct stat& st);
// The same, read from text in the format of /proc/locks: flockHolderIn of
// ports/LockHolder.h.

// A process as a waiting command names it: "1234 (kestrunectl)", or "1234"
// when its name cannot be read.
QString processText(pid_t pid);

} // namespace kestrune
