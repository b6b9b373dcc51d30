#pragma once
// Text laid out for a terminal, as both programs' --help needs it: the
// columns a text takes, and lines broken in code to the terminal's width,
// so that no translation carries line breaks of its own.

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrune {

// The width help is laid out for when it goes to no terminal.
inline constexpr std::size_t kDefaultHelpWidth = 80;

// The columns of the terminal standard output goes to; kDefaultHelpWidth
// when it goes to none (a pipe, a file).
std::size_t helpWidth();

// The terminal columns UTF-8 text takes: East Asian wide characters (CJK,
// full-width forms) two, others one. Not wcswidth(): that counts only under
// a UTF-8 locale, and under LC_ALL=C (with LANGUAGE asking for Chinese) it
// gives -1 for the very texts laid out here.
std::size_t displayWidth(std::string_view text);

// UTF-8 text laid out in lines of at most width terminal columns: each line
// of text is broken at spaces (which go) and between East Asian wide
// characters, never before closing or after opening punctuation. A word
// wider than the line stands alone on its line. The lines that continue a
// line of text start with hangingIndent spaces, which leaves them width -
// hangingIndent columns: a list item's lines go on under its text.
std::string wrapText(std::string_view text, std::size_t width, std::size_t hangingIndent = 0);

// label, then text in the columns right of it: "  3  timed out ...", the
// lines after the first starting under the text. label stays whole.
std::string wrapItem(std::string_view label, std::string_view text, std::size_t width);

} // namespace kestrune
