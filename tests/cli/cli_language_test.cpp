// kestrunectl's texts in the user's language: usage errors, --help and the
// hints of a run under zh_TW and zh_CN with their arguments filled in, the
// English exactly as it was without translators, and a reading of the
// command line that does not depend on the language.

#include "cli/CliArguments.h"
#include "cli/CommandLineHelp.h"
#include "cli/CommandLineText.h"
#include "cli/ModelNameMatches.h"
#include "core/SharedOptions.h"
#include "core/TextLayout.h"

#include "ScopedTranslations.h"
#include "WithApplication.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>

using namespace kestrune;
using namespace kestrune::cli;

namespace {

using WithApplication = test::WithApplication<::testing::Test>;

// Installs language's translators for its lifetime; none for "".
std::unique_ptr<test::ScopedTranslations> inLanguage(const QString& language)
{
    // A null pointer stands for English: nothing is installed, so the source texts show through.
    // Callers keep the result in a local of the loop body, so one language's translators are gone
    // before the next pass installs its own.
    if (language.isEmpty())
        return nullptr;
    auto translations = std::make_unique<test::ScopedTranslations>(language);
    // An ASSERT can't be used in a function that returns a value, so a failed load is reported
    // with the language's name and the caller's comparisons still run.
    EXPECT_TRUE(translations->loaded()) << language.toStdString();
    return translations;
}

// One expected text per language, in UTF-8, used both by the usage errors and by the model name
// hint.
struct Worded {
    const char* language;  // "" for English
    const char* text;
};

// A command line that must be refused, and the message it must give in each language. words may
// not be empty, because PrintTo reads its first entry.
struct UsageWords {
    std::vector<std::string> args;
    std::vector<Worded> words;  // English first
};
// GoogleTest calls this to print the parameter; the English message tells the cases apart better
// than a dump of the struct's bytes.
void PrintTo(const UsageWords& c, std::ostream* os) { *os << c.words.front().text; }

// WithApplication already brings in ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would add a second Test base.
class UsageErrorWords : public WithApplication, public ::testing::WithParamInterface<UsageWords> {};

TEST_P(UsageErrorWords, InTheLanguageOfTheRun)
{
    // Read once, as main does before Qt runs; put into words in each language.
    const ParsedCommandLine parsed = parseCommandLine(GetParam().args);
    // The pointer is null if the arguments parsed as anything else, hence the ASSERT before it is
    // used. It points into parsed, which has to outlive the loop.
    const auto* error = std::get_if<UsageError>(&parsed);
    ASSERT_TRUE(error);
    for (const Worded& worded : GetParam().words) {
        // The error was parsed with no translators installed, so it has to carry its text and
        // arguments untranslated; shown() picks the language at the time it is called. That is why
        // one parsed error can serve all three passes.
        const auto translations = inLanguage(QString::fromUtf8(worded.language));
        EXPECT_EQ(shown(error->message).toStdString(), worded.text) << worded.language;
    }
}

// Each language has its own quotation marks, while option names and the rejected value stay as
// typed. The cases are named by index (case0, case1, ...) because test names can't hold the spaces
// and dashes of the arguments.
INSTANTIATE_TEST_SUITE_P(Arguments, UsageErrorWords, ::testing::Values(
    UsageWords{{"cycle", "1", "--count", "0"},
               {{"", "cycle: --count takes a number of cycles from 1 to 1000000, got \"0\""},
                {"zh_TW", "cycle: --count 需要 1 至 1000000 的循環次數，收到「0」"},
                {"zh_CN", "cycle: --count 需要 1 至 1000000 的循环次数，收到“0”"}}},
    UsageWords{{"add", "-x"},
               {{"", "add: unknown option \"-x\" (a model name that starts with \"-\" goes after \"--\")"},
                {"zh_TW", "add: 未知的選項「-x」（以「-」開頭的型號名稱要放在「--」之後）"},
                {"zh_CN", "add: 未知的选项“-x”（以“-”开头的型号名称要放在“--”之后）"}}},
    UsageWords{{"set", "gpio=maybe"},
               {{"", "gpio takes 0/1, no/yes or false/true, got \"maybe\""},
                {"zh_TW", "gpio 只接受 0/1、no/yes 或 false/true，收到「maybe」"},
                {"zh_CN", "gpio 只接受 0/1、no/yes 或 false/true，收到“maybe”"}}},
    UsageWords{{"open", "1", "--verify=yes"},
               {{"", "open: --verify takes no value"},
                {"zh_TW", "open: --verify 不接受值"},
                {"zh_CN", "open: --verify 不接受值"}}},
    UsageWords{{"wait-close", "--interval", "0"},
               {{"", "wait-close: --interval takes whole milliseconds (1 or more), got \"0\""},
                {"zh_TW", "wait-close: --interval 需要整數毫秒（1 以上），收到「0」"},
                {"zh_CN", "wait-close: --interval 需要整数毫秒（1 以上），收到“0”"}}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Parses args and lays out the help they ask for in the language installed now, at the default
// width. The call inside goes to the overload that takes a HelpRequest.
std::string helpText(const std::vector<std::string>& args)
{
    const ParsedCommandLine p = parseCommandLine(args);
    const auto* help = std::get_if<HelpRequest>(&p);
    // Arguments that don't ask for help give an empty string, so the checks on the text fail
    // instead of a null pointer being read.
    return help ? helpText(*help, translatedText) : std::string();
}

using HelpWords = WithApplication;

// The captions CLI11 draws and the usage line come in the language; a
// synopsis that goes on lines up under the first line's, in terminal columns.
TEST_F(HelpWords, CaptionsAndLayoutInEachLanguage)
{
    struct Captions {
        const char* language;
        const char* usage;
        const char* options;
        const char* commands;
        const char* arguments;
    };
    // The line breaks around a caption make it match only as a whole line, not as a word within a
    // description.
    for (const Captions& c : {Captions{"", "Usage: ", "\nOptions:\n", "\nCommands:\n", "\nArguments:\n"},
                              Captions{"zh_TW", "用法：", "\n選項：\n", "\n指令：\n", "\n參數：\n"},
                              Captions{"zh_CN", "用法：", "\n选项：\n", "\n命令：\n", "\n参数：\n"}}) {
        const auto translations = inLanguage(QString::fromUtf8(c.language));
        const std::string whole = helpText({"--help"});
        EXPECT_TRUE(whole.starts_with(std::string(c.usage) + "kestrunectl [OPTIONS] COMMAND [ARGS]\n")) << whole;
        EXPECT_NE(whole.find(c.options), std::string::npos) << c.language;
        EXPECT_NE(whole.find(c.commands), std::string::npos) << c.language;

        const std::string cycle = helpText({"cycle", "--help"});
        EXPECT_NE(cycle.find(c.arguments), std::string::npos) << cycle;
        const std::string firstLine = std::string(c.usage) + "kestrunectl [OPTIONS] ";
        // The indent is counted in terminal columns, not bytes. In English it is 7 for "Usage: ",
        // 22 for "kestrunectl [OPTIONS] " and 10 for "cycle 1|2 ", so 39; in Chinese "用法：" takes 6
        // columns, so 38, though it is 9 bytes long.
        const std::string secondLine(displayWidth(firstLine + "cycle 1|2 "), ' ');
        EXPECT_TRUE(cycle.starts_with(firstLine + "cycle 1|2 [--count N]")) << cycle;
        EXPECT_NE(cycle.find("\n" + secondLine + "[--pause MS]"), std::string::npos) << cycle;
    }
}

TEST_F(HelpWords, EnglishWithoutTranslatorsSaysWhatScriptsRead)
{
    const std::string whole = helpText({"--help"});
    // The line breaks are part of the expected text, so this also pins where the English is
    // wrapped at the default width.
    EXPECT_NE(whole.find("What scripts\nread (JSON, exit statuses) never changes with the language; for English texts\n"
                         "set LANGUAGE=en (or LC_ALL=C with LANGUAGE unset).\n"),
              std::string::npos)
        << whole;
    const auto translations = inLanguage(QStringLiteral("zh_TW"));
    std::string translated = helpText({"--help"});
    // A Chinese text may wrap between almost any two characters, so the breaks are removed before
    // the sentence is looked for.
    std::erase(translated, '\n');
    EXPECT_NE(translated.find("指令稿讀取的內容（JSON、結束狀態）不隨語言改變"), std::string::npos);
}

// The dialog program's --help describes these options in the same words
// (tests/app); only the line breaks differ between the two helps.
TEST_F(HelpWords, SharedOptionsInTheTableWordsInEachLanguage)
{
    const auto unbroken = [](std::string text) {
        // std::isspace is undefined for negative values, which the bytes of UTF-8 text are
        // wherever char is signed; hence the unsigned char parameter.
        text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }),
                   text.end());
        return text;
    };
    for (const char* language : {"", "zh_TW", "zh_CN"}) {
        const auto translations = inLanguage(QString::fromUtf8(language));
        const std::string help = helpText({"--help"});
        for (const SharedOptionText& option : sharedOptions()) {
            // The space after the name keeps an option from being matched by a longer one that
            // begins the same way.
            EXPECT_NE(help.find(std::string("\n  --") + option.name + " "), std::string::npos) << option.name;
            EXPECT_NE(unbroken(help).find(unbroken(translatedText(kSharedOptionsContext, option.description))),
                      std::string::npos)
                << language << " " << option.name << "\n" << help;
        }
    }
}

// Each line of the help, the program's and each command's, fits the
// terminal it is laid out for, in each language.
TEST_F(HelpWords, LinesFitTheTerminal)
{
    // The default request stands for the program's own help; the loop adds one request for each
    // command in the table.
    std::vector<HelpRequest> requests{HelpRequest{}};
    for (const CommandHelp& command : commandHelp())
        requests.push_back(HelpRequest{CliOptions{}, command.command});
    for (const char* language : {"", "zh_TW", "zh_CN"}) {
        const auto translations = inLanguage(QString::fromUtf8(language));
        for (const std::size_t width : {60u, 100u}) {
            for (const HelpRequest& request : requests) {
                const std::string help = helpText(request, translatedText, width);
                for (std::size_t start = 0, end; start < help.size(); start = end + 1) {
                    // The last line may lack a line break: find then gives npos, which min turns
                    // into the text's size. For "ab\ncd" the lines are 0 to 2 and 3 to 5, and the
                    // next start, 6, ends the loop.
                    end = std::min(help.find('\n', start), help.size());
                    const std::string line = help.substr(start, end - start);
                    // A name too long for its column stands alone on its line.
                    if (line.starts_with("  ") && line.find("  ", 2) == std::string::npos && !line.starts_with("   "))
                        continue;
                    EXPECT_LE(displayWidth(line), width) << language << " " << width << ": " << line;
                }
            }
        }
    }
}

struct Wrapping {
    const char* text;
    std::size_t width;
    const char* lines;
    // Zero means that continued lines start at the margin, so the plain cases leave it out.
    std::size_t hangingIndent = 0;
};

TEST(CommandLineText, WrapTextBreaksAtSpacesAndBetweenWideCharacters)
{
    // In "讀取錢箱狀態，然後結束" six characters would fill the 12 columns exactly, but the next line would
    // then start with "，", so "態" moves down with it. An opening mark likewise isn't left at a
    // line's end: "見下方「" would fit in 8 columns, yet "「" goes to the next line. In "a b c\nd e f"
    // only the continuations are indented; "d" follows a break of the text itself and starts at
    // the margin.
    for (const Wrapping& c : {
             Wrapping{"read the drawer status now", 10, "read the\ndrawer\nstatus now"},
             Wrapping{"a line\nkept", 80, "a line\nkept"},
             Wrapping{"an unbreakable-word-here end", 8, "an\nunbreakable-word-here\nend"},
             Wrapping{"  open-ms=MS  from the pulse", 80, "  open-ms=MS  from the pulse"},
             // Between wide characters, but no line starts with a closing mark.
             Wrapping{"讀取錢箱狀態，然後結束", 12, "讀取錢箱狀\n態，然後結束"},
             Wrapping{"見下方「字碼頁」。", 8, "見下方\n「字碼\n頁」。"},
             Wrapping{"以 BYTE 回應狀態", 10, "以 BYTE 回\n應狀態"},
             // Hanging: the lines that continue a line of text go on under its label's end.
             Wrapping{"FIELD: gpio, openaddr, status", 20, "FIELD: gpio,\n       openaddr,\n       status", 7},
             Wrapping{"欄位：gpio、openaddr、status", 16, "欄位：gpio、\n      openaddr、\n      status", 6},
             Wrapping{"a b c\nd e f", 3, "a b\n  c\nd e\n  f", 2},
             Wrapping{"x: averyverylongword", 10, "x:\n   averyverylongword", 3},
         }) {
        EXPECT_EQ(wrapText(c.text, c.width, c.hangingIndent), c.lines) << c.text;
    }
}

struct ListItem {
    const char* label;
    const char* text;
    std::size_t width;
    const char* lines;
};

// A list item's lines go on under its text; the label is never broken.
TEST(CommandLineText, WrapItemHangsUnderTheText)
{
    // The hanging indent is the label's width: 5 columns for "  3  ". There "timed out
    // (wait-close;" ends at column 27, and " cycle:" would reach 34 of 30, so it wraps. With
    // "FIELD: " and a width of 8, "gpio" stays beside its label although the line is then 11
    // columns wide.
    for (const ListItem& c : {
             ListItem{"  3  ", "timed out (wait-close; cycle: the drawer stayed open)", 30,
                      "  3  timed out (wait-close;\n     cycle: the drawer stayed\n     open)"},
             ListItem{"  4  ", "錢箱未回報開啟（open --verify；cycle：一次或多次循環中）", 30,
                      "  4  錢箱未回報開啟（open\n     --verify；cycle：一次或多\n     次循環中）"},
             ListItem{"Exit status: ", "0 done", 80, "Exit status: 0 done"},
             // Narrower than label and word: each still whole.
             ListItem{"FIELD: ", "gpio openaddr", 8, "FIELD: gpio\n       openaddr"},
         }) {
        EXPECT_EQ(wrapItem(c.label, c.text, c.width), c.lines) << c.text;
    }
}

using CommandLineReading = WithApplication;

// What the command line sets, and so whether the port privilege is taken,
// does not depend on the translations installed.
TEST_F(CommandLineReading, DoesNotDependOnTheLanguage)
{
    // The lists mix options before and after the command, values and flags. In the third, "--"
    // makes "-x" a model name; without it "add -x" is a usage error, as in UsageErrorWords.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--simulate", "--model", "Beta", "open", "2", "--verify", "--within", "50"},
          std::vector<std::string>{"cycle", "1", "--count", "3", "--log", "c.log", "--json"},
          std::vector<std::string>{"--settings", "x.ini", "add", "--", "-x", "gpio=yes", "sleep=5"},
          std::vector<std::string>{"wait-close", "--timeout", "2.5"}}) {
        const ParsedCommandLine english = parseCommandLine(args);
        const auto translations = inLanguage(QStringLiteral("zh_CN"));
        const ParsedCommandLine translated = parseCommandLine(args);
        // std::get throws on the wrong alternative, so both results are checked before they are
        // compared.
        ASSERT_TRUE(std::holds_alternative<CliOptions>(english)) << args.back();
        ASSERT_TRUE(std::holds_alternative<CliOptions>(translated)) << args.back();
        EXPECT_EQ(std::get<CliOptions>(english), std::get<CliOptions>(translated)) << args.back();
    }
}

using RunWords = WithApplication;

TEST_F(RunWords, ModelNameHintInEachLanguage)
{
    // Ignoring case, "Beta" and "Bets" are each one letter away from "bet", so the hint has to
    // join two names with the language's own "or"; "Gamma" is too far off to be offered.
    const QStringList names{QStringLiteral("Beta"), QStringLiteral("Bets"), QStringLiteral("Gamma")};
    for (const Worded& worded :
         {Worded{"", "Did you mean \"Beta\" or \"Bets\"? 'kestrunectl list' lists every model."},
          Worded{"zh_TW", "您是指「Beta」或「Bets」嗎？「kestrunectl list」會列出所有型號。"},
          Worded{"zh_CN", "您是指“Beta”或“Bets”吗？“kestrunectl list”会列出所有型号。"}}) {
        const auto translations = inLanguage(QString::fromUtf8(worded.language));
        EXPECT_EQ(modelNameHint(QStringLiteral("bet"), names).toStdString(), worded.text);
    }
}

TEST(CommandLineText, ShownTakesEachPlaceholderOnce)
{
    // The second argument is itself "%3", as a user might type it, and must come out as it is.
    // Filling the placeholders one after another would replace it in the last step and give "takes
    // x".
    EXPECT_EQ(shown(Message{nullptr, "%1 takes %2, got \"%3\"", {"--pause", "%3", "x"}, "cycle: "}).toStdString(),
              "cycle: --pause takes %3, got \"x\"");
    EXPECT_EQ(shown(Message{nullptr, "no command given", {}, {}}).toStdString(), "no command given");
}

TEST(CommandLineText, DisplayWidthCountsWideCharactersTwice)
{
    EXPECT_EQ(displayWidth("Usage: "), 7u);
    EXPECT_EQ(displayWidth("用法："), 6u);
    // Two columns for each bracket and one each for "a", the space and "é" make 7; "é" is narrow
    // though it takes more than one byte.
    EXPECT_EQ(displayWidth("「a」 é"), 7u);
}

} // namespace
