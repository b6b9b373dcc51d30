/*
 * Puts a Message into words for the user and holds the two lookups a TextLookup can point to.
 * shown() translates the sentence when it has a context, fills its placeholders from args and sets
 * the prefix in front. englishText() gives the source back untouched, without calling Qt.
 */
#include "cli/CommandLineText.h"

#include <QCoreApplication>
#include <QStringList>

namespace kestrune::cli {

QString shown(const Message& message)
{
    const QString sentence = message.context
                                 ? QCoreApplication::translate(message.context, message.source.c_str())
                                 : QString::fromStdString(message.source);
    QStringList args;
    for (const std::string& arg : message.args)
        args << QString::fromStdString(arg);
    // QString::arg with several arguments fills them in one pass: a "%1" in
    // an argument stays as it is.
    QString text;
    switch (args.size()) {
    case 0:
        text = sentence;
        break;
    case 1:
        text = sentence.arg(args[0]);
        break;
    case 2:
        text = sentence.arg(args[0], args[1]);
        break;
    case 3:
        text = sentence.arg(args[0], args[1], args[2]);
        break;
    default:
        text = sentence.arg(args[0], args[1], args[2], args[3]);
        break;
    }
    // The prefix goes on after the placeholders are filled, so it is neither translated nor
    // searched for "%1".
    return QString::fromStdString(message.prefix) + text;
}

std::string englishText(const char*, const char* source) { return source; }

std::string translatedText(const char* context, const char* source)
{
    return QCoreApplication::translate(context, source).toStdString();
}

} // namespace kestrune::cli
