#include "cli/CliArguments.h"

#include "cli/DrawerTestArguments.h"
#include "model/ModelFields.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace kestrune::cli {
namespace {

// The words the GPIO check box accepts, as the settings file's flag does.
struct FlagWord {
    std::string_view word;
    bool on;
};
constexpr std::array<FlagWord, 6> kFlagWords{{
    {"1", true}, {"0", false}, {"yes", true}, {"no", false}, {"true", true}, {"false", false},
}};

struct CommandName {
    std::string_view name;
    Command command;
};
constexpr std::array<CommandName, 10> kCommandNames{{
    {"list", Command::List},     {"show", Command::Show},          {"open", Command::Open},
    {"status", Command::Status}, {"open-port", Command::OpenPort}, {"add", Command::Add},
    {"set", Command::Set},       {"wait-close", Command::WaitClose}, {"cycle", Command::Cycle},
    {"scan", Command::Scan},
}};

std::string lowerCase(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Whole text as hexadecimal (optional 0x), at most `max`.
std::optional<unsigned> parseHex(std::string_view text, unsigned max)
{
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    unsigned v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 16);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || v > max)
        return std::nullopt;
    return v;
}

// "printer=BYTE": the simulated printers' status answer.
std::optional<std::uint8_t> parsePrinterAnswer(std::string_view text)
{
    const auto eq = text.find('=');
    if (eq == std::string_view::npos || lowerCase(text.substr(0, eq)) != "printer")
        return std::nullopt;
    const auto value = parseHex(text.substr(eq + 1), 0xFF);
    if (!value)
        return std::nullopt;
    return static_cast<std::uint8_t>(*value);
}

std::optional<InputByte> parseInputByte(std::string_view text)
{
    const auto eq = text.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    const auto port = parseHex(text.substr(0, eq), 0xFFFF);
    const auto value = parseHex(text.substr(eq + 1), 0xFF);
    if (!port || !value)
        return std::nullopt;
    return InputByte{static_cast<std::uint16_t>(*port), static_cast<std::uint8_t>(*value)};
}

// The model field whose key is name in any case, or nullptr. Plain C++: this
// runs before any Qt code.
const ModelField* fieldNamed(const std::string& name)
{
    for (const ModelField& f : modelFields()) {
        if (lowerCase(f.key) == name)
            return &f;
    }
    return nullptr;
}

std::string fieldNameList()
{
    std::string names;
    for (const ModelField& f : modelFields())
        names += (names.empty() ? "" : ", ") + lowerCase(f.key);
    return names;
}

std::optional<FieldText> parseFieldText(std::string_view arg, std::string& error)
{
    const auto eq = arg.find('=');
    if (eq == std::string_view::npos) {
        error = "expected FIELD=TEXT, got \"" + std::string(arg) + "\"";
        return std::nullopt;
    }
    const std::string name = lowerCase(arg.substr(0, eq));
    const std::string_view text = arg.substr(eq + 1);
    const ModelField* known = fieldNamed(name);
    if (!known) {
        error = "unknown field \"" + std::string(arg.substr(0, eq)) + "\" (one of " + fieldNameList() + ")";
        return std::nullopt;
    }
    if (known->form == FieldForm::Choice) {
        // As the dialog's list offers them; empty is the first.
        const std::string word = lowerCase(text);
        std::string words;
        for (const char* choice : known->choices) {
            if (word.empty() || word == choice)
                return FieldText{known->key, word.empty() ? std::string(known->choices.front()) : word};
            words += (words.empty() ? "" : ", ") + std::string(choice);
        }
        error = name + " takes one of " + words + ", got \"" + std::string(text) + "\"";
        return std::nullopt;
    }
    if (known->form != FieldForm::Flag)
        return FieldText{known->key, std::string(text)};
    const std::string word = lowerCase(text);
    const auto flag = std::find_if(kFlagWords.begin(), kFlagWords.end(),
                                   [&](const FlagWord& f) { return f.word == word; });
    if (flag == kFlagWords.end()) {
        error = name + " takes 0/1, no/yes or false/true, got \"" + std::string(text) + "\"";
        return std::nullopt;
    }
    return FieldText{known->key, flag->on ? "1" : "0"};
}

std::optional<double> parseSeconds(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v) || v < 0)
        return std::nullopt;
    return v;
}

std::optional<std::uint32_t> parseMilliseconds(std::string_view text)
{
    std::uint32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || v == 0)
        return std::nullopt;
    return v;
}

// Walks the arguments; an option's value is the rest after '=' or the next argument.
class ArgumentCursor {
public:
    explicit ArgumentCursor(const std::vector<std::string>& args) : m_args(args) {}
    bool atEnd() const { return m_next >= m_args.size(); }
    const std::string& peek() const { return m_args[m_next]; }
    std::string take() { return m_args[m_next++]; }
    // Everything not yet taken.
    std::vector<std::string> rest()
    {
        std::vector<std::string> left(m_args.begin() + static_cast<std::ptrdiff_t>(m_next), m_args.end());
        m_next = m_args.size();
        return left;
    }

    // Splits "--name=value" into name and value.
    static std::pair<std::string, std::optional<std::string>> splitOption(const std::string& arg)
    {
        const auto eq = arg.find('=');
        if (eq == std::string::npos)
            return {arg, std::nullopt};
        return {arg.substr(0, eq), arg.substr(eq + 1)};
    }

    std::optional<std::string> value(const std::optional<std::string>& inlineValue)
    {
        if (inlineValue)
            return inlineValue;
        if (atEnd())
            return std::nullopt;
        return take();
    }

private:
    const std::vector<std::string>& m_args;
    std::size_t m_next = 0;
};

std::optional<std::string> parseWaitCloseArgs(ArgumentCursor& cursor, CliOptions& options)
{
    while (!cursor.atEnd()) {
        const auto [name, inlineValue] = ArgumentCursor::splitOption(cursor.take());
        if (name != "--timeout" && name != "--interval")
            return "wait-close: unexpected argument \"" + name + "\"";
        const auto text = cursor.value(inlineValue);
        if (!text)
            return "wait-close: " + name + " needs a value";
        if (name == "--timeout") {
            options.timeoutSeconds = parseSeconds(*text);
            if (!options.timeoutSeconds)
                return "wait-close: --timeout takes seconds (a number 0 or more), got \"" + *text + "\"";
        } else {
            const auto ms = parseMilliseconds(*text);
            if (!ms)
                return "wait-close: --interval takes whole milliseconds (1 or more), got \"" + *text + "\"";
            options.intervalMs = *ms;
        }
    }
    return std::nullopt;
}

// The drawer number of open and cycle: 1 or 2.
std::optional<std::string> takeDrawer(ArgumentCursor& cursor, CliOptions& options, const std::string& command)
{
    const std::string drawer = cursor.atEnd() ? std::string() : cursor.take();
    if (drawer != "1" && drawer != "2")
        return command + " takes the drawer number, 1 or 2";
    options.drawer = drawer == "1" ? 1 : 2;
    return std::nullopt;
}

// The arguments after COMMAND; a message when they do not fit it.
std::optional<std::string> parseCommandArgs(ArgumentCursor& cursor, CliOptions& options)
{
    switch (options.command) {
    case Command::Show:
        if (!cursor.atEnd() && cursor.peek() == "--encoding") {
            cursor.take();
            options.showEncoding = true;
        }
        [[fallthrough]];
    case Command::List:
    case Command::Status:
    case Command::OpenPort:
        if (!cursor.atEnd())
            return "unexpected argument \"" + cursor.peek() + "\"";
        return std::nullopt;
    case Command::Open:
        if (auto error = takeDrawer(cursor, options, "open"))
            return error;
        return parseOpenOptions(cursor.rest(), options);
    case Command::Cycle:
        if (auto error = takeDrawer(cursor, options, "cycle"))
            return error;
        return parseCycleOptions(cursor.rest(), options);
    case Command::Add:
        if (cursor.atEnd())
            return "add needs the model NAME";
        options.name = cursor.take();
        [[fallthrough]];
    case Command::Set:
        while (!cursor.atEnd()) {
            std::string error;
            const auto field = parseFieldText(cursor.take(), error);
            if (!field)
                return error;
            options.fields.push_back(*field);
        }
        return std::nullopt;
    case Command::WaitClose:
        return parseWaitCloseArgs(cursor, options);
    case Command::Scan:
        while (!cursor.atEnd()) {
            if (cursor.peek() != "--probe")
                return "scan: unexpected argument \"" + cursor.peek() + "\"";
            cursor.take();
            options.probe = true;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// One option before COMMAND; a message when it is not valid.
std::optional<std::string> parseOption(ArgumentCursor& cursor, const std::string& arg,
                                       CliOptions& options)
{
    const auto [name, inlineValue] = ArgumentCursor::splitOption(arg);
    if (name == "--simulate" || name == "--simulate-ports" || name == "--json") {
        if (inlineValue)
            return name + " takes no value";
        (name == "--simulate" ? options.simulate : name == "--json" ? options.json : options.simulatePorts) = true;
        return std::nullopt;
    }
    if (name != "--settings" && name != "--trace" && name != "--input" && name != "--model" &&
        name != "--simulate-drawer" && name != "--codepage")
        return "unknown option \"" + name + "\"";
    const auto value = cursor.value(inlineValue);
    if (!value)
        return name + " needs a value";
    if (name == "--simulate-drawer") {
        std::string error;
        options.simulatedDrawer = parseDrawerBehaviour(*value, error);
        if (!options.simulatedDrawer)
            return error;
        return std::nullopt;
    }
    if (name == "--settings" || name == "--trace") {
        if (value->empty())
            return name + " needs a file name";
        (name == "--settings" ? options.settings : options.trace.emplace()) = *value;
    } else if (name == "--codepage") {
        if (value->empty())
            return name + " needs a code page name";
        options.codePage = *value;  // checked once Qt runs (CliRunner)
    } else if (name == "--input") {
        if (const auto answer = parsePrinterAnswer(*value)) {
            options.printerAnswer = *answer;
            return std::nullopt;
        }
        const auto input = parseInputByte(*value);
        if (!input)
            return "--input takes PORT=BYTE or printer=BYTE in hexadecimal (port up to FFFF, byte up to FF), "
                   "got \"" + *value + "\"";
        options.inputs.push_back(*input);
    } else {
        options.model = *value;
    }
    return std::nullopt;
}

} // namespace

bool commandUsesPorts(Command command)
{
    switch (command) {
    case Command::Open:
    case Command::Status:
    case Command::OpenPort:
    case Command::WaitClose:
    case Command::Cycle:
        return true;
    case Command::List:
    case Command::Show:
    case Command::Add:
    case Command::Set:
    case Command::Scan:
        return false;
    }
    return true;
}

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args)
{
    CliOptions options;
    ArgumentCursor cursor(args);
    // A usage error is said as JSON too when --json was given, also when it
    // stands after the argument that was wrong.
    const auto usage = [&](std::string message) {
        const auto end = std::find(args.begin(), args.end(), std::string("--"));
        const bool json = options.json || std::find(args.begin(), end, std::string("--json")) != end;
        return UsageError{std::move(message), json};
    };
    while (!cursor.atEnd() && cursor.peek().starts_with("-")) {
        const std::string arg = cursor.take();
        if (arg == "--")
            break;
        if (arg == "--help" || arg == "-h")
            return HelpRequest{options};
        if (arg == "--version")
            return VersionRequest{};
        if (auto error = parseOption(cursor, arg, options))
            return usage(*error);
    }
    if (cursor.atEnd())
        return usage("no command given");
    const std::string word = cursor.take();
    const auto command = std::find_if(kCommandNames.begin(), kCommandNames.end(),
                                      [&](const CommandName& c) { return c.name == word; });
    if (command == kCommandNames.end())
        return usage("unknown command \"" + word + "\"");
    options.command = command->command;
    if (auto error = parseCommandArgs(cursor, options))
        return usage(*error);
    if (!options.inputs.empty() && options.realPorts())
        return usage("--input sets bytes of the simulated bus: it needs --simulate");
    if (options.simulatedDrawer && options.realPorts())
        return usage("--simulate-drawer puts a drawer on the simulated bus: it needs --simulate");
    if (options.printerAnswer && !options.simulate)
        return usage("--input printer=BYTE sets the simulated printers' answer: it needs --simulate");
    return options;
}

std::string usageText()
{
    return R"(Usage: kestrunectl [OPTIONS] COMMAND [ARGS]
Drive a cash drawer through I/O ports or a receipt printer, with the models of
the settings file.

Options:
  --settings FILE     the settings file (default: see "Settings file" below)
  --codepage NAME     the code page of a settings file that is neither UTF-16 with
                      byte-order mark nor UTF-8: 950 or Big5, 936 or GBK, 932 or
                      Shift-JIS, 949, 1250 to 1258, ... (default: $KESTRUNE_CODEPAGE,
                      else the locale's; see below); a new file is written in it
  --simulate          use the simulated port bus and simulated receipt printers
  --simulate-ports    use the simulated port bus, but the real receipt printers
  --trace FILE        write every port access and all printer traffic to FILE
                      ("-": standard output)
  --input PORT=BYTE   simulated bus: reads of PORT return BYTE (hexadecimal; repeatable)
  --input printer=BYTE
                      simulated printers answer a status query with BYTE (default 16)
  --model NAME        the model to act on, by exact name (default: the first by name)
  --json              list, show, status, wait-close, open --verify and cycle print
                      JSON objects, one a line; errors too, as {"error": ..., "exit": N}
  --simulate-drawer ITEM[,ITEM]...
                      simulated bus: a drawer on the model's ports; after each pulse
                      its status reads open, later closed again. Items (defaults):
                        open-ms=MS       pulse to reading open (80)
                        close-after=MS   reading open to reading closed (2000)
                        fail-every=N     every Nth pulse leaves it shut (none)
                        never-open, never-close
  --help, --version

Commands:
  list                the model names, in list order
  show                the model's settings, KEY=VALUE
  show --encoding     which settings file is read, and in which encoding
  open 1|2 [--verify [--within MS] [--interval MS]]
                      pulse cash drawer 1 or 2 open. --verify: then read the status
                      every --interval ms (10) until it reads open, for --within ms
                      (1000) from the pulse: "Opened after N ms", else exit 4
  status              read the drawer status: "Status: Open" or "Status: Close"
  open-port           the Super I/O "Open Port" sequence
  add NAME [FIELD=TEXT]...   add a model (fields not given keep the --model values)
  set [FIELD=TEXT]...        change the model's settings
  wait-close [--timeout S] [--interval MS]   wait until the status reads Close
  cycle 1|2 [--count N] [--within MS] [--close-timeout S] [--pause MS]
            [--interval MS] [--log FILE]
                      N times (10): pulse, check it reports open (as open --verify),
                      wait for it to be closed (--close-timeout, 30 s), pause (1000 ms);
                      a line per cycle, then a summary; times count from the pulse.
                      --log FILE appends JSON lines (start, each cycle, summary) to
                      FILE, created with mode 0640
  scan [--probe]      list the receipt-printer devices present; --probe also
                      sends each the status query (this writes to the devices)

FIELD: gpio (0/1, no/yes, false/true), openaddr, status, statusmask, sleep,
       open1, open2, close, initgpio (addr,data,addr,data,...)
Hexadecimal fields read as the property dialog reads them; sleep is decimal ms,
at most 10000: a longer pulse is refused, by add and set and by open.
Receipt-printer drawers: connection (ports, printer), device (/dev/... or
       tcp:HOST:PORT), baud, flow (none, rtscts, xonxoff), pulseoff (ms),
       kick1, kick2, statusquery (hex bytes such as "1B 70 00 19 FA"; empty:
       the default bytes), statusinvert (0/1; port models too)
add starts like the dialog's add mode: the GPIO box and statusinvert clear,
connection "ports", flow "none", device and byte fields empty.
list, show, add, set and scan need no port access; nor does a printer model.

Settings file: --settings FILE; else ./cashdrawer.ini when it exists; else
$XDG_CONFIG_HOME/kestrune/cashdrawer.ini (~/.config/kestrune/), made with its
folder by the first save.
Code page: --codepage, else $KESTRUNE_CODEPAGE, else the locale (LC_ALL, LC_CTYPE,
LANG): zh_TW, zh_HK, zh_MO 950 (Big5); zh_CN, zh_SG 936 (GBK); ja 932; ko 949; ru, uk,
bg, sr 1251; pl, cs, hu 1250; el 1253; tr 1254; others 1252.

Exit status: 0 done, 1 refused or failed, 2 usage error, 3 timed out (wait-close;
cycle: the drawer stayed open), 4 the drawer did not report open (open --verify;
cycle: in one cycle or more). A stop signal (Ctrl-C) ends a pulse early with the
close value written; cycle then prints and logs its summary and ends by the signal
(a shell shows 130 for Ctrl-C).
)";
}

} // namespace kestrune::cli
