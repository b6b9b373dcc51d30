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
    // A long name does not fit the field: the whole of it is the tooltip.
    connect(m_editName, &QLineEdit::textChanged, m_editName, &QLineEdit::setToolTip);
}

void CProp::showRecordAsPlaceholders()
{
    for (const FieldControl& c : m_fieldControls) {
        if (!c.edit)
            continue;
        const ModelField* field = findModelField(c.key);
        // An empty GPIO list field stores an empty list, whatever the record
        // held; every other empty field keeps the record's value.
        const bool keepsRecord = field->form != FieldForm::HexList;
        c.edit->setPlaceholderText(keepsRecord ? shownText(*field, m_record) : QString());
    }
    if (m_nMode == AddMode)
        m_editName->setPlaceholderText(QStringLiteral("name of the new model"));
}

void CProp::OnInitDialog()
{
    showRecordAsPlaceholders();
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
    if (const QString refusal = fieldsRefusal(m_record, f); !refusal.isEmpty()) {
        m_messages.showMessage(refusal);
        // Stays open with what was typed, the field to correct in focus.
        QLineEdit* wrong = trimModelName(f.name).isEmpty() ? m_editName
                                                           : m_controls.item<QLineEdit>(IDC_SLEEP);
        if (wrong->isEnabled()) {
            wrong->setFocus(Qt::OtherFocusReason);
            wrong->selectAll();
        }
        return;
    }
    DrawerModel entered = m_record;
    StoreFields(entered, f);
    if (m_save) {
        const CommandResult saved = m_save(entered);
        m_messages.show(saved);
        if (!saved)
            return;  // stays open with what was typed, to correct and retry
    }
    m_record = entered;
    accept();
}

} // namespace kestrune::app
