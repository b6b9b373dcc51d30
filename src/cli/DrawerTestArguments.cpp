/*
 * Checks the option texts of open, cycle and wait-close and stores their values in CliOptions.
 * Each reader stops at the first text that does not fit and returns a Message for it; nullopt
 * means that all were accepted. An option that was not given leaves its field as it was, so the
 * defaults in CliOptions stand. Values read before an error stay stored, so options should not be
 * used after a Message comes back.
 */
#include "cli/DrawerTestArguments.h"

#include "cli/ArgumentValues.h"

#include <QtGlobal>

#include <cmath>

namespace kestrune::cli {
namespace {

// pattern (a text of this file) with args, after "COMMAND: ".
Message bad(const char* command, const char* pattern, std::vector<std::string> args)
{
    // The command name goes into the prefix, which stays out of translation. A finished text
    // reads: cycle: --interval takes whole milliseconds (1 or more), got "0".
    return Message{"DrawerTestArguments", pattern, std::move(args), std::string(command) + ": "};
}

// A whole number of milliseconds, min or more, into target.
std::optional<Message> readMilliseconds(const char* command, const char* option,
                                        const std::optional<std::string>& given, std::uint32_t min,
                                        std::uint32_t& target)
{
    if (!given)
        return std::nullopt;
    const auto ms = parseWhole<std::uint32_t>(*given, min);
    if (!ms) {
        return bad(command,
                   QT_TRANSLATE_NOOP("DrawerTestArguments", "%1 takes whole milliseconds (%2 or more), got \"%3\""),
                   {option, std::to_string(min), *given});
    }
    // Reached only with a valid number, so a refused text leaves target unchanged.
    target = *ms;
    return std::nullopt;
}

// --within and --interval, shared by open --verify and cycle.
std::optional<Message> readCheckTiming(const char* command, const DrawerCheckTexts& texts, CliOptions& options)
{
    // A window of 0 ms is accepted, but the interval between readings starts at 1 ms.
    if (auto error = readMilliseconds(command, "--within", texts.within, 0, options.withinMs))
        return error;
    return readMilliseconds(command, "--interval", texts.interval, 1, options.checkIntervalMs);
}

} // namespace

std::optional<Message> readOpenOptions(const DrawerCheckTexts& texts, CliOptions& options)
{
    if (auto error = readCheckTiming("open", texts, options))
        return error;
    // Tested after the values are read, so a malformed --within is reported as such even when
    // --verify is missing as well.
    if ((texts.within || texts.interval) && !options.verify)
        return bad("open", QT_TRANSLATE_NOOP("DrawerTestArguments", "--within and --interval belong to --verify"),
                   {});
    return std::nullopt;
}

std::optional<Message> readCycleOptions(const DrawerCheckTexts& texts, CliOptions& options)
{
    if (auto error = readCheckTiming("cycle", texts, options))
        return error;
    if (texts.count) {
        const auto n = parseWhole<int>(*texts.count, 1, kMostCycles);
        if (!n) {
            return bad("cycle",
                       QT_TRANSLATE_NOOP("DrawerTestArguments",
                                         "--count takes a number of cycles from 1 to %1, got \"%2\""),
                       {std::to_string(kMostCycles), *texts.count});
        }
        options.count = *n;
    }
    if (texts.closeTimeout) {
        // Fractions are allowed, and the result is rounded to the nearest millisecond: "2.5"
        // becomes 2500 and "0.0004" becomes 0. The upper bound is checked here, before the value
        // is narrowed to 32 bits.
        const auto seconds = parseSeconds(*texts.closeTimeout, kLongestCloseTimeoutSeconds);
        if (!seconds) {
            return bad("cycle",
                       QT_TRANSLATE_NOOP("DrawerTestArguments",
                                         "--close-timeout takes seconds (a number from 0 to %1), got \"%2\""),
                       {std::to_string(static_cast<int>(kLongestCloseTimeoutSeconds)), *texts.closeTimeout});
        }
        options.closeTimeoutMs = static_cast<std::uint32_t>(std::llround(*seconds * 1000.0));
    }
    if (auto error = readMilliseconds("cycle", "--pause", texts.pause, 0, options.pauseMs))
        return error;
    if (texts.log) {
        // An empty name is refused here, so cycle() can take a set options.log to mean that a log
        // is wanted.
        if (texts.log->empty())
            return bad("cycle", QT_TRANSLATE_NOOP("DrawerTestArguments", "--log needs a file name"), {});
        options.log = *texts.log;
    }
    return std::nullopt;
}

std::optional<Message> readWaitCloseOptions(const DrawerCheckTexts& texts, CliOptions& options)
{
    if (texts.timeout) {
        // Assigned before the test, so a bad text clears the field. Without --timeout the field is
        // left alone, and an empty one makes waitClose() wait without a practical limit.
        options.timeoutSeconds = parseSeconds(*texts.timeout);
        if (!options.timeoutSeconds) {
            return bad("wait-close",
                       QT_TRANSLATE_NOOP("DrawerTestArguments", "--timeout takes seconds (a number 0 or more), got \"%1\""),
                       {*texts.timeout});
        }
    }
    // Goes to intervalMs, a separate field from the checkIntervalMs that open and cycle fill from
    // the same option name.
    return readMilliseconds("wait-close", "--interval", texts.interval, 1, options.intervalMs);
}

} // namespace kestrune::cli
