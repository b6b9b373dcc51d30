#include "cli/DrawerTestArguments.h"

#include "cli/ArgumentValues.h"

#include <QtGlobal>

#include <cmath>

namespace kestrune::cli {
namespace {

// "COMMAND: " and what text makes of pattern (a text of this file) filled in.
std::string bad(TextLookup text, const char* command, const char* pattern,
                std::initializer_list<std::string_view> args)
{
    return std::string(command) + ": " + fillIn(text("DrawerTestArguments", pattern), args);
}

// A whole number of milliseconds, min or more, into target.
std::optional<std::string> readMilliseconds(TextLookup text, const char* command, const char* option,
                                            const std::optional<std::string>& given, std::uint32_t min,
                                            std::uint32_t& target)
{
    if (!given)
        return std::nullopt;
    const auto ms = parseWhole<std::uint32_t>(*given, min);
    if (!ms) {
        return bad(text, command,
                   QT_TRANSLATE_NOOP("DrawerTestArguments", "%1 takes whole milliseconds (%2 or more), got \"%3\""),
                   {option, std::to_string(min), *given});
    }
    target = *ms;
    return std::nullopt;
}

// --within and --interval, shared by open --verify and cycle.
std::optional<std::string> readCheckTiming(TextLookup text, const char* command, const DrawerCheckTexts& texts,
                                           CliOptions& options)
{
    if (auto error = readMilliseconds(text, command, "--within", texts.within, 0, options.withinMs))
        return error;
    return readMilliseconds(text, command, "--interval", texts.interval, 1, options.checkIntervalMs);
}

} // namespace

std::optional<std::string> readOpenOptions(const DrawerCheckTexts& texts, CliOptions& options, TextLookup text)
{
    if (auto error = readCheckTiming(text, "open", texts, options))
        return error;
    if ((texts.within || texts.interval) && !options.verify)
        return bad(text, "open", QT_TRANSLATE_NOOP("DrawerTestArguments", "--within and --interval belong to --verify"),
                   {});
    return std::nullopt;
}

std::optional<std::string> readCycleOptions(const DrawerCheckTexts& texts, CliOptions& options, TextLookup text)
{
    if (auto error = readCheckTiming(text, "cycle", texts, options))
        return error;
    if (texts.count) {
        const auto n = parseWhole<int>(*texts.count, 1, kMostCycles);
        if (!n) {
            return bad(text, "cycle",
                       QT_TRANSLATE_NOOP("DrawerTestArguments",
                                         "--count takes a number of cycles from 1 to %1, got \"%2\""),
                       {std::to_string(kMostCycles), *texts.count});
        }
        options.count = *n;
    }
    if (texts.closeTimeout) {
        const auto seconds = parseSeconds(*texts.closeTimeout, kLongestCloseTimeoutSeconds);
        if (!seconds) {
            return bad(text, "cycle",
                       QT_TRANSLATE_NOOP("DrawerTestArguments",
                                         "--close-timeout takes seconds (a number from 0 to %1), got \"%2\""),
                       {std::to_string(static_cast<int>(kLongestCloseTimeoutSeconds)), *texts.closeTimeout});
        }
        options.closeTimeoutMs = static_cast<std::uint32_t>(std::llround(*seconds * 1000.0));
    }
    if (auto error = readMilliseconds(text, "cycle", "--pause", texts.pause, 0, options.pauseMs))
        return error;
    if (texts.log) {
        if (texts.log->empty())
            return bad(text, "cycle", QT_TRANSLATE_NOOP("DrawerTestArguments", "--log needs a file name"), {});
        options.log = *texts.log;
    }
    return std::nullopt;
}

std::optional<std::string> readWaitCloseOptions(const DrawerCheckTexts& texts, CliOptions& options, TextLookup text)
{
    if (texts.timeout) {
        options.timeoutSeconds = parseSeconds(*texts.timeout);
        if (!options.timeoutSeconds) {
            return bad(text, "wait-close",
                       QT_TRANSLATE_NOOP("DrawerTestArguments", "--timeout takes seconds (a number 0 or more), got \"%1\""),
                       {*texts.timeout});
        }
    }
    return readMilliseconds(text, "wait-close", "--interval", texts.interval, 1, options.intervalMs);
}

} // namespace kestrune::cli
