#include "cli/ArgumentValues.h"

#include "drawer/printer/ModemLines.h"
#include "model/AsciiText.h"
#include "model/ModelFields.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace kestrune::cli {
namespace {

// The words the GPIO check box accepts, as the settings file's flag does.
struct FlagWord {
    std::string_view word;
    bool on;
};
constexpr std::array<FlagWord, 6> kFlagWords{{
    {"1", true}, {"0", false}, {"yes", true}, {"no", false}, {"true", true}, {"false", false},
}};

// ASCII only: under some locales (Turkish) tolower() need not map 'I' to
// 'i', and the words read here are the same under every locale.
std::string lowerCase(std::string_view s)
{
    return asciiLowerCase(s);
}

// The model field whose key is name in any case, or nullptr. Plain C++: this
// runs before any Qt code.
const ModelField* fieldNamed(const std::string& name)
{
    for (const ModelField& f : modelFields()) {
        if (lowerCase(f.key) == name)
            return &f;
    }
    return nullptr;
}

std::string fieldNameList()
{
    std::string names;
    for (const ModelField& f : modelFields())
        names += (names.empty() ? "" : ", ") + lowerCase(f.key);
    return names;
}

} // namespace

std::optional<unsigned> parseHex(std::string_view text, unsigned max)
{
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    unsigned v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 16);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || v > max)
        return std::nullopt;
    return v;
}

template <class T>
std::optional<T> parseWhole(std::string_view text, T min, T max)
{
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || v < min || v > max)
        return std::nullopt;
    return v;
}
template std::optional<int> parseWhole(std::string_view, int, int);
template std::optional<std::uint32_t> parseWhole(std::string_view, std::uint32_t, std::uint32_t);

std::optional<double> parseSeconds(const std::string& text, double max)
{
    // from_chars reads a decimal point in every locale (strtod wants the
    // locale's, a comma in German).
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(v) || v < 0 ||
        v > max)
        return std::nullopt;
    return v;
}

std::optional<std::uint8_t> parsePrinterAnswer(std::string_view text)
{
    const auto eq = text.find('=');
    if (eq == std::string_view::npos || lowerCase(text.substr(0, eq)) != "printer")
        return std::nullopt;
    const auto value = parseHex(text.substr(eq + 1), 0xFF);
    if (!value)
        return std::nullopt;
    return static_cast<std::uint8_t>(*value);
}

std::optional<std::uint8_t> parseSerialLines(std::string_view text)
{
    const auto eq = text.find('=');
    if (eq == std::string_view::npos || lowerCase(text.substr(0, eq)) != "serial")
        return std::nullopt;
    return parseInputLines(text.substr(eq + 1));
}

std::optional<InputByte> parseInputByte(std::string_view text)
{
    const auto eq = text.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    const auto port = parseHex(text.substr(0, eq), 0xFFFF);
    const auto value = parseHex(text.substr(eq + 1), 0xFF);
    if (!port || !value)
        return std::nullopt;
    return InputByte{static_cast<std::uint16_t>(*port), static_cast<std::uint8_t>(*value)};
}

std::optional<FieldText> parseFieldText(std::string_view arg, Message& error)
{
    const auto note = [](const char* source, std::vector<std::string> args) {
        return Message{"ArgumentValues", source, std::move(args), {}};
    };
    const auto eq = arg.find('=');
    if (eq == std::string_view::npos) {
        error = note(QT_TRANSLATE_NOOP("ArgumentValues", "expected FIELD=TEXT, got \"%1\""), {std::string(arg)});
        return std::nullopt;
    }
    const std::string name = lowerCase(arg.substr(0, eq));
    const ModelField* known = fieldNamed(name);
    if (!known) {
        error = note(QT_TRANSLATE_NOOP("ArgumentValues", "unknown field \"%1\" (one of %2)"),
                     {std::string(arg.substr(0, eq)), fieldNameList()});
        return std::nullopt;
    }
    // Numbers, words and flags as an input method types them in full width
    // ("４８Ｆ", "2E，87") are read, checked and saved in ASCII; a plain
    // text field (a device) is kept as typed.
    const std::string value =
        known->form == FieldForm::Text ? std::string(arg.substr(eq + 1)) : withAsciiForms(arg.substr(eq + 1));
    if (known->form == FieldForm::Choice) {
        // As the dialog's list offers them; empty is the first.
        const std::string word = lowerCase(value);
        std::string words;
        for (const char* choice : known->choices) {
            if (word.empty() || word == choice)
                return FieldText{known->key, word.empty() ? std::string(known->choices.front()) : word};
            words += (words.empty() ? "" : ", ") + std::string(choice);
        }
        error = note(QT_TRANSLATE_NOOP("ArgumentValues", "%1 takes one of %2, got \"%3\""),
                     {name, words, value});
        return std::nullopt;
    }
    if (known->form != FieldForm::Flag)
        return FieldText{known->key, value};
    const std::string word = lowerCase(value);
    const auto flag = std::find_if(kFlagWords.begin(), kFlagWords.end(),
                                   [&](const FlagWord& f) { return f.word == word; });
    if (flag == kFlagWords.end()) {
        error = note(QT_TRANSLATE_NOOP("ArgumentValues", "%1 takes 0/1, no/yes or false/true, got \"%2\""),
                     {name, value});
        return std::nullopt;
    }
    return FieldText{known->key, flag->on ? "1" : "0"};
}

} // namespace kestrune::cli
