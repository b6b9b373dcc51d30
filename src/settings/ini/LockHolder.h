#pragma once
// Who holds a lock on a file, for the message that says why a save waited in
// vain: the kernel lists every file lock in /proc/locks with the process that
// took it and the file's device and inode.

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string_view>

namespace kestrune::ini {

// The process holding a flock() lock on the file st describes, other than
// this one; nullopt when none is listed or /proc/locks cannot be read.
std::optional<pid_t> flockHolder(const struct stat& st);

// The same, read from text in the format of /proc/locks (for tests).
std::optional<pid_t> flockHolderIn(std::string_view locks, const struct stat& st, pid_t self);

} // namespace kestrune::ini
