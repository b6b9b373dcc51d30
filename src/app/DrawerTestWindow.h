#pragma once
// The drawer test window: a drawer opened and closed many times over, as
// `kestrunectl cycle` does, with what happens shown as it happens. "10 Sec."
// and the window menu open it for the selected model (one window at a time,
// not modal). The user sets the drawer, the number of cycles, how long the
// drawer may take to report open and to be closed again, the pause between
// cycles and an optional log file, then presses Start. Each cycle adds a
// row (the same words as `cycle`) and a bar to the chart; while the drawer
// stands open the window asks, in large letters, to close it; the counters
// give the cycles opened and failed and the median and 95th-percentile open
// time.
//
// The run itself is a DrawerTestJob on a worker thread. Stop, Escape and
// closing the window end it after the step in progress (a pulse writes its
// close value at once); a closed window goes once the run has ended.

#include "app/CloseWhenIdle.h"
#include "app/DrawerTestJob.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace kestrune::app {

class OpenTimeChart;

// The prompt shown while a cycle waits for the drawer to be closed (UTF-8,
// translated in the context "DrawerTestWindow").
extern const char kCloseTheDrawer[];

class DrawerTestWindow final : public QDialog {
    Q_OBJECT

public:
    // links: where receipt-printer models are reached; settingsPath: named
    // in the log; wait: what the runs wait on and time by (see
    // DrawerTestJob; tests give a fake clock). None owned.
    DrawerTestWindow(PortAccess& ports, PrinterLinkFactory* links, QString settingsPath, QWidget* parent = nullptr,
                     Wait* wait = nullptr);
    ~DrawerTestWindow() override;

    // The model the next run tests (a copy); the title names it. Ignored
    // while a run goes on.
    void setModel(const DrawerModel& model);
    const DrawerModel& model() const { return m_model; }
    void setPauseMs(std::uint32_t ms);
    // Called with the model just before each run starts (the simulated
    // drawer is wired to its ports there).
    void setBeforeRun(std::function<void(const DrawerModel&)> hook) { m_beforeRun = std::move(hook); }

    // The settings as entered.
    CycleSettings settings() const;
    void setSettings(const CycleSettings& settings);
    void setLogPath(const QString& path);

    // Start: refused while running; a log that cannot be opened is said in
    // the window and nothing runs.
    void start();
    void stop() { m_job.stop(); }
    bool running() const { return m_job.running(); }
    DrawerTestJob& job() { return m_job; }

    // Escape during a run is Stop; the close button (and Escape when idle)
    // closes the window, once the run has ended.
    void reject() override;

Q_SIGNALS:
    // A run has started (true) or ended (false): the main window's drawer
    // buttons are off meanwhile.
    void runningChanged(bool running);

public:

    // For tests and the screenshot: what the window shows.
    QPushButton* startButton() const { return m_start; }
    QPushButton* stopButton() const { return m_stopButton; }
    QLabel* prompt() const { return m_prompt; }
    QLabel* counters() const { return m_counters; }
    QLabel* statusLine() const { return m_status; }
    QListWidget* rows() const { return m_rows; }
    OpenTimeChart* chart() const { return m_chart; }
    QLineEdit* logEdit() const { return m_log; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void chooseLogFile();
    void onPhase(int number, CyclePhase phase);
    void onCycle(const CycleResult& result);
    void onFinished(const CycleSummary& summary, const CommandResult& logProblem);
    void showCounters();
    void setRunning(bool running);
    void say(const QString& text, bool problem);
    void onWaiting(const QString& text);

    DrawerTestJob m_job;
    QString m_settingsPath;
    DrawerModel m_model;
    CycleSettings m_runSettings;  // of the run in progress (or the last)
    std::vector<CycleResult> m_results;
    std::function<void(const DrawerModel&)> m_beforeRun;
    CloseWhenIdle m_closeWhenIdle;
    bool m_sayingWait = false;  // the status line says the run waits for another command

    QComboBox* m_drawer = nullptr;
    QSpinBox* m_count = nullptr;
    QSpinBox* m_within = nullptr;
    QDoubleSpinBox* m_closeTimeout = nullptr;
    QDoubleSpinBox* m_pause = nullptr;
    QLineEdit* m_log = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_stopButton = nullptr;
    QLabel* m_prompt = nullptr;
    QLabel* m_progress = nullptr;
    QLabel* m_counters = nullptr;
    QLabel* m_status = nullptr;
    OpenTimeChart* m_chart = nullptr;
    QListWidget* m_rows = nullptr;
};

} // namespace kestrune::app
