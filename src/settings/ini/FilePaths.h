#pragma once
// Path helpers for writing a settings file in place of the one that is there.

#include <QByteArray>

namespace kestrune::ini {

// The folder part of a path ("." when it has none).
QByteArray folderOf(const QByteArray& path);

// The last part of a path.
QByteArray fileNameOf(const QByteArray& path);

// Follows symbolic links to the file they finally name, which need not exist
// yet (a link may point to a file still to be created). Writing there, not
// over the link, keeps the link a link. Returns 0 or an errno value.
int resolveLinks(const QByteArray& path, QByteArray* target);

} // namespace kestrune::ini
