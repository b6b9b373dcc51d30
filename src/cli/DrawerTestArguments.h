#pragma once
// The values of the drawer checks' options: those of `open 1|2 --verify`,
// `cycle 1|2` and `wait-close`, and the text of --simulate-drawer. Plain C++,
// like the rest of the command line.

#include "cli/CliArguments.h"
#include "cli/CommandLineText.h"
#include "ports/DrawerBehaviourText.h"

#include <optional>
#include <string>
#include <string_view>

namespace kestrune::cli {

// The options' texts as given on the command line; nullopt: not given.
struct DrawerCheckTexts {
    std::optional<std::string> within;
    std::optional<std::string> interval;
    std::optional<std::string> count;
    std::optional<std::string> closeTimeout;
    std::optional<std::string> pause;
    std::optional<std::string> log;
    std::optional<std::string> timeout;
};

// Each sets what its command's options say in options; a message when one
// does not fit. open: --within and --interval need
// options.verify.
std::optional<Message> readOpenOptions(const DrawerCheckTexts& texts, CliOptions& options);
std::optional<Message> readCycleOptions(const DrawerCheckTexts& texts, CliOptions& options);
std::optional<Message> readWaitCloseOptions(const DrawerCheckTexts& texts, CliOptions& options);

// The text of --simulate-drawer, shared with the dialog program.
using kestrune::parseDrawerBehaviour;

} // namespace kestrune::cli
