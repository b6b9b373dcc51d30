#pragma once
// The texts of kestrunectl's command line that a person reads (--help and
// the usage errors), looked up in the language of the run. main reads the
// command line twice: first before any Qt code runs, with englishText (that
// reading only decides whether the port privilege is taken), then, once the
// capabilities are gone and the translations installed, with translatedText.
// The two readings differ only in these texts.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kestrune::cli {

// The text for source (a QT_TRANSLATE_NOOP text of context), as UTF-8.
using TextLookup = std::string (*)(const char* context, const char* source);

// source as written: English, and no Qt code.
std::string englishText(const char* context, const char* source);
// QCoreApplication::translate's text: the installed translations' language.
std::string translatedText(const char* context, const char* source);

// pattern with %1 to %9 replaced by args, in one pass: a "%1" inside an
// argument stays as it is.
std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> args);

// The terminal columns UTF-8 text takes: East Asian wide characters (CJK,
// full-width forms) two, others one.
std::size_t displayWidth(std::string_view text);

// UTF-8 text laid out in lines of at most width terminal columns: each line
// of text is broken at spaces (which go) and between East Asian wide
// characters, never before closing or after opening punctuation. A word
// wider than width stands alone on its line.
std::string wrapText(std::string_view text, std::size_t width);

} // namespace kestrune::cli
