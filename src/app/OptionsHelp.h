#pragma once
// kestrune --help: QCommandLineParser's layout (usage line, description,
// "Options:", a line per option with its description in a column), in Qt's
// words for Qt's parts, but with every text broken in lines by
// core/TextLayout to the terminal's width, so that no line runs past it in
// any language (QCommandLineParser breaks only at spaces, at 79 characters).

#include <QCommandLineOption>
#include <QList>
#include <QString>

#include <cstddef>

namespace kestrune::app {

// The help option and the version option QCommandLineParser adds, with Qt's
// descriptions.
struct BuiltInOptions {
    QCommandLineOption help;     // from QCommandLineParser::addHelpOption()
    QCommandLineOption version;  // from QCommandLineParser::addVersionOption()
};

// The help of program (its name as started) with description and options
// (after the built-in ones), in lines of at most width columns.
QString optionsHelp(const QString& program, const QString& description, const BuiltInOptions& builtIn,
                    const QList<QCommandLineOption>& options, std::size_t width);

} // namespace kestrune::app
