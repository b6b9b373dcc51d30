#pragma once
// How the bytes of a settings file map to text: which encoding the file uses,
// where its lines end, and how a line's text is turned back into bytes.

#include "settings/ini/CodePage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace kestrune::ini {

enum class TextEncoding {
    Utf8,     // valid UTF-8, possibly behind a UTF-8 byte-order mark
    Utf16Le,  // behind the byte-order mark FF FE, as Windows writes Unicode files
    CodePage, // anything else: a legacy ("ANSI") code page, as Windows writes other files
};

struct FileEncoding {
    TextEncoding kind = TextEncoding::Utf8;
    CodePage codePage;  // the code page of kind CodePage (unused otherwise)
    bool operator==(const FileEncoding&) const = default;
};

// What a file without a byte-order mark is read in when its bytes are not
// UTF-8; and, when the user chose that code page (rather than it being
// guessed from the locale), what a new file, or one of ASCII only, is
// written in. A file that holds other text never changes its encoding.
struct LegacyEncoding {
    CodePage codePage;
    bool chosen = false;
    bool operator==(const LegacyEncoding&) const = default;
};

struct DetectedEncoding {
    FileEncoding encoding;
    QByteArray byteOrderMark; // kept so that a rewrite leaves it in place
};

// UTF-16LE behind FF FE; UTF-8 behind EF BB BF, or when the bytes are valid
// UTF-8; else the legacy code page. Bytes of ASCII only (an empty file among
// them) are in the legacy code page when it was chosen, else UTF-8.
DetectedEncoding detectEncoding(QByteArrayView bytes, const LegacyEncoding& legacy = {});

// One line as stored: its bytes without the line break, and the bytes of the
// line break itself (CR, LF, CR LF, or empty for a last line without one).
struct RawLine {
    QByteArray content;
    QByteArray ending;
};

// Splits the bytes that follow the byte-order mark into lines. A line ends at
// CR, LF or CR LF, in code units of the encoding (two bytes in UTF-16LE; in
// a code page CR and LF are never part of a longer character).
QList<RawLine> splitLines(const FileEncoding& encoding, QByteArrayView body);

QString decodeText(const FileEncoding& encoding, QByteArrayView bytes);

// The bytes for text, or nothing when the encoding cannot hold it (a character
// the code page has not, or an unpaired surrogate).
std::optional<QByteArray> encodeText(const FileEncoding& encoding, QStringView text);

// "UTF-8", "UTF-16LE", "Big5 (code page 950)", ...
QString encodingTitle(const FileEncoding& encoding);

} // namespace kestrune::ini
