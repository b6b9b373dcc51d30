#include "cli/DrawerTestArguments.h"

#include "cli/ArgumentValues.h"

#include <cmath>

namespace kestrune::cli {
namespace {

// The longest --close-timeout: beyond a day nobody is watching the drawer.
constexpr double kLongestCloseTimeoutSeconds = 86400;
constexpr int kMostCycles = 1000000;

std::string bad(const char* command, const char* option, const std::string& what, const std::string& got)
{
    return std::string(command) + ": " + option + " takes " + what + ", got \"" + got + "\"";
}

// A whole number of milliseconds, min or more, into target.
std::optional<std::string> readMilliseconds(const char* command, const char* option,
                                            const std::optional<std::string>& text, std::uint32_t min,
                                            std::uint32_t& target)
{
    if (!text)
        return std::nullopt;
    const auto ms = parseWhole<std::uint32_t>(*text, min);
    if (!ms)
        return bad(command, option, "whole milliseconds (" + std::to_string(min) + " or more)", *text);
    target = *ms;
    return std::nullopt;
}

// --within and --interval, shared by open --verify and cycle.
std::optional<std::string> readCheckTiming(const char* command, const DrawerCheckTexts& texts, CliOptions& options)
{
    if (auto error = readMilliseconds(command, "--within", texts.within, 0, options.withinMs))
        return error;
    return readMilliseconds(command, "--interval", texts.interval, 1, options.checkIntervalMs);
}

} // namespace

std::optional<std::string> readOpenOptions(const DrawerCheckTexts& texts, CliOptions& options)
{
    if (auto error = readCheckTiming("open", texts, options))
        return error;
    if ((texts.within || texts.interval) && !options.verify)
        return std::string("open: --within and --interval belong to --verify");
    return std::nullopt;
}

std::optional<std::string> readCycleOptions(const DrawerCheckTexts& texts, CliOptions& options)
{
    if (auto error = readCheckTiming("cycle", texts, options))
        return error;
    if (texts.count) {
        const auto n = parseWhole<int>(*texts.count, 1, kMostCycles);
        if (!n)
            return bad("cycle", "--count", "a number of cycles from 1 to " + std::to_string(kMostCycles),
                       *texts.count);
        options.count = *n;
    }
    if (texts.closeTimeout) {
        const auto seconds = parseSeconds(*texts.closeTimeout, kLongestCloseTimeoutSeconds);
        if (!seconds)
            return bad("cycle", "--close-timeout", "seconds (a number from 0 to 86400)", *texts.closeTimeout);
        options.closeTimeoutMs = static_cast<std::uint32_t>(std::llround(*seconds * 1000.0));
    }
    if (auto error = readMilliseconds("cycle", "--pause", texts.pause, 0, options.pauseMs))
        return error;
    if (texts.log) {
        if (texts.log->empty())
            return std::string("cycle: --log needs a file name");
        options.log = *texts.log;
    }
    return std::nullopt;
}

std::optional<std::string> readWaitCloseOptions(const DrawerCheckTexts& texts, CliOptions& options)
{
    if (texts.timeout) {
        options.timeoutSeconds = parseSeconds(*texts.timeout);
        if (!options.timeoutSeconds)
            return bad("wait-close", "--timeout", "seconds (a number 0 or more)", *texts.timeout);
    }
    return readMilliseconds("wait-close", "--interval", texts.interval, 1, options.intervalMs);
}

} // namespace kestrune::cli
