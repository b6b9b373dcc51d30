#include "app/OptionsHelp.h"

#include "core/TextLayout.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <string>

namespace kestrune::app {
namespace {

// Qt's own words in QCommandLineParser's help, looked up in Qt's
// translations as Qt looks them up (held in constants, so that they stay
// out of this program's translation files).
constexpr const char* kQtContext = "QCommandLineParser";
constexpr const char* kUsage = "Usage: %1";
constexpr const char* kOptionsWord = "[options]";
constexpr const char* kOptionsHeading = "Options:";
constexpr const char* kHelpAll = "Displays help including Qt specific options.";

QString qtWords(const char* source) { return QCoreApplication::translate(kQtContext, source); }

// "-h, --help" or "--settings <FILE>", as QCommandLineParser names an option.
QString namesOf(const QCommandLineOption& option)
{
    QStringList names;
    for (const QString& name : option.names())
        names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    QString text = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        text += QStringLiteral(" <%1>").arg(option.valueName());
    return text;
}

std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

} // namespace

QString optionsHelp(const QString& program, const QString& description, const BuiltInOptions& builtIn,
                    const QList<QCommandLineOption>& options, std::size_t width)
{
    // QCommandLineParser adds --help-all with --help; it reads as --help here.
    QList<QCommandLineOption> all{builtIn.help, QCommandLineOption(QStringLiteral("help-all"), qtWords(kHelpAll)),
                                  builtIn.version};
    for (const QCommandLineOption& option : options) {
        if (!(option.flags() & QCommandLineOption::HiddenFromHelp))
            all << option;
    }

    // As QCommandLineParser: the names padded to the longest and a space
    // (at most 50 columns), two spaces before them and one after.
    std::size_t namesWidth = 0;
    for (const QCommandLineOption& option : all)
        namesWidth = std::max(namesWidth, displayWidth(utf8(namesOf(option))));
    namesWidth = std::min<std::size_t>(namesWidth + 1, 50);
    const std::size_t column = 2 + namesWidth + 1;
    // Never narrower than a few words, however narrow the terminal.
    constexpr std::size_t kNarrowest = 30;
    const std::size_t descriptionWidth = std::max(kNarrowest, width > column ? width - column : 0);

    std::string text =
        wrapText(utf8(qtWords(kUsage).arg(program + QLatin1Char(' ') + qtWords(kOptionsWord))), width) + '\n';
    if (!description.isEmpty())
        text += wrapText(utf8(description), width) + '\n';
    text += '\n' + utf8(qtWords(kOptionsHeading)) + '\n';
    for (const QCommandLineOption& option : all) {
        std::string names = utf8(namesOf(option));
        const std::size_t used = displayWidth(names);
        // A name wider than its column stands on a line of its own.
        names += used < namesWidth ? std::string(namesWidth - used, ' ') : '\n' + std::string(namesWidth + 2, ' ');
        std::string lines = wrapText(utf8(option.description()), descriptionWidth);
        for (std::size_t at = lines.find('\n'); at != std::string::npos; at = lines.find('\n', at + 1))
            lines.insert(at + 1, column, ' ');
        text += "  " + names + ' ' + lines + '\n';
    }
    return QString::fromStdString(text);
}

} // namespace kestrune::app
