// kestrune-screenshots: pictures of the real dialogs for the documentation,
// made on the simulated bus and the simulated printers (no hardware is
// touched). scripts/screenshots.sh runs it on Qt's offscreen platform.
//
//   kestrune-screenshots [--settings FILE] DIR
//
// The dialogs speak the language of the locale, as for a user.

#include "Screenshots.h"

#include "core/Translations.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    kestrune::installTranslations();

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes pictures of the dialogs into DIR, on the simulated devices."));
    parser.addHelpOption();
    const QCommandLineOption settings(QStringLiteral("settings"),
                                      QStringLiteral("The settings file the main window loads (default: "
                                                     "./cashdrawer.ini)."),
                                      QStringLiteral("FILE"), QStringLiteral("./cashdrawer.ini"));
    parser.addOption(settings);
    parser.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("Where the PNG files go."));
    parser.process(application);
    if (parser.positionalArguments().size() != 1) {
        std::fputs(qPrintable(parser.helpText()), stderr);
        return 2;
    }
    return kestrune::screenshots::writeScreenshots(parser.value(settings), parser.positionalArguments().first())
               ? 0
               : 1;
}
