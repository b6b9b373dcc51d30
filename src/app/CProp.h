#pragma once
// The property dialog (template 129): shows a model's values as text (edit
// mode) or starts empty (add mode), and on OK stores the fields into the
// record it was given. The text rules (hex and decimal reading, the GPIO
// list) are the core's PropertyFields; this class only moves text between
// its controls and those fields.
//
// Every field that is left empty keeps the record's value, so each shows
// that value as its placeholder: in add mode (where the record is a copy of
// the selected model) the user sees what a blank field will save.

#include "app/DeviceChooser.h"
#include "app/DialogTemplate.h"
#include "core/UserMessages.h"
#include "model/DrawerModel.h"
#include "model/PropertyFields.h"

#include <QList>

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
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
    // The OK button: refuses an empty name, a number typed in a form that is
    // not allowed, a Sleep over the pulse limit and a system port (a message;
    // the dialog stays open with what was typed, the field at fault marked,
    // in focus and selected). Otherwise the
    // save given by setSave starts: when it refuses or fails, its message
    // shows and the dialog stays open, the record unchanged; when it is done
    // (or there is no save) the fields are stored and the dialog closes with
    // OK. While the save runs the dialog keeps answering, with what was
    // typed, but OK, Cancel and Escape wait for its end.
    void OnClickedOk();
    void reject() override;

    // What OK does with the model entered before the dialog closes: starts
    // its save, whose end is told to `finished` on the window's thread, at
    // once or later (a file written on a worker thread).
    using SaveFinished = std::function<void(const CommandResult& saved)>;
    using Save = std::function<void(const DrawerModel& entered, SaveFinished finished)>;
    void setSave(Save save) { m_save = std::move(save); }
    // From OK until the save has ended.
    bool saving() const { return m_saving; }

    // The Device field's chooser: the devices scan finds, and where its
    // Probe button sends the status query (nullptr: Probe disabled).
    void setDeviceChooser(const DeviceScan& scan, PrinterLinkFactory* links);
    DeviceChooser* deviceChooser() const { return m_deviceChooser; }

    // The controls' texts, and setting them (as typing would).
    PropertyFields fields() const;
    void setFields(const PropertyFields& f);

    const DialogControls& controls() const { return m_controls; }
    int mode() const { return m_nMode; }

private:
    void DoDataExchange();
    void OnInitDialog();
    void showRecordAsPlaceholders();
    // Shows a refusal of OK and marks the field of this settings key (empty:
    // the name) until OK is pressed again.
    void refuseField(const QString& key, const QString& message);
    QWidget* m_markedField = nullptr;

    void saveEnded(const DrawerModel& entered, const CommandResult& saved);
    void setSaving(bool saving);

    DialogControls m_controls;
    DrawerModel& m_record;
    UserMessages& m_messages;
    Save m_save;
    bool m_saving = false;

    // The connection section: the fields of the kind chosen (the field
    // table's kinds) shown and enabled, the others hidden; the default kick
    // bytes, which follow a printer's Sleep and Pulse off fields, shown as
    // placeholder text.
    void OnConnectionChanged();
    std::uint8_t chosenKind() const;  // kPortsKind, kPrinterKind or kSerialKind
    void updateSerialFields();
    void updateProbe();
    void showDefaultKicks();
    DeviceChooser::ProbeTarget probeTarget() const;

    // One control per model field: a check box for a flag, a list for a
    // choice, else an edit.
    struct FieldControl {
        QString key;
        QCheckBox* check = nullptr;
        QComboBox* choice = nullptr;
        QLineEdit* edit = nullptr;
    };
    QList<FieldControl> m_fieldControls;
    DeviceChooser* m_deviceChooser = nullptr;
    PrinterLinkFactory* m_links = nullptr;
    QCheckBox* m_chkGpio = nullptr;
    QLineEdit* m_editName = nullptr;
    int m_nMode;
};

} // namespace kestrune::app
