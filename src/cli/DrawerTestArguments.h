#pragma once
// The arguments of the drawer checks: the options after `open 1|2`
// (--verify and how long to wait for the drawer) and after `cycle 1|2`.
// Plain C++, like the rest of the command line.

#include "cli/CliArguments.h"
#include "ports/DrawerBehaviourText.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune::cli {

// open 1|2 [--verify [--within MS] [--interval MS]]; a message when they do not fit.
std::optional<std::string> parseOpenOptions(const std::vector<std::string>& args, CliOptions& options);

// cycle 1|2 [--count N] [--within MS] [--close-timeout S] [--pause MS]
//           [--interval MS] [--log FILE]
std::optional<std::string> parseCycleOptions(const std::vector<std::string>& args, CliOptions& options);

// The text of --simulate-drawer, shared with the dialog program.
using kestrune::parseDrawerBehaviour;

} // namespace kestrune::cli
