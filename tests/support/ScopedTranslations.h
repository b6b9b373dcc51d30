#pragma once
// Installs the programs' translations for one language ("zh_TW", "zh_CN")
// for as long as it lives, whatever the locale says; English again after.
// Needs a running QCoreApplication (or QApplication).

#include "core/Translations.h"

#include <QCoreApplication>
#include <QTranslator>

namespace kestrune::test {

class ScopedTranslations {
public:
    explicit ScopedTranslations(const QString& language) : m_installed(installTranslationsFor(language)) {}
    ~ScopedTranslations()
    {
        for (QTranslator* translator : m_installed) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
    ScopedTranslations(const ScopedTranslations&) = delete;
    ScopedTranslations& operator=(const ScopedTranslations&) = delete;

    // False when nothing of ours was found for the language.
    bool loaded() const { return !m_installed.isEmpty(); }

private:
    QList<QTranslator*> m_installed;
};

} // namespace kestrune::test
