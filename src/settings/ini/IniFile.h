#pragma once
// Settings files on disk: reading, and locked, atomic read-modify-write.

#include "settings/ini/IniDocument.h"

#include <QString>

#include <functional>
#include <memory>

namespace kestrune::ini {

// What every read and write of this process takes a file to be in when it
// has no byte-order mark and is not UTF-8 (and, when chosen, what new files
// are written in): the stand-in for the ANSI code page of Windows, set once
// at start from --codepage, KESTRUNE_CODEPAGE or the locale. Windows-1252,
// not chosen, until set.
void setLegacyEncoding(const LegacyEncoding& legacy);
LegacyEncoding legacyEncoding();

// The document in the file at path, as it is now. A missing file, or one
// that cannot be read, reads as an empty document (the read functions have
// no way to report an error, and a missing file is a normal first start).
std::shared_ptr<const IniDocument> readIniFile(const QString& path);

// Changes the file at path under an exclusive lock: reads it afresh, lets
// edit change the document and replaces the file atomically. A symbolic link
// is written through to its target. edit returns false (with a reason) to
// refuse. On any failure returns false and sets *error (when given) to a
// message naming the file by its absolute path and the reason, saying
// whether the folder or the file refused, e.g.
// "Cannot write /x/cashdrawer.ini: the folder /x refused: Permission denied".
using IniEdit = std::function<bool(IniDocument& doc, QString* why)>;
bool editIniFile(const QString& path, const IniEdit& edit, QString* error = nullptr);

// editIniFile with IniDocument::setValue.
bool writeIniValue(const QString& path, const QString& section, const QString& key,
                   const QString& value, QString* error = nullptr);

// While alive, reads on this thread reuse the document first read for each
// path in the scope instead of checking the file again, so that a load of
// many keys sees one consistent file and costs one read of it. A write
// through editIniFile ends the reuse for its path. Scopes nest.
class ReadSnapshot {
public:
    ReadSnapshot();
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;
};

} // namespace kestrune::ini
