#pragma once
// kestrunectl's command line, parsed without Qt: main reads it before any Qt
// object exists, to decide whether to take the raw port privilege at all.
//
//   kestrunectl [OPTIONS] COMMAND [ARGS]
//
// Options stand before COMMAND ("--name VALUE" or "--name=VALUE"); what
// follows COMMAND belongs to it, so a TEXT of add/set may begin with '-'.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kestrune::cli {

inline constexpr char kDefaultSettings[] = "./cashdrawer.ini";
inline constexpr std::uint32_t kDefaultPollIntervalMs = 100;

enum class Command { List, Show, Open, Status, OpenPort, Add, Set, WaitClose, Scan };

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
    std::string settings = kDefaultSettings;
    bool simulate = false;
    bool simulatePorts = false;            // --simulate-ports: ports simulated, printers real
    std::optional<std::string> trace;      // "-": standard output
    std::vector<InputByte> inputs;
    std::optional<std::uint8_t> printerAnswer;  // --input printer=BYTE
    std::optional<std::string> model;

    Command command = Command::List;
    int drawer = 1;                        // open
    std::string name;                      // add
    std::vector<FieldText> fields;         // add, set
    std::optional<double> timeoutSeconds;  // wait-close; none: wait for ever
    std::uint32_t intervalMs = kDefaultPollIntervalMs;
    bool probe = false;                    // scan --probe

    // Whether the run may touch real I/O ports.
    bool realPorts() const { return !simulate && !simulatePorts; }

    bool operator==(const CliOptions&) const = default;
};

struct HelpRequest {};
struct VersionRequest {};
struct UsageError {
    std::string message;
};

using ParsedCommandLine = std::variant<CliOptions, HelpRequest, VersionRequest, UsageError>;

// args: the arguments after the program name.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);

// The --help text.
std::string usageText();

} // namespace kestrune::cli
