#pragma once
// The texts of kestrunectl's command line that a person reads (--help and
// the usage errors). main reads the command line once, before any Qt code
// runs; what it finds wrong is kept as a Message, put into words in the
// language of the run once the capabilities are gone and the translations
// installed. --help is laid out then too, its texts looked up through a
// TextLookup.

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune::cli {

// The text for source (a QT_TRANSLATE_NOOP text of context), as UTF-8.
using TextLookup = std::string (*)(const char* context, const char* source);

// source as written: English, and no Qt code.
std::string englishText(const char* context, const char* source);
// QCoreApplication::translate's text: the installed translations' language.
std::string translatedText(const char* context, const char* source);

// A text for a person as data: an untranslated sentence and what fills in
// its %1, %2, ... in order.
struct Message {
    const char* context = nullptr;  // the sentence's QT_TRANSLATE_NOOP context; nullptr: shown as it is
    std::string source;
    std::vector<std::string> args;  // as many as the sentence has placeholders, at most four
    std::string prefix;             // put before it as it is ("cycle: ")
    bool operator==(const Message&) const = default;
};

// message in the installed translations' language (English with none).
QString shown(const Message& message);

// The terminal columns UTF-8 text takes: East Asian wide characters (CJK,
// full-width forms) two, others one. Not wcswidth(): that counts only under
// a UTF-8 locale, and under LC_ALL=C (with LANGUAGE asking for Chinese) it
// gives -1 for the very texts laid out here.
std::size_t displayWidth(std::string_view text);

// UTF-8 text laid out in lines of at most width terminal columns: each line
// of text is broken at spaces (which go) and between East Asian wide
// characters, never before closing or after opening punctuation. A word
// wider than width stands alone on its line.
std::string wrapText(std::string_view text, std::size_t width);

} // namespace kestrune::cli
