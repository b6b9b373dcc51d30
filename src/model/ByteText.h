#pragma once
// Byte strings as text: hexadecimal bytes of one or two digits, separated by
// blanks or commas ("1B 70 00 64 FA", "1b,70,0"). A receipt printer's kick
// and status-query bytes are kept in this form in the settings file.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

namespace kestrune {

// The bytes of text; an empty text (or only separators) gives no bytes.
// nullopt when an item is not one or two hexadecimal digits.
std::optional<QByteArray> parseHexBytes(QStringView text);

// The bytes as upper-case pairs separated by single blanks: "1B 70 00".
QString hexBytesText(const QByteArray& bytes);

} // namespace kestrune
