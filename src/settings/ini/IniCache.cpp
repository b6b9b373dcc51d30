/*
 * Looks up parsed settings files by path, trying the cheapest test first: file identity, then
 * bytes, then a new parse. One mutex is held throughout, even while reading, so callers wait for
 * one another. Documents are shared and const, so one already handed out outlives its entry.
 */
#include "settings/ini/IniCache.h"

#include "settings/ini/PosixIo.h"

namespace kestrune::ini {

namespace {

// A program keeps a handful of settings files; this only bounds the memory
// held should something walk many of them.
constexpr qsizetype kMaxEntries = 64;

} // namespace

IniCache& IniCache::instance()
{
    static IniCache cache;
    return cache;
}

std::shared_ptr<const IniDocument> IniCache::document(const QString& path, int fd,
                                                      const struct stat& st,
                                                      const LegacyEncoding& legacy, int* error)
{
    const FileIdentity identity = FileIdentity::of(st);
    const std::lock_guard lock(m_mutex);

    auto it = m_entries.find(path);
    const bool sameIdentity =
        it != m_entries.end() && it->identity == identity && it->legacy == legacy;
    if (sameIdentity && !it->mustCompareBytes)
        return it->doc;

    // Taken before the read: a later time would make the file's last change look older than it was
    // when reading began.
    const std::int64_t seenAt = wallClockNs();
    QByteArray bytes;
    if (const int err = readWholeFile(fd, &bytes); err != 0) {
        *error = err;
        return nullptr;
    }
    const bool mustCompare = changedTooRecently(identity, seenAt);
    if (sameIdentity && it->bytes == bytes) {
        // Once this turns false, later calls with the same identity skip the read.
        it->mustCompareBytes = mustCompare;
        return it->doc;
    }

    auto doc = std::make_shared<const IniDocument>(IniDocument::fromBytes(bytes, legacy));
    // Only a new path grows the map: with 64 held, a 65th empties it first.
    if (it == m_entries.end() && m_entries.size() >= kMaxEntries)
        m_entries.clear();
    m_entries.insert(path, Entry{identity, std::move(bytes), doc, legacy, mustCompare});
    return doc;
}

void IniCache::clear()
{
    const std::lock_guard lock(m_mutex);
    m_entries.clear();
}

} // namespace kestrune::ini
