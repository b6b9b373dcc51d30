#pragma once
// How the bytes of a settings file map to text: which encoding the file uses,
// where its lines end, and how a line's text is turned back into bytes.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace kestrune::ini {

enum class TextEncoding {
    Utf8,        // valid UTF-8, possibly behind a UTF-8 byte-order mark
    Utf16Le,     // behind the byte-order mark FF FE, as Windows writes Unicode files
    Windows1252, // anything else: the usual "ANSI" code page of such files
};

struct DetectedEncoding {
    TextEncoding encoding = TextEncoding::Utf8;
    QByteArray byteOrderMark; // kept so that a rewrite leaves it in place
};

DetectedEncoding detectEncoding(QByteArrayView bytes);

// One line as stored: its bytes without the line break, and the bytes of the
// line break itself (CR, LF, CR LF, or empty for a last line without one).
struct RawLine {
    QByteArray content;
    QByteArray ending;
};

// Splits the bytes that follow the byte-order mark into lines. A line ends at
// CR, LF or CR LF, in code units of the encoding (two bytes in UTF-16LE).
QList<RawLine> splitLines(TextEncoding encoding, QByteArrayView body);

QString decodeText(TextEncoding encoding, QByteArrayView bytes);

// The bytes for text, or nothing when the encoding cannot hold it (a character
// outside Windows-1252, or an unpaired surrogate).
std::optional<QByteArray> encodeText(TextEncoding encoding, QStringView text);

} // namespace kestrune::ini
