#pragma once
// The texts of kestrunectl's command line that a person reads (--help and
// the usage errors). main reads the command line once, before any Qt code
// runs; what it finds wrong is kept as a Message, put into words in the
// language of the run once the capabilities are gone and the translations
// installed. --help is laid out then too (core/TextLayout.h), its texts
// looked up through a TextLookup.

#include <QString>

#include <string>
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

} // namespace kestrune::cli
