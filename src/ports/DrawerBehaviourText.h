#pragma once
// The simulated drawer's behaviour as text, as --simulate-drawer takes it in
// kestrunectl and in the dialog program: ITEM[,ITEM]... with items
// open-ms=MS, close-after=MS, fail-every=N, never-open, never-close; what is
// not given keeps its default.

#include "ports/SimulatedDrawer.h"

#include <optional>
#include <string>
#include <string_view>

namespace kestrune {

// nullopt, with error saying what is wrong, for a text that does not fit.
std::optional<DrawerBehaviour> parseDrawerBehaviour(std::string_view text, std::string& error);

} // namespace kestrune
