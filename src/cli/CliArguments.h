#pragma once
// kestrunectl's command line, parsed without Qt: main reads it once, before
// any Qt object exists, which also decides whether to take the raw port
// privilege at all; its help and usage errors are put into words in the
// user's language once Qt runs.
//
//   kestrunectl [OPTIONS] COMMAND [ARGS]
//
// Options are "--name VALUE" or "--name=VALUE"; the general ones may also
// follow COMMAND. "--" ends the options: a model NAME that starts with '-'
// is given after it (`kestrunectl add -- -x`), never taken as one before.

#include "cli/CommandLineText.h"
#include "core/CycleRun.h"
#include "core/TextLayout.h"
#include "ports/SimulatedDrawer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kestrune::cli {

// The defaults of open --verify and cycle are the drawer test's
// (core/CycleRun.h).
inline constexpr std::uint32_t kDefaultPollIntervalMs = 100;

enum class Command { List, Show, Open, Status, OpenPort, Add, Set, Remove, Rename, Check, WaitClose, Cycle, Scan };

// Whether a command drives the ports (open, status, open-port, wait-close,
// cycle). The others only read, check and edit the settings file or look
// for printers: kestrunectl takes no port privilege for them and never
// starts port access, so they work on any machine.
bool commandUsesPorts(Command command);

// A FIELD=TEXT argument: the property dialog field it types into.
struct FieldText {
    std::string key;    // the field's settings key, as the model field table spells it
    std::string text;   // as given; for a check box "1" or "0" after the yes/no reading
    bool operator==(const FieldText&) const = default;
};

struct InputByte {
    std::uint16_t port;
    std::uint8_t value;
    bool operator==(const InputByte&) const = default;
};

struct CliOptions {
    std::string settings;                  // empty: found as settings/SettingsLocation.h says
    std::optional<std::string> codePage;   // --codepage NAME
    bool simulate = false;
    bool simulatePorts = false;            // --simulate-ports: ports simulated, printers real
    std::optional<std::string> trace;      // "-": standard output
    std::vector<InputByte> inputs;
    std::optional<std::uint8_t> printerAnswer;  // --input printer=BYTE
    std::optional<std::uint8_t> serialLines;    // --input serial=LINES: a ModemLineSet
    std::optional<std::string> model;
    bool json = false;                     // one JSON object a line on standard output
    std::optional<DrawerBehaviour> simulatedDrawer;  // a drawer on the simulated bus
    bool allowSystemPorts = false;         // --allow-system-ports, for this one command

    Command command = Command::List;
    bool showEncoding = false;             // show --encoding
    int drawer = 1;                        // open, cycle
    std::string name;                      // add, remove; rename: the old name
    std::string newName;                   // rename
    std::vector<FieldText> fields;         // add, set
    std::optional<double> timeoutSeconds;  // wait-close; none: wait for ever
    std::uint32_t intervalMs = kDefaultPollIntervalMs;
    // open --verify, cycle
    bool verify = false;
    std::uint32_t withinMs = kDefaultWithinMs;
    std::uint32_t checkIntervalMs = kDefaultCheckIntervalMs;
    // cycle
    int count = kDefaultCycleCount;
    std::uint32_t closeTimeoutMs = kDefaultCloseTimeoutMs;
    std::uint32_t pauseMs = kDefaultCyclePauseMs;
    std::optional<std::string> log;
    bool probe = false;                    // scan --probe

    // Whether the run may touch real I/O ports.
    bool realPorts() const { return !simulate && !simulatePorts; }

    bool operator==(const CliOptions&) const = default;
};

struct HelpRequest {
    CliOptions options;              // --settings and --codepage: --help says which settings file they name
    std::optional<Command> command;  // the command whose help is asked for; none: the program's
};
struct VersionRequest {};
struct UsageError {
    Message message;
    bool json = false;  // --json was among the options: say it as JSON too
};

using ParsedCommandLine = std::variant<CliOptions, HelpRequest, VersionRequest, UsageError>;

// args: the arguments after the program name. Plain C++ and no texts: this
// runs before any Qt code; what is shown comes from the result once Qt runs.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);

// The help request asks for, with text's words, in lines of width columns.
std::string helpText(const HelpRequest& request, TextLookup text = englishText,
                     std::size_t width = kDefaultHelpWidth);

} // namespace kestrune::cli
