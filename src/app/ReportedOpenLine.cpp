#include "app/ReportedOpenLine.h"

#include "app/DialogTemplate.h"
#include "model/PrinterSettings.h"

#include <QDialog>

namespace kestrune::app {

ReportedOpenLine::ReportedOpenLine(QDialog& dialog, DrawerCommands& commands)
    : QLabel(&dialog), m_commands(commands)
{
    setObjectName(QStringLiteral("reportedOpen"));
    // Under "Times:" and "10 Sec." (which end 126 units down), across the
    // dialog, in its own font.
    setGeometry(DialogUnits(dialog.font()).rect(7, 128, 124, 9));
    setToolTip(QStringLiteral("The drawer's status as read during the second after the pulse"));
    hide();
    m_timer.setInterval(kInterval);
    connect(&m_timer, &QTimer::timeout, this, &ReportedOpenLine::step);
}

void ReportedOpenLine::watch(const CommandResult& opened)
{
    m_timer.stop();
    m_watch.reset();
    hide();
    const DrawerModel* model = m_commands.selectedModel();
    // A printer model's status is a round trip to the printer that may take
    // up to its deadline: not something to do on the window's thread.
    if (!opened.ok() || !model || usesPrinter(*model))
        return;
    m_watch.emplace(m_commands, *model, std::chrono::nanoseconds(0), kWithin);
    m_clock.start();
    m_timer.start();
}

void ReportedOpenLine::step()
{
    if (!m_watch) {
        m_timer.stop();
        return;
    }
    switch (m_watch->step(std::chrono::nanoseconds(m_clock.nsecsElapsed()))) {
    case OpenWatch::State::Watching:
        return;
    case OpenWatch::State::Opened:
        setText(QString::fromUtf16(kReportedOpen));
        show();
        break;
    case OpenWatch::State::NotOpened:
        setText(QString::fromUtf16(kNotReportedOpen));
        show();
        break;
    case OpenWatch::State::Unreadable:
        break;  // the status port does not answer: nothing to tell
    }
    m_timer.stop();
}

} // namespace kestrune::app
