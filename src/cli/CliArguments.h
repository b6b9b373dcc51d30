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

inline constexpr std::uint32_t kDefaultPollIntervalMs = 100;

enum class Command { List, Show, Open, Status, OpenPort, Add, Set, WaitClose };

// The property dialog field a FIELD=TEXT argument types into.
enum class Field { Gpio, OpenAddr, Status, StatusMask, Sleep, Open1, Open2, Close, InitGpio };

struct FieldText {
    Field field;
    std::string text;   // as given; for Gpio "1" or "0" after the yes/no reading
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
    std::optional<std::string> trace;      // "-": standard output
    std::vector<InputByte> inputs;
    std::optional<std::string> model;

    Command command = Command::List;
    bool showEncoding = false;             // show --encoding
    int drawer = 1;                        // open
    std::string name;                      // add
    std::vector<FieldText> fields;         // add, set
    std::optional<double> timeoutSeconds;  // wait-close; none: wait for ever
    std::uint32_t intervalMs = kDefaultPollIntervalMs;

    bool operator==(const CliOptions&) const = default;
};

struct HelpRequest {
    CliOptions options;  // those before --help: --help says which settings file they name
};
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
