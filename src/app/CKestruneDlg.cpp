#include "app/CKestruneDlg.h"

#include "app/AppIcon.h"
#include "app/CAboutDlg.h"
#include "app/CProp.h"
#include "app/ReportedOpenLine.h"
#include "app/Templates.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>

namespace kestrune::app {
namespace {

// Buttons that run a drawer command of the core.
struct CommandBinding {
    int id;
    CommandResult (DrawerCommands::*handler)();
};
constexpr CommandBinding kCommandBindings[] = {
    {IDC_OPEN_DRAWER1, &DrawerCommands::OnOpenDrawer1},
    {IDC_OPEN_DRAWER2, &DrawerCommands::OnOpenDrawer2},
    {IDC_GET_STATUS, &DrawerCommands::OnGetStatus},
    {IDC_OPEN_PORT, &DrawerCommands::OnOpenPort},  // hidden and disabled: never reached
};

// Buttons handled by the dialog itself, because they open the property dialog.
struct DialogBinding {
    int id;
    void (CKestruneDlg::*handler)();
};
constexpr DialogBinding kDialogBindings[] = {
    {IDC_SETTING, &CKestruneDlg::OnSetting},
    {IDC_ADD_MODEL, &CKestruneDlg::OnAddModel},
};
// "10 Sec." (IDC_TEN_SEC) is bound to nothing.

} // namespace

CKestruneDlg::CKestruneDlg(PortAccess& ports, Wait& wait, UserMessages& messages,
                           QString settingsPath, QWidget* parent)
    : QDialog(parent),
      m_controls(*this, kMainDialogTemplate),
      m_messages(messages),
      m_settingsPath(std::move(settingsPath)),
      m_core(ports, wait, m_cbModel)
{
}

CKestruneDlg::~CKestruneDlg() = default;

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
        const auto handler = b.handler;
        const bool opens = b.id == IDC_OPEN_DRAWER1 || b.id == IDC_OPEN_DRAWER2;
        connect(button(b.id), &QPushButton::clicked, this, [this, handler, opens] {
            const CommandResult result = (m_core.commands().*handler)();
            m_messages.show(result);
            if (opens)
                showReportedOpen(result);
        });
    }
    for (const DialogBinding& b : kDialogBindings)
        connect(button(b.id), &QPushButton::clicked, this, b.handler);
    // Only a choice by the user is a selection change (as CBN_SELCHANGE).
    DrawerCommands* commands = &m_core.commands();
    connect(modelBox(), &QComboBox::activated, this, [commands] { commands->OnSelchangeModel(); });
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
    m_sysMenu->addAction(QStringLiteral("Close"), this, &QDialog::reject);
    m_sysMenu->addSeparator();
    QAction* about = m_sysMenu->addAction(QString::fromUtf16(kAboutMenuText));
    connect(about, &QAction::triggered, this, [this] { OnSysCommand(IDM_ABOUTBOX); });
    // The controls pass the request on to the dialog; the combo box would
    // otherwise swallow it.
    for (QWidget* control : m_controls.inOrder())
        control->setContextMenuPolicy(Qt::NoContextMenu);

    setWindowIcon(appIcon());

    m_messages.show(m_core.LoadModels(m_settingsPath));
    // The list (1007 cannot take the focus) starts with the focus.
    modelBox()->setFocus(Qt::OtherFocusReason);
}

void CKestruneDlg::OnSysCommand(int id)
{
    // The low four bits of a window-menu command belong to the system.
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about(this);
        about.exec();
    }
}

void CKestruneDlg::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_sysMenu)
        m_sysMenu->exec(event->globalPos());
}

bool CKestruneDlg::runProperty(int mode, DrawerModel& record)
{
    CProp prop(this, mode, record, m_messages);
    return prop.exec() == QDialog::Accepted;
}

void CKestruneDlg::OnSetting()
{
    m_messages.show(m_core.OnSetting([this](DrawerModel& r) { return runProperty(CProp::EditMode, r); }));
}

void CKestruneDlg::OnAddModel()
{
    m_messages.show(m_core.OnAddModel([this](DrawerModel& r) { return runProperty(CProp::AddMode, r); }));
}

void CKestruneDlg::showReportedOpen(const CommandResult& opened)
{
    if (!m_reportedOpen)
        m_reportedOpen = new ReportedOpenLine(*this, m_core.commands());
    m_reportedOpen->watch(opened);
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
