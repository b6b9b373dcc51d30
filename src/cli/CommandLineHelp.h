#pragma once
// The words of kestrunectl --help and COMMAND --help: what each command is
// for, its synopsis, and how CLI11 lays the help out.

#include "cli/CliArguments.h"
#include "cli/CommandLineText.h"

#include <CLI/Formatter.hpp>

#include <span>

namespace kestrune::cli {

struct CommandHelp {
    const char* name;
    Command command;
    const char* synopsis;     // after "kestrunectl [OPTIONS] "
    const char* description;  // no line breaks: the help lays it out; translated where shown
};

// Every command, in the order --help lists them.
std::span<const CommandHelp> commandHelp();

// The first lines of kestrunectl --help, under the usage line.
std::string programDescription(TextLookup text);
// The end of kestrunectl --help: fields, settings file, code page, language,
// exit status; in lines of width columns.
std::string programFooter(TextLookup text, std::size_t width);

// CLI11's layout with the synopsis of each command in the usage line and
// in the list of commands, the description under the usage line.
class HelpFormatter final : public CLI::Formatter {
public:
    // width: the terminal columns a help line may take.
    HelpFormatter(TextLookup text, std::size_t width);
    std::string make_option_desc(const CLI::Option* option) const override;
    std::string make_description(const CLI::App* app) const override;
    std::string make_usage(const CLI::App* app, std::string name) const override;
    std::string make_subcommand(const CLI::App* sub) const override;
    std::string make_footer(const CLI::App* app) const override;
    std::string make_group(std::string group, bool is_positional,
                           std::vector<const CLI::Option*> opts) const override;
    std::string make_subcommands(const CLI::App* app, CLI::AppFormatMode mode) const override;

private:
    // CLI11 ends a heading with an ASCII colon; the colon belongs to the
    // heading's language ("選項："), so it comes from the translation.
    std::string withHeading(std::string block, const std::string& group) const;

    // A description laid out in the columns right of the names.
    std::string wrapped(const std::string& description) const;

    TextLookup m_text;
    std::size_t m_width;
};

} // namespace kestrune::cli
