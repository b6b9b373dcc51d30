#pragma once
// The main window's tooltip: which settings file the program uses and how
// that file reads, as it is when the pointer rests on the window (the first
// save may have created the file since the start, and the window may have
// switched the code page).

#include "settings/SettingsLocation.h"
#include "settings/ini/CodePage.h"

#include <QObject>

namespace kestrune::app {

class SettingsToolTip final : public QObject {
public:
    SettingsToolTip(SettingsLocation location, ini::CodePageChoice codePage);

    // "Settings file: <path> (<why that one>): <how it reads>"
    QString text() const;

    // Sets the tooltip and keeps it up to date on the window.
    void watch(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SettingsLocation m_location;
    ini::CodePageChoice m_codePage;
};

} // namespace kestrune::app
