#pragma once
// Which East Asian code pages a file's bytes fit, for a file read in another
// code page: so that the user learns the likely one (and the dialog can
// offer to read the file again in it).
//
// An exact test, not a statistical guess: a code page fits when every byte
// sequence outside ASCII decodes to a defined character and encodes back to
// the same bytes. Settings files hold a few short model names; a detector
// trained on running text (ICU's, uchardet) gives a confident single answer
// on such input that is often wrong, while this test says only what is
// certain. Big5 text often fits GBK too, so more than one may fit.

#include "settings/ini/IniEncoding.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

namespace kestrune::ini {

// The code pages tried, in this order: Big5, GBK, Shift-JIS, 949.
QList<CodePage> eastAsianCodePages();

// Those of them that the bytes fit (see above); empty for bytes of ASCII
// only, and for bytes that are UTF-8 or start with a byte-order mark (those
// do not read in a code page at all).
QList<CodePage> fittingCodePages(QByteArrayView fileBytes);

// The code pages the bytes fit when the file was read in another one
// (`read`): empty when the file does not read in a code page, when `read`
// is one of those that fit or when none fits.
QList<CodePage> likelierCodePages(QByteArrayView fileBytes, const FileEncoding& read);

// What to tell the user about a file read in `read`: empty when the file
// does not read in a code page, when `read` is one of those that fit or
// when none fits; else e.g. "its bytes outside ASCII read cleanly as Big5
// (code page 950) or GBK (code page 936), but were read as windows-1252
// (code page 1252)".
QString likelyCodePageNote(QByteArrayView fileBytes, const FileEncoding& read);

} // namespace kestrune::ini
