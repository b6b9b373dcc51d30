#pragma once
// The language of the texts a person reads: Traditional or Simplified
// Chinese when the locale asks for it, else the English the texts are
// written in. What scripts read (JSON keys, exit statuses, the trace, INI
// keys, the log's fields) is never translated.

#include <QString>
#include <QList>
#include <QStringList>

class QTranslator;

namespace kestrune {

// "zh_TW" or "zh_CN" for the first of the locale's UI languages (most
// wanted first, as QLocale::uiLanguages() gives them) that has a
// translation; English ("C", "en", ...) counts as one. Empty for English.
// Chinese is told by its script: Hong Kong and Macau read Traditional,
// Singapore reads Simplified.
QString translationLanguage(const QStringList& uiLanguages);

// Installs, on the running QCoreApplication, every library's translations
// and Qt's own for translationLanguage(QLocale::system().uiLanguages()).
// Returns that language (empty: English, nothing installed).
QString installTranslations();

// The same for one language ("zh_TW", "zh_CN"); returns the translators
// installed (children of the application), for a caller that wants to take
// them out again (QCoreApplication::removeTranslator, then delete).
QList<QTranslator*> installTranslationsFor(const QString& language);

} // namespace kestrune
