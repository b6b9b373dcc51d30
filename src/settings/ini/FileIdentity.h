#pragma once
// What tells one state of a file from another without reading it: the inode
// and its size and change times. An atomic replace gives a new inode; an
// edit in place changes the size or the times.

#include <cstdint>
#include <sys/stat.h>

namespace kestrune::ini {

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;

    static FileIdentity of(const struct stat& st);
    bool operator==(const FileIdentity&) const = default;
};

// True when the file was last changed so close to `seenAtNs` (the time its
// content was read) that a later change could carry the same time stamps:
// file system clocks tick in steps of milliseconds or more. Such a file has
// to be compared by content before a cached copy of it is trusted.
bool changedTooRecently(const FileIdentity& id, std::int64_t seenAtNs);

// The wall clock in nanoseconds, the clock that file time stamps use.
std::int64_t wallClockNs();

} // namespace kestrune::ini
