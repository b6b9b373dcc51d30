#include "app/CProp.h"

#include "app/AsciiFormsValidator.h"
#include "app/Templates.h"
#include "drawer/printer/EscPos.h"
#include "drawer/printer/PrinterDrawer.h"
#include "drawer/printer/PrinterProbe.h"
#include "model/AsciiText.h"
#include "model/ByteText.h"
#include "model/NumberText.h"
#include "model/PrinterSettings.h"
#include "model/SerialDrawerSettings.h"
#include "model/SystemPorts.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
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
    {u"connection", IDC_CONNECTION},
    {u"device", IDC_DEVICE},
    {u"baud", IDC_BAUD},
    {u"flow", IDC_FLOW},
    {u"pulseoff", IDC_PULSE_OFF},
    {u"kick1", IDC_KICK1},
    {u"kick2", IDC_KICK2},
    {u"statusquery", IDC_STATUS_QUERY},
    {u"statusinvert", IDC_STATUS_INVERT},
    {u"trigger", IDC_TRIGGER},
    {u"power", IDC_POWER},
    {u"warmup", IDC_WARMUP},
    {u"statusline", IDC_STATUS_LINE},
};

// What the lists show for the words of the choice fields.
struct ChoiceText {
    const char16_t* word;
    const char* text;  // translated in the context "CProp"
};
constexpr ChoiceText kChoiceTexts[] = {
    {u"ports", QT_TRANSLATE_NOOP("CProp", "Port I/O")},
    {u"printer", QT_TRANSLATE_NOOP("CProp", "Receipt printer")},
    {u"serial", QT_TRANSLATE_NOOP("CProp", "Serial drawer")},
    {u"none", QT_TRANSLATE_NOOP("CProp", "None")},
    {u"rtscts", "RTS/CTS"},
    {u"xonxoff", "XON/XOFF"},
    {u"data", QT_TRANSLATE_NOOP("CProp", "Data bytes")},
    {u"dtr", "DTR"},
    {u"rts", "RTS"},
    {u"ri", "RI"},
    {u"dsr", "DSR"},
    {u"cts", "CTS"},
    {u"dcd", "DCD"},
};

QString choiceText(const QString& word)
{
    for (const ChoiceText& c : kChoiceTexts) {
        if (word == QStringView(c.word))
            return QCoreApplication::translate("CProp", c.text);
    }
    return word;
}

// The kind of model whose fields the dialog shows for a connection word: a
// word that is none of the kinds shows the port fields, as it always did.
std::uint8_t kindOfWord(const QString& word)
{
    if (equalsIgnoringAsciiCase(word, QLatin1String(kConnectionWords[1])))
        return kPrinterKind;
    if (equalsIgnoringAsciiCase(word, QLatin1String(kConnectionWords[2])))
        return kSerialKind;
    return kPortsKind;
}

// Whether the dialog shows the field for a model of this kind: the fields
// that serve the kind, by the field table. A port model's optional keys
// belong to the other kinds (a port model keeps them only as its file has
// them), but for the connection itself and the inverted status, which every
// kind has.
bool shownFor(const ModelField& field, std::uint8_t kind)
{
    if ((field.kinds & kind) == 0)
        return false;
    if (kind != kPortsKind || field.use != FieldUse::Optional)
        return true;
    return fieldKey(field) == u"connection" || fieldKey(field) == u"statusinvert";
}

// The text field of an edit, or of a list one can type into.
QLineEdit* textField(const DialogControls& controls, int id)
{
    if (auto* box = controls.item<QComboBox>(id); box && box->isEditable())
        return box->lineEdit();
    return controls.item<QLineEdit>(id);
}

// Shows a choice word: its item, or a new item for a word of the file that
// is none of the choices (kept as it is unless another one is chosen).
void selectChoice(QComboBox* box, const QString& word)
{
    if (word.isEmpty()) {
        box->setCurrentIndex(0);
        return;
    }
    for (int i = 0; i < box->count(); ++i) {
        if (equalsIgnoringAsciiCase(word, box->itemData(i).toString())) {
            box->setCurrentIndex(i);
            return;
        }
    }
    box->addItem(word, word);
    box->setCurrentIndex(box->count() - 1);
}

int controlIdOf(const QString& key)
{
    for (const FieldControlId& c : kFieldControlIds) {
        if (key == QStringView(c.key))
            return c.id;
    }
    return 0;
}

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
    connect(m_controls.item<QComboBox>(IDC_CONNECTION), &QComboBox::currentIndexChanged, this,
            &CProp::OnConnectionChanged);
    for (const int id : {IDC_TRIGGER, IDC_POWER})
        connect(m_controls.item<QComboBox>(id), &QComboBox::currentIndexChanged, this, &CProp::updateSerialFields);
    for (const int id : {IDC_SLEEP, IDC_PULSE_OFF})
        connect(m_controls.item<QLineEdit>(id), &QLineEdit::textChanged, this, &CProp::showDefaultKicks);
    m_deviceChooser = new DeviceChooser(*m_controls.item<QComboBox>(IDC_DEVICE),
                                        *m_controls.item<QPushButton>(IDC_PROBE), this);
    connect(m_deviceChooser, &DeviceChooser::probed, this, [this](const QString& text) {
        m_messages.showMessage(text);
    });
    m_controls.item<QLineEdit>(IDC_STATUS_QUERY)->setPlaceholderText(hexBytesText(escpos::defaultStatusQuery()));
    OnInitDialog();
}

void CProp::DoDataExchange()
{
    for (const FieldControlId& c : kFieldControlIds) {
        const ModelField* field = findModelField(c.key);
        Q_ASSERT(field);
        FieldControl control{fieldKey(*field)};
        if (field->form == FieldForm::Flag) {
            control.check = m_controls.item<QCheckBox>(c.id);
        } else if (field->form == FieldForm::Choice) {
            control.choice = m_controls.item<QComboBox>(c.id);
            for (const char* word : field->choices)
                control.choice->addItem(choiceText(QLatin1String(word)), QLatin1String(word));
        } else {
            control.edit = textField(m_controls, c.id);
            // Numbers and bytes as an input method types them in full width
            // show (and are saved) in ASCII; a device keeps what was typed.
            if (field->form != FieldForm::Text)
                control.edit->setValidator(new AsciiFormsValidator(control.edit));
        }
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
        // An empty number field keeps the record's value, so it shows it.
        // An empty GPIO list stores an empty list and an empty device or
        // byte field no text of its own: their placeholders say what that
        // means (the default bytes), whatever the record held.
        const bool keepsRecord = field->form == FieldForm::Hex16 || field->form == FieldForm::Decimal ||
                                 field->form == FieldForm::Unsigned;
        if (keepsRecord)
            c.edit->setPlaceholderText(shownText(*field, m_record));
    }
    if (m_nMode == AddMode)
        m_editName->setPlaceholderText(tr("name of the new model"));
}

void CProp::OnInitDialog()
{
    showRecordAsPlaceholders();
    OnConnectionChanged();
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
    // A field without a control here keeps what the record shows, so OK
    // never resets it.
    PropertyFields f = kestrune::FillFromModel(m_record);
    f.name = m_editName->text();
    for (const FieldControl& c : m_fieldControls) {
        if (c.check)
            f.setFlag(c.key, c.check->isChecked());
        else if (c.choice)
            f[c.key] = c.choice->currentData().toString();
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
        else if (c.choice)
            selectChoice(c.choice, f[c.key]);
        else
            c.edit->setText(f[c.key]);
    }
}

std::uint8_t CProp::chosenKind() const
{
    return kindOfWord(m_controls.item<QComboBox>(IDC_CONNECTION)->currentData().toString());
}

void CProp::OnConnectionChanged()
{
    // Each kind shows its own fields, in the same place: the dialog stays
    // as small as a port model's. Hidden fields are disabled too.
    const std::uint8_t kind = chosenKind();
    for (const FieldControl& c : m_fieldControls) {
        const bool shown = shownFor(*findModelField(c.key), kind);
        const int id = controlIdOf(c.key);
        m_controls.setShown(id, shown);
        m_controls.item(id)->setEnabled(shown);
    }
    // Probe goes with the device.
    const bool device = kind != kPortsKind;
    m_controls.setShown(IDC_PROBE, device);
    m_controls.item(IDC_PROBE)->setEnabled(device);
    textField(m_controls, IDC_DEVICE)
        ->setPlaceholderText(kind == kSerialKind ? tr("/dev/ttyS0 or /dev/ttyUSB0") : tr("/dev/usb/lp0 or tcp:HOST:9100"));
    if (m_deviceChooser)
        m_deviceChooser->setSerialPortsOnly(kind == kSerialKind);
    updateSerialFields();
    updateProbe();
    showDefaultKicks();
}

void CProp::updateSerialFields()
{
    // A serial drawer's kick bytes serve trigger "data" only, its warm-up a
    // power line only: otherwise they stay shown, as the file has them, but
    // cannot be typed into.
    if (chosenKind() != kSerialKind)
        return;
    const auto chosen = [this](int id, const char* word) {
        return equalsIgnoringAsciiCase(m_controls.item<QComboBox>(id)->currentData().toString(), QLatin1String(word));
    };
    const bool data = chosen(IDC_TRIGGER, kTriggerWords[0]);
    m_controls.item(IDC_KICK1)->setEnabled(data);
    m_controls.item(IDC_KICK2)->setEnabled(data);
    m_controls.item(IDC_WARMUP)->setEnabled(!chosen(IDC_POWER, kPowerWords[0]));
}

void CProp::updateProbe()
{
    // Probe is for a printer or a serial drawer, and only where they can be
    // reached.
    if (m_deviceChooser)
        m_deviceChooser->setProbe(chosenKind() != kPortsKind ? m_links : nullptr, [this] { return probeTarget(); });
}

void CProp::setDeviceChooser(const DeviceScan& scan, PrinterLinkFactory* links)
{
    m_links = links;
    m_deviceChooser->setScan(scan);
    updateProbe();
}

DeviceChooser::ProbeTarget CProp::probeTarget() const
{
    // As GET STATUS would reach the printer with what the fields hold now.
    DrawerModel entered = m_record;
    StoreFields(entered, fields());
    PrinterEndpoint endpoint = endpointOf(entered);
    if (!parsePrinterAddress(entered.device)) {
        // As typed: the probe says what is wrong.
        const std::optional<SerialDrawerLines> lines = endpoint.serialDrawer;
        endpoint = deviceEndpoint(entered.device.trimmed());
        endpoint.serialDrawer = lines;
    }
    if (isSerialModel(entered))
        return {endpoint, QByteArray(), true, entered.statusInvert != 0};
    return {endpoint, escpos::statusQueryBytes(entered)};
}

void CProp::showDefaultKicks()
{
    if (chosenKind() == kSerialKind) {
        // A data-triggered drawer opens on BEL; without kick2 bytes it has
        // no drawer 2.
        m_controls.item<QLineEdit>(IDC_KICK1)->setPlaceholderText(hexBytesText(QByteArray(1, kDefaultSerialKick)));
        m_controls.item<QLineEdit>(IDC_KICK2)->setPlaceholderText(tr("none: not wired"));
        return;
    }
    // What OK would store: a field without a number keeps the record's value.
    const std::uint32_t sleepMs = scanDec(m_controls.item<QLineEdit>(IDC_SLEEP)->text()).value_or(m_record.sleepMs);
    const std::uint32_t offMs =
        scanUnsigned(m_controls.item<QLineEdit>(IDC_PULSE_OFF)->text()).value_or(m_record.pulseOffMs);
    for (const int drawer : {1, 2}) {
        m_controls.item<QLineEdit>(drawer == 1 ? IDC_KICK1 : IDC_KICK2)
            ->setPlaceholderText(hexBytesText(escpos::defaultKick(drawer, sleepMs, offMs)));
    }
}

void CProp::refuseField(const QString& key, const QString& message)
{
    QLineEdit* wrong = m_editName;
    for (const FieldControl& c : m_fieldControls) {
        if (c.key == key && c.edit)
            wrong = c.edit;
    }
    m_messages.showMessage(message);
    // Stays open with what was typed, the field to correct framed in red and
    // in focus.
    m_markedField = wrong;
    wrong->setStyleSheet(QStringLiteral("QLineEdit { border: 2px solid #d00000; }"));
    if (wrong->isEnabled()) {
        wrong->setFocus(Qt::OtherFocusReason);
        wrong->selectAll();
    }
}

void CProp::OnClickedOk()
{
    if (m_saving)
        return;  // the save of the last OK has not ended
    if (m_markedField) {
        m_markedField->setStyleSheet(QString());
        m_markedField = nullptr;
    }
    // Text set rather than typed has not been through the validators.
    for (const FieldControl& c : m_fieldControls) {
        if (!c.edit || !c.edit->validator())
            continue;
        if (const QString ascii = withAsciiForms(c.edit->text()); ascii != c.edit->text())
            c.edit->setText(ascii);
    }
    const PropertyFields f = fields();
    if (const FieldRefusal refusal = entryRefusal(m_record, f)) {
        refuseField(refusal.key, refusal.message);
        return;
    }
    DrawerModel entered = m_record;
    StoreFields(entered, f);
    // A list's word that the file wrote in another case ("RTS") is the word
    // chosen: it stays as written, so a model saved unchanged is saved as it was.
    for (const FieldControl& c : m_fieldControls) {
        const ModelField* field = findModelField(c.key);
        if (c.choice && equalsIgnoringAsciiCase(savedText(*field, entered), savedText(*field, m_record).trimmed()))
            storeNumberSetting(*field, entered, savedText(*field, m_record));
    }
    if (const QString problem = printerSettingsProblem(entered); !problem.isEmpty()) {
        m_messages.showMessage(problem);
        return;  // stays open with what was typed
    }
    // The dialog never allows system ports.
    if (const auto ports = modelPortProblem(entered)) {
        refuseField(QLatin1String(ports->key), ports->message);
        return;
    }
    if (!m_save) {
        saveEnded(entered, CommandResult::done());
        return;
    }
    setSaving(true);
    // The dialog may be gone when a save ends (the program stopped by a
    // signal leaves every event loop): then the end is not its business.
    m_save(entered, [dialog = QPointer<CProp>(this), entered](const CommandResult& saved) {
        if (dialog)
            dialog->saveEnded(entered, saved);
    });
}

void CProp::saveEnded(const DrawerModel& entered, const CommandResult& saved)
{
    setSaving(false);
    m_messages.show(saved);
    if (!saved)
        return;  // stays open with what was typed, to correct and retry
    m_record = entered;
    accept();
}

void CProp::setSaving(bool saving)
{
    m_saving = saving;
    for (const int id : {IDOK, IDCANCEL})
        m_controls.item<QPushButton>(id)->setEnabled(!saving);
    if (saving)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void CProp::reject()
{
    // Closing now would leave the save's message without its dialog and
    // what was typed lost should it fail: the save is bounded, so wait.
    if (!m_saving)
        QDialog::reject();
}

} // namespace kestrune::app
