#include "app/ToolkitOptions.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace kestrune::app {
namespace {

// Qt's options, as QGuiApplication, QApplication and the X11 platform read
// them. A value follows as the next word; a few take "=VALUE" as well.
struct ToolkitOption {
    std::string_view name;  // without the leading "-"
    bool takesValue;
    bool takesEqualsValue = false;  // -NAME=VALUE
};
constexpr std::array kToolkitOptions{
    // QGuiApplication
    ToolkitOption{"platform", true},
    ToolkitOption{"platformpluginpath", true},
    ToolkitOption{"platformtheme", true},
    ToolkitOption{"plugin", true},
    ToolkitOption{"qwindowgeometry", true},
    ToolkitOption{"qwindowicon", true},
    ToolkitOption{"qwindowtitle", true},
    ToolkitOption{"reverse", false},
    ToolkitOption{"session", true},
    ToolkitOption{"testability", false},
    // QCoreApplication: only as -qmljsdebugger=...
    ToolkitOption{"qmljsdebugger", false, true},
    // QApplication
    ToolkitOption{"style", true, true},
    ToolkitOption{"stylesheet", true, true},
    ToolkitOption{"widgetcount", false},
    // the X11 platform
    ToolkitOption{"display", true},
    ToolkitOption{"geometry", true},
    ToolkitOption{"title", true},
    ToolkitOption{"icon", true},
    ToolkitOption{"name", true},
    ToolkitOption{"visual", true},
    ToolkitOption{"sync", false},
    ToolkitOption{"nograb", false},
    ToolkitOption{"dograb", false},
};

// How many words from args[i] on are one Qt option: 0 when args[i] is none
// of them, 2 with its value. A value option as the last word is Qt's alone.
std::size_t toolkitOptionWords(const std::vector<std::string>& args, std::size_t i)
{
    std::string_view word = args[i];
    // Qt reads "--platform" as "-platform".
    if (word.starts_with("--"))
        word.remove_prefix(2);
    else if (word.starts_with('-'))
        word.remove_prefix(1);
    else
        return 0;
    for (const ToolkitOption& o : kToolkitOptions) {
        if (word == o.name)
            return o.takesValue && i + 1 < args.size() ? 2 : 1;
        if (o.takesEqualsValue && word.starts_with(o.name) && word.substr(o.name.size()).starts_with('='))
            return 1;
    }
    return 0;
}

// The indices of args that are not Qt's.
std::vector<std::size_t> programWords(const std::vector<std::string>& args)
{
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < args.size();) {
        const std::size_t n = toolkitOptionWords(args, i);
        if (n == 0)
            kept.push_back(i);
        i += n == 0 ? 1 : n;
    }
    return kept;
}

} // namespace

std::vector<std::string> withoutToolkitOptions(int argc, const char* const* argv)
{
    const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    std::vector<std::string> out;
    for (const std::size_t i : programWords(args))
        out.push_back(args[i]);
    return out;
}

QStringList withoutToolkitOptions(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return arguments;
    std::vector<std::string> args;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        args.push_back(arguments[i].toStdString());
    QStringList out{arguments.front()};
    for (const std::size_t i : programWords(args))
        out.append(arguments[static_cast<qsizetype>(i) + 1]);
    return out;
}

} // namespace kestrune::app
