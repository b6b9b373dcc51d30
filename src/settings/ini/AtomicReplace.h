#pragma once
// Replaces a file's content so that, whatever happens (a crash, a power cut,
// a full disk), the file holds either the old content or the new one.

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

namespace kestrune::ini {

// Writes bytes into a new file beside target, flushes it to disk and renames
// it over target, then flushes the folder so the rename itself is durable.
// The new file gets the permission bits (and, where allowed, the owner) of
// previous, the file being replaced; with no previous file, the bits a plain
// create would give (0666 less the umask). Returns an empty string on
// success, otherwise the reason.
QString replaceFileAtomically(const QByteArray& target, const QByteArray& bytes,
                              const struct stat* previous);

// Removes the new files that replaceFileAtomically left beside target when
// its process died before the rename (".<name>.XXXXXX"). Call only while
// holding target's write lock: then no writer of target is between creating
// such a file and renaming it.
void removeAbandonedReplacements(const QByteArray& target);

} // namespace kestrune::ini
