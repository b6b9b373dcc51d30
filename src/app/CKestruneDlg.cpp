#include "app/CKestruneDlg.h"

#include "app/AppIcon.h"
#include "app/CAboutDlg.h"
#include "app/CPortMonitor.h"
#include "app/CProp.h"
#include "app/CodePageLine.h"
#include "app/DrawerTestWindow.h"
#include "app/NoticeLine.h"
#include "app/ReportedOpenLine.h"
#include "app/Templates.h"
#include "app/WindowPlacement.h"
#include "model/PrinterSettings.h"
#include "settings/ini/IniFile.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace kestrune::app {
namespace {

// Buttons that run a drawer command of the core, prepared on the window's
// thread (the lookup of the selected model) and run by runCommand.
struct CommandBinding {
    int id;
    PreparedCommand (*prepare)(DrawerCommands&);
};
constexpr CommandBinding kCommandBindings[] = {
    {IDC_OPEN_DRAWER1, [](DrawerCommands& c) { return c.prepareOpenDrawer(1); }},
    {IDC_OPEN_DRAWER2, [](DrawerCommands& c) { return c.prepareOpenDrawer(2); }},
    {IDC_GET_STATUS, [](DrawerCommands& c) { return c.prepareGetStatus(); }},
    // hidden and disabled: never reached
    {IDC_OPEN_PORT, [](DrawerCommands& c) { return c.prepareOpenPort(); }},
};

// Buttons handled by the dialog itself, because they open the property dialog.
struct DialogBinding {
    int id;
    void (CKestruneDlg::*handler)();
};
constexpr DialogBinding kDialogBindings[] = {
    {IDC_SETTING, &CKestruneDlg::OnSetting},
    {IDC_ADD_MODEL, &CKestruneDlg::OnAddModel},
    {IDC_TEN_SEC, &CKestruneDlg::OnTenSec},
};

// The buttons that reach the drawer's ports (or its printer): off while the
// drawer test runs, so that nothing pulses beside it.
constexpr int kDrawerButtons[] = {IDC_OPEN_DRAWER1, IDC_OPEN_DRAWER2, IDC_GET_STATUS, IDC_OPEN_PORT};

constexpr int kProgressIntervalMs = 50;

QString seconds(qint64 ms)
{
    return QString::number(static_cast<double>(ms) / 1000.0, 'f', 1);
}

} // namespace

CKestruneDlg::CKestruneDlg(PortAccess& ports, Wait& wait, UserMessages& messages,
                           QString settingsPath, QWidget* parent)
    : QDialog(parent),
      m_controls(*this, kMainDialogTemplate),
      m_messages(messages),
      m_settingsPath(std::move(settingsPath)),
      m_core(ports, wait, m_cbModel),
      m_job(wait),
      m_saveJob(*this, [] {}, [this](const CommandResult& result) { onSaveFinished(result); }),
      m_closeWhenIdle([this] { QDialog::reject(); })
{
    connect(&m_job, &CommandJob::finished, this, &CKestruneDlg::onCommandFinished);
    m_dialogQuestions.setOwner(this);
    m_progressTimer.setInterval(kProgressIntervalMs);
    connect(&m_progressTimer, &QTimer::timeout, this, &CKestruneDlg::updateProgress);
}

CKestruneDlg::~CKestruneDlg()
{
    // Its run is stopped (the close value written) while port access is still on.
    delete m_drawerTest;
}

int CKestruneDlg::DoModal()
{
    OnInitDialog();
    return exec();
}

void CKestruneDlg::DoDataExchange()
{
    m_cbModel.attach(m_controls.item<QComboBox>(IDC_MODEL));
}

void CKestruneDlg::bindCommands()
{
    for (const CommandBinding& b : kCommandBindings) {
        const auto prepare = b.prepare;
        connect(button(b.id), &QPushButton::clicked, this, [this, prepare] {
            // Checked before the lookup: a click during a command says nothing.
            if (!m_job.running() && !drawerTestRunning() && !saving())
                runCommand(prepare(m_core.commands()));
        });
    }
    for (const DialogBinding& b : kDialogBindings)
        connect(button(b.id), &QPushButton::clicked, this, b.handler);
    // Only a choice by the user is a selection change (as CBN_SELCHANGE). A
    // running pulse works on a copy of its model, so the choice may change.
    connect(modelBox(), &QComboBox::activated, this, &CKestruneDlg::OnSelchangeModel);
}

void CKestruneDlg::OnInitDialog()
{
    if (m_initialized)
        return;
    m_initialized = true;
    DoDataExchange();
    bindCommands();

    // Linux window managers own the window menu, so the dialog carries its
    // own, on the right mouse button and the Menu key.
    m_sysMenu = new QMenu(this);
    m_sysMenu->addAction(tr("Close"), this, &QDialog::reject);
    m_sysMenu->addAction(tr("Drawer test..."), this, [this] { openDrawerTest(); });
    m_removeAction = m_sysMenu->addAction(tr("Remove model..."), this, &CKestruneDlg::OnRemoveModel);
    m_renameAction = m_sysMenu->addAction(tr("Rename model..."), this, &CKestruneDlg::OnRenameModel);
    connect(m_sysMenu, &QMenu::aboutToShow, this, &CKestruneDlg::updateModelActions);
    addMonitorAction();
    m_sysMenu->addSeparator();
    QAction* about = m_sysMenu->addAction(templateText(kAboutMenuText));
    connect(about, &QAction::triggered, this, &CKestruneDlg::OnAboutBox);
    // The controls pass the request on to the dialog; the combo box would
    // otherwise swallow it.
    for (QWidget* control : m_controls.inOrder())
        control->setContextMenuPolicy(Qt::NoContextMenu);

    setWindowIcon(appIcon());

    m_messages.show(m_core.loadModels(m_settingsPath));
    showEmptyListText();
    updateModelActions();
    m_notice = new NoticeLine(*this);
    connect(m_notice, &NoticeLine::changed, this, &CKestruneDlg::placeLines);
    // Told on the command's thread.
    m_core.commands().setWaitListener([this](const QString& text) {
        QMetaObject::invokeMethod(
            this,
            [this, text] {
                if (!m_job.running())
                    return;  // it has ended meanwhile
                m_waitingText = text;
                showNotice();
            },
            Qt::QueuedConnection);
    });
    m_codePageLine = new CodePageLine(*this);
    connect(m_codePageLine, &CodePageLine::changed, this, &CKestruneDlg::placeLines);
    m_codePageLine->setOnRead([this](const ini::CodePage& codePage) { readInCodePage(codePage); });
    m_codePageLine->offer(QFileInfo(m_core.ini().file()).fileName(), ini::legacyEncoding().codePage,
                          m_core.likelierCodePages());
    // The list (1007 cannot take the focus) starts with the focus.
    modelBox()->setFocus(Qt::OtherFocusReason);
}

void CKestruneDlg::showEmptyListText()
{
    const QString text = m_core.emptyListText();
    modelBox()->setPlaceholderText(text);
    // The box is narrow: the whole text (and, once a model is chosen, the
    // whole name) shows as its tooltip.
    if (modelBox()->currentIndex() < 0)
        modelBox()->setToolTip(text);
}

void CKestruneDlg::OnAboutBox()
{
    CAboutDlg about(this);
    about.exec();
}

void CKestruneDlg::OnSelchangeModel()
{
    m_core.selectionChanged();
    clearReportedOpen();  // it spoke of the model chosen before
}

void CKestruneDlg::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_sysMenu)
        m_sysMenu->exec(event->globalPos());
}

void CKestruneDlg::setPortMonitor(CPortMonitor* monitor)
{
    m_monitor = monitor;
    if (monitor) {
        monitor->watchPulses(m_core.commands());
        connect(modelBox(), &QComboBox::currentTextChanged, monitor, [this] { showSerialLinesIfSerial(); });
        showSerialLinesIfSerial();
    }
    addMonitorAction();
}

void CKestruneDlg::addMonitorAction()
{
    if (!m_sysMenu || !m_monitor || m_monitorAction)
        return;
    m_monitorAction = new QAction(tr("Port monitor"), m_sysMenu);
    connect(m_monitorAction, &QAction::triggered, this, [this] { showPortMonitor(); });
    // Before the separator: the About entry stays the menu's last.
    const QList<QAction*> actions = m_sysMenu->actions();
    QAction* before = nullptr;
    for (QAction* a : actions) {
        if (a->isSeparator()) {
            before = a;
            break;
        }
    }
    m_sysMenu->insertAction(before, m_monitorAction);
}

void CKestruneDlg::showPortMonitor(bool activate)
{
    if (!m_monitor)
        return;
    QScreen* screen = this->screen();
    if (screen) {
        // The frame adds the window manager's border and title bar; before
        // the first show it is not known, so allow for a typical one.
        const QRect frame = m_monitor->frameGeometry();
        const QSize extra = m_monitor->isVisible() ? frame.size() - m_monitor->size() : QSize(16, 40);
        const SidePlacement placed = besideWindow(frameGeometry(), m_monitor->size() + extra,
                                                  screen->availableGeometry(),
                                                  m_monitor->minimumSizeHint() + extra);
        if (placed.main != frameGeometry())
            move(placed.main.topLeft());  // room made beside it, on the same screen
        m_monitor->resize(placed.companion.size() - extra);
        m_monitor->move(placed.companion.topLeft());
    }
    m_monitor->show();
    if (activate) {
        m_monitor->raise();
        m_monitor->activateWindow();
    }
}

void CKestruneDlg::runCommand(const PreparedCommand& command)
{
    if (m_job.running() || drawerTestRunning())
        return;  // no click is queued behind a running command, nothing pulses beside the test
    clearReportedOpen();  // it belonged to the last OPEN
    if (!command.runnable()) {
        m_messages.show(command.refusal);
        return;
    }
    const bool reports = command.opensDrawer && m_reportOpen;
    const PreparedCommand run = reports ? reportedOpen().prepare(command) : command;
    if (command.pulseMs == 0 && !command.waitsForDevice && run.runIfBusFree) {
        // Nothing waits: done at once, unless another program holds the
        // port bus; then the job waits for it, and the window answers.
        if (const std::optional<CommandResult> result = run.runIfBusFree()) {
            m_messages.show(*result);
            if (reports)
                showReportedOpen(*result);
            return;
        }
    }
    m_job.start(run);
    updateModelActions();
    setCursor(Qt::BusyCursor);
    if (command.pulseMs > kProgressAfterMs)
        showProgress();
}

void CKestruneDlg::showProgress()
{
    const PreparedCommand& command = m_job.command();
    auto* progress = new QProgressDialog(this);
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->setWindowTitle(windowTitle());
    progress->setCancelButtonText(tr("Stop"));
    // Not modal: the window's close button must still reach the window.
    // Shown without taking the focus, so Escape in the window still ends the
    // program; in the progress box itself Escape means Stop.
    progress->setWindowModality(Qt::NonModal);
    progress->setAttribute(Qt::WA_ShowWithoutActivating);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(0);
    progress->setRange(0, static_cast<int>(command.pulseMs));
    // Stop, its close box and Escape all stop the pulse.
    connect(progress, &QProgressDialog::canceled, this, &CKestruneDlg::stopCommand);
    connect(progress, &QDialog::rejected, this, &CKestruneDlg::stopCommand);
    m_progress = progress;
    updateProgress();
    progress->show();
    m_progressTimer.start();
}

void CKestruneDlg::updateProgress()
{
    if (!m_progress)
        return;
    const PreparedCommand& command = m_job.command();
    const qint64 elapsed = std::min<qint64>(m_job.elapsedMs(), command.pulseMs);
    m_progress->setValue(static_cast<int>(elapsed));
    // A port pulse's Stop writes its close value; a serial drawer's says
    // what it does there (its line dropped, its warm-up ended).
    if (command.stopEffect.isEmpty()) {
        m_progress->setLabelText(tr("%1: %2 s of %3 s.\nStop writes the close value at once.")
                                     .arg(command.what, seconds(elapsed), seconds(command.pulseMs)));
    } else {
        m_progress->setLabelText(tr("%1: %2 s of %3 s.\n%4")
                                     .arg(command.what, seconds(elapsed), seconds(command.pulseMs), command.stopEffect));
    }
}

void CKestruneDlg::onCommandFinished(const CommandResult& result)
{
    m_progressTimer.stop();
    if (m_progress) {
        // Closing it would report a cancel: disconnect first.
        disconnect(m_progress, nullptr, this, nullptr);
        m_progress->close();
    }
    unsetCursor();
    updateModelActions();
    m_waitingText.clear();
    showNotice();
    if (closeIfWaitedFor())
        return;  // the close value is out: the window has ended
    m_messages.show(result);
    if (m_job.command().opensDrawer && m_reportOpen)
        showReportedOpen(result);
}

void CKestruneDlg::reject()
{
    // The save cannot be cut short (the file is written whole or not at
    // all): the close waits for it.
    m_closeWhenIdle.request(m_job.running() || saving(), [this] { m_job.stop(); });
}

bool CKestruneDlg::closeIfWaitedFor()
{
    if (m_job.running() || saving())
        return false;
    return m_closeWhenIdle.jobEnded();
}

void CKestruneDlg::runProperty(int mode, DrawerModel record, const SaveModel& save)
{
    CProp prop(this, mode, record, m_messages);
    prop.setDeviceChooser(m_deviceScan, m_core.commands().printerLinks());
    prop.setSave([this, save](const DrawerModel& entered, CProp::SaveFinished finished) {
        ModelWrite write;
        const CommandResult refusal = save(entered, write);
        if (!refusal) {
            finished(refusal);
            return;
        }
        startSave(write, std::move(finished));
    });
    prop.exec();
}

void CKestruneDlg::startSave(const ModelWrite& write, CProp::SaveFinished finished)
{
    m_runningWrite = write;
    m_saveFinished = std::move(finished);
    m_saveJob.start([write] { return write.run(); });
    updateModelActions();
}

void CKestruneDlg::onSaveFinished(const CommandResult& result)
{
    if (result) {
        m_core.applySavedModel(m_runningWrite);
        if (m_runningWrite.kind() == ModelWrite::Kind::NewModel) {
            // The new model becomes the selection: the next OPEN pulses what
            // was just added, not the model that happened to be selected
            // before.
            m_cbModel.selectPosition(static_cast<int>(m_cbModel.items().indexOf(m_runningWrite.model().name)));
            m_core.selectionChanged();
            showEmptyListText();
        }
    }
    updateModelActions();
    if (const CProp::SaveFinished finished = std::exchange(m_saveFinished, {}))
        finished(result);
    Q_EMIT saveFinished(result);
    closeIfWaitedFor();
}

void CKestruneDlg::OnSetting()
{
    if (m_job.running() || saving())
        return;
    clearReportedOpen();
    CommandResult refusal;
    const DrawerModel* current = m_core.settingStart(refusal);
    if (!current) {
        m_messages.show(refusal);
        return;
    }
    runProperty(CProp::EditMode, *current, [this](const DrawerModel& m, ModelWrite& write) {
        return m_core.startSaveSetting(m, write);
    });
}

void CKestruneDlg::OnAddModel()
{
    if (m_job.running() || saving())
        return;
    clearReportedOpen();
    runProperty(CProp::AddMode, m_core.newModelStart(), [this](const DrawerModel& m, ModelWrite& write) {
        return m_core.startSaveNewModel(m, write);
    });
    showEmptyListText();
}

void CKestruneDlg::OnTenSec()
{
    openDrawerTest(kTenSecPauseMs);
}

void CKestruneDlg::openDrawerTest(std::optional<std::uint32_t> pauseMs)
{
    const bool running = m_drawerTest && m_drawerTest->running();
    if (!running) {
        // A window that is not running takes up the model selected now.
        CommandResult refusal;
        const DrawerModel* model = m_core.commands().selectedModel(refusal);
        if (!model) {
            m_messages.show(refusal);
            return;
        }
        if (!m_drawerTest) {
            m_drawerTest = new DrawerTestWindow(m_core.ports(), m_core.commands().printerLinks(), m_settingsPath, this);
            m_drawerTest->setBeforeRun(m_beforeDrawerTest);
            connect(m_drawerTest, &DrawerTestWindow::runningChanged, this, &CKestruneDlg::onDrawerTestRunning);
        }
        m_drawerTest->setModel(*model);
        if (pauseMs)
            m_drawerTest->setPauseMs(*pauseMs);
    }
    m_drawerTest->show();
    m_drawerTest->raise();
    m_drawerTest->activateWindow();
}

DrawerTestWindow* CKestruneDlg::drawerTestWindow() const
{
    return m_drawerTest;
}

bool CKestruneDlg::drawerTestRunning() const
{
    return m_drawerTest && m_drawerTest->running();
}

bool CKestruneDlg::drawerBusy() const
{
    return m_job.running() || drawerTestRunning() || saving();
}

void CKestruneDlg::onDrawerTestRunning(bool running)
{
    if (running) {
        clearReportedOpen();  // the test pulses now: the line spoke of the last OPEN
        const QString why = tr("Off while the drawer test runs: one command at a time on the drawer's ports.");
        for (const int id : kDrawerButtons) {
            QPushButton* b = button(id);
            if (!b || !b->isEnabled())
                continue;  // Open Port stays as its template has it
            m_offDuringTest.append({b, b->toolTip()});
            b->setEnabled(false);
            b->setToolTip(why);
        }
    } else {
        for (const auto& [b, toolTip] : std::as_const(m_offDuringTest)) {
            b->setEnabled(true);
            b->setToolTip(toolTip);
        }
        m_offDuringTest.clear();
    }
    updateModelActions();
    showNotice();
}

void CKestruneDlg::showNotice()
{
    if (!m_notice)
        return;
    if (!m_waitingText.isEmpty())
        m_notice->say(m_waitingText);
    else if (drawerTestRunning())
        m_notice->say(tr("The drawer test is running: the drawer buttons are off until it ends."));
    else
        m_notice->clear();
}

void CKestruneDlg::showSerialLinesIfSerial()
{
    // The monitor's serial lines go with a serial drawer selected (Setting
    // may have made the selected model one).
    if (m_monitor) {
        const DrawerModel* selected = m_core.commands().selectedModel();
        m_monitor->setSerialModel(selected && isSerialModel(*selected));
    }
}

void CKestruneDlg::updateModelActions()
{
    showSerialLinesIfSerial();
    if (!m_removeAction)
        return;
    const bool enabled = !drawerBusy() && m_cbModel.selectedText().has_value();
    m_removeAction->setEnabled(enabled);
    m_renameAction->setEnabled(enabled);
}

void CKestruneDlg::OnRemoveModel()
{
    const std::optional<QString> name = m_cbModel.selectedText();
    if (drawerBusy() || !name)
        return;
    clearReportedOpen();
    const QString question = tr("Remove the model \"%1\"?\nIts section is deleted from %2.")
                                 .arg(*name, m_core.ini().file());
    if (!m_questions->confirm(question))
        return;
    const int position = static_cast<int>(m_cbModel.items().indexOf(*name));
    const CommandResult removed = m_core.removeModel(*name);
    if (!removed) {
        m_messages.show(removed);
        return;
    }
    // The model after the removed one takes its place in the sorted list
    // (the last one when it was the last).
    m_cbModel.selectPosition(std::min(position, m_cbModel.count() - 1));
    m_core.selectionChanged();
    showEmptyListText();
    updateModelActions();
    closeIdleDrawerTest();
}

void CKestruneDlg::OnRenameModel()
{
    const std::optional<QString> name = m_cbModel.selectedText();
    if (drawerBusy() || !name)
        return;
    clearReportedOpen();
    const QString label = tr("New name for the model \"%1\":").arg(*name);
    QString typed = *name;
    for (;;) {
        const std::optional<QString> answer = m_questions->askText(label, typed);
        if (!answer || *answer == *name)
            return;
        typed = *answer;
        const CommandResult renamed = m_core.renameModel(*name, typed);
        if (renamed) {
            closeIdleDrawerTest();
            return;
        }
        m_messages.show(renamed);
    }
}

void CKestruneDlg::readInCodePage(const ini::CodePage& codePage)
{
    if (drawerBusy())
        return;
    clearReportedOpen();
    const CommandResult read = m_core.readInCodePage(codePage);
    if (!read) {
        m_messages.show(read);
        return;
    }
    showEmptyListText();
    updateModelActions();
    closeIdleDrawerTest();  // it holds the model under the name read before
    m_codePageLine->sayRead(read.message);
}

void CKestruneDlg::closeIdleDrawerTest()
{
    // An idle drawer test window still holds the model as it was (its title
    // names it): the next opening takes up the model selected then.
    if (m_drawerTest && !m_drawerTest->running())
        m_drawerTest->close();
}

ReportedOpenLine& CKestruneDlg::reportedOpen()
{
    if (!m_reportedOpen) {
        m_reportedOpen = new ReportedOpenLine(*this, m_core.commands(), m_job.wait());
        connect(m_reportedOpen, &ReportedOpenLine::changed, this, &CKestruneDlg::placeLines);
    }
    return *m_reportedOpen;
}

void CKestruneDlg::placeLines()
{
    // From under "Times:" and "10 Sec." (which end 126 units down): the line
    // about the file first, as it stays longest, then the one after OPEN.
    const DialogUnits du(font());
    int top = du.y(128);
    int height = du.y(kMainDialogTemplate.h);
    const QList<QWidget*> lines{m_codePageLine, m_reportedOpen, m_notice};
    for (QWidget* line : lines) {
        if (!line || line->isHidden())
            continue;
        line->move(line->x(), top);
        top = line->geometry().bottom() + 1 + du.y(2);
        height = std::max(height, line->geometry().bottom() + 1 + du.y(3));
    }
    setFixedHeight(height);
}

void CKestruneDlg::showReportedOpen(const CommandResult& opened)
{
    reportedOpen().watch(opened);
}

void CKestruneDlg::clearReportedOpen()
{
    if (m_reportedOpen)
        m_reportedOpen->clear();
    if (m_codePageLine)
        m_codePageLine->dropReadText();
}

QComboBox* CKestruneDlg::modelBox() const
{
    return m_controls.item<QComboBox>(IDC_MODEL);
}

QPushButton* CKestruneDlg::button(int id) const
{
    return m_controls.item<QPushButton>(id);
}

} // namespace kestrune::app
