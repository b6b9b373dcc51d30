#include "cli/CommandLineHelp.h"

#include <CLI/App.hpp>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <sstream>

namespace kestrune::cli {
namespace {

constexpr std::size_t kColumn = 22;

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

const CommandHelp* helpOf(const CLI::App* app)
{
    const auto found = std::find_if(kCommandHelp.begin(), kCommandHelp.end(),
                                    [&](const CommandHelp& c) { return app->get_name() == c.name; });
    return found == kCommandHelp.end() ? nullptr : &*found;
}

// The end of kestrunectl --help, a translatable text per paragraph; a
// blank line before the settings file and before the exit status.
constexpr std::array<const char*, 12> kFooterParagraphs{
    QT_TRANSLATE_NOOP("CommandLineHelp",
                      "The general options may also follow COMMAND; \"--\" ends the options, so a model\n"
                      "NAME that starts with \"-\" goes after it. kestrunectl COMMAND --help shows the\n"
                      "command's own arguments and options.\n"),
    QT_TRANSLATE_NOOP("CommandLineHelp",
                      "FIELD: gpio (0/1, no/yes, false/true), openaddr, status, statusmask, sleep,\n"
                      "       open1, open2, close, initgpio (addr,data,addr,data,...)"),
    QT_TRANSLATE_NOOP("CommandLineHelp",
                      "Values are taken whole or refused (exit 1, the file untouched): hexadecimal\n"
                      "fields 1 to 4 hex digits, with or without 0x; sleep digits only, 0 to 10000 ms\n"
                      "(open also refuses a longer stored pulse); initgpio hex port,value pairs. An\n"
                      "empty TEXT keeps the value. No system port as open port, status port or in\n"
                      "initgpio without --allow-system-ports."),
    QT_TRANSLATE_NOOP("CommandLineHelp",
                      "Receipt-printer drawers: connection (ports, printer), device (/dev/... or\n"
                      "       tcp:HOST:PORT), baud, flow (none, rtscts, xonxoff), pulseoff (ms),\n"
                      "       kick1, kick2, statusquery (hex bytes such as \"1B 70 00 19 FA\"; empty:\n"
                      "       the default bytes), statusinvert (0/1; port models too)"),
    QT_TRANSLATE_NOOP("CommandLineHelp",
                      "Drawers on a serial port: connection serial, device (/dev/ttyS0, ...), baud,\n"
                      "       trigger (data: send kick1/kick2, 07 and none by default; dtr, rts:\n"
                      "       hold that line for sleep ms), power (none, dtr, rts: a line held up\n"
                      "       while the port is open), warmup (ms after power, before the kick),\n"
                      "       statusline (none, ri, dsr, cts, dcd: high while the drawer is open),\n"
                      "       statusinvert"),
    QT_TRANSLATE_NOOP("CommandLineHelp",
                      "add starts like the dialog's add mode: the GPIO box and statusinvert clear,\n"
                      "connection \"ports\", flow \"none\", device and byte fields empty."),
    QT_TRANSLATE_NOOP("CommandLineHelp",
                      "list, show, add, set, remove, rename, check and scan need no port access; nor\n"
                      "does a printer model.\n"),
    QT_TRANSLATE_NOOP("CommandLineHelp",
                      "Settings file: --settings FILE; else ./cashdrawer.ini when it exists; else\n"
                      "$XDG_CONFIG_HOME/kestrune/cashdrawer.ini (~/.config/kestrune/), made with its\n"
                      "folder by the first save."),
    QT_TRANSLATE_NOOP("CommandLineHelp",
                      "Code page: --codepage, else $KESTRUNE_CODEPAGE, else the locale (LC_ALL, LC_CTYPE,\n"
                      "LANG): zh_TW, zh_HK, zh_MO 950 (Big5); zh_CN, zh_SG 936 (GBK); ja 932; ko 949; ru, uk,\n"
                      "bg, sr 1251; pl, cs, hu 1250; el 1253; tr 1254; others 1252."),
    QT_TRANSLATE_NOOP("CommandLineHelp",
                      "Language: from the locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG): zh_TW, zh_HK,\n"
                      "zh_MO Traditional Chinese; zh_CN, zh_SG Simplified; others English. What scripts\n"
                      "read (JSON, exit statuses) never changes with the language; for English texts set\n"
                      "LANGUAGE=en (or LC_ALL=C with LANGUAGE unset).\n"),
    QT_TRANSLATE_NOOP("CommandLineHelp",
                      "One command at a time on the ports: one that finds them in use by another\n"
                      "command (of any program) says once on standard error \"Waiting for another\n"
                      "command on the ports (process N) to end...\", waits at most 12 s (the\n"
                      "longest pulse and 2 s), then runs, or is refused (exit 1) with nothing\n"
                      "written. A printer device that another program holds is waited for alike,\n"
                      "at most 4.8 s.\n"),
    QT_TRANSLATE_NOOP("CommandLineHelp",
                      "Exit status: 0 done, 1 refused or failed, 2 usage error, 3 timed out (wait-close;\n"
                      "cycle: the drawer stayed open), 4 the drawer did not report open (open --verify;\n"
                      "cycle: in one cycle or more). A stop signal (Ctrl-C) ends a pulse early with the\n"
                      "close value written; cycle then prints and logs its summary and ends by the signal\n"
                      "(a shell shows 130 for Ctrl-C)."),
};

// "Usage: kestrunectl [OPTIONS] ...", and the columns its first words take.
std::string usageLine(TextLookup text, const std::string& synopsis)
{
    return QString::fromStdString(text("CommandLineHelp", QT_TRANSLATE_NOOP("CommandLineHelp", "Usage: %1")))
        .arg(QString::fromStdString("kestrunectl [OPTIONS] " + synopsis))
        .toStdString();
}

} // namespace

std::span<const CommandHelp> commandHelp() { return kCommandHelp; }

std::string programDescription(TextLookup text)
{
    return text("CommandLineHelp",
                QT_TRANSLATE_NOOP("CommandLineHelp",
                                  "Drive a cash drawer through I/O ports or a receipt printer, with the models of "
                                  "the settings file."));
}

std::string programFooter(TextLookup text)
{
    std::string footer;
    for (const char* paragraph : kFooterParagraphs)
        footer += (footer.empty() ? "" : "\n") + text("CommandLineHelp", paragraph);
    return footer;
}

HelpFormatter::HelpFormatter(TextLookup text, std::size_t width) : m_text(text), m_width(width)
{
    column_width(kColumn);
    label("Positionals", text("CommandLineHelp", QT_TRANSLATE_NOOP("CommandLineHelp", "Arguments")));
    label("REQUIRED", "");
}

std::string HelpFormatter::wrapped(const std::string& description) const
{
    // Never narrower than a few words, however narrow the terminal.
    constexpr std::size_t kNarrowest = 30;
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

std::string HelpFormatter::make_usage(const CLI::App* app, std::string) const
{
    const std::string description = wrapText(app->get_description(), std::max(m_width, kColumn)) + "\n";
    const CommandHelp* help = helpOf(app);
    if (!help)
        return usageLine(m_text, "COMMAND [ARGS]") + "\n" + description;
    // Continued synopsis lines line up under the first.
    const std::string indent(displayWidth(usageLine(m_text, std::string())), ' ');
    std::string synopsis = help->synopsis;
    for (std::size_t at = synopsis.find('\n'); at != std::string::npos; at = synopsis.find('\n', at + 1))
        synopsis.insert(at + 1, indent);
    return usageLine(m_text, synopsis) + "\n" + description;
}

std::string HelpFormatter::make_subcommand(const CLI::App* sub) const
{
    const CommandHelp* help = helpOf(sub);
    std::ostringstream out;
    // A synopsis that fills the column gets its description on the next line.
    CLI::detail::format_help(out, (help ? help->synopsis : sub->get_name()) + std::string(" "), wrapped(sub->get_description()),
                             get_column_width());
    return out.str();
}

std::string HelpFormatter::withHeading(std::string block, const std::string& group) const
{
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
    return withHeading(CLI::Formatter::make_group(group, is_positional, std::move(opts)), group);
}

std::string HelpFormatter::make_subcommands(const CLI::App* app, CLI::AppFormatMode mode) const
{
    std::string out = CLI::Formatter::make_subcommands(app, mode);
    std::vector<std::string> groups;
    for (const CLI::App* sub : app->get_subcommands({})) {
        if (std::find(groups.begin(), groups.end(), sub->get_group()) == groups.end())
            groups.push_back(sub->get_group());
    }
    for (const std::string& group : groups)
        out = withHeading(std::move(out), group);
    return out;
}

std::string HelpFormatter::make_footer(const CLI::App* app) const
{
    if (app->get_parent()) {
        return m_text("CommandLineHelp",
                      QT_TRANSLATE_NOOP("CommandLineHelp",
                                        "The general options (kestrunectl --help) may stand before or after the "
                                        "command."))
               + "\n";
    }
    return CLI::Formatter::make_footer(app);
}

} // namespace kestrune::cli
