#pragma once
// A short line under the main dialog's buttons that says, after OPEN,
// whether the drawer's status reported open. As `kestrunectl open --verify`
// does, the status is read before the pulse too: a drawer that already
// reads open cannot show that the pulse opened it (and with nothing attached
// a floating status port reads open), so it gets a line of its own with a
// hint. After the pulse a port model's status is read every 10 ms for a
// second from a timer, so the window stays responsive; a printer model's
// status is a round trip to the printer, so it is watched on the command's
// worker thread, before the command reports its end. Nothing is said when
// the command was not done or the status could not be read. The line
// belongs to the last OPEN: any later command clears it.

#include "core/DrawerTest.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include <memory>
#include <optional>

class QDialog;

namespace kestrune::app {

// What the line says (UTF-8, translated in the context "ReportedOpenLine").
extern const char kReportedOpen[];
extern const char kNotReportedOpen[];
extern const char kAlreadyReportedOpen[];

class ReportedOpenLine final : public QLabel {
    Q_OBJECT

public:
    // As `kestrunectl open --verify` watches by default.
    static constexpr std::chrono::milliseconds kWithin{kDefaultWithinMs};
    static constexpr std::chrono::milliseconds kInterval{kDefaultCheckIntervalMs};

    // Placed on the dialog below its lowest controls (the dialog moves it
    // below its other lines and grows to show it); hidden until it has
    // something to say. wait: the wait of the command job, so that a Stop
    // ends a printer model's watch too.
    ReportedOpenLine(QDialog& dialog, DrawerCommands& commands, Wait& wait);

    // An open command extended by the reads the line needs, run wherever
    // the command runs: the status before the pulse and, for a printer
    // model, the watch after it. Clears the line.
    PreparedCommand prepare(const PreparedCommand& open);
    // After the prepared command has ended: says what it found, or watches
    // a port model's status.
    void watch(const CommandResult& opened);
    // Hides the line (and stops its watch): a later command has run.
    void clear();
    bool watching() const { return m_timer.isActive(); }

Q_SIGNALS:
    // Shown or hidden: the dialog lays its lines out again.
    void changed();

private:
    // What the prepared command found, written on its thread and read here
    // once it has ended.
    struct Findings {
        DrawerModel model;
        bool printer = false;
        std::optional<bool> openBefore;             // nullopt: unreadable
        std::optional<OpenWatch::State> openAfter;  // a printer model's watch
    };
    static std::optional<OpenWatch::State> watchOnThisThread(DrawerCommands& commands, Wait& wait,
                                                             const DrawerModel& model);
    void step();
    void say(const QString& text, const QString& hint = QString());

    DrawerCommands& m_commands;
    Wait& m_wait;
    int m_lineHeight;  // one line of text
    QTimer m_timer;
    QElapsedTimer m_clock;
    std::shared_ptr<Findings> m_findings;
    std::optional<OpenWatch> m_watch;
};

} // namespace kestrune::app
