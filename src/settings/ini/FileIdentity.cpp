/*
 * Turns stat results into integers, with times in nanoseconds since the epoch, so that they
 * compare directly with the wall clock.
 */
#include "settings/ini/FileIdentity.h"

#include <algorithm>
#include <ctime>

namespace kestrune::ini {

namespace {

std::int64_t toNs(const struct timespec& t)
{
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Generous enough for coarse clocks and for network file systems.
constexpr std::int64_t kStampResolutionNs = 2'000'000'000;

} // namespace

FileIdentity FileIdentity::of(const struct stat& st)
{
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_size), toNs(st.st_mtim), toNs(st.st_ctim)};
}

bool changedTooRecently(const FileIdentity& id, std::int64_t seenAtNs)
{
    // The change time counts too, as it moves even when a program sets the modification time back.
    // For a change at 10 s, a read at 11.5 s gives true, one at 12 s false.
    return std::max(id.modifiedNs, id.changedNs) + kStampResolutionNs > seenAtNs;
}

std::int64_t wallClockNs()
{
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return toNs(now);
}

} // namespace kestrune::ini
