#include "app/CProp.h"

#include "app/Templates.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace kestrune::app {

CProp::CProp(QWidget* owner, int mode, DrawerModel& record, UserMessages& messages)
    : QDialog(owner),
      m_controls(*this, kPropertyDialogTemplate),
      m_record(record),
      m_messages(messages),
      m_nMode(mode)
{
    DoDataExchange();
    connect(m_controls.item<QPushButton>(IDOK), &QPushButton::clicked, this, &CProp::OnClickedOk);
    connect(m_controls.item<QPushButton>(IDCANCEL), &QPushButton::clicked, this, &QDialog::reject);
    OnInitDialog();
}

void CProp::DoDataExchange()
{
    m_chkGpio = m_controls.item<QCheckBox>(IDC_GPIO);
    m_editGpioInit = m_controls.item<QLineEdit>(IDC_GPIO_INIT);
    m_editOpenAddr = m_controls.item<QLineEdit>(IDC_OPEN_ADDR);
    m_editStatusAddr = m_controls.item<QLineEdit>(IDC_STATUS_ADDR);
    m_editSleep = m_controls.item<QLineEdit>(IDC_SLEEP);
    m_editOpen1 = m_controls.item<QLineEdit>(IDC_OPEN1);
    m_editOpen2 = m_controls.item<QLineEdit>(IDC_OPEN2);
    m_editClose = m_controls.item<QLineEdit>(IDC_CLOSE);
    m_editName = m_controls.item<QLineEdit>(IDC_NAME);
    m_editStatusMask = m_controls.item<QLineEdit>(IDC_STATUS_MASK);
}

void CProp::OnInitDialog()
{
    if (m_nMode == EditMode) {
        FillFromModel();
    } else {
        // A new model starts with its name, so the name field takes the focus
        // (rather than the OK button, first in tab order).
        m_editName->setFocus(Qt::OtherFocusReason);
    }
}

void CProp::FillFromModel()
{
    setFields(kestrune::FillFromModel(m_record));
    // The name is the section in the file: shown, not changed, in edit mode.
    m_editName->setEnabled(false);
    m_chkGpio->setFocus(Qt::OtherFocusReason);
}

PropertyFields CProp::fields() const
{
    PropertyFields f;
    f.name = m_editName->text();
    f.gpio = m_chkGpio->isChecked();
    f.openAddr = m_editOpenAddr->text();
    f.statusAddr = m_editStatusAddr->text();
    f.statusMask = m_editStatusMask->text();
    f.open1 = m_editOpen1->text();
    f.open2 = m_editOpen2->text();
    f.close = m_editClose->text();
    f.sleep = m_editSleep->text();
    f.gpioInit = m_editGpioInit->text();
    return f;
}

void CProp::setFields(const PropertyFields& f)
{
    m_editName->setText(f.name);
    m_chkGpio->setChecked(f.gpio);
    m_editOpenAddr->setText(f.openAddr);
    m_editStatusAddr->setText(f.statusAddr);
    m_editStatusMask->setText(f.statusMask);
    m_editOpen1->setText(f.open1);
    m_editOpen2->setText(f.open2);
    m_editClose->setText(f.close);
    m_editSleep->setText(f.sleep);
    m_editGpioInit->setText(f.gpioInit);
}

void CProp::OnClickedOk()
{
    const PropertyFields f = fields();
    if (trimModelName(f.name).isEmpty()) {
        m_messages.showMessage(QString::fromUtf16(kEnterModelName));
        return;  // stays open with what was typed
    }
    StoreFields(m_record, f);
    accept();
}

} // namespace kestrune::app
