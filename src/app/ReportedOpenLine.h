#pragma once
// A short line under the main dialog's buttons that says, after OPEN,
// whether the drawer's status reported open: the status is read every
// 10 ms for a second after the pulse, from a timer, so the window stays
// responsive. Nothing is said when the command was not done or the status
// port does not answer.

#include "core/DrawerTest.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include <optional>

class QDialog;

namespace kestrune::app {

inline constexpr char16_t kReportedOpen[] = u"Drawer reported open";
inline constexpr char16_t kNotReportedOpen[] = u"Drawer did not report open";

class ReportedOpenLine final : public QLabel {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kWithin{1000};
    static constexpr std::chrono::milliseconds kInterval{10};

    // Placed on the dialog below its lowest controls; hidden until it has
    // something to say.
    ReportedOpenLine(QDialog& dialog, DrawerCommands& commands);

    // After an open command: watches the selected model's status (and
    // forgets what it said before).
    void watch(const CommandResult& opened);
    bool watching() const { return m_timer.isActive(); }

private:
    void step();

    DrawerCommands& m_commands;
    QTimer m_timer;
    QElapsedTimer m_clock;
    std::optional<OpenWatch> m_watch;
};

} // namespace kestrune::app
