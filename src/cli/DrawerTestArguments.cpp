#include "cli/DrawerTestArguments.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace kestrune::cli {
namespace {

// The longest --close-timeout: beyond a day nobody is watching the drawer.
constexpr double kLongestCloseTimeoutSeconds = 86400;
constexpr int kMostCycles = 1000000;

// Whole decimal number from min up to max; nothing else in the text.
template <class T>
std::optional<T> parseWhole(std::string_view text, T min, T max = std::numeric_limits<T>::max())
{
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || v < min || v > max)
        return std::nullopt;
    return v;
}

// Seconds as a decimal number (fractions allowed) to whole milliseconds.
std::optional<std::uint32_t> parseSecondsToMs(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v) || v < 0 || v > kLongestCloseTimeoutSeconds)
        return std::nullopt;
    return static_cast<std::uint32_t>(std::llround(v * 1000.0));
}

// Walks "--name value" and "--name=value" pairs; flags take no value.
class OptionWalk {
public:
    OptionWalk(std::string command, const std::vector<std::string>& args) : m_command(std::move(command)), m_args(args)
    {
    }
    bool next()
    {
        if (m_next >= m_args.size())
            return false;
        const std::string& arg = m_args[m_next++];
        const auto eq = arg.find('=');
        m_name = arg.substr(0, eq);
        m_inline = eq == std::string::npos ? std::nullopt : std::optional<std::string>(arg.substr(eq + 1));
        return true;
    }
    const std::string& name() const { return m_name; }
    // The option's value; a message when there is none.
    std::optional<std::string> value(std::string& error)
    {
        if (m_inline)
            return m_inline;
        if (m_next < m_args.size())
            return m_args[m_next++];
        error = m_command + ": " + m_name + " needs a value";
        return std::nullopt;
    }
    // For a flag: a message when it was given a value.
    std::optional<std::string> noValue() const
    {
        if (m_inline)
            return m_command + ": " + m_name + " takes no value";
        return std::nullopt;
    }
    std::string bad(const std::string& what, const std::string& got) const
    {
        return m_command + ": " + m_name + " takes " + what + ", got \"" + got + "\"";
    }
    std::string unexpected() const { return m_command + ": unexpected argument \"" + m_name + "\""; }

private:
    std::string m_command;
    const std::vector<std::string>& m_args;
    std::size_t m_next = 0;
    std::string m_name;
    std::optional<std::string> m_inline;
};

// --within and --interval, shared by open --verify and cycle. nullopt: not one of them.
std::optional<std::string> parseCheckOption(OptionWalk& walk, CliOptions& options, bool& known)
{
    known = walk.name() == "--within" || walk.name() == "--interval";
    if (!known)
        return std::nullopt;
    std::string error;
    const auto text = walk.value(error);
    if (!text)
        return error;
    if (walk.name() == "--within") {
        const auto ms = parseWhole<std::uint32_t>(*text, 0);
        if (!ms)
            return walk.bad("whole milliseconds (0 or more)", *text);
        options.withinMs = *ms;
    } else {
        const auto ms = parseWhole<std::uint32_t>(*text, 1);
        if (!ms)
            return walk.bad("whole milliseconds (1 or more)", *text);
        options.checkIntervalMs = *ms;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> parseOpenOptions(const std::vector<std::string>& args, CliOptions& options)
{
    OptionWalk walk("open", args);
    bool timing = false;
    while (walk.next()) {
        if (walk.name() == "--verify") {
            if (auto error = walk.noValue())
                return error;
            options.verify = true;
            continue;
        }
        bool known = false;
        if (auto error = parseCheckOption(walk, options, known))
            return error;
        if (!known)
            return walk.unexpected();
        timing = true;
    }
    if (timing && !options.verify)
        return std::string("open: --within and --interval belong to --verify");
    return std::nullopt;
}

std::optional<std::string> parseCycleOptions(const std::vector<std::string>& args, CliOptions& options)
{
    OptionWalk walk("cycle", args);
    while (walk.next()) {
        bool known = false;
        if (auto error = parseCheckOption(walk, options, known))
            return error;
        if (known)
            continue;
        const std::string& name = walk.name();
        if (name != "--count" && name != "--close-timeout" && name != "--pause" && name != "--log")
            return walk.unexpected();
        std::string error;
        const auto text = walk.value(error);
        if (!text)
            return error;
        if (name == "--count") {
            const auto n = parseWhole<int>(*text, 1, kMostCycles);
            if (!n)
                return walk.bad("a number of cycles from 1 to " + std::to_string(kMostCycles), *text);
            options.count = *n;
        } else if (name == "--close-timeout") {
            const auto ms = parseSecondsToMs(*text);
            if (!ms)
                return walk.bad("seconds (a number from 0 to 86400)", *text);
            options.closeTimeoutMs = *ms;
        } else if (name == "--pause") {
            const auto ms = parseWhole<std::uint32_t>(*text, 0);
            if (!ms)
                return walk.bad("whole milliseconds (0 or more)", *text);
            options.pauseMs = *ms;
        } else {
            if (text->empty())
                return std::string("cycle: --log needs a file name");
            options.log = *text;
        }
    }
    return std::nullopt;
}

} // namespace kestrune::cli
