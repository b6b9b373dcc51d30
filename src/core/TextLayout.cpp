#include "core/TextLayout.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace kestrune {
namespace {

// The UTF-8 sequence at text[at] and its code point.
std::size_t sequenceLength(unsigned char lead) { return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

char32_t codePointAt(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = sequenceLength(lead);
    char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (std::size_t i = 1; i < length && at + i < text.size(); ++i)
        code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return code;
}

bool isWide(char32_t code)
{
    // Hangul Jamo, CJK radicals to Yi, Hangul syllables, compatibility
    // ideographs, full-width forms, and the ideographs beyond the BMP.
    return (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF)
           || (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF)
           || (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60)
           || (code >= 0xFFE0 && code <= 0xFFE6) || (code >= 0x20000 && code <= 0x3FFFD);
}

// Punctuation a line may not start with, and punctuation it may not end with.
bool closes(char32_t code)
{
    constexpr std::u32string_view kClosing = U"，。、；：！？）」』”’》〉,.;:!?)]}";
    return kClosing.find(code) != std::u32string_view::npos;
}
bool opens(char32_t code)
{
    constexpr std::u32string_view kOpening = U"（「『“‘《〈([{";
    return kOpening.find(code) != std::u32string_view::npos;
}

// One line of text (no line break in it) laid out in lines of width, the
// lines after the first indented by indent.
std::string wrapLine(std::string_view line, std::size_t width, std::size_t indent)
{
    // The pieces no line break may split, each with whether a space went
    // before it.
    struct Piece {
        std::string text;
        bool afterSpace = false;
    };
    std::vector<Piece> pieces(1);
    char32_t previous = 0;
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t length = std::min(sequenceLength(static_cast<unsigned char>(line[at])), line.size() - at);
        const char32_t code = codePointAt(line, at);
        if (code == U' ' && pieces.back().text.find_first_not_of(' ') != std::string::npos) {
            pieces.push_back(Piece{std::string(), true});
        } else {
            const bool wideBreak = previous != 0 && previous != U' ' && (isWide(previous) || isWide(code))
                                   && !closes(code) && !opens(previous);
            if (wideBreak && !pieces.back().text.empty())
                pieces.push_back(Piece{});
            pieces.back().text.append(line.substr(at, length));
        }
        previous = code;
        at += length;
    }
    std::string out;
    std::size_t used = 0;
    bool lineEmpty = true;
    for (const Piece& piece : pieces) {
        const std::size_t pieceWidth = displayWidth(piece.text);
        const std::size_t gap = piece.afterSpace ? 1 : 0;
        if (!lineEmpty && used + gap + pieceWidth > width) {
            out += '\n';
            out.append(indent, ' ');
            used = indent;
        } else if (!lineEmpty) {
            out.append(gap, ' ');
            used += gap;
        }
        out += piece.text;
        used += pieceWidth;
        lineEmpty = false;
    }
    return out;
}

} // namespace

std::size_t helpWidth()
{
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return kDefaultHelpWidth;
}

std::size_t displayWidth(std::string_view text)
{
    std::size_t width = 0;
    for (std::size_t at = 0; at < text.size(); at += sequenceLength(static_cast<unsigned char>(text[at])))
        width += isWide(codePointAt(text, at)) ? 2 : 1;
    return width;
}

std::string wrapText(std::string_view text, std::size_t width, std::size_t hangingIndent)
{
    std::string out;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        out += wrapLine(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start),
                        width, hangingIndent);
        if (end == std::string_view::npos)
            return out;
        out += '\n';
        start = end + 1;
    }
}

std::string wrapItem(std::string_view label, std::string_view text, std::size_t width)
{
    const std::size_t indent = displayWidth(label);
    // The label counts as the start of the first line; the text's first
    // piece then follows it at once, as on every line after it.
    std::string laidOut = wrapText(std::string(indent, ' ') + std::string(text), width, indent);
    return std::string(label) + laidOut.substr(indent);
}

} // namespace kestrune
