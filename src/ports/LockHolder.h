#pragma once
// Who holds a flock() lock on a file: the kernel lists every file lock in
// /proc/locks with the process that took it and the file's device and
// inode. So a lock file need not hold its holder's id, and a file nobody may
// write (the port bus lock, a settings file) still names its holder.

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string_view>

namespace kestrune {

// The process holding a flock() lock on the file st describes, other than
// this one, while it runs; nullopt when none is listed (or the one listed
// has ended: a lock inherited by a child outlives the process the kernel
// names) or /proc/locks cannot be read.
std::optional<pid_t> flockHolder(const struct stat& st);
// The same for the file open at fd.
std::optional<pid_t> flockHolder(int fd);

// The holder named in text in the format of /proc/locks, other than self;
// whether it runs is not asked (for tests).
std::optional<pid_t> flockHolderIn(std::string_view locks, const struct stat& st, pid_t self);

} // namespace kestrune
