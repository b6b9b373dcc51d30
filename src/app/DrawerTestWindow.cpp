/*
 * Puts a form in front of a DrawerTestJob and shows what the job reports. start() freezes the form
 * in m_runSettings and hands the job its own copy together with the model and log path; from then
 * on the job's signals drive the display through onPhase, onCycle, onWaiting and onFinished.
 * Finished cycles collect in m_results, from which the counters are worked out, while rows and
 * chart bars are added one at a time. setRunning() switches the controls between the two states,
 * and a close asked for during a run is carried out from onFinished.
 */
#include "app/DrawerTestWindow.h"

#include "app/OpenTimeChart.h"
#include "core/CycleText.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLocale>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace kestrune::app {

// QT_TRANSLATE_NOOP only marks the text for the translation tools; the lookup happens where
// buildControls() passes it to translate(), with the same context name.
const char kCloseTheDrawer[] = QT_TRANSLATE_NOOP("DrawerTestWindow", "Close the drawer");
namespace {

// The spin boxes need an upper end where kestrunectl cycle takes any
// number: ten minutes to report open, a day of pause.
constexpr int kLongestWithinMs = 600000;
constexpr double kLongestPauseSeconds = 86400;

// A missing time is shown as a dash, as when no cycle has opened yet.
QString msText(const std::optional<std::chrono::milliseconds>& t)
{
    return t ? DrawerTestWindow::tr("%1 ms").arg(t->count()) : QStringLiteral("-");
}

// Rounds instead of truncating, because a decimal such as 0.1 has no exact binary form and a
// product just under a whole number would lose a millisecond. 1.5 gives 1500, and the longest
// pause, 86400 s, gives 86,400,000, well inside 32 bits.
std::uint32_t secondsToMs(double seconds)
{
    return static_cast<std::uint32_t>(std::llround(seconds * 1000.0));
}

} // namespace

// buildControls() has to run before setSettings() and setRunning(), which use the widget pointers
// unchecked. The close callback names QDialog::reject explicitly: the override in this class would
// only file another close request.
DrawerTestWindow::DrawerTestWindow(PortAccess& ports, PrinterLinkFactory* links, QString settingsPath,
                                   QWidget* parent, Wait* wait)
    : QDialog(parent),
      m_job(ports, links, wait),
      m_settingsPath(std::move(settingsPath)),
      m_closeWhenIdle([this] { QDialog::reject(); })
{
    // A window of its own beside the main one, not a box over it.
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::NonModal);
    setObjectName(QStringLiteral("drawerTest"));
    buildControls();
    setSettings(CycleSettings{});
    connect(&m_job, &DrawerTestJob::phaseChanged, this, &DrawerTestWindow::onPhase);
    connect(&m_job, &DrawerTestJob::cycleDone, this, &DrawerTestWindow::onCycle);
    connect(&m_job, &DrawerTestJob::finished, this, &DrawerTestWindow::onFinished);
    connect(&m_job, &DrawerTestJob::waiting, this, &DrawerTestWindow::onWaiting);
    // The window is not visible yet, so this call leaves the focus alone, which is why Start is
    // given it separately below.
    setRunning(false);
    // Taken when the window is first shown: Return or Space starts the test.
    m_start->setFocus(Qt::OtherFocusReason);
}

// The job stops the run and waits for its close value.
DrawerTestWindow::~DrawerTestWindow() = default;

// The widgets are created without a parent; adding them to the layout installed on this dialog
// gives them one, and with it an owner. A widget left out of the layout would need a parent of its
// own.
void DrawerTestWindow::buildControls()
{
    m_drawer = new QComboBox;
    m_drawer->addItems({QStringLiteral("1"), QStringLiteral("2")});
    m_count = new QSpinBox;
    m_count->setRange(1, kMostCycles);
    m_within = new QSpinBox;
    m_within->setRange(0, kLongestWithinMs);
    m_within->setSuffix(tr(" ms"));
    m_closeTimeout = new QDoubleSpinBox;
    m_closeTimeout->setRange(0, kLongestCloseTimeoutSeconds);
    m_closeTimeout->setDecimals(1);
    m_closeTimeout->setSuffix(tr(" s"));
    m_pause = new QDoubleSpinBox;
    m_pause->setRange(0, kLongestPauseSeconds);
    m_pause->setDecimals(1);
    m_pause->setSuffix(tr(" s"));
    // Numbers read and show the same in every locale, as on kestrunectl's
    // command line: "1.5 s", not "1,5 s" here and "1.5" there.
    for (QAbstractSpinBox* box : std::initializer_list<QAbstractSpinBox*>{m_count, m_within, m_closeTimeout, m_pause})
        box->setLocale(QLocale::c());
    m_log = new QLineEdit;
    m_log->setPlaceholderText(tr("none"));
    m_log->setToolTip(tr("Each cycle is added to this file as a line of JSON, as kestrunectl cycle --log does"));
    m_browse = new QPushButton(tr("Browse..."));
    // Push buttons in a dialog are auto-default, so one with the focus would take Enter for
    // itself. With this off here and on Stop, Enter stays with Start.
    m_browse->setAutoDefault(false);
    connect(m_browse, &QPushButton::clicked, this, &DrawerTestWindow::chooseLogFile);
    auto* logRow = new QHBoxLayout;
    logRow->addWidget(m_log, 1);
    logRow->addWidget(m_browse);

    auto* form = new QFormLayout;
    form->addRow(tr("Drawer:"), m_drawer);
    form->addRow(tr("Cycles:"), m_count);
    form->addRow(tr("Open within:"), m_within);
    form->addRow(tr("Close timeout:"), m_closeTimeout);
    form->addRow(tr("Pause:"), m_pause);
    form->addRow(tr("Log file:"), logRow);

    m_start = new QPushButton(tr("Start"));
    m_start->setDefault(true);
    m_stopButton = new QPushButton(tr("Stop"));
    m_stopButton->setAutoDefault(false);
    m_stopButton->setToolTip(tr("Ends the test; a pulse in progress writes its close value at once"));
    connect(m_start, &QPushButton::clicked, this, &DrawerTestWindow::start);
    connect(m_stopButton, &QPushButton::clicked, this, &DrawerTestWindow::stop);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_start);
    buttons->addWidget(m_stopButton);

    m_prompt = new QLabel(QCoreApplication::translate("DrawerTestWindow", kCloseTheDrawer));
    m_prompt->setObjectName(QStringLiteral("closePrompt"));
    QFont big = m_prompt->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    m_prompt->setFont(big);
    m_prompt->setAlignment(Qt::AlignCenter);
    // Keeps its room while hidden, so the window does not jump each cycle.
    QSizePolicy keep = m_prompt->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_prompt->setSizePolicy(keep);
    m_prompt->hide();

    m_progress = new QLabel;
    m_counters = new QLabel;
    m_counters->setObjectName(QStringLiteral("counters"));
    m_counters->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_chart = new OpenTimeChart;
    m_rows = new QListWidget;
    m_rows->setObjectName(QStringLiteral("cycles"));
    // Four rows at the least: at scale 2 the window must still fit a 1280 x
    // 1024 screen (640 x 512 logical pixels) with its title bar and a panel.
    m_rows->setMinimumHeight(fontMetrics().height() * 4);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(m_prompt);
    layout->addWidget(m_progress);
    layout->addWidget(m_counters);
    layout->addWidget(m_chart, 1);
    layout->addWidget(m_rows, 1);
    layout->addWidget(m_status);
    showCounters();
}

// During a run the title and m_model go on naming the drawer under test.
void DrawerTestWindow::setModel(const DrawerModel& model)
{
    if (running())
        return;
    m_model = model;
    setWindowTitle(tr("Drawer test - %1").arg(model.name));
}

// The box holds one decimal, so finer values are rounded: 1240 ms is shown as 1.2 s and read back
// as 1200 ms.
void DrawerTestWindow::setPauseMs(std::uint32_t ms)
{
    if (!running())
        m_pause->setValue(static_cast<double>(ms) / 1000.0);
}

CycleSettings DrawerTestWindow::settings() const
{
    CycleSettings s;
    // The list index counts from 0 and drawers from 1, so the entry "2" at index 1 gives drawer 2.
    s.drawer = m_drawer->currentIndex() + 1;
    s.count = m_count->value();
    s.open.withinMs = static_cast<std::uint32_t>(m_within->value());
    s.closeTimeout = std::chrono::milliseconds(secondsToMs(m_closeTimeout->value()));
    s.pauseMs = secondsToMs(m_pause->value());
    return s;
}

// Any drawer number other than 2 selects the first, and the spin boxes pull values into their
// ranges, so settings() may return something different from what was set.
void DrawerTestWindow::setSettings(const CycleSettings& s)
{
    m_drawer->setCurrentIndex(s.drawer == 2 ? 1 : 0);
    m_count->setValue(s.count);
    m_within->setValue(static_cast<int>(s.open.withinMs));
    m_closeTimeout->setValue(static_cast<double>(s.closeTimeout.count()) / 1000.0);
    m_pause->setValue(static_cast<double>(s.pauseMs) / 1000.0);
}

void DrawerTestWindow::setLogPath(const QString& path)
{
    m_log->setText(path);
}

void DrawerTestWindow::chooseLogFile()
{
    // Runs append to the log, so an existing file is no reason to ask.
    const QString path = QFileDialog::getSaveFileName(this, tr("Log file"), m_log->text(),
                                                      tr("JSON lines (*.jsonl *.log);;All files (*)"),
                                                      nullptr, QFileDialog::DontConfirmOverwrite);
    // An empty path means the file dialog was cancelled; the earlier entry stays.
    if (!path.isEmpty())
        m_log->setText(path);
}

void DrawerTestWindow::start()
{
    if (running())
        return;
    // Kept for the whole run: the phase texts, the rows and the chart's limit are all read against
    // these values.
    m_runSettings = settings();
    // The hook runs before the job is started, so it has also run when the start then fails.
    if (m_beforeRun)
        m_beforeRun(m_model);
    // Trimmed, so a field with only spaces counts as no log.
    const CommandResult started =
        m_job.start({m_model, m_runSettings, m_log->text().trimmed(), m_settingsPath});
    // Returns before anything is cleared: the previous run's rows and chart stay beside the error.
    if (!started) {
        say(started.detail.isEmpty() ? started.message : started.message + QLatin1Char('\n') + started.detail, true);
        return;
    }
    // Clearing after the start loses nothing: phases and cycles are queued to this thread and
    // cannot be delivered until this method has returned to the event loop.
    m_results.clear();
    m_rows->clear();
    m_chart->reset(m_runSettings.open.withinMs);
    m_status->clear();
    showCounters();
    setRunning(true);
}

void DrawerTestWindow::onWaiting(const QString& text)
{
    // The job posts this signal without the current-run check it makes for phases and cycles, so
    // one can still arrive after the run has ended.
    if (!running())
        return;
    say(text, false);
    // Set after say(), which resets the flag.
    m_sayingWait = true;
}

void DrawerTestWindow::onPhase(int number, CyclePhase phase)
{
    // The wait for another command is over once the run goes on.
    if (std::exchange(m_sayingWait, false))
        m_status->clear();
    m_prompt->setVisible(phase == CyclePhase::WaitingForClose);
    switch (phase) {
    case CyclePhase::Pulsing:
        m_progress->setText(tr("Cycle %1 of %2: pulse, then waiting for the drawer to report open")
                                .arg(number)
                                .arg(m_runSettings.count));
        break;
    case CyclePhase::WaitingForClose:
        m_progress->setText(tr("Cycle %1 of %2: open; waiting up to %3 s for it to be closed")
                                .arg(number)
                                .arg(m_runSettings.count)
                                .arg(static_cast<double>(m_runSettings.closeTimeout.count()) / 1000.0));
        break;
    case CyclePhase::Pausing:
        m_progress->setText(
            tr("Cycle %1 of %2: pause of %3 s")
                .arg(number)
                .arg(m_runSettings.count)
                .arg(static_cast<double>(m_runSettings.pauseMs) / 1000.0));
        break;
    }
}

void DrawerTestWindow::onCycle(const CycleResult& result)
{
    if (std::exchange(m_sayingWait, false))
        m_status->clear();
    // After the last cycle no further phase may come to hide the prompt, so the result does it.
    m_prompt->hide();
    m_results.push_back(result);
    // Passing the list as parent appends the item and makes the list its owner.
    auto* row = new QListWidgetItem(cycleText(result, m_runSettings), m_rows);
    if (!result.opened)
        row->setForeground(QColor(0xC6, 0x28, 0x28));
    m_rows->scrollToItem(row);
    m_chart->addCycle(result);
    showCounters();
}

// Recomputed from all results each time. Only opened cycles have a time, so failures are the
// remainder: 10 results with 8 times give 2 failed, and the median and percentile cover the 8.
void DrawerTestWindow::showCounters()
{
    std::vector<std::chrono::milliseconds> openTimes;
    for (const CycleResult& r : m_results) {
        if (r.opened)
            openTimes.push_back(*r.opened);
    }
    const int failed = static_cast<int>(m_results.size() - openTimes.size());
    m_counters->setText(tr("Opened: %1    Failed: %2    Median: %3    95th percentile: %4")
                            .arg(openTimes.size())
                            .arg(failed)
                            .arg(msText(medianOf(openTimes)), msText(percentileOf(openTimes, 95))));
}

void DrawerTestWindow::onFinished(const CycleSummary& summary, const CommandResult& logProblem)
{
    // Comes before the early return below, so listeners to runningChanged hear of the end even
    // when the window is closing.
    setRunning(false);
    m_prompt->hide();
    m_progress->clear();
    if (m_closeWhenIdle.jobEnded())
        return;  // the close value is out: the window has gone
    QStringList lines{summaryText(summary)};
    const CommandResult problem = cycleProblem(summary);
    for (const CommandResult& r : {problem, logProblem}) {
        if (!r.message.isEmpty())
            lines.append(r.message);
        if (!r.detail.isEmpty())
            lines.append(r.detail);
    }
    // Red when either the cycles or the log had a problem, even if the other went well.
    say(lines.join(QLatin1Char('\n')), !problem.message.isEmpty() || !logProblem.ok());
}

// Drops the wait flag, so that the next phase or cycle does not wipe this text as if it were a
// finished wait.
void DrawerTestWindow::say(const QString& text, bool problem)
{
    m_sayingWait = false;
    m_status->setText(text);
    m_status->setStyleSheet(problem ? QStringLiteral("color: #c62828;") : QString());
}

// Disabling the focused button would leave the keyboard nowhere useful, so the focus moves to the
// button that now works. On the way back this is done only for a visible window.
void DrawerTestWindow::setRunning(bool running)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_drawer, m_count, m_within, m_closeTimeout, m_pause, m_log,
                                                      m_browse, m_start})
        w->setEnabled(!running);
    m_stopButton->setEnabled(running);
    Q_EMIT runningChanged(running);
    if (running)
        m_stopButton->setFocus(Qt::OtherFocusReason);
    else if (isVisible())
        m_start->setFocus(Qt::OtherFocusReason);
}

void DrawerTestWindow::keyPressEvent(QKeyEvent* event)
{
    // Caught here because QDialog turns Escape into reject(), which would close the window as well
    // as stop the run.
    if (event->key() == Qt::Key_Escape && running()) {
        stop();
        return;
    }
    QDialog::keyPressEvent(event);
}

// During a run this only records the request and stops the job; the window closes when onFinished
// calls jobEnded(). Closing sooner would hide the window while a pulse may still have its close
// value to write.
void DrawerTestWindow::reject()
{
    m_closeWhenIdle.request(running(), [this] { stop(); });
}

} // namespace kestrune::app
