#include "cli/CommandLineText.h"

#include <QCoreApplication>

namespace kestrune::cli {

std::string englishText(const char*, const char* source) { return source; }

std::string translatedText(const char* context, const char* source)
{
    return QCoreApplication::translate(context, source).toStdString();
}

std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> args)
{
    std::string out;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const char c = pattern[at];
        const std::size_t number = at + 1 < pattern.size() ? static_cast<std::size_t>(pattern[at + 1] - '0') : 0;
        if (c == '%' && number >= 1 && number <= args.size() && number <= 9) {
            out += *(args.begin() + (number - 1));
            ++at;
        } else {
            out += c;
        }
    }
    return out;
}

std::size_t displayWidth(std::string_view text)
{
    std::size_t width = 0;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t i = 1; i < length && at + i < text.size(); ++i)
            code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        // Hangul Jamo, CJK radicals to Yi, Hangul syllables, compatibility
        // ideographs, full-width forms, and the ideographs beyond the BMP.
        const bool wide = (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF)
                          || (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF)
                          || (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60)
                          || (code >= 0xFFE0 && code <= 0xFFE6) || (code >= 0x20000 && code <= 0x3FFFD);
        width += wide ? 2 : 1;
        at += length;
    }
    return width;
}

} // namespace kestrune::cli
