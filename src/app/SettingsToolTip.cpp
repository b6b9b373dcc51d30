#include "app/SettingsToolTip.h"

#include "settings/ini/IniFile.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace kestrune::app {

SettingsToolTip::SettingsToolTip(SettingsLocation location, ini::CodePageChoice codePage)
    : m_location(std::move(location)), m_codePage(std::move(codePage))
{
}

QString SettingsToolTip::text() const
{
    // The window may have chosen another code page for the rest of the run.
    const ini::LegacyEncoding now = ini::legacyEncoding();
    const bool switched = now != ini::LegacyEncoding{m_codePage.codePage, m_codePage.chosen()};
    const ini::CodePageChoice codePage =
        switched ? ini::CodePageChoice{now.codePage, ini::CodePageSource::Window, QString()} : m_codePage;
    return QCoreApplication::translate("SettingsToolTip", "Settings file: %1")
        .arg(describeSettingsFile(m_location, codePage));
}

void SettingsToolTip::watch(QWidget* window)
{
    window->setToolTip(text());
    window->installEventFilter(this);
}

bool SettingsToolTip::eventFilter(QObject* watched, QEvent* event)
{
    // Children without a tooltip of their own pass the request on to the window.
    if (event->type() == QEvent::ToolTip) {
        if (auto* widget = qobject_cast<QWidget*>(watched))
            widget->setToolTip(text());
    }
    return false;
}

} // namespace kestrune::app
