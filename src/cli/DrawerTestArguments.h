#pragma once
// The arguments of the drawer checks: the options after `open 1|2`
// (--verify and how long to wait for the drawer) and after `cycle 1|2`, and
// the text of --simulate-drawer. Plain C++, like the rest of the command line.

#include "cli/CliArguments.h"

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

// ITEM[,ITEM]... with items open-ms=MS, close-after=MS, fail-every=N,
// never-open, never-close; what is not given keeps its default.
std::optional<DrawerBehaviour> parseDrawerBehaviour(std::string_view text, std::string& error);

} // namespace kestrune::cli
