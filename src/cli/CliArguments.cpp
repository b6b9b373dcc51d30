/*
 * Turns the words of the command line into checked options, a request for help or the version, or
 * a usage error. CommandLineParser declares the options and commands to CLI11, whose callbacks
 * only store the given texts in one GivenTexts. After that pass the general options are read first
 * and the command's arguments second, and the first text that does not fit ends the reading with
 * its message. The same class, built with a text lookup, lays out the help instead, so what is
 * read and what is described come from one set of declarations.
 */
#include "cli/CliArguments.h"

#include "cli/ArgumentValues.h"
#include "cli/CommandLineHelp.h"
#include "cli/CommandLineText.h"
#include "cli/DrawerTestArguments.h"
#include "core/SharedOptions.h"

#include <CLI/CLI.hpp>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <map>

namespace kestrune::cli {
namespace {

// The texts of the options and arguments as given, before they are read:
// CLI11 finds them (which command, which option, "--", --help), the readers
// of cli/ArgumentValues.h and cli/DrawerTestArguments.h check them.
struct GivenTexts {
    // Not given and given as empty are different here: nullopt leaves the choice to the program,
    // while an empty text ("--settings=") is refused by the readers.
    std::optional<std::string> settings;
    std::optional<std::string> codePage;
    std::optional<std::string> trace;
    std::optional<std::string> model;
    std::optional<std::string> simulateDrawer;
    // Every --input in the order given; readGeneralOptions sorts them into bytes, printer answer
    // and serial lines.
    std::vector<std::string> inputs;
    bool simulate = false;
    bool simulatePorts = false;
    bool json = false;
    bool allowSystemPorts = false;
    bool version = false;

    // Commands share these fields, which works because at most one command is accepted on a
    // command line.
    std::optional<std::string> drawer;  // open, cycle
    std::optional<std::string> name;    // add, remove; rename: the old name
    std::optional<std::string> newName; // rename
    std::vector<std::string> fields;    // add, set
    bool encoding = false;
    bool verify = false;
    bool probe = false;
    // The texts of the timing options. One interval serves open, wait-close and cycle alike, and
    // the help of each command names its own default.
    DrawerCheckTexts checks;
};

// An option whose text is kept as given; the last one given counts.
CLI::Option* addText(CLI::App& app, const std::string& name, std::optional<std::string>& target,
                     const std::string& type, const std::string& description)
{
    // The callback holds a reference to target, so target must live as long as app does. Storing
    // the text never fails, and a bad value is found later by a reader that has the program's own
    // words for it.
    return app
        .add_option_function<std::string>(name, [&target](const std::string& text) { target = text; }, description)
        ->type_name(type);
}

// A flag given a value ("--verify=yes"): a usage error, not a way to switch
// it off. Thrown from the flag's check, while CLI11 reads the command line.
struct FlagWithValue {
    std::string option;   // "--verify"
    std::string command;  // the command the flag belongs to; empty for a general one
};

CLI::Option* addFlag(CLI::App& app, const std::string& name, bool& target, const std::string& description)
{
    CLI::Option* flag = app.add_flag(name, target, description);
    // CLI11 hands a flag given alone (or as --flag=true) the value "true".
    const std::string command = app.get_parent() ? app.get_name() : std::string();
    // The names are captured by value because this runs while the command line is parsed, after
    // addFlag has returned. "--verify=false" is refused here as well, so a flag can only ever be
    // switched on.
    flag->each([option = flag->get_name(), command](const std::string& value) {
        if (value != "true")
            throw FlagWithValue{option, command};
    });
    return flag;
}

// A command's positional argument, kept as given.
CLI::Option* addArgument(CLI::App& command, const std::string& name, std::optional<std::string>& target,
                         const std::string& description)
{
    // CLI11 takes a name without leading dashes for a positional argument. It is not marked as
    // required, so when it is missing readCommandArguments says so rather than CLI11.
    return addText(command, name, target, "", description);
}

// The command line as CLI11 sees it: the general options, then one
// subcommand per command with its own options, arguments and --help.
// Its texts come through a TextLookup (cli/CommandLineText.h) when it lays
// out the help; the parser that reads the command line has none.
class CommandLineParser {
public:
    CommandLineParser(TextLookup text, std::size_t helpWidth)
        : m_text(text), m_app(text ? programDescription(text) : std::string(), "kestrunectl")
    {
        // The formatter and the settings below must be in place before addCommand runs: a CLI11
        // subcommand copies them from its parent when it is created, and a later change would not
        // reach it.
        if (text)
            m_app.formatter(std::make_shared<HelpFormatter>(text, helpWidth));
        m_app.require_subcommand(0, 1);  // "no command given" is said below
        m_app.fallthrough();             // the general options may follow COMMAND
        // Of "--model A --model B" the B counts. --input overrides this for itself, since each of
        // its values is wanted.
        m_app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
        m_app.option_defaults()->group(say(QT_TRANSLATE_NOOP("CliArguments", "Options")));
        if (text)
            m_app.footer(programFooter(text, helpWidth));
        // Without a name this removes the help flag CLI11 adds by itself. The program's own is
        // registered further down, after the general options and the commands.
        m_app.set_help_flag();
        addGeneralOptions();
        for (const CommandHelp& help : commandHelp())
            addCommand(help);
        m_app.set_help_flag("-h,--help", say(QT_TRANSLATE_NOOP("CliArguments",
                                                               "this help; kestrunectl COMMAND --help: the command's")));
        addFlag(m_app, "--version", m_given.version, say(QT_TRANSLATE_NOOP("CliArguments", "the version")));
    }

    // Goes from CLI11's pass to the checks in a fixed order: help, errors of form, version,
    // missing command, then the values. m_given is not cleared in between, so a parser reads one
    // command line and is then done with.
    ParsedCommandLine parse(const std::vector<std::string>& args)
    {
        // A usage error is said as JSON too when --json was given, also
        // when it stands after the argument that was wrong.
        const auto end = std::find(args.begin(), args.end(), std::string("--"));
        // The search stops at "--", because what follows is no option: in "add -- --json" the word
        // is a model's name and errors stay plain text.
        m_jsonAsked = std::find(args.begin(), end, std::string("--json")) != end;
        // Kept as typed and in the typed order, since the error messages look up the last argument
        // and what stands before the command's name.
        m_args = args;
        try {
            m_app.parse(forCli11(args));
        } catch (const CLI::CallForHelp&) {
            // CallForHelp is itself a ParseError, so it has to be caught before the general
            // handler. No value has been checked yet: "cycle --count x --help" shows the help and
            // does not complain about x.
            const CLI::App* given = command();
            return HelpRequest{generalOptions(), given ? std::optional<Command>(m_commands.at(given)) : std::nullopt};
        } catch (const FlagWithValue& flag) {
            // A command's flag is reported with its command, as in "open: --verify takes no
            // value"; a general one such as --json stands alone.
            return usage(note(QT_TRANSLATE_NOOP("CliArguments", "%1 takes no value"), {flag.option},
                              flag.command.empty() ? std::string() : flag.command + ": "));
        } catch (const CLI::ParseError& e) {
            return usage(message(e));
        }
        // An ordinary flag, looked at only once CLI11 has accepted the line: an unknown option
        // beside it is still an error, while a missing command is not.
        if (m_given.version)
            return VersionRequest{};
        const CLI::App* given = command();
        // Words left over without a command are judged by extraArgument first; the plain "no
        // command given" below is for a line with nothing left.
        if (!given && !m_app.remaining().empty())
            return usage(extraArgument(nullptr));
        if (!given)
            return usage(note(QT_TRANSLATE_NOOP("CliArguments", "no command given")));
        CliOptions options = generalOptions();
        // Set before the readers run, because readCommandArguments chooses by it what to check.
        options.command = m_commands.at(given);
        // When a general option and a command's argument are both wrong, only the general one is
        // reported.
        if (auto error = readGeneralOptions(options))
            return usage(*error);
        if (auto error = readCommandArguments(options))
            return usage(*error);
        return options;
    }

    // The help of the program, or of command.
    std::string help(std::optional<Command> command) const
    {
        for (const auto& [app, each] : m_commands) {
            // An empty command equals none of the entries, so the loop runs out and the program's
            // own help is returned.
            if (command == each)
                return app->help();
        }
        return m_app.help();
    }

private:
    // Whether name ("--probe") is a flag of the program or of a command.
    bool isFlag(const std::string& name) const
    {
        const auto flagIn = [&](const CLI::App& app) {
            const CLI::Option* option = app.get_option_no_throw(name);
            // CLI11 expects no items after a flag, and at least one after an option with a value.
            return option && option->get_items_expected_max() == 0;
        };
        if (flagIn(m_app))
            return true;
        // Asked before CLI11 has parsed anything, so the command in use is not known yet and the
        // flags of all of them are searched. The empty filter makes get_subcommands return the
        // declared commands instead of the ones given.
        const std::vector<const CLI::App*> commands = m_app.get_subcommands({});
        return std::any_of(commands.begin(), commands.end(), [&](const CLI::App* command) { return flagIn(*command); });
    }

    // The arguments as CLI11 takes them, from the back. "--name=" becomes
    // "--name" and an empty text, so that an empty value is read as one (and
    // refused by the option's reader) instead of taking the next argument.
    // CLI11 reads a flag with an empty value as the flag given alone: a
    // flag's "--name=" reaches the flag's check with a value that is not
    // "true", and so is refused as a flag given a value.
    std::vector<std::string> forCli11(const std::vector<std::string>& args) const
    {
        std::vector<std::string> out;
        bool optionsEnded = false;
        for (const std::string& arg : args) {
            // From "--" on, the words are passed through unchanged, the "--" itself included, so a
            // name that ends in "=" keeps it.
            optionsEnded = optionsEnded || arg == "--";
            // The shortest match is "--a=", four characters. The first "=" must also be the last
            // character: "--model=a=" has a value and is left as it is.
            if (!optionsEnded && arg.size() > 3 && arg.starts_with("--") && arg.find('=') == arg.size() - 1) {
                const std::string name = arg.substr(0, arg.size() - 1);
                if (isFlag(name)) {
                    out.push_back(name + "=\"\"");
                } else {
                    // "--trace=" goes on as "--trace" and an empty word, which readGeneralOptions
                    // later answers with "--trace needs a file name".
                    out.push_back(name);
                    out.emplace_back();
                }
            } else {
                out.push_back(arg);
            }
        }
        return {out.rbegin(), out.rend()};
    }

    // Uses what the scan in parse found and not m_given.json, which may still be unset when CLI11
    // stops at an error before it gets to --json.
    UsageError usage(Message message) const { return UsageError{std::move(message), m_jsonAsked}; }

    // source (a QT_TRANSLATE_NOOP text of this file) with args, after prefix.
    static Message note(const char* source, std::vector<std::string> args = {}, std::string prefix = {})
    {
        return Message{"CliArguments", source, std::move(args), std::move(prefix)};
    }

    // source (a QT_TRANSLATE_NOOP text of this file) in the run's language.
    // As written in a parser that only reads the command line (no
    // TextLookup): CLI11 takes an option of no group for a hidden one, and
    // a hidden one has no name.
    std::string say(const char* source) const { return m_text ? m_text("CliArguments", source) : source; }

    // A shared option's description (core/SharedOptions.h), and then own,
    // a sentence of kestrunectl's (a QT_TRANSLATE_NOOP text of this file).
    std::string sharedDescription(const SharedOptionText& option, const char* own) const
    {
        // A parser that only reads the command line shows no descriptions, so the shared texts are
        // not looked up.
        if (!m_text)
            return std::string();
        const std::string description = m_text(kSharedOptionsContext, option.description);
        if (!own)
            return description;
        // Both texts go in with one arg call: with two, a "%" and digit inside the first text
        // could be taken for the second one's place.
        return QString::fromStdString(m_text(kSharedOptionsContext, withOwnSentence()))
            .arg(QString::fromStdString(description), QString::fromStdString(say(own)))
            .toStdString();
    }

    CLI::Option* addShared(SharedOption which, std::optional<std::string>& target, const char* own = nullptr)
    {
        // Name, value name and description all come from the shared table; kestrunectl adds at
        // most one sentence of its own.
        const SharedOptionText& option = sharedOption(which);
        return addText(m_app, std::string("--") + option.name, target, option.valueName,
                       sharedDescription(option, own));
    }

    CLI::Option* addSharedFlag(SharedOption which, bool& target)
    {
        const SharedOptionText& option = sharedOption(which);
        return addFlag(m_app, std::string("--") + option.name, target, sharedDescription(option, nullptr));
    }

    void addGeneralOptions()
    {
        addShared(SharedOption::Settings, m_given.settings,
                  QT_TRANSLATE_NOOP("CliArguments", "Default: see \"Settings file\" below."));
        addShared(SharedOption::CodePage, m_given.codePage,
                  QT_TRANSLATE_NOOP("CliArguments", "See \"Code page\" below."));
        addText(m_app, "--model", m_given.model, "NAME",
                say(QT_TRANSLATE_NOOP("CliArguments",
                                      "the model to act on, by exact name (default: the first by name)")));
        addSharedFlag(SharedOption::Simulate, m_given.simulate);
        addSharedFlag(SharedOption::SimulatePorts, m_given.simulatePorts);
        addShared(SharedOption::Trace, m_given.trace,
                  QT_TRANSLATE_NOOP("CliArguments", "\"-\": standard output."));
        // Does not go through addText, which keeps a single text: this option fills a list, and
        // TakeAll replaces the TakeLast default so that earlier values are not dropped.
        m_app.add_option("--input", m_given.inputs,
                         say(QT_TRANSLATE_NOOP("CliArguments",
                                               "simulated bus: reads of PORT return BYTE (hexadecimal; "
                                               "repeatable). --input printer=BYTE: simulated printers answer "
                                               "a status query with BYTE (default 16). --input serial=LINES: "
                                               "the modem lines of simulated serial drawers that read high "
                                               "(ri, dsr, cts, dcd separated by commas; default none)")))
            ->type_name("PORT=BYTE")
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        addFlag(m_app, "--json", m_given.json,
                say(QT_TRANSLATE_NOOP("CliArguments", "list, show, status, wait-close, open --verify, cycle, check "
                                                      "and scan print JSON objects, one a line; errors too, as "
                                                      "{\"error\": ..., \"exit\": N}")));
        addShared(SharedOption::SimulateDrawer, m_given.simulateDrawer);
        addFlag(m_app, "--allow-system-ports", m_given.allowSystemPorts,
                say(QT_TRANSLATE_NOOP("CliArguments",
                                      "for this one command, let a model use a system port (DMA, "
                                      "interrupt controllers, timer, keyboard controller, CMOS, "
                                      "APM/SMI, ATA disks, PCI configuration) as open port, status "
                                      "port or in its GPIO set-up; only for a board that really "
                                      "needs it. Port FFFF stays refused: a 16-bit write there "
                                      "faults the CPU")));
    }

    // Declares one command and binds its arguments to m_given. Nothing is required or checked at
    // this point; a new argument also needs its reading in readCommandArguments.
    void addCommand(const CommandHelp& help)
    {
        CLI::App* sub = m_app.add_subcommand(help.name, m_text ? m_text("CommandLineHelp", help.description) : "")
                            ->group(say(QT_TRANSLATE_NOOP("CliArguments", "Commands")));
        // The way back from CLI11's object to the Command. parse looks the given command up with
        // at(), which throws for one that was not entered here.
        m_commands.emplace(sub, help.command);
        DrawerCheckTexts& checks = m_given.checks;
        const std::string drawerNumber = say(QT_TRANSLATE_NOOP("CliArguments", "1 or 2"));
        const std::string modelByName = say(QT_TRANSLATE_NOOP("CliArguments", "the model, by exact name"));
        // Without a default, a compiler can warn when a new Command has no case here.
        switch (help.command) {
        case Command::Show:
            addFlag(*sub, "--encoding", m_given.encoding,
                    say(QT_TRANSLATE_NOOP("CliArguments", "which settings file is read, and in which encoding")));
            break;
        case Command::Open:
            addArgument(*sub, "DRAWER", m_given.drawer, drawerNumber);
            addFlag(*sub, "--verify", m_given.verify,
                    say(QT_TRANSLATE_NOOP("CliArguments",
                                          "then read the status until it reads open; exit 4 when it does not")));
            // The numbers in parentheses are only words of the help. An option not given leaves
            // its text unset, and readOpenOptions gets it that way, so a changed default has to be
            // changed in the help too.
            addText(*sub, "--within", checks.within, "MS",
                    say(QT_TRANSLATE_NOOP("CliArguments", "--verify: how long, counted from the pulse (1000)")));
            addText(*sub, "--interval", checks.interval, "MS",
                    say(QT_TRANSLATE_NOOP("CliArguments", "--verify: how often the status is read (10)")));
            break;
        case Command::Add:
            addArgument(*sub, "NAME", m_given.name,
                        say(QT_TRANSLATE_NOOP("CliArguments",
                                              "the new model's name (after \"--\" when it starts with \"-\")")));
            // Bound to a list, so this positional takes each FIELD=TEXT word after the name. The
            // empty type name keeps CLI11 from putting a type word of its own behind it in the
            // help.
            sub->add_option("FIELD=TEXT", m_given.fields,
                            say(QT_TRANSLATE_NOOP("CliArguments",
                                                  "fields, as for set; those not given keep the --model values")))
                ->type_name("");
            break;
        case Command::Set:
            sub->add_option("FIELD=TEXT", m_given.fields,
                            say(QT_TRANSLATE_NOOP("CliArguments", "the fields to change (see kestrunectl --help)")))
                ->type_name("");
            break;
        case Command::Remove:
            addArgument(*sub, "NAME", m_given.name, modelByName);
            break;
        case Command::Rename:
            // Positionals are filled in the order they are declared, so OLD must come before NEW.
            addArgument(*sub, "OLD", m_given.name, modelByName);
            addArgument(*sub, "NEW", m_given.newName, say(QT_TRANSLATE_NOOP("CliArguments", "its new name")));
            break;
        case Command::WaitClose:
            addText(*sub, "--timeout", checks.timeout, "S",
                    say(QT_TRANSLATE_NOOP("CliArguments", "give up after S seconds, exit 3 (default: never)")));
            addText(*sub, "--interval", checks.interval, "MS",
                    say(QT_TRANSLATE_NOOP("CliArguments", "read the status every MS milliseconds (100)")));
            break;
        case Command::Cycle:
            addArgument(*sub, "DRAWER", m_given.drawer, drawerNumber);
            addText(*sub, "--count", checks.count, "N", say(QT_TRANSLATE_NOOP("CliArguments", "how many cycles (10)")));
            addText(*sub, "--within", checks.within, "MS",
                    say(QT_TRANSLATE_NOOP("CliArguments", "how long it may take to report open, from the pulse "
                                                          "(1000)")));
            addText(*sub, "--close-timeout", checks.closeTimeout, "S",
                    say(QT_TRANSLATE_NOOP("CliArguments",
                                          "how long it may stay open before the run stops, exit 3 (30)")));
            addText(*sub, "--pause", checks.pause, "MS",
                    say(QT_TRANSLATE_NOOP("CliArguments", "the pause after each cycle (1000)")));
            addText(*sub, "--interval", checks.interval, "MS",
                    say(QT_TRANSLATE_NOOP("CliArguments", "read the status every MS milliseconds (10)")));
            addText(*sub, "--log", checks.log, "FILE",
                    say(QT_TRANSLATE_NOOP("CliArguments", "append JSON lines (start, each cycle, summary) to FILE, "
                                                          "created with mode 0640")));
            break;
        case Command::Scan:
            addFlag(*sub, "--probe", m_given.probe,
                    say(QT_TRANSLATE_NOOP("CliArguments",
                                          "also send each device the status query (this writes to them)")));
            break;
        // These take no arguments of their own. They are listed so that the switch stays complete.
        case Command::List:
        case Command::Status:
        case Command::OpenPort:
        case Command::Check:
            break;
        }
    }

    // The command given, or nullptr.
    const CLI::App* command() const
    {
        // Without a filter, get_subcommands returns the commands found on the command line, and at
        // most one is allowed. Also used after CLI11 has thrown, to name the command in the
        // message.
        const auto given = m_app.get_subcommands();
        return given.empty() ? nullptr : given.front();
    }

    // The options that need no reading: enough for --help's last line.
    CliOptions generalOptions() const
    {
        CliOptions options;
        // An unset --settings and an empty one look the same from here on, which is why
        // readGeneralOptions tests m_given instead.
        options.settings = m_given.settings.value_or(std::string());
        options.codePage = m_given.codePage;
        return options;
    }

    // Fills options and returns nullopt, or returns the first error found; options is then only
    // partly filled, and parse drops it.
    std::optional<Message> readGeneralOptions(CliOptions& options) const
    {
        options.simulate = m_given.simulate;
        options.simulatePorts = m_given.simulatePorts;
        options.json = m_given.json;
        options.allowSystemPorts = m_given.allowSystemPorts;
        options.model = m_given.model;
        if (m_given.settings && m_given.settings->empty())
            return note(QT_TRANSLATE_NOOP("CliArguments", "--settings needs a file name"));
        if (m_given.codePage && m_given.codePage->empty())
            return note(QT_TRANSLATE_NOOP("CliArguments", "--codepage needs a code page name"));  // the name is checked once Qt runs
        if (m_given.trace) {
            if (m_given.trace->empty())
                return note(QT_TRANSLATE_NOOP("CliArguments", "--trace needs a file name"));
            options.trace = m_given.trace;
        }
        for (const std::string& text : m_given.inputs) {
            // The named forms are tried first. "printer=16" sets the answer to 0x16 and "201=10"
            // makes port 0x201 read 0x10, while "printer=zz" fits none of the three and gets the
            // common message. A later printer= or serial= replaces an earlier one; port bytes add
            // up.
            if (const auto answer = parsePrinterAnswer(text)) {
                options.printerAnswer = *answer;
            } else if (const auto lines = parseSerialLines(text)) {
                options.serialLines = *lines;
            } else if (const auto input = parseInputByte(text)) {
                options.inputs.push_back(*input);
            } else {
                return note(QT_TRANSLATE_NOOP("CliArguments",
                                                    "--input takes PORT=BYTE or printer=BYTE in hexadecimal (port up "
                                                    "to FFFF, byte up to FF), or serial=LINES (ri, dsr, cts, dcd "
                                                    "separated by commas, or none), got \"%1\""), {text});
            }
        }
        if (m_given.simulateDrawer) {
            DrawerBehaviourError error;
            options.simulatedDrawer = parseDrawerBehaviour(*m_given.simulateDrawer, error);
            if (!options.simulatedDrawer) {
                // The sentence belongs to the translation context of the drawer behaviour texts,
                // not to this file's, so note() cannot build this message. The offending item is
                // passed along only when there is one.
                return Message{kDrawerBehaviourTextContext, error.sentence,
                               error.item ? std::vector<std::string>{*error.item} : std::vector<std::string>{}, {}};
            }
        }
        // The combinations are checked after all options are read, so it does not matter whether
        // --simulate stands before or after the option that needs it.
        if (!options.inputs.empty() && options.realPorts())
            return note(QT_TRANSLATE_NOOP("CliArguments", "--input sets bytes of the simulated bus: it needs --simulate"));
        if (options.simulatedDrawer && options.realPorts())
            return note(QT_TRANSLATE_NOOP("CliArguments", "--simulate-drawer puts a drawer on the simulated bus: it needs --simulate"));
        // Asks for --simulate itself: unlike the two checks above, this one and the next are not
        // satisfied by --simulate-ports alone.
        if (options.printerAnswer && !options.simulate)
            return note(QT_TRANSLATE_NOOP("CliArguments", "--input printer=BYTE sets the simulated printers' answer: it needs --simulate"));
        if (options.serialLines && !options.simulate)
            return note(QT_TRANSLATE_NOOP("CliArguments", "--input serial=LINES sets the lines of simulated serial drawers: it needs --simulate"));
        return std::nullopt;
    }

    std::optional<Message> readDrawer(CliOptions& options, const char* command) const
    {
        // An unset optional is unequal to both texts, so a missing DRAWER and a "3" get the same
        // message, and beyond this test there is a value to read. The comparison is on the text:
        // "01" is refused.
        if (m_given.drawer != "1" && m_given.drawer != "2")
            return note(QT_TRANSLATE_NOOP("CliArguments", "%1 takes the drawer number, 1 or 2"), {command});
        options.drawer = *m_given.drawer == "1" ? 1 : 2;
        return std::nullopt;
    }

    std::optional<Message> readFields(CliOptions& options) const
    {
        // Stops at the first field that does not fit. A field given twice is kept twice, in the
        // order typed.
        for (const std::string& text : m_given.fields) {
            Message error;
            const auto field = parseFieldText(text, error);
            if (!field)
                return error;
            options.fields.push_back(*field);
        }
        return std::nullopt;
    }

    std::optional<Message> readCommandArguments(CliOptions& options) const
    {
        // Copied for every command: where a command does not declare the flag, it is simply false.
        options.showEncoding = m_given.encoding;
        options.verify = m_given.verify;
        options.probe = m_given.probe;
        switch (options.command) {
        case Command::Open:
            // The drawer number is checked before the timing options, so it is the one reported
            // when both are wrong.
            if (auto error = readDrawer(options, "open"))
                return error;
            return readOpenOptions(m_given.checks, options);
        case Command::Cycle:
            if (auto error = readDrawer(options, "cycle"))
                return error;
            return readCycleOptions(m_given.checks, options);
        case Command::WaitClose:
            return readWaitCloseOptions(m_given.checks, options);
        case Command::Add:
            if (!m_given.name)
                return note(QT_TRANSLATE_NOOP("CliArguments", "add needs the model NAME"));
            options.name = *m_given.name;
            // Unlike set, add accepts an empty list of fields: those not given keep the --model
            // values.
            return readFields(options);
        case Command::Set:
            if (m_given.fields.empty())
                return note(QT_TRANSLATE_NOOP("CliArguments", "set needs one FIELD=TEXT or more (kestrunectl set --help)"));
            return readFields(options);
        case Command::Remove:
            if (!m_given.name)
                return note(QT_TRANSLATE_NOOP("CliArguments", "remove needs the model NAME"));
            options.name = *m_given.name;
            return std::nullopt;
        case Command::Rename:
            // NEW is filled after OLD, so testing NEW alone covers both, and m_given.name has a
            // value below.
            if (!m_given.newName)
                return note(QT_TRANSLATE_NOOP("CliArguments", "rename needs the model's OLD name and its NEW name"));
            options.name = *m_given.name;
            options.newName = *m_given.newName;
            return std::nullopt;
        case Command::List:
        case Command::Show:
        case Command::Status:
        case Command::OpenPort:
        case Command::Check:
        case Command::Scan:
            return std::nullopt;
        }
        // Reached only with a value that is no Command; each real one has returned above.
        return std::nullopt;
    }

    // CLI11's finding in the words of the rest of the command line.
    Message message(const CLI::ParseError& error) const
    {
        const CLI::App* given = command();
        const std::string prefix = given ? given->get_name() + ": " : std::string();
        // Left-over words are reworded by extraArgument, which can tell a mistyped option from a
        // word too many.
        if (dynamic_cast<const CLI::ExtrasError*>(&error))
            return extraArgument(given);
        // Flags take no value (FlagWithValue), so CLI11 finds too few
        // arguments only when the command line ends where an option's value
        // should follow: the last argument is that option.
        if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) && !m_args.empty()) {
            // The command's own options are searched before the general ones, and only they get
            // the prefix: "cycle 1 --count" gives "cycle: --count needs a value", but "open 1
            // --trace" gives "--trace needs a value".
            const CLI::Option* option = given ? given->get_option_no_throw(m_args.back()) : nullptr;
            const bool ofCommand = option != nullptr;
            if (!option)
                option = m_app.get_option_no_throw(m_args.back());
            if (option) {
                return note(QT_TRANSLATE_NOOP("CliArguments", "%1 needs a value"), {option->get_name()},
                            ofCommand ? prefix : std::string());
            }
        }
        // CLI11's own English for the rest: no option here is required,
        // typed or checked by CLI11, so no command line is known to get here.
        return Message{nullptr, error.what(), {}, prefix};
    }

    // Whether word stands after the command's name on the command line.
    bool afterCommand(const std::string& word, const CLI::App* given) const
    {
        const auto name = std::find(m_args.begin(), m_args.end(), given->get_name());
        // True when word is not among the arguments before the command's name. In "open --bogus"
        // nothing stands before the name, so it is true; in "--bogus open" the word is found
        // first, so it is false.
        return std::find(m_args.begin(), name, word) == name;
    }

    // The first argument nothing took.
    Message extraArgument(const CLI::App* given) const
    {
        // With true, the words a command left over are included, not just those of the program.
        std::vector<std::string> left = m_app.remaining(true);
        // A "--" in front is not the word to report. It tells that options had ended, so a word
        // with a dash after it is one argument too many and not an unknown option.
        const bool optionsEnded = !left.empty() && left.front() == "--";
        if (optionsEnded)
            left.erase(left.begin());
        const std::string word = left.empty() ? std::string() : left.front();
        const std::string prefix = given ? given->get_name() + ": " : std::string();
        // Only the "--" was left, as in "list --".
        if (word.empty()) {
            return given ? note(QT_TRANSLATE_NOOP("CliArguments", "unexpected \"--\""), {}, prefix)
                         : note(QT_TRANSLATE_NOOP("CliArguments", "no command given"));
        }
        // A lone "-" is not an option and is reported as an argument or a command.
        if (!optionsEnded && word.size() > 1 && word.starts_with('-')) {
            // An option before the command's name was meant for the program, so the message
            // carries no command prefix.
            if (!given || !afterCommand(word, given))
                return note(QT_TRANSLATE_NOOP("CliArguments", "unknown option \"%1\""), {word});
            // Having a NAME or OLD argument marks the commands that take a model's name. There
            // "add -x" may be meant as a name, so the message explains the "--".
            if (given->get_option_no_throw("NAME") || given->get_option_no_throw("OLD")) {
                return note(QT_TRANSLATE_NOOP("CliArguments", "unknown option \"%1\" (a model name that "
                                                              "starts with \"-\" goes after \"--\")"),
                            {word}, prefix);
            }
            return note(QT_TRANSLATE_NOOP("CliArguments", "unknown option \"%1\""), {word}, prefix);
        }
        if (given)
            return note(QT_TRANSLATE_NOOP("CliArguments", "unexpected argument \"%1\""), {word}, prefix);
        // Without a command, the first word left over is the one that was meant as a command:
        // "opne 1" gives unknown command "opne".
        return note(QT_TRANSLATE_NOOP("CliArguments", "unknown command \"%1\""), {word});
    }

    // Null in a parser that only reads the command line; each use tests it first.
    TextLookup m_text;
    CLI::App m_app;
    std::vector<std::string> m_args;
    // The option callbacks in m_app write here by reference, so a parser has to stay where it was
    // built.
    GivenTexts m_given;
    // The keys point to subcommands owned by m_app.
    std::map<const CLI::App*, Command> m_commands;
    bool m_jsonAsked = false;
};

} // namespace

// Goes by the command alone, whatever its options say. Scan counts as not using the ports, with
// --probe too. A new Command has to be put into one of the two lists.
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
    case Command::Remove:
    case Command::Rename:
    case Command::Check:
    case Command::Scan:
        return false;
    }
    // A value that is no Command counts as using the ports.
    return true;
}

// Each call builds its own parser, since the texts given stay in it. The width has no effect here:
// it is used only together with texts.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args)
{
    // No texts: nothing of what a person reads is made before Qt runs.
    CommandLineParser parser(nullptr, kDefaultHelpWidth);
    return parser.parse(args);
}

std::string helpText(const HelpRequest& request, TextLookup text, std::size_t width)
{
    // Built anew with the texts, because CLI11 takes the descriptions when the options are
    // declared. Nothing is parsed with this parser.
    const CommandLineParser parser(text, width);
    return parser.help(request.command);
}

} // namespace kestrune::cli
