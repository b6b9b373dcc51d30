#pragma once
// The program's command-line options: --simulate, --simulate-ports,
// --simulate-drawer ITEMS, --trace FILE, --settings FILE, --codepage NAME, --help and --version. Qt's own
// options (-platform, -style, ...) are left to QApplication (ToolkitOptions.h).

#include "core/TextLayout.h"
#include "ports/SimulatedDrawer.h"
#include "settings/ini/CodePage.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>

namespace kestrune::app {

// Whether a run with these arguments will drive the real ports: only a run
// with no option but Qt's own and the shared ones that do not simulate
// (core/SharedOptions.h: --trace FILE, --settings FILE, --codepage NAME)
// does. Anything else (--simulate, --help, --version, a bad argument) ends
// or runs without them. Scanned by hand, since the I/O privilege is
// taken before any toolkit code runs; it reads the arguments the way
// parseStartOptions does, Qt's options left out the same way.
bool usesRealPorts(int argc, const char* const* argv);

struct StartOptions {
    bool simulate = false;
    bool simulatePorts = false;  // the simulated bus, but the real receipt printers
    std::optional<DrawerBehaviour> simulatedDrawer;  // --simulate-drawer: a drawer on the simulated bus
    QString traceFile;      // empty: no trace
    QString settingsFile;   // empty: found as settings/SettingsLocation.h says
    // From --codepage, else KESTRUNE_CODEPAGE, else the locale.
    ini::CodePageChoice codePage;
    // Set when the run ends right away (help, version, a bad option) with this
    // status; `output` then holds what to print (stdout for 0, stderr else).
    std::optional<int> exitStatus;
    QString output;
};

// Reads KESTRUNE_CODEPAGE and the locale of the environment as well: a bad
// code page name, given either way, ends the run like a bad option. --help
// is laid out in lines of at most helpWidth columns.
StartOptions parseStartOptions(const QStringList& arguments, std::size_t helpWidth = kDefaultHelpWidth);

} // namespace kestrune::app
