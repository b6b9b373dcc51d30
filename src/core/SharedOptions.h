#pragma once
// The options kestrune and kestrunectl both take, with the one description
// each program shows for them. Each program builds its own parser from this
// table (QCommandLineParser in the dialog program, CLI11 in kestrunectl) and
// may add a sentence of its own after the shared one.

#include <span>

namespace kestrune {

enum class SharedOption { Simulate, SimulatePorts, SimulateDrawer, Trace, Settings, CodePage };

struct SharedOptionText {
    SharedOption option;
    const char* name;         // without the leading "--"
    const char* valueName;    // nullptr: a flag, which takes no value
    const char* description;  // a QT_TRANSLATE_NOOP text of kSharedOptionsContext, without line breaks
    // The option asks for the simulated port bus, or works only on it: a run
    // given it needs no port privilege. The others leave the ports as they are.
    bool simulates = false;
};

inline constexpr const char* kSharedOptionsContext = "SharedOptions";

// Every shared option, in the order the help lists them.
std::span<const SharedOptionText> sharedOptions();
const SharedOptionText& sharedOption(SharedOption option);

// How a program's own sentence follows the shared description: "%1 %2", a
// QT_TRANSLATE_NOOP text of kSharedOptionsContext (languages that set no
// space between sentences translate it without one).
const char* withOwnSentence();

} // namespace kestrune
