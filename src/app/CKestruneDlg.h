#pragma once
// The main dialog (template 102) and the program's whole working state.
//
// Map of the dialog program (src/app):
//   DialogTemplate / Templates   templates 102, 100, 129 as data; dialog units to pixels
//   CKestruneApp, main.cpp       options, port back end, start-up and shutdown order
//   CKestruneDlg                 the main window over KestruneCore (src/core)
//   CAboutDlg, CProp             the About box and the property dialog
//   DeviceChooser                the property dialog's Device list and Probe
//   WorkerJob, CloseWhenIdle     the skeleton of every long job; a window that closes once it ended
//   CommandJob                   a drawer command on a worker thread, with Stop
//   DrawerTestWindow             "10 Sec.": many cycles on a worker (DrawerTestJob,
//                                OpenTimeChart), as kestrunectl cycle
//   StopSignalQuit               SIGINT, SIGTERM: stop what runs, close, end by the signal
//   ComboModelList               the model combo box behind the core's ModelList
//   MessageBoxMessages           the core's messages as warning boxes
//   UserQuestions                yes/no and a line of text (remove, rename)
//   CPortMonitor, PulseStrip     live port trace, timing strip, input bytes (simulated)
//   WindowPlacement              the monitor beside the window, wholly on screen
//   ReportedOpenLine             after OPEN: whether the drawer reported open
//   NoticeLine                   what holds the drawer buttons back (the drawer test, another command)
//   CodePageLine                 a guessed code page that misreads the file: read it in the likely one
//   core/PortStack               the port back end, traced with --trace
//   AppIcon*, tools/make_icon    icon 128, painted at build time
//
// Everything that reaches the outside (ports, the wait, messages, the
// settings path) is given to the dialog, so tests run it on a simulated bus.

#include "app/CPortMonitor.h"
#include "app/CloseWhenIdle.h"
#include "app/CProp.h"
#include "app/CommandJob.h"
#include "app/ComboModelList.h"
#include "app/DeviceChooser.h"
#include "app/DialogTemplate.h"
#include "app/UserQuestions.h"
#include "app/WorkerJob.h"
#include "core/KestruneCore.h"
#include "core/UserMessages.h"
#include "settings/ini/CodePage.h"

#include <QDialog>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QMenu;
class QPushButton;

namespace kestrune::app {

class CodePageLine;
class DrawerTestWindow;
class NoticeLine;
class ReportedOpenLine;
// "10 Sec." opens the drawer test with this pause between cycles.
inline constexpr std::uint32_t kTenSecPauseMs = 10000;
// Pulses longer than this (a serial drawer's warm-up and line pulse
// included) show their progress, with a Stop button.
inline constexpr std::uint32_t kProgressAfterMs = 500;

class CKestruneDlg final : public QDialog {
    Q_OBJECT

public:
    CKestruneDlg(PortAccess& ports, Wait& wait, UserMessages& messages,
                 QString settingsPath = QString::fromUtf16(kSettingsPath),
                 QWidget* parent = nullptr);
    // Port access is stopped by the core, after the window has gone.
    ~CKestruneDlg() override;

    // The modal run: initialisation (once), then the dialog until it closes.
    int DoModal();
    // Binds the model list, sets up the window menu and icon, loads the
    // models. Runs once; DoModal calls it, tests may call it directly.
    void OnInitDialog();

    // The About entry of the window menu: the About box, modal.
    void OnAboutBox();
    // The user chose another model in the list (as CBN_SELCHANGE): it
    // becomes the core's current model.
    void OnSelchangeModel();
    // The dialog's own window menu (a context menu), ending in the About entry.
    QMenu* systemMenu() const { return m_sysMenu; }

    // Property dialog, then the save (the core decides what is written).
    // The dialog stays open, with what was typed, until its model is saved
    // or the user cancels. Ignored while a drawer command or a save runs.
    //
    // The file is written on a worker thread (another program may hold it
    // locked for up to the lock's bound), so the windows keep answering;
    // the model list and the current model change on the window's thread
    // once the file holds the model, then saveFinished follows. While a
    // save runs, nothing else that touches the settings file or the model
    // list starts (Setting, Add Model, remove, rename, another code page).
    void OnSetting();
    void OnAddModel();
    bool saving() const { return m_saveJob.running(); }

    // "10 Sec." and the window menu: the drawer test window for the selected
    // model (one at a time, not modal; a running one is only raised).
    void OnTenSec();
    void openDrawerTest(std::optional<std::uint32_t> pauseMs = std::nullopt);
    DrawerTestWindow* drawerTestWindow() const;

    // The window menu's "Remove model..." and "Rename model...": the
    // selected model, after a question that names it. Removing selects the
    // model after it (or shows the empty-list text); a renamed model stays
    // selected. A refused rename shows the core's text and asks again with
    // what was typed. Nothing while a drawer command or the drawer test runs.
    void OnRemoveModel();
    void OnRenameModel();
    QAction* removeModelAction() const { return m_removeAction; }
    QAction* renameModelAction() const { return m_renameAction; }
    // Where those questions go (by default boxes over this window); not owned.
    void setQuestions(UserQuestions& questions) { m_questions = &questions; }
    // Called with the model before each drawer test run (the simulated drawer
    // is wired to it). Set before the window opens.
    void setBeforeDrawerTest(std::function<void(const DrawerModel&)> hook) { m_beforeDrawerTest = std::move(hook); }

    // After an open command: the short line that says whether the drawer
    // then reported open (see ReportedOpenLine).
    void showReportedOpen(const CommandResult& opened);
    // Hides that line, and the one after a change of code page: every later
    // command (and a change of model) does.
    void clearReportedOpen();
    // Whether OPEN is followed by that line (the program turns it on; a
    // test of other things keeps the status port to itself).
    void setReportOpen(bool on) { m_reportOpen = on; }
    ReportedOpenLine* reportedOpenLine() const { return m_reportedOpen; }
    // The line that says what holds the drawer buttons back.
    NoticeLine* noticeLine() const { return m_notice; }
    bool drawerTestRunning() const;

    // The line that offers to read the settings file in a likelier code page
    // (see CodePageLine), made by OnInitDialog: shown only while the code
    // page was guessed from the locale and the file reads cleanly in
    // another. Its button reads the file again in that code page for the
    // rest of the run (ignored while a drawer command or the drawer test
    // runs), and the line then says how to keep it.
    void readInCodePage(const ini::CodePage& codePage);
    CodePageLine* codePageLine() const { return m_codePageLine; }
    // A drawer command of a button. One that waits (a pulse, Open Port) runs
    // on the command job while the window keeps answering; one that does
    // not (GET STATUS) runs at once, unless another command (of another
    // program) holds the port bus: then it too waits for it on the job, and
    // the notice line says so. While a command runs, clicks on the command
    // buttons, Setting and Add Model start nothing; while the drawer test
    // runs, the drawer buttons are off (and say why) and start nothing.
    void runCommand(const PreparedCommand& command);
    bool commandRunning() const { return m_job.running(); }
    // The Stop button: the pulse writes its close value (or drops its line)
    // at once, and its result says it was stopped after so many ms.
    void stopCommand() { m_job.stop(); }
    CommandJob& job() { return m_job; }
    // The progress of a long pulse while it shows, else nullptr.
    QProgressDialog* progressDialog() const { return m_progress; }

    // Escape and the close button: during a command, the command is stopped
    // (its close value written) and the dialog ends once it has ended;
    // during a save, the dialog ends once the file is written (or the save
    // failed), so nothing typed is half saved.
    void reject() override;

Q_SIGNALS:
    // On the window's thread, once a save of the property dialog has ended
    // and, when done, the model list shows its model.
    void saveFinished(const kestrune::CommandResult& result);

public:

    // How the property dialog's Device chooser finds printer-like devices
    // (by default the scan of /dev and /sys).
    void setDeviceScan(DeviceScan scan) { m_deviceScan = std::move(scan); }

    // The port monitor offered in the window menu (reopened from there once
    // closed). Call before OnInitDialog or after; not owned.
    void setPortMonitor(CPortMonitor* monitor);
    // Shows the monitor beside the window, wholly on the screen; activated
    // (raised, with the keyboard focus) when asked for from the menu, not
    // when it opens with the window, so the window keeps the focus.
    void showPortMonitor(bool activate = true);
    CPortMonitor* portMonitor() const { return m_monitor; }

    KestruneCore& core() { return m_core; }
    const DialogControls& controls() const { return m_controls; }
    QComboBox* modelBox() const;
    QPushButton* button(int id) const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The checks of a save: its refusal, or the write to run.
    using SaveModel = std::function<CommandResult(const DrawerModel&, ModelWrite& write)>;

    void DoDataExchange();
    void bindCommands();
    void runProperty(int mode, DrawerModel record, const SaveModel& save);
    void showEmptyListText();
    // A drawer command, a drawer test or a save runs: the model list stays
    // as it is.
    bool drawerBusy() const;
    void updateModelActions();
    void showSerialLinesIfSerial();
    void closeIdleDrawerTest();
    void addMonitorAction();
    ReportedOpenLine& reportedOpen();  // made at the first OPEN
    // The lines under the buttons one below the other, the window as tall
    // as they need.
    void placeLines();
    void onCommandFinished(const CommandResult& result);
    // Runs write on the save job; finished hears its end.
    void startSave(const ModelWrite& write, CProp::SaveFinished finished);
    void onSaveFinished(const CommandResult& result);
    // A close that waited for the command or the save, once both have ended.
    bool closeIfWaitedFor();
    // The drawer test started (the drawer buttons go off) or ended.
    void onDrawerTestRunning(bool running);
    void showNotice();
    void showProgress();
    void updateProgress();

    DialogControls m_controls;
    UserMessages& m_messages;
    QString m_settingsPath;
    ComboModelList m_cbModel;
    KestruneCore m_core;
    // After the core: destroyed first, it stops a running pulse (writing the
    // close value) while the commands it uses still exist.
    CommandJob m_job;
    // The save of the property dialog: the write it runs holds copies of
    // what it needs (the file's path, the model), so it may outlive anything
    // here but the job itself, which waits for it (bounded by the lock's
    // patience) when the window goes.
    WorkerJob<CommandResult> m_saveJob;
    ModelWrite m_runningWrite;
    CProp::SaveFinished m_saveFinished;
    QPointer<QProgressDialog> m_progress;
    QTimer m_progressTimer;
    CloseWhenIdle m_closeWhenIdle;
    QPointer<CPortMonitor> m_monitor;
    QAction* m_monitorAction = nullptr;
    QMenu* m_sysMenu = nullptr;
    QAction* m_removeAction = nullptr;
    QAction* m_renameAction = nullptr;
    DialogQuestions m_dialogQuestions;
    UserQuestions* m_questions = &m_dialogQuestions;
    ReportedOpenLine* m_reportedOpen = nullptr;  // made at the first OPEN
    CodePageLine* m_codePageLine = nullptr;
    NoticeLine* m_notice = nullptr;
    QString m_waitingText;  // a command of the window waits for another: what the notice says
    // The drawer buttons the drawer test turned off, with their tooltips.
    QList<std::pair<QPushButton*, QString>> m_offDuringTest;
    QPointer<DrawerTestWindow> m_drawerTest;      // made when first opened
    std::function<void(const DrawerModel&)> m_beforeDrawerTest;
    DeviceScan m_deviceScan = systemDeviceScan();
    bool m_initialized = false;
    bool m_reportOpen = false;
};

} // namespace kestrune::app
