#include "app/CProp.h"

#include "app/Templates.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace kestrune::app {
namespace {

// The control of each model field in template 129, by settings key.
struct FieldControlId {
    const char16_t* key;
    int id;
};
constexpr FieldControlId kFieldControlIds[] = {
    {u"GPIO", IDC_GPIO},
    {u"openaddr", IDC_OPEN_ADDR},
    {u"open1", IDC_OPEN1},
    {u"close", IDC_CLOSE},
    {u"status", IDC_STATUS_ADDR},
    {u"statusmask", IDC_STATUS_MASK},
    {u"sleep", IDC_SLEEP},
    {u"open2", IDC_OPEN2},
    {u"initGPIO", IDC_GPIO_INIT},
};

} // namespace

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
    for (const FieldControlId& c : kFieldControlIds) {
        const ModelField* field = findModelField(c.key);
        Q_ASSERT(field);
        FieldControl control{fieldKey(*field)};
        if (field->form == FieldForm::Flag)
            control.check = m_controls.item<QCheckBox>(c.id);
        else
            control.edit = m_controls.item<QLineEdit>(c.id);
        m_fieldControls.append(control);
    }
    m_chkGpio = m_controls.item<QCheckBox>(IDC_GPIO);
    m_editName = m_controls.item<QLineEdit>(IDC_NAME);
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
    for (const FieldControl& c : m_fieldControls) {
        if (c.check)
            f.setFlag(c.key, c.check->isChecked());
        else
            f[c.key] = c.edit->text();
    }
    return f;
}

void CProp::setFields(const PropertyFields& f)
{
    m_editName->setText(f.name);
    for (const FieldControl& c : m_fieldControls) {
        if (c.check)
            c.check->setChecked(f.flag(c.key));
        else
            c.edit->setText(f[c.key]);
    }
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
