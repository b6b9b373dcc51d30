#pragma once
// The property dialog (template 129): shows a model's values as text (edit
// mode) or starts empty (add mode), and on OK stores the fields into the
// record it was given. The text rules (hex and decimal reading, the GPIO
// list) are the core's PropertyFields; this class only moves text between
// its controls and those fields.

#include "app/DialogTemplate.h"
#include "drawer/UserMessages.h"
#include "settings/DrawerModel.h"
#include "settings/PropertyFields.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace kestrune::app {

class CProp final : public QDialog {
    Q_OBJECT

public:
    enum Mode : int { EditMode = 0, AddMode = 1 };

    // record: the model shown (edit mode) and written on OK (both modes);
    // messages: where the empty-name message goes.
    CProp(QWidget* owner, int mode, DrawerModel& record, UserMessages& messages);

    // Edit mode: the record's values into the fields, the name fixed.
    void FillFromModel();
    // The OK button: refuses an empty name, else stores and closes with OK.
    void OnClickedOk();

    // The controls' texts, and setting them (as typing would).
    PropertyFields fields() const;
    void setFields(const PropertyFields& f);

    const DialogControls& controls() const { return m_controls; }
    int mode() const { return m_nMode; }

private:
    void DoDataExchange();
    void OnInitDialog();

    DialogControls m_controls;
    DrawerModel& m_record;
    UserMessages& m_messages;

    QCheckBox* m_chkGpio = nullptr;
    QLineEdit* m_editGpioInit = nullptr;
    QLineEdit* m_editOpenAddr = nullptr;
    QLineEdit* m_editStatusAddr = nullptr;
    QLineEdit* m_editSleep = nullptr;
    QLineEdit* m_editOpen1 = nullptr;
    QLineEdit* m_editOpen2 = nullptr;
    QLineEdit* m_editClose = nullptr;
    QLineEdit* m_editName = nullptr;
    int m_nMode;
    QLineEdit* m_editStatusMask = nullptr;
};

} // namespace kestrune::app
