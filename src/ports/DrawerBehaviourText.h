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

// What is wrong with a text, to be put into words later: a sentence (a
// QT_TRANSLATE_NOOP text of kDrawerBehaviourTextContext) and, when it has a
// %1, the item at fault.
inline constexpr const char* kDrawerBehaviourTextContext = "DrawerBehaviourText";
struct DrawerBehaviourError {
    const char* sentence = nullptr;
    std::optional<std::string> item;
};

// nullopt, with error saying what is wrong, for a text that does not fit.
std::optional<DrawerBehaviour> parseDrawerBehaviour(std::string_view text, DrawerBehaviourError& error);
// The same, the error in the installed translations' language.
std::optional<DrawerBehaviour> parseDrawerBehaviour(std::string_view text, std::string& error);

} // namespace kestrune
