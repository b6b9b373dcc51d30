#pragma once
// The main dialog (template 102) and the program's whole working state.
//
// Map of the dialog program (src/app):
//   DialogTemplate / Templates   templates 102, 100, 129 as data; dialog units to pixels
//   CKestruneApp, main.cpp       options, port back end, start-up and shutdown order
//   CKestruneDlg                 the main window over KestruneCore (src/core)
//   CAboutDlg, CProp             the About box and the property dialog
//   ComboModelList               the model combo box behind the core's ModelList
//   MessageBoxMessages           the core's messages as warning boxes
//   CPortMonitor                 --simulate: live port trace and input bytes
//   ReportedOpenLine             after OPEN: whether the drawer reported open
//   core/PortStack               the port back end, traced with --trace
//   AppIcon*, tools/make_icon    icon 128, painted at build time
//   Screenshots                  the dialogs as PNG files for the documentation
//
// Everything that reaches the outside (ports, the wait, messages, the
// settings path) is given to the dialog, so tests run it on a simulated bus.

#include "app/ComboModelList.h"
#include "app/DialogTemplate.h"
#include "core/KestruneCore.h"
#include "core/UserMessages.h"

#include <QDialog>

class QComboBox;
class QMenu;
class QPushButton;

namespace kestrune::app {

class ReportedOpenLine;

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

    // A command of the window menu: IDM_ABOUTBOX runs the About box.
    void OnSysCommand(int id);
    // The dialog's own window menu (a context menu), ending in the About entry.
    QMenu* systemMenu() const { return m_sysMenu; }

    // Property dialog, then the save (the core decides what is written).
    void OnSetting();
    void OnAddModel();

    // After an open command: the short line that says whether the drawer
    // then reported open (see ReportedOpenLine).
    void showReportedOpen(const CommandResult& opened);
    ReportedOpenLine* reportedOpenLine() const { return m_reportedOpen; }

    KestruneCore& core() { return m_core; }
    const DialogControls& controls() const { return m_controls; }
    QComboBox* modelBox() const;
    QPushButton* button(int id) const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void DoDataExchange();
    void bindCommands();
    bool runProperty(int mode, DrawerModel& record);

    DialogControls m_controls;
    UserMessages& m_messages;
    QString m_settingsPath;
    ComboModelList m_cbModel;
    KestruneCore m_core;
    QMenu* m_sysMenu = nullptr;
    ReportedOpenLine* m_reportedOpen = nullptr;  // made at the first OPEN
    bool m_initialized = false;
};

} // namespace kestrune::app
