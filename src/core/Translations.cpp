/*
 * Picks the interface language from the user's ordered preferences and loads the matching
 * translation files into the application. An empty language means that the source texts stay and
 * nothing is loaded. The application object has to exist before the install, because it owns the
 * translators.
 */
#include "core/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kestrune {

QString translationLanguage(const QStringList& uiLanguages)
{
    // The first known language wins: fr-FR, zh-TW, en-US gives zh_TW, while en-US, zh-CN gives an
    // empty string.
    for (const QString& name : uiLanguages) {
        const QLocale locale(name);
        switch (locale.language()) {
        case QLocale::C:
        case QLocale::English:
            return QString();
        case QLocale::Chinese:
            return locale.script() == QLocale::TraditionalChineseScript ? QStringLiteral("zh_TW")
                                                                        : QStringLiteral("zh_CN");
        default:
            break; // no translation into this one: try the next
        }
    }
    return QString();
}

namespace {

QTranslator* installTranslator(const QString& path)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(path) && QCoreApplication::installTranslator(translator))
        return translator;
    // A missing or unloadable file ends here, so no unused translator stays with the application.
    delete translator;
    return nullptr;
}

} // namespace

QList<QTranslator*> installTranslationsFor(const QString& language)
{
    QList<QTranslator*> installed;
    if (language.isEmpty() || !QCoreApplication::instance())
        return installed;
    // Each library puts its own file here (LAYER_LANG.qm).
    const QDir ours(QStringLiteral(":/i18n"));
    QStringList paths;
    for (const QString& file : ours.entryList({QStringLiteral("*_") + language + QStringLiteral(".qm")}, QDir::Files))
        paths << ours.filePath(file);
    // Qt's own texts (message box buttons, file dialogs), from Debian's
    // qt6-translations-l10n when it is installed.
    paths << QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qt_") + language
             + QStringLiteral(".qm");
    // Qt searches the translator installed last first, so its own file takes precedence over the
    // ones before it.
    for (const QString& path : paths) {
        if (QTranslator* translator = installTranslator(path))
            installed << translator;
    }
    return installed;
}

QString installTranslations()
{
    const QString language = translationLanguage(QLocale::system().uiLanguages());
    // The list can be dropped because the application owns the translators; the language is
    // returned even if no file loaded.
    installTranslationsFor(language);
    return language;
}

} // namespace kestrune
