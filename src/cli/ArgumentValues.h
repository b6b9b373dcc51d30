#pragma once
// The values kestrunectl's options and arguments carry, read from their text
// with the messages a user sees when one does not fit. Plain C++, like the
// rest of the command line: it is read before any Qt code runs.

#include "cli/CliArguments.h"
#include "cli/CommandLineText.h"

#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace kestrune::cli {

// Whole text as hexadecimal (optional 0x), at most max.
std::optional<unsigned> parseHex(std::string_view text, unsigned max);

// Whole decimal number from min up to max; nothing else in the text.
template <class T>
std::optional<T> parseWhole(std::string_view text, T min, T max = std::numeric_limits<T>::max());

// Seconds as a decimal number (fractions after a point, in every locale), 0
// or more and at most max.
std::optional<double> parseSeconds(const std::string& text, double max = std::numeric_limits<double>::max());

// --input PORT=BYTE; nullopt when the text is not that.
std::optional<InputByte> parseInputByte(std::string_view text);
// --input printer=BYTE: the simulated printers' status answer.
std::optional<std::uint8_t> parsePrinterAnswer(std::string_view text);
// --input serial=LINES: the modem input lines of simulated serial drawers
// that read high (a ModemLineSet); nullopt when the text is not that.
std::optional<std::uint8_t> parseSerialLines(std::string_view text);

// A FIELD=TEXT argument of add or set, checked against the model field
// table; nullopt with error saying why when the field or a choice is
// unknown. The field's name is folded in ASCII; its value, but for
// a plain text field, has its full-width forms read as ASCII (AsciiText.h).
std::optional<FieldText> parseFieldText(std::string_view arg, Message& error);

} // namespace kestrune::cli
