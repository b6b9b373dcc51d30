/*
 * Builds the texts of kestrunectl --help from constant tables and fits them to the terminal. The
 * tables hold untranslated English; usage, headings and footer go through a TextLookup first and
 * are laid out afterwards, because a translation breaks at other places. CLI::Formatter drives
 * each help page and calls the HelpFormatter overrides, which put in the table's synopsis, wrap
 * descriptions and redo the headings. helpOf links the two sides by comparing a CLI::App's name
 * with the table. programFooter stands apart from the formatter and takes its own width, so both
 * need the same one to line up.
 */
#include "cli/CommandLineHelp.h"

#include "cli/ExitStatus.h"
#include "core/TextLayout.h"

#include <CLI/App.hpp>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <sstream>

namespace kestrune::cli {
namespace {

// Columns of the left side of the option and command lists. The constructor hands it to CLI11 and
// wrapped() subtracts it from the terminal width, so both must use this one value or descriptions
// run past the edge.
constexpr std::size_t kColumn = 22;

// The first member must equal the name the CLI::App is registered under, or helpOf misses the
// entry. QT_TRANSLATE_NOOP only marks a description for translation and leaves the English text
// here; the synopses are not marked, and wrappedSynopsis keeps a line break inside one. The array
// size is written by hand: one too large compiles and leaves empty entries at the end.
constexpr std::array<CommandHelp, 13> kCommandHelp{{
    {"list", Command::List, "list", QT_TRANSLATE_NOOP("CommandLineHelp", "the model names, in list order")},
    {"show", Command::Show, "show [--encoding]",
     QT_TRANSLATE_NOOP("CommandLineHelp", "the model's settings: [NAME], then KEY=VALUE lines; "
                       "--encoding: which settings file is read, in which encoding")},
    {"open", Command::Open, "open 1|2 [--verify [--within MS] [--interval MS]]",
     QT_TRANSLATE_NOOP("CommandLineHelp", "pulse cash drawer 1 or 2 open. --verify: then read the status "
                       "every --interval ms (10) until it reads open, for --within ms "
                       "(1000) from the pulse: \"Opened after N ms\", else exit 4")},
    {"status", Command::Status, "status",
     QT_TRANSLATE_NOOP("CommandLineHelp", "read the drawer status: \"Status: Open (model \"NAME\")\" or "
                       "\"Status: Close (model \"NAME\")\"")},
    {"open-port", Command::OpenPort, "open-port",
     QT_TRANSLATE_NOOP("CommandLineHelp", "the Super I/O \"Open Port\" sequence")},
    {"add", Command::Add, "add [--] NAME [FIELD=TEXT]...",
     QT_TRANSLATE_NOOP("CommandLineHelp", "add a model (fields not given keep the --model values)")},
    {"set", Command::Set, "set FIELD=TEXT...", QT_TRANSLATE_NOOP("CommandLineHelp", "change the model's settings")},
    {"remove", Command::Remove, "remove [--] NAME",
     QT_TRANSLATE_NOOP("CommandLineHelp", "delete the model from the settings file")},
    {"rename", Command::Rename, "rename [--] OLD NEW",
     QT_TRANSLATE_NOOP("CommandLineHelp", "give the model OLD the name NEW (refused when a model of "
                       "that name exists, in any case)")},
    {"check", Command::Check, "check",
     QT_TRANSLATE_NOOP("CommandLineHelp", "read the whole settings file and list, per model, every "
                       "value that is not clean; exit 0 when it is clean, else 1")},
    {"wait-close", Command::WaitClose, "wait-close [--timeout S] [--interval MS]",
     QT_TRANSLATE_NOOP("CommandLineHelp", "wait until the status reads Close")},
    {"cycle", Command::Cycle,
     "cycle 1|2 [--count N] [--within MS] [--close-timeout S]\n"
     "          [--pause MS] [--interval MS] [--log FILE]",
     QT_TRANSLATE_NOOP("CommandLineHelp", "N times (10): pulse, check it reports open (as open "
                       "--verify), wait for it to be closed (--close-timeout, 30 s), "
                       "pause (1000 ms); a line per cycle, then a summary; times "
                       "count from the pulse. --log FILE appends JSON lines (start, "
                       "each cycle, summary) to FILE, created with mode 0640")},
    {"scan", Command::Scan, "scan [--probe]",
     QT_TRANSLATE_NOOP("CommandLineHelp", "list the receipt-printer devices present; --probe also "
                       "sends each the status query (this writes to the devices)")},
}};

// Null when no entry has the app's name. make_usage takes that as the program's own page,
// make_subcommand falls back to the bare name. A pointer returned here aims into the constant
// table and stays valid for the whole run.
const CommandHelp* helpOf(const CLI::App* app)
{
    const auto found = std::find_if(kCommandHelp.begin(), kCommandHelp.end(),
                                    [&](const CommandHelp& c) { return app->get_name() == c.name; });
    return found == kCommandHelp.end() ? nullptr : &*found;
}

// How a paragraph of the end of kestrunectl --help is laid out.
enum class Layout {
    Prose,     // lines as wide as the terminal
    Labelled,  // "LABEL: item, item, ...": the lines after the first go on under the text after the label
};

// Numbers in these paragraphs are plain text, tied to nothing in the code. The 12 s wait, for
// example, is the 10000 ms sleep limit named in another paragraph plus 2 s, so a changed limit has
// to be edited in each place and in the translations.
struct FooterParagraph {
    const char* text;  // a QT_TRANSLATE_NOOP text without line breaks: the help lays it out
    Layout layout;
    // Separates blocks of paragraphs; without it the next paragraph starts on the very next line.
    bool blankLineAfter;
};

// The end of kestrunectl --help, before the exit statuses.
constexpr std::array<FooterParagraph, 11> kFooterParagraphs{{
    {QT_TRANSLATE_NOOP("CommandLineHelp",
                       "The general options may also follow COMMAND; \"--\" ends the options, so a model NAME that "
                       "starts with \"-\" goes after it. kestrunectl COMMAND --help shows the command's own arguments "
                       "and options."),
     Layout::Prose, true},
    //: The words up to the first colon are the label: the lines after the first start under the text after it.
    {QT_TRANSLATE_NOOP("CommandLineHelp",
                       "FIELD: gpio (0/1, no/yes, false/true), openaddr, status, statusmask, sleep, open1, open2, "
                       "close, initgpio (addr,data,addr,data,...)"),
     Layout::Labelled, false},
    {QT_TRANSLATE_NOOP("CommandLineHelp",
                       "Values are taken whole or refused (exit 1, the file untouched): hexadecimal fields 1 to 4 hex "
                       "digits, with or without 0x; sleep digits only, 0 to 10000 ms (open also refuses a longer "
                       "stored pulse); initgpio hex port,value pairs. An empty TEXT keeps the value. No system port "
                       "as open port, status port or in initgpio without --allow-system-ports."),
     Layout::Prose, false},
    //: The words up to the first colon are the label: the lines after the first start under the text after it.
    {QT_TRANSLATE_NOOP("CommandLineHelp",
                       "Receipt-printer drawers: connection (ports, printer), device (/dev/... or tcp:HOST:PORT), "
                       "baud, flow (none, rtscts, xonxoff), pulseoff (ms), kick1, kick2, statusquery (hex bytes such "
                       "as \"1B 70 00 19 FA\"; empty: the default bytes), statusinvert (0/1; port models too)"),
     Layout::Labelled, false},
    //: The words up to the first colon are the label: the lines after the first start under the text after it.
    {QT_TRANSLATE_NOOP("CommandLineHelp",
                       "Drawers on a serial port: connection serial, device (/dev/ttyS0, ...), baud, trigger (data: "
                       "send kick1/kick2, 07 and none by default; dtr, rts: hold that line for sleep ms), power "
                       "(none, dtr, rts: a line held up while the port is open), warmup (ms after power, before the "
                       "kick), statusline (none, ri, dsr, cts, dcd: high while the drawer is open), statusinvert"),
     Layout::Labelled, false},
    {QT_TRANSLATE_NOOP("CommandLineHelp",
                       "add starts like the dialog's add mode: the GPIO box and statusinvert clear, connection "
                       "\"ports\", flow \"none\", device and byte fields empty."),
     Layout::Prose, false},
    {QT_TRANSLATE_NOOP("CommandLineHelp",
                       "list, show, add, set, remove, rename, check and scan need no port access; nor does a printer "
                       "model."),
     Layout::Prose, true},
    {QT_TRANSLATE_NOOP("CommandLineHelp",
                       "Settings file: --settings FILE; else ./cashdrawer.ini when it exists; else "
                       "$XDG_CONFIG_HOME/kestrune/cashdrawer.ini (~/.config/kestrune/), made with its folder by the "
                       "first save."),
     Layout::Prose, false},
    {QT_TRANSLATE_NOOP("CommandLineHelp",
                       "Code page: --codepage, else $KESTRUNE_CODEPAGE, else the locale (LC_ALL, LC_CTYPE, LANG): "
                       "zh_TW, zh_HK, zh_MO 950 (Big5); zh_CN, zh_SG 936 (GBK); ja 932; ko 949; ru, uk, bg, sr 1251; "
                       "pl, cs, hu 1250; el 1253; tr 1254; others 1252."),
     Layout::Prose, false},
    {QT_TRANSLATE_NOOP("CommandLineHelp",
                       "Language: from the locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG): zh_TW, zh_HK, zh_MO "
                       "Traditional Chinese; zh_CN, zh_SG Simplified; others English. What scripts read (JSON, exit "
                       "statuses) never changes with the language; for English texts set LANGUAGE=en (or LC_ALL=C "
                       "with LANGUAGE unset)."),
     Layout::Prose, true},
    {QT_TRANSLATE_NOOP("CommandLineHelp",
                       "One command at a time on the ports: one that finds them in use by another command (of any "
                       "program) says once on standard error \"Waiting for another command on the ports (process N) "
                       "to end...\", waits at most 12 s (the longest pulse and 2 s), then runs, or is refused (exit "
                       "1) with nothing written. A printer or serial device that another command or program holds is "
                       "waited for alike, at most 44.8 s (the longest warm-up and pulse of a serial drawer, a printer "
                       "command and 2 s)."),
     Layout::Prose, true},
}};

// programFooter prints the number from the constant itself, so only the meaning can fall out of
// step with the status.
struct ExitStatusText {
    ExitStatus status;
    const char* meaning;  // a QT_TRANSLATE_NOOP text
};

// The last part of kestrunectl --help: a line per exit status.
constexpr std::array<ExitStatusText, 5> kExitStatuses{{
    {kExitDone, QT_TRANSLATE_NOOP("CommandLineHelp", "done")},
    {kExitRefused, QT_TRANSLATE_NOOP("CommandLineHelp", "refused or failed")},
    {kExitUsage, QT_TRANSLATE_NOOP("CommandLineHelp", "usage error")},
    {kExitTimedOut, QT_TRANSLATE_NOOP("CommandLineHelp", "timed out (wait-close; cycle: the drawer stayed open)")},
    {kExitNotOpened, QT_TRANSLATE_NOOP("CommandLineHelp",
                                       "the drawer did not report open (open --verify; cycle: in one cycle or more)")},
}};

// The label a Labelled paragraph starts with: its words up to the first
// colon, and the space after an ASCII one ("FIELD: ", "欄位：").
std::size_t labelLength(std::string_view paragraph)
{
    // The result counts bytes, not columns, since it is used to cut the string: "FIELD: gpio"
    // gives 5 + 2 = 7, while the wide colon alone takes three bytes in UTF-8.
    constexpr std::string_view kColon = ": ";
    constexpr std::string_view kWideColon = "：";
    const std::size_t colon = paragraph.find(kColon);
    const std::size_t wideColon = paragraph.find(kWideColon);
    if (colon == std::string_view::npos && wideColon == std::string_view::npos)
        return 0;
    // npos is the largest size_t, so a colon that was not found loses the comparison and the one
    // present wins; with both present the earlier one ends the label.
    return colon < wideColon ? colon + kColon.size() : wideColon + kWideColon.size();
}

// Expects the paragraph already translated, because the label is looked for in the text that will
// be shown. A Labelled paragraph without a colon gets an empty label.
std::string laidOut(const std::string& paragraph, Layout layout, std::size_t width)
{
    if (layout == Layout::Prose)
        return wrapText(paragraph, width);
    const std::size_t label = labelLength(paragraph);
    return wrapItem(std::string_view(paragraph).substr(0, label), std::string_view(paragraph).substr(label), width);
}

// "Usage: kestrunectl [OPTIONS] ...", and the columns its first words take.
std::string usageLine(TextLookup text, const std::string& synopsis)
{
    // The program name and [OPTIONS] enter through %1, outside the translatable text, so a
    // translation can move them but not alter them. With an empty synopsis the line ends in a
    // space, which make_usage relies on for its prefix.
    return QString::fromStdString(text("CommandLineHelp", QT_TRANSLATE_NOOP("CommandLineHelp", "Usage: %1")))
        .arg(QString::fromStdString("kestrunectl [OPTIONS] " + synopsis))
        .toStdString();
}

// Whether each line of text fits width columns.
bool fitsWidth(std::string_view text, std::size_t width)
{
    // The bound is <= so that empty text, or the empty piece after a final line break, still makes
    // one pass. On the last line end is text.size(), begin becomes one more than that, and the
    // loop stops.
    for (std::size_t begin = 0, end; begin <= text.size(); begin = end + 1) {
        end = std::min(text.find('\n', begin), text.size());
        if (displayWidth(text.substr(begin, end - begin)) > width)
            return false;
    }
    return true;
}

// A line of a synopsis, from column start, in lines of width continued at
// column hang: broken between its bracketed groups, and inside a group only
// when the group does not fit a line.
std::string wrappedSynopsisLine(std::string_view line, std::size_t start, std::size_t hang, std::size_t width)
{
    // Stands for a space no line may break at while the line is laid out.
    constexpr char kGlue = '\x1F';
    std::string out;
    // Each pass frees the spaces one bracket level deeper. For "open 1|2 [--verify [--within MS]
    // [--interval MS]]", depth 0 glues every space inside the outer group; if that is too wide,
    // depth 1 lets the line break after "--verify" and between the inner groups but keeps
    // "--within MS" whole; depth 2 glues nothing. Since the nesting is finite, a pass that glues
    // nothing is reached in the end, and it ends the loop even when a line is still too wide.
    for (std::size_t depth = 0;; ++depth) {
        // Blanks stand in for the prefix so that the first line is measured at its real position.
        // They must survive the wrapping, because wrappedSynopsis cuts exactly this many
        // characters off the front.
        std::string glued(start, ' ');
        glued += line;
        std::size_t nesting = 0;
        bool deeper = false;
        for (char& c : glued) {
            nesting += c == '[';
            // The test against zero keeps a stray ']' from wrapping the unsigned counter round to
            // a huge depth, which would glue the rest of the line.
            nesting -= c == ']' && nesting > 0;
            if (c == ' ' && nesting > depth) {
                c = kGlue;
                deeper = true;
            }
        }
        out = wrapText(glued, width, hang);
        // Must be tested while the glue is still in place: a glued group that is too long for a
        // line shows up here as a line over width.
        if (!deeper || fitsWidth(out, width))
            break;
    }
    std::replace(out.begin(), out.end(), kGlue, ' ');
    return out;
}

// prefix ("Usage: kestrunectl [OPTIONS] "), then synopsis in lines of
// width. The synopsis's own lines start where the prefix ends; a line too
// long for the terminal goes on under the first option group.
std::string wrappedSynopsis(const std::string& prefix, std::string_view synopsis, std::size_t width)
{
    // Counted in columns, not bytes, because the prefix may be translated and hold wide
    // characters.
    const std::size_t start = displayWidth(prefix);
    const std::size_t group = synopsis.find('[');
    // For "open 1|2 [--verify ..." the '[' is at 9, so after the 29 columns of the English prefix
    // the lines go on at column 38. Without a group they go on under the first argument: "set
    // FIELD=TEXT..." gives 29 + 4. A lone word such as "list" has no space either; npos + 1 wraps
    // to 0 and leaves hang at start. The offsets are bytes used as columns, which holds as long as
    // synopses are ASCII.
    const std::size_t hang = start + (group != std::string_view::npos ? group : synopsis.find(' ') + 1);
    std::string out;
    // A synopsis's own line breaks are kept and each piece is wrapped alone. The second line of
    // cycle brings ten spaces of its own, the length of "cycle 1|2 ", so its groups stand under
    // the first line's.
    for (std::size_t begin = 0, end; begin <= synopsis.size(); begin = end + 1) {
        end = std::min(synopsis.find('\n', begin), synopsis.size());
        out += (begin == 0 ? "" : "\n") + wrappedSynopsisLine(synopsis.substr(begin, end - begin), start, hang, width);
    }
    // Only the first line swaps its blanks for the prefix; the later lines keep theirs as
    // indentation.
    return prefix + out.substr(start);
}

} // namespace

// The span looks into a constant table, so callers may keep it; the descriptions in it are still
// the English source texts.
std::span<const CommandHelp> commandHelp() { return kCommandHelp; }

std::string programDescription(TextLookup text)
{
    return text("CommandLineHelp",
                QT_TRANSLATE_NOOP("CommandLineHelp",
                                  "Drive a cash drawer through I/O ports or a receipt printer, with the models of "
                                  "the settings file."));
}

// Puts together the paragraphs, the exit statuses and the note on stop signals, in that order.
// Unlike the parts before it, the last one gets no line break after it.
std::string programFooter(TextLookup text, std::size_t width)
{
    std::string footer;
    for (const FooterParagraph& paragraph : kFooterParagraphs) {
        // The context has to be the one named in QT_TRANSLATE_NOOP, or the lookup finds no
        // translation. Layout comes after the lookup, so the lines are measured in the language
        // shown.
        footer += laidOut(text("CommandLineHelp", paragraph.text), paragraph.layout, width) + "\n";
        if (paragraph.blankLineAfter)
            footer += "\n";
    }
    footer += text("CommandLineHelp", QT_TRANSLATE_NOOP("CommandLineHelp", "Exit status:")) + "\n";
    for (const ExitStatusText& exit : kExitStatuses) {
        // Status 4 gives "  4  ", five columns, and wrapItem continues a long meaning under its
        // own start rather than under the number.
        const std::string label = "  " + std::to_string(exit.status) + "  ";
        footer += wrapItem(label, text("CommandLineHelp", exit.meaning), width) + "\n";
    }
    footer += wrapText(text("CommandLineHelp",
                            QT_TRANSLATE_NOOP("CommandLineHelp",
                                              "A stop signal (Ctrl-C) ends a pulse early with the close value "
                                              "written; cycle then prints and logs its summary and ends by the "
                                              "signal (a shell shows 130 for Ctrl-C).")),
                       width);
    return footer;
}

// Both the lookup and the width are fixed here, so a formatter does not follow a terminal that is
// resized later.
HelpFormatter::HelpFormatter(TextLookup text, std::size_t width) : m_text(text), m_width(width)
{
    column_width(kColumn);
    label("Positionals", text("CommandLineHelp", QT_TRANSLATE_NOOP("CommandLineHelp", "Arguments")));
    // CLI11 writes this word beside each required option; an empty label drops it.
    label("REQUIRED", "");
}

std::string HelpFormatter::wrapped(const std::string& description) const
{
    // Never narrower than a few words, however narrow the terminal.
    constexpr std::size_t kNarrowest = 30;
    // The comparison comes before the subtraction because the widths are unsigned and a narrow
    // terminal would wrap round. 80 columns leave 58 for the text; 40 would leave 18 and get 30,
    // so there the lines run past the edge.
    return wrapText(description, std::max(kNarrowest, m_width > kColumn ? m_width - kColumn : 0));
}

std::string HelpFormatter::make_option_desc(const CLI::Option* option) const
{
    return wrapped(option->get_description());
}

std::string HelpFormatter::make_description(const CLI::App*) const
{
    return std::string();  // make_usage puts it under the usage line
}

// Gives the usage line and, below it, the description that make_description holds back, since
// CLI::Formatter would print that one first. The name CLI11 passes is ignored; usageLine supplies
// the program's name itself.
std::string HelpFormatter::make_usage(const CLI::App* app, std::string) const
{
    const std::string description = wrapText(app->get_description(), std::max(m_width, kColumn)) + "\n";
    const CommandHelp* help = helpOf(app);
    if (!help)
        return usageLine(m_text, "COMMAND [ARGS]") + "\n" + description;
    // An empty synopsis yields just the translated prefix, whose width then sets where the
    // synopsis lines start.
    return wrappedSynopsis(usageLine(m_text, std::string()), help->synopsis, std::max(m_width, kColumn)) + "\n"
           + description;
}

// Shows the full synopsis where CLI11 would show only the command's name. format_help indents each
// further line of the description by the column width, which is why wrapped() leaves that much
// room.
std::string HelpFormatter::make_subcommand(const CLI::App* sub) const
{
    const CommandHelp* help = helpOf(sub);
    std::ostringstream out;
    // A synopsis that fills the column gets its description on the next line.
    CLI::detail::format_help(out, (help ? help->synopsis : sub->get_name()) + std::string(" "), wrapped(sub->get_description()),
                             get_column_width());
    return out.str();
}

// CLI::Formatter writes the colon after a group name itself, so label() can change the words but
// not the punctuation. This finds the finished heading and puts in the translated "%1:" form, for
// instance with a wide colon. Only the first match changes; a block without the heading comes back
// as it was.
std::string HelpFormatter::withHeading(std::string block, const std::string& group) const
{
    // The line breaks on both sides keep the search from matching the group's name inside a
    // description; the replacement has to put both back.
    const std::string plain = "\n" + group + ":\n";
    const std::size_t at = block.find(plain);
    if (at == std::string::npos)
        return block;
    const std::string heading =
        QString::fromStdString(m_text("CommandLineHelp", QT_TRANSLATE_NOOP("CommandLineHelp", "%1:")))
            .arg(QString::fromStdString(group))
            .toStdString();
    return block.replace(at, plain.size(), "\n" + heading + "\n");
}

std::string HelpFormatter::make_group(std::string group, bool is_positional,
                                      std::vector<const CLI::Option*> opts) const
{
    // group is copied into the first call, not moved, because it is read again as the second
    // argument and the order in which arguments are evaluated is not fixed.
    return withHeading(CLI::Formatter::make_group(group, is_positional, std::move(opts)), group);
}

std::string HelpFormatter::make_subcommands(const CLI::App* app, CLI::AppFormatMode mode) const
{
    std::string out = CLI::Formatter::make_subcommands(app, mode);
    std::vector<std::string> groups;
    // An empty filter makes CLI11 return all registered subcommands; the overload without an
    // argument returns only those parsed from the command line.
    for (const CLI::App* sub : app->get_subcommands({})) {
        // Each group is kept once, as the base class prints one heading per group and withHeading
        // replaces one per call.
        if (std::find(groups.begin(), groups.end(), sub->get_group()) == groups.end())
            groups.push_back(sub->get_group());
    }
    for (const std::string& group : groups)
        out = withHeading(std::move(out), group);
    return out;
}

std::string HelpFormatter::make_footer(const CLI::App* app) const
{
    // Only a subcommand has a parent. Its page gets this short pointer to the general options,
    // while the program's own page prints the footer set on the app.
    if (app->get_parent()) {
        return wrapText(m_text("CommandLineHelp",
                               QT_TRANSLATE_NOOP("CommandLineHelp",
                                                 "The general options (kestrunectl --help) may stand before or "
                                                 "after the command.")),
                        std::max(m_width, kColumn))
               + "\n";
    }
    return CLI::Formatter::make_footer(app);
}

} // namespace kestrune::cli
