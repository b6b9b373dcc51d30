// kestrunectl's command line: what the commands and options set (the drawer
// checks' defaults included), the help of each command, "--" and model
// names that start with '-', and the usage errors, including those said as
// JSON.

#include "cli/ArgumentValues.h"
#include "cli/CliArguments.h"
#include "drawer/printer/ModemLines.h"

#include <gtest/gtest.h>

using namespace kestrune;
using namespace kestrune::cli;

namespace {

// Checks what parseCommandLine() makes of an argument list: options, a usage error or a help
// request, held in one variant. The parsed() helper unwraps the options for tests of valid lines;
// on a usage error it records a failure and returns default options, so the caller's remaining
// checks still run. Tests of bad lines and of help take the variant apart themselves. Three
// parameterised suites run tables of cases through one test body each, comparing whole values or
// the exact message. The serial line texts go straight to parseSerialLines(), without a command
// line around them.
CliOptions parsed(const std::vector<std::string>& args)
{
    const ParsedCommandLine p = parseCommandLine(args);
    if (const auto* error = std::get_if<UsageError>(&p))
        ADD_FAILURE() << "usage error: " << shown(error->message).toStdString();
    const auto* options = std::get_if<CliOptions>(&p);
    return options ? *options : CliOptions{};
}

// Gives cycle nothing but its drawer number, so the remaining fields show what a user gets without
// options. A changed default has to be changed here as well.
TEST(DrawerCheckArguments, Defaults)
{
    const CliOptions o = parsed({"cycle", "2"});
    EXPECT_EQ(o.command, Command::Cycle);
    EXPECT_EQ(o.drawer, 2);
    EXPECT_EQ(o.count, 10);
    EXPECT_EQ(o.withinMs, 1000u);
    EXPECT_EQ(o.checkIntervalMs, 10u);
    // Held in milliseconds, although --close-timeout is given in seconds: the default is 30 s.
    EXPECT_EQ(o.closeTimeoutMs, 30000u);
    EXPECT_EQ(o.pauseMs, 1000u);
    EXPECT_FALSE(o.log);
    EXPECT_FALSE(o.json);
    EXPECT_FALSE(o.verify);
    EXPECT_FALSE(o.simulatedDrawer);

    const CliOptions open = parsed({"open", "1"});
    EXPECT_FALSE(open.verify);
}

TEST(DrawerCheckArguments, EveryOptionInBothSpellings)
{
    // Mixes "--option value" with "--option=value" and puts options on both sides of the drawer
    // number. The units differ: --within=250 stays 250 ms, while --close-timeout 2.5 is in seconds
    // and becomes 2500 ms. A pause of 0 is accepted as a value and replaces the default of 1000.
    const CliOptions c = parsed({"--json", "cycle", "1", "--count", "3", "--within=250", "--close-timeout", "2.5",
                                 "--pause=0", "--interval", "5", "--log", "drawer.log"});
    EXPECT_TRUE(c.json);
    EXPECT_EQ(c.count, 3);
    EXPECT_EQ(c.withinMs, 250u);
    EXPECT_EQ(c.closeTimeoutMs, 2500u);
    EXPECT_EQ(c.pauseMs, 0u);
    EXPECT_EQ(c.checkIntervalMs, 5u);
    EXPECT_EQ(c.log, "drawer.log");

    // For open, --within and --interval are accepted because --verify is there too, and --verify
    // may come after --within. A limit of 0 ms is valid.
    const CliOptions v = parsed({"open", "2", "--within", "0", "--verify", "--interval=20"});
    EXPECT_TRUE(v.verify);
    EXPECT_EQ(v.drawer, 2);
    EXPECT_EQ(v.withinMs, 0u);
    EXPECT_EQ(v.checkIntervalMs, 20u);
    // The word --interval fills checkIntervalMs for open and cycle; intervalMs is a separate
    // field, so setting one must leave the other at its default.
    EXPECT_EQ(v.intervalMs, kDefaultPollIntervalMs);  // wait-close's own interval stays
}

struct DrawerTextCase {
    const char* text;
    DrawerBehaviour expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's text in its output;
// without it the struct would be shown as raw bytes.
void PrintTo(const DrawerTextCase& c, std::ostream* os) { *os << c.text; }

// The arguments follow the member order of DrawerBehaviour, since the braces fill it by position.
// The defaulted ones stand for items a text does not mention, so a case spells out just what it
// changes.
DrawerBehaviour behaviour(std::uint32_t openMs, std::uint32_t closeAfterMs, std::uint32_t failEvery = 0,
                     bool neverOpen = false, bool neverClose = false)
{
    return {openMs, closeAfterMs, failEvery, neverOpen, neverClose};
}

class SimulatedDrawerText : public ::testing::TestWithParam<DrawerTextCase> {};

TEST_P(SimulatedDrawerText, ItemsSetWhatTheyName)
{
    const CliOptions o = parsed({"--simulate", "--simulate-drawer", GetParam().text, "status"});
    // Has to be an ASSERT: the next line dereferences the optional, which must not happen when it
    // is empty.
    ASSERT_TRUE(o.simulatedDrawer);
    EXPECT_EQ(*o.simulatedDrawer, GetParam().expected) << GetParam().text;
}

// Items a text leaves out keep 80 ms to open and 2000 ms to close. So "open-ms=5" expects (5,
// 2000), and "never-close,open-ms=1500" expects 1500 and 2000 with the last flag set. Items may
// come in either order, and 0 is a valid time. The lambda names the tests by index, because
// GoogleTest allows no punctuation such as '=' or ',' in a test name.
INSTANTIATE_TEST_SUITE_P(Texts, SimulatedDrawerText, ::testing::Values(
    DrawerTextCase{"open-ms=80,close-after=2000", behaviour(80, 2000)},
    DrawerTextCase{"open-ms=5", behaviour(5, 2000)},
    DrawerTextCase{"close-after=0,open-ms=0", behaviour(0, 0)},
    DrawerTextCase{"fail-every=20", behaviour(80, 2000, 20)},
    DrawerTextCase{"never-open", behaviour(80, 2000, 0, true)},
    DrawerTextCase{"never-close,open-ms=1500", behaviour(1500, 2000, 0, false, true)}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// One bad command line, the whole message it must give, and whether the error is marked to be said
// as JSON.
struct UsageCase {
    std::vector<std::string> args;
    const char* message;
    bool json;
};
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.message; }

class UsageErrors : public ::testing::TestWithParam<UsageCase> {};

// The message is compared in full, so rewording one in the parser means changing its case here.
// The ASSERT guards the pointer, which is null when the line was accepted or asked for help.
TEST_P(UsageErrors, SayWhatIsWrong)
{
    const ParsedCommandLine p = parseCommandLine(GetParam().args);
    const auto* error = std::get_if<UsageError>(&p);
    ASSERT_TRUE(error);
    EXPECT_EQ(shown(error->message).toStdString(), GetParam().message);
    EXPECT_EQ(error->json, GetParam().json);
}

// Errors about a command's own options and arguments mostly start with the command's name; those
// about general options do not. The JSON mark does not depend on where parsing failed: in "--bogus
// --json list" the first word is at fault, yet --json behind it still counts. It does not count
// when it is itself refused, as in "--json=yes", or when it follows "--", where it is read as a
// plain word. A case inserted in the middle shifts the index, and so the test name, of those after
// it.
INSTANTIATE_TEST_SUITE_P(Arguments, UsageErrors, ::testing::Values(
    // The simulated drawer never stands in front of real ports.
    UsageCase{{"--simulate-drawer", "open-ms=80", "open", "1"},
              "--simulate-drawer puts a drawer on the simulated bus: it needs --simulate", false},
    UsageCase{{"--simulate", "--simulate-drawer", "open-ms=80,sticky", "status"},
              "--simulate-drawer: sticky is not one of open-ms=MS, close-after=MS, fail-every=N, never-open, "
              "never-close", false},
    UsageCase{{"--simulate", "--simulate-drawer", "fail-every=0", "status"},
              "--simulate-drawer: fail-every=0 needs a number of pulses, 1 or more", false},
    UsageCase{{"--simulate", "--simulate-drawer", "open-ms=80,,never-open", "status"},
              "--simulate-drawer: an empty item (two commas, or one at an end)", false},
    UsageCase{{"open", "1", "--within", "100"}, "open: --within and --interval belong to --verify", false},
    UsageCase{{"open", "1", "--verify", "--log", "x"}, "open: unknown option \"--log\"", false},
    UsageCase{{"cycle"}, "cycle takes the drawer number, 1 or 2", false},
    UsageCase{{"cycle", "1", "--count", "0"}, "cycle: --count takes a number of cycles from 1 to 1000000, got \"0\"",
              false},
    UsageCase{{"cycle", "1", "--close-timeout", "-1"},
              "cycle: --close-timeout takes seconds (a number from 0 to 86400), got \"-1\"", false},
    UsageCase{{"cycle", "1", "--pause"}, "cycle: --pause needs a value", false},
    UsageCase{{"cycle", "1", "--log="}, "cycle: --log needs a file name", false},
    // Said as JSON too once --json is given, wherever it stands among the options.
    UsageCase{{"--json", "cycle", "1", "--count", "x"},
              "cycle: --count takes a number of cycles from 1 to 1000000, got \"x\"", true},
    UsageCase{{"--bogus", "--json", "list"}, "unknown option \"--bogus\"", true},
    UsageCase{{"--json"}, "no command given", true},
    UsageCase{{"--json=yes", "list"}, "--json takes no value", false},
    UsageCase{{"--", "--json"}, "unknown command \"--json\"", false},
    // The command line as a parser for subcommands reads it.
    UsageCase{{"list", "--bogus"}, "list: unknown option \"--bogus\"", false},
    UsageCase{{"list", "extra"}, "list: unexpected argument \"extra\"", false},
    UsageCase{{"frobnicate"}, "unknown command \"frobnicate\"", false},
    UsageCase{{"--", "list"}, "no command given", false},
    UsageCase{{"open", "1", "2"}, "open: unexpected argument \"2\"", false},
    UsageCase{{"open", "1", "--verify=yes"}, "open: --verify takes no value", false},
    // An empty value is a value all the same.
    UsageCase{{"open", "1", "--verify="}, "open: --verify takes no value", false},
    UsageCase{{"scan", "--probe="}, "scan: --probe takes no value", false},
    UsageCase{{"--simulate=", "status"}, "--simulate takes no value", false},
    UsageCase{{"list", "--json="}, "--json takes no value", false},
    UsageCase{{"cycle", "1", "--log=", "--count", "3"}, "cycle: --log needs a file name", false},
    UsageCase{{"--settings=", "list"}, "--settings needs a file name", false},
    UsageCase{{"--settings"}, "--settings needs a value", false},
    UsageCase{{"add"}, "add needs the model NAME", false},
    UsageCase{{"add", "-x"}, "add: unknown option \"-x\" (a model name that starts with \"-\" goes after \"--\")", false},
    UsageCase{{"rename", "-a", "b"},
              "rename: unknown option \"-a\" (a model name that starts with \"-\" goes after \"--\")", false},
    UsageCase{{"add", "Pad", "--", "-x"}, "expected FIELD=TEXT, got \"-x\"", false},
    UsageCase{{"set"}, "set needs one FIELD=TEXT or more (kestrunectl set --help)", false},
    UsageCase{{"set", "--json"}, "set needs one FIELD=TEXT or more (kestrunectl set --help)", true},
    UsageCase{{"remove"}, "remove needs the model NAME", false},
    UsageCase{{"remove", "a", "b"}, "remove: unexpected argument \"b\"", false},
    UsageCase{{"rename", "a"}, "rename needs the model's OLD name and its NEW name", false},
    UsageCase{{"check", "x"}, "check: unexpected argument \"x\"", false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Each command has its own help, and --help anywhere before "--" asks for it.
TEST(CommandHelp, EveryCommandHasItsOwn)
{
    // The list is written out by hand, so a new command is covered once its word is added here.
    for (const char* command : {"list", "show", "open", "status", "open-port", "add", "set", "remove", "rename",
                                "check", "wait-close", "cycle", "scan"}) {
        for (const char* flag : {"--help", "-h"}) {
            // No drawer number, NAME or field is given, so this also shows that a help request
            // wins over the error for a missing argument: "cycle" alone is refused, "cycle --help"
            // is not. The general option in front checks that the command is still recognised
            // after it.
            const ParsedCommandLine p = parseCommandLine({"--settings", "x.ini", command, flag});
            const auto* help = std::get_if<HelpRequest>(&p);
            ASSERT_TRUE(help) << command << " " << flag;
            EXPECT_TRUE(help->command) << command;
            const std::string text = helpText(*help);
            EXPECT_TRUE(text.starts_with(std::string("Usage: kestrunectl [OPTIONS] ") + command)) << text;
        }
    }
    // With no command on the line the request carries no command and the text is the general help.
    // The options read before --help travel with the request.
    const ParsedCommandLine whole = parseCommandLine({"--codepage", "950", "--help"});
    const auto* help = std::get_if<HelpRequest>(&whole);
    ASSERT_TRUE(help);
    EXPECT_FALSE(help->command);
    EXPECT_EQ(help->options.codePage, "950");  // --help's last line names the settings file it reads
    EXPECT_NE(helpText(*help).find("rename [--] OLD NEW"), std::string::npos);
    EXPECT_NE(helpText(*help).find("--allow-system-ports"), std::string::npos);
}

TEST(CommandArguments, NamesThatStartWithAMinusOnlyAfterTheEndOfOptions)
{
    // After "--" the word "--help" is the model's name and no longer a request for help, while the
    // words behind the name are still split at '=' into fields.
    const CliOptions added = parsed({"add", "--", "--help", "openaddr=48F"});
    EXPECT_EQ(added.command, Command::Add);
    EXPECT_EQ(added.name, "--help");
    // Stops the test before fields[0] is read from an empty vector.
    ASSERT_EQ(added.fields.size(), 1u);
    EXPECT_EQ(added.fields[0], (FieldText{"openaddr", "48F"}));

    // One "--" covers both names: the first word after it is the old name, the second the new one.
    const CliOptions renamed = parsed({"rename", "--", "-old", "-new"});
    EXPECT_EQ(renamed.command, Command::Rename);
    EXPECT_EQ(renamed.name, "-old");
    EXPECT_EQ(renamed.newName, "-new");

    // A command's word as a model name is a name.
    const CliOptions removed = parsed({"remove", "list"});
    EXPECT_EQ(removed.command, Command::Remove);
    EXPECT_EQ(removed.name, "list");

    // An option's value may start with '-'.
    EXPECT_EQ(parsed({"--model", "-x", "show"}).model, "-x");
    // A field's text may too.
    EXPECT_EQ(parsed({"set", "openaddr=-1"}).fields, (std::vector<FieldText>{{"openaddr", "-1"}}));
}

TEST(CommandArguments, GeneralOptionsBeforeOrAfterTheCommand)
{
    // General options are accepted on both sides of the command and with either spelling.
    // Repeating --model is no error; the later value replaces the earlier one.
    const CliOptions o = parsed({"--model", "A", "check", "--json", "--settings=x.ini", "--allow-system-ports",
                                 "--model", "B"});
    EXPECT_EQ(o.command, Command::Check);
    EXPECT_TRUE(o.json);
    EXPECT_TRUE(o.allowSystemPorts);
    EXPECT_EQ(o.settings, "x.ini");
    EXPECT_EQ(o.model, "B");  // the last one counts

    const CliOptions scan = parsed({"scan", "--probe", "--json"});
    EXPECT_EQ(scan.command, Command::Scan);
    EXPECT_TRUE(scan.probe);
    EXPECT_TRUE(scan.json);

    // The form of the value decides where --input stores it. Port pairs are read as hexadecimal
    // and collected in the order given, so "3F9=30" becomes {0x3F9, 0x30} and "3F8=1" becomes
    // {0x3F8, 0x01}. The printer item between them goes to printerAnswer, as 0x12, and leaves no
    // entry in the list.
    const CliOptions inputs = parsed({"--simulate", "status", "--input", "3F9=30", "--input=printer=12",
                                      "--input", "3F8=1"});
    EXPECT_EQ(inputs.inputs, (std::vector<InputByte>{{0x3F9, 0x30}, {0x3F8, 0x01}}));
    EXPECT_EQ(inputs.printerAnswer, 0x12);
    EXPECT_EQ(parsed({"--simulate", "status", "--input", "serial=ri"}).serialLines, lineBit(ModemLine::Ri));

    // Allowing system ports takes the explicit option; a set command without it leaves the flag
    // off.
    EXPECT_FALSE(parsed({"set", "sleep=5"}).allowSystemPorts);
    EXPECT_TRUE(parsed({"show", "--encoding"}).showEncoding);
}

// --input serial=LINES: the modem input lines that read high.
struct SerialLinesCase {
    const char* text;
    std::optional<std::uint8_t> lines;  // nullopt: not serial=LINES
};

class SerialLinesInput : public ::testing::TestWithParam<SerialLinesCase> {};

TEST_P(SerialLinesInput, NamesTheInputLines)
{
    // Compares optionals, so 0 and nullopt are different answers: 0 is a valid text in which no
    // line reads high, nullopt a text that is not accepted as serial=LINES.
    EXPECT_EQ(parseSerialLines(GetParam().text), GetParam().lines) << GetParam().text;
}

// The bits of the named lines are joined with OR; the casts are there because | on bytes yields an
// int. Case does not matter and a space may follow a comma, as "SERIAL=dsr, CTS" shows. One bad
// item refuses the whole text: "serial=ri,,cts" gives nullopt, not the bits of ri and cts. An
// empty list after '=' is accepted and means the same as "none".
INSTANTIATE_TEST_SUITE_P(Texts, SerialLinesInput, ::testing::Values(
    SerialLinesCase{"serial=ri", lineBit(ModemLine::Ri)},
    SerialLinesCase{"SERIAL=dsr, CTS", static_cast<std::uint8_t>(lineBit(ModemLine::Dsr) | lineBit(ModemLine::Cts))},
    SerialLinesCase{"serial=ri,dsr,cts,dcd",
                    static_cast<std::uint8_t>(lineBit(ModemLine::Ri) | lineBit(ModemLine::Dsr) | lineBit(ModemLine::Cts)
                                              | lineBit(ModemLine::Dcd))},
    SerialLinesCase{"serial=none", 0}, SerialLinesCase{"serial=", 0},
    SerialLinesCase{"serial=dtr", std::nullopt},  // an output, not a line that reads
    SerialLinesCase{"serial=ri,,cts", std::nullopt}, SerialLinesCase{"serial=ring", std::nullopt},
    SerialLinesCase{"printer=12", std::nullopt}, SerialLinesCase{"3F9=30", std::nullopt}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

} // namespace
