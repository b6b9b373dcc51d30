// The property dialog: what each mode shows, where the focus goes, the name
// check, and what OK stores into the record from the texts typed.

#include "AppTestSupport.h"

#include "app/CProp.h"
#include "app/Templates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace kestrune;
using namespace kestrune::test;

// Drives the property dialog through its own controls and compares three results: the texts it
// shows, the messages it raises and the record it was built over. The data functions pair typed
// PropertyFields with an expected record or message. The matching test builds a CProp over a local
// DrawerModel, fills it with setFields, clicks OK and compares the record with a copy or an
// expected value. RecordingMessages collects what the dialog would tell the user. Both types are
// declared as metatypes here because they travel through QFETCH columns.
Q_DECLARE_METATYPE(kestrune::DrawerModel)
Q_DECLARE_METATYPE(kestrune::PropertyFields)

namespace {

// The base record for nearly every test. The expected texts, placeholders and kept values
// elsewhere are written out from these numbers, so a change here has to be carried through to
// them.
DrawerModel gpioModel()
{
    DrawerModel m;
    m.name = QStringLiteral("Generic 0x48F");
    m.useGpio = 1;
    m.openAddr = 0x48F;
    // A flat list of port,value pairs: 87 goes to port 2E, then 07 to the same port.
    m.gpioInit = {QStringLiteral("2E"), QStringLiteral("87"), QStringLiteral("2E"),
                  QStringLiteral("07")};
    m.statusAddr = 0x48F;
    m.sleepMs = 200;
    m.open1Value = 0x8;
    m.open2Value = 0x4;
    m.closeValue = 0;
    m.statusMask = 0x10;
    return m;
}

// The same record with the GPIO flag off but its list still filled, so a test can tell whether the
// flag or the list decides what is shown and stored.
DrawerModel plainModel()
{
    DrawerModel m = gpioModel();  // still holds a GPIO list from before
    m.name = QStringLiteral("LPT");
    m.useGpio = 0;
    // A hex digit above 9 shows the letter case and the missing leading zero: 0x0A is expected as
    // "a".
    m.open2Value = 0x0A;
    return m;
}

// The text field of a control: an edit, or the edit of a list one can type into.
QLineEdit* textField(app::CProp& prop, int id)
{
    // The combo box is tried first; a control that is no combo box, or one that cannot be typed
    // into, falls through to the plain edit lookup.
    if (auto* box = prop.controls().item<QComboBox>(id); box && box->isEditable())
        return box->lineEdit();
    return prop.controls().item<QLineEdit>(id);
}

// Keyboard focus is application-wide and settles only once the window is active, which happens
// asynchronously after show(). Hence the wait; on a timeout the null return fails the caller's
// comparison.
QWidget* focusAfterShow(QDialog& d)
{
    d.show();
    d.activateWindow();
    if (!QTest::qWaitForWindowActive(&d))
        return nullptr;
    return QApplication::focusWidget();
}

} // namespace

// Qt Test runs these slots in the order declared. A slot with a partner ending in _data runs once
// for each row that partner adds; the others run once. The names must match exactly for the rows
// to be found.
class PropertyDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shownFields_data();
    void shownFields();
    void emptyNameIsRefused_data();
    void emptyNameIsRefused();
    void storedFields_data();
    void storedFields();
    void cancelStoresNothing_data();
    void cancelStoresNothing();
    void sleepOverTheLimitIsRefused_data();
    void sleepOverTheLimitIsRefused();
    void blankFieldsShowWhatTheyKeep_data();
    void blankFieldsShowWhatTheyKeep();
    void wholeNameIsTheTooltip();
    void refusedValueMarksItsField_data();
    void refusedValueMarksItsField();
    void fullWidthFormsShowInAscii();
};

void PropertyDialogTest::shownFields_data()
{
    // Each column's name and type must agree with the QFETCH that reads it, and each row streams
    // its values in this order.
    QTest::addColumn<int>("mode");
    QTest::addColumn<DrawerModel>("model");
    QTest::addColumn<PropertyFields>("shown");
    QTest::addColumn<int>("focusId");

    // Ports, masks and drawer values are expected in lower-case hex without 0x, the sleep in
    // decimal. open2 is left unset although the model holds 4, because the drawer 2 value is not
    // shown while GPIO is on.
    PropertyFields gpio;
    gpio.name = QStringLiteral("Generic 0x48F");
    gpio.setFlag(u"GPIO", true);
    gpio[u"openaddr"] = QStringLiteral("48f");
    gpio[u"status"] = QStringLiteral("48f");
    gpio[u"statusmask"] = QStringLiteral("10");
    gpio[u"open1"] = QStringLiteral("8");
    gpio[u"close"] = QStringLiteral("0");
    gpio[u"sleep"] = QStringLiteral("200");
    gpio[u"initGPIO"] = QStringLiteral("2E,87,2E,07");  // drawer 2 stays empty
    QTest::newRow("edit, GPIO model") << int(app::CProp::EditMode) << gpioModel() << gpio
                                      << int(app::IDC_GPIO);

    PropertyFields plain = gpio;
    plain.name = QStringLiteral("LPT");
    plain.setFlag(u"GPIO", false);
    plain[u"initGPIO"].clear();  // not shown, though the record has a list
    plain[u"open2"] = QStringLiteral("a");
    QTest::newRow("edit, model without GPIO") << int(app::CProp::EditMode) << plainModel() << plain
                                              << int(app::IDC_GPIO);

    DrawerModel big = plainModel();
    // 0x80000000 is 2147483648 unsigned; the field prints the same 32 bits as a signed number,
    // which gives -2147483648.
    big.sleepMs = 0x80000000u;
    PropertyFields bigShown = plain;
    bigShown[u"sleep"] = QStringLiteral("-2147483648");  // whole, not cut to nine characters
    QTest::newRow("edit, sleep of ten characters") << int(app::CProp::EditMode) << big << bigShown
                                                   << int(app::IDC_GPIO);

    // The model is fully filled here, so the empty fields show that add mode does not copy its
    // texts into the edits.
    QTest::newRow("add: everything empty") << int(app::CProp::AddMode) << gpioModel()
                                           << PropertyFields{} << int(app::IDC_NAME);
}

void PropertyDialogTest::shownFields()
{
    QFETCH(int, mode);
    QFETCH(DrawerModel, model);
    QFETCH(PropertyFields, shown);
    QFETCH(int, focusId);
    RecordingMessages messages;
    app::CProp prop(nullptr, mode, model, messages);
    QCOMPARE(prop.windowTitle(), QStringLiteral("Property"));
    // Compared before the dialog is shown: the constructor alone must have filled the fields.
    QCOMPARE(prop.fields(), shown);
    // The name can be edited only in add mode.
    QCOMPARE(prop.controls().item(app::IDC_NAME)->isEnabled(), mode == app::CProp::AddMode);
    // Kept last because focusAfterShow is what opens the dialog.
    QCOMPARE(focusAfterShow(prop), prop.controls().item(focusId));
}

void PropertyDialogTest::emptyNameIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks only") << QStringLiteral("   ");
    QTest::newRow("tab and line breaks") << QStringLiteral("\t\r\n");
}

void PropertyDialogTest::emptyNameIsRefused()
{
    QFETCH(QString, name);
    DrawerModel record = gpioModel();
    const DrawerModel before = record;
    RecordingMessages messages;
    app::CProp prop(nullptr, app::CProp::AddMode, record, messages);
    prop.show();
    PropertyFields typed;
    typed.name = name;
    // A valid address that differs from the record's 48F: if OK stored any field before checking
    // the name, the record comparison below would fail.
    typed[u"openaddr"] = QStringLiteral("378");
    prop.setFields(typed);
    QTest::mouseClick(prop.controls().item<QPushButton>(app::IDOK), Qt::LeftButton);

    // The whole list is compared, so a second message fails the test as much as a different
    // wording.
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Plese enter model name!!")});
    QVERIFY(prop.isVisible());
    // result() is 0 both for a dialog still open and for a rejected one, so the visibility check
    // above is what proves it stayed open.
    QCOMPARE(prop.result(), 0);
    QCOMPARE(record, before);
    QCOMPARE(prop.fields(), typed);  // what was typed is kept
}

void PropertyDialogTest::storedFields_data()
{
    QTest::addColumn<PropertyFields>("typed");
    QTest::addColumn<DrawerModel>("expected");

    // Add mode over a copy of the GPIO model: a field left empty keeps its value.
    const DrawerModel base = gpioModel();
    // Builds one row from two callbacks: change edits the typed fields, expect edits the record
    // that should result. Both start from the same baseline, so a row states only its difference
    // from "everything empty, values kept". The name is set before change runs, so a row can
    // replace it.
    auto row = [&](const char* name, auto change, auto expect) {
        PropertyFields f;
        f.name = QStringLiteral("New");
        change(f);
        DrawerModel m = base;
        m.name = QStringLiteral("New");
        // An unticked box is a value, not a blank: it stores 0 over the base's 1, while an empty
        // text field keeps what was there.
        m.useGpio = 0;
        expect(m);
        QTest::newRow(name) << f << m;
    };
    // Generic over its argument, so it can stand in for either callback.
    const auto none = [](auto&) {};
    row("all empty: values kept", none, none);
    row("name trimmed", [](PropertyFields& f) { f.name = QStringLiteral("  New \t"); }, none);
    // (Text that is not a clean number is refused: refusedValueMarksItsField.)
    for (const char* text : {"48F", "48f", "0x48f", " 48f", "0X48F "}) {
        // Letter case, a 0x or 0X prefix and outer blanks make no difference: all five texts give
        // 0x48F.
        row(text, [text](PropertyFields& f) { f[u"openaddr"] = QString::fromLatin1(text); },
            [](DrawerModel& m) { m.openAddr = 0x48F; });
    }
    // As a Chinese or Japanese input method types them, in full width.
    for (const char16_t* text : {u"４８Ｆ", u"０ｘ４８ｆ", u"\u3000４８Ｆ\u3000"}) {
        // Full-width digits and letters read as their ASCII forms, and the ideographic space
        // U+3000 is trimmed like an ordinary blank.
        row(qPrintable(QString::fromUtf16(text)),
            [text](PropertyFields& f) { f[u"openaddr"] = QString::fromUtf16(text); },
            [](DrawerModel& m) { m.openAddr = 0x48F; });
    }
    row("full-width sleep", [](PropertyFields& f) { f[u"sleep"] = QStringLiteral("２５０"); },
        [](DrawerModel& m) { m.sleepMs = 250; });
    row("full-width GPIO list",
        [](PropertyFields& f) {
            f.setFlag(u"GPIO", true);
            // The commas are full-width too, so the conversion has to come before the list is
            // split. The items are stored in ASCII.
            f[u"initGPIO"] = QStringLiteral("2E，87，２Ｅ，０７");
        },
        [](DrawerModel& m) {
            m.useGpio = 1;
            m.gpioInit = {QStringLiteral("2E"), QStringLiteral("87"), QStringLiteral("2E"), QStringLiteral("07")};
        });
    // The top of the hex range is allowed in a mask; the same FFFF is refused as a port in
    // refusedValueMarksItsField.
    row("hex FFFF", [](PropertyFields& f) { f[u"statusmask"] = QStringLiteral("FFFF"); },
        [](DrawerModel& m) { m.statusMask = 0xFFFF; });
    // Sleep is read as decimal; taken as hex, 250 would come out as 592.
    row("sleep 250", [](PropertyFields& f) { f[u"sleep"] = QStringLiteral("250"); },
        [](DrawerModel& m) { m.sleepMs = 250; });
    // The limit is inclusive: 10000 is stored, and 10001 is refused in sleepOverTheLimitIsRefused.
    row("sleep 10000, the limit", [](PropertyFields& f) { f[u"sleep"] = QStringLiteral("10000"); },
        [](DrawerModel& m) { m.sleepMs = 10000; });
    // With the box unticked, "c" is stored as 12 and "1,2" is dropped, so gpioInit still holds the
    // base's four items.
    row("no GPIO: drawer 2 read, list ignored",
        [](PropertyFields& f) {
            f[u"open2"] = QStringLiteral("c");
            f[u"initGPIO"] = QStringLiteral("1,2");
        },
        [](DrawerModel& m) { m.open2Value = 0xC; });
    // Items are stored as text, not as numbers: blanks around them are trimmed but a 0x prefix
    // stays. An empty text stores an empty list, unlike the other text fields, where blank keeps
    // the old value.
    const struct {
        const char* text;
        QStringList list;
    } lists[] = {
        {"2E,87,2E,07", {QStringLiteral("2E"), QStringLiteral("87"), QStringLiteral("2E"),
                         QStringLiteral("07")}},
        {"2E, 87", {QStringLiteral("2E"), QStringLiteral("87")}},
        {" 0x2E , 87 ", {QStringLiteral("0x2E"), QStringLiteral("87")}},
        {"", {}},
    };
    for (const auto& l : lists) {
        const QString name = QStringLiteral("GPIO list \"%1\"").arg(QString::fromLatin1(l.text));
        // The callbacks may hold l by reference, and the name may be a temporary, because row
        // calls both callbacks and adds the row before it returns.
        row(qPrintable(name),
            [&l](PropertyFields& f) {
                f.setFlag(u"GPIO", true);
                f[u"initGPIO"] = QString::fromLatin1(l.text);
                f[u"open2"] = QStringLiteral("c");  // ignored while the box is ticked
            },
            [&l](DrawerModel& m) {
                m.useGpio = 1;
                m.gpioInit = l.list;
            });
    }
}

void PropertyDialogTest::storedFields()
{
    QFETCH(PropertyFields, typed);
    QFETCH(DrawerModel, expected);
    // Must be the same model the data function used as its base, or the "value kept" rows would
    // compare against the wrong numbers.
    DrawerModel record = gpioModel();
    RecordingMessages messages;
    app::CProp prop(nullptr, app::CProp::AddMode, record, messages);
    prop.show();
    prop.setFields(typed);
    QTest::mouseClick(prop.controls().item<QPushButton>(app::IDOK), Qt::LeftButton);
    // Checked before the record, so a refusal is reported as such and not as a puzzling difference
    // between two models.
    QVERIFY(messages.shown.empty());
    // No save callback is set in this test: OK by itself writes the record and closes the dialog
    // as accepted.
    QCOMPARE(prop.result(), int(QDialog::Accepted));
    QCOMPARE(record, expected);
}

void PropertyDialogTest::cancelStoresNothing_data()
{
    QTest::addColumn<int>("how");  // 0 Cancel button, 1 Escape, 2 close box
    QTest::newRow("Cancel") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("close box") << 2;
}

void PropertyDialogTest::cancelStoresNothing()
{
    QFETCH(int, how);
    DrawerModel record = gpioModel();
    const DrawerModel before = record;
    RecordingMessages messages;
    app::CProp prop(nullptr, app::CProp::EditMode, record, messages);
    // exec() blocks in its own event loop, so the typing and closing must be queued beforehand;
    // the timer fires once that loop runs, with the dialog open. The captured locals stay alive
    // because exec() has not returned.
    QTimer::singleShot(0, &prop, [&] {
        auto* open = prop.controls().item<QLineEdit>(app::IDC_OPEN_ADDR);
        // A valid address, so nothing but the cancelling keeps it out of the record.
        open->setText(QStringLiteral("378"));
        if (how == 0)
            QTest::mouseClick(prop.controls().item<QPushButton>(app::IDCANCEL), Qt::LeftButton);
        else if (how == 1)
            QTest::keyClick(open, Qt::Key_Escape);
        else
            prop.close();
    });
    QCOMPARE(prop.exec(), int(QDialog::Rejected));
    QCOMPARE(record, before);
}

void PropertyDialogTest::sleepOverTheLimitIsRefused_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("sleep");
    QTest::addColumn<quint32>("recordSleep");
    QTest::addColumn<QString>("message");
    // Takes the number as the dialog prints it, which can differ from the text typed.
    const auto refusal = [](const char* shown) {
        return QStringLiteral("Sleep must be from 0 to 10000 ms; %1 is not.").arg(QLatin1String(shown));
    };
    for (int mode : {int(app::CProp::EditMode), int(app::CProp::AddMode)}) {
        const char* m = mode == app::CProp::AddMode ? "add" : "edit";
        // The u suffix is needed: the column is quint32, and Qt Test does not accept a plain int
        // in it.
        QTest::addRow("%s, 10001", m) << mode << "10001" << 200u << refusal("10001");
        QTest::addRow("%s, -5", m) << mode << "-5" << 200u << refusal("-5");
        // 4294967295 fits in 32 unsigned bits, so it is read as a number and refused for its
        // range; printed as a signed value it becomes -1.
        QTest::addRow("%s, 4294967295", m) << mode << "4294967295" << 200u << refusal("-1");
        // Text that is no number at all gets the message about the format, not the one about the
        // range.
        QTest::addRow("%s, 250ms", m) << mode << "250ms" << 200u
                                      << QStringLiteral("Sleep (sleep): \"250ms\" is not allowed; type digits only, "
                                                        "a number from 0 to 10000.");
    }
    // Add mode over a model whose stored pulse is longer: a blank Sleep would keep it.
    QTest::newRow("add, blank over a longer stored pulse")
        << int(app::CProp::AddMode) << "" << 20000u << refusal("20000");
}

void PropertyDialogTest::sleepOverTheLimitIsRefused()
{
    QFETCH(int, mode);
    QFETCH(QString, sleep);
    QFETCH(quint32, recordSleep);
    QFETCH(QString, message);
    DrawerModel record = gpioModel();
    // For the blank row this puts 20000 into the record. Nothing is typed, yet OK must refuse: the
    // limit applies to the value that would be saved, not just to typed text.
    record.sleepMs = recordSleep;
    const DrawerModel before = record;
    RecordingMessages messages;
    app::CProp prop(nullptr, mode, record, messages);
    prop.show();
    // Starting from the shown fields keeps the rest valid in both modes, so the sleep is the one
    // thing OK can object to.
    PropertyFields typed = prop.fields();
    typed.name = QStringLiteral("New");
    typed[u"sleep"] = sleep;
    prop.setFields(typed);
    QTest::mouseClick(prop.controls().item<QPushButton>(app::IDOK), Qt::LeftButton);

    QCOMPARE(messages.texts(), QStringList{message});
    QVERIFY(prop.isVisible());
    QCOMPARE(prop.result(), 0);
    QCOMPARE(record, before);
    QCOMPARE(prop.fields(), typed);  // what was typed is kept
    // The dialog's own focusWidget() names the child that holds or would get the focus, so unlike
    // focusAfterShow this needs no active window.
    QCOMPARE(prop.focusWidget(), prop.controls().item(app::IDC_SLEEP));  // to be put right
}

void PropertyDialogTest::blankFieldsShowWhatTheyKeep_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("add") << int(app::CProp::AddMode);
    QTest::newRow("edit") << int(app::CProp::EditMode);
}

void PropertyDialogTest::blankFieldsShowWhatTheyKeep()
{
    QFETCH(int, mode);
    // Add mode works on a copy of the selected model: what a blank field
    // saves is that model's value, so the field shows it.
    DrawerModel record = plainModel();
    RecordingMessages messages;
    app::CProp prop(nullptr, mode, record, messages);
    // The placeholders use the same forms as the filled-in texts: lower-case hex without 0x, and
    // decimal for the sleep.
    const auto placeholder = [&](int id) { return prop.controls().item<QLineEdit>(id)->placeholderText(); };
    QCOMPARE(placeholder(app::IDC_OPEN_ADDR), QStringLiteral("48f"));
    QCOMPARE(placeholder(app::IDC_STATUS_ADDR), QStringLiteral("48f"));
    QCOMPARE(placeholder(app::IDC_STATUS_MASK), QStringLiteral("10"));
    QCOMPARE(placeholder(app::IDC_SLEEP), QStringLiteral("200"));
    QCOMPARE(placeholder(app::IDC_OPEN1), QStringLiteral("8"));
    QCOMPARE(placeholder(app::IDC_OPEN2), QStringLiteral("a"));
    QCOMPARE(placeholder(app::IDC_CLOSE), QStringLiteral("0"));
    // The record still holds four items here, but they are not offered as what a blank field would
    // give.
    QCOMPARE(placeholder(app::IDC_GPIO_INIT), QString());  // blank: an empty list
    QCOMPARE(placeholder(app::IDC_NAME).isEmpty(), mode == app::CProp::EditMode);

    // And it is the truth: OK with every field blank saves exactly those.
    DrawerModel expected = plainModel();
    if (mode == app::CProp::AddMode)
        expected.name = QStringLiteral("Copy");
    // A fresh PropertyFields has the GPIO box unticked, which agrees with plainModel's useGpio of
    // 0. Over gpioModel the same OK would change the flag.
    PropertyFields blank;
    // The name cannot be left blank like the rest, since OK refuses an empty one.
    blank.name = expected.name;  // edit mode: the name shown, which cannot change
    prop.setFields(blank);
    prop.show();
    QTest::mouseClick(prop.controls().item<QPushButton>(app::IDOK), Qt::LeftButton);
    QCOMPARE(record, expected);
}

void PropertyDialogTest::wholeNameIsTheTooltip()
{
    DrawerModel record = plainModel();
    record.name = QStringLiteral("Epson TM-T88VI receipt printer drawer, second till on the left");
    RecordingMessages messages;
    app::CProp edit(nullptr, app::CProp::EditMode, record, messages);
    // In edit mode the tooltip is there as soon as the dialog is built.
    QCOMPARE(edit.controls().item(app::IDC_NAME)->toolTip(), record.name);

    app::CProp add(nullptr, app::CProp::AddMode, record, messages);
    auto* name = add.controls().item<QLineEdit>(app::IDC_NAME);
    add.show();
    name->setFocus();
    // Sent as key presses, so the tooltip must follow the text while it is being typed.
    QTest::keyClicks(name, QStringLiteral("A rather long model name typed in"));
    QCOMPARE(name->toolTip(), QStringLiteral("A rather long model name typed in"));
}

void PropertyDialogTest::refusedValueMarksItsField_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("controlId");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // In each row the key picks the entry of PropertyFields to spoil and the control id picks the
    // widget that should be marked, so the two must name the same field.
    for (int mode : {int(app::CProp::EditMode), int(app::CProp::AddMode)}) {
        const char* m = mode == app::CProp::AddMode ? "add" : "edit";
        QTest::addRow("%s, open address with a stray letter", m)
            << mode << "openaddr" << int(app::IDC_OPEN_ADDR) << "48G"
            << "Open Address (openaddr): \"48G\" is not allowed; type 1 to 4 hexadecimal digits (0 to FFFF), "
               "with or without 0x.";
        // Every character is a hex digit; the length alone is at fault.
        QTest::addRow("%s, value of five digits", m)
            << mode << "open1" << int(app::IDC_OPEN1) << "12345"
            << "CashDrawer1 Value (open1): \"12345\" is not allowed; type 1 to 4 hexadecimal digits (0 to "
               "FFFF), with or without 0x.";
        // Three items make one full pair, 2E and 87, and a port 2E with nothing to write to it.
        QTest::addRow("%s, GPIO list with a lone port", m)
            << mode << "initGPIO" << int(app::IDC_GPIO_INIT) << "2E,87,2E"
            << "GPIO initial. (initGPIO): \"2E,87,2E\" is not allowed; the last port has no value; type "
               "port,value pairs of hexadecimal numbers of 1 to 4 digits each, such as 2E,87,2E,87.";
        // The three arguments go into one arg() call, which fills the places in a single pass, so
        // a typed text is never searched for place markers itself.
        const auto hex = [&](const char* title, const char* key, int id, const char* text) {
            QTest::addRow("%s, %s %s", m, key, text)
                << mode << QString::fromLatin1(key) << id << QString::fromLatin1(text)
                << QStringLiteral("%1 (%2): \"%3\" is not allowed; type 1 to 4 hexadecimal digits (0 to FFFF), "
                                  "with or without 0x.")
                       .arg(QLatin1String(title), QLatin1String(key), QLatin1String(text));
        };
        // Reading must not stop at the first bad character: 48f would be a fine address, but the z
        // after it makes the whole text refused.
        hex("Open Address", "openaddr", app::IDC_OPEN_ADDR, "48fz");
        hex("Close Value", "close", app::IDC_CLOSE, "zz");
        hex("Status Mask", "statusmask", app::IDC_STATUS_MASK, "1FFFF");
        hex("CashDrawer1 Value", "open1", app::IDC_OPEN1, "-1");
        // Only the typed text and the reason vary; the closing advice is the same for every faulty
        // list.
        const auto list = [&](const char* text, const char* why) {
            QTest::addRow("%s, GPIO list \"%s\"", m, text)
                << mode << QStringLiteral("initGPIO") << int(app::IDC_GPIO_INIT) << QString::fromLatin1(text)
                << QStringLiteral("GPIO initial. (initGPIO): \"%1\" is not allowed; %2; type port,value pairs of "
                                  "hexadecimal numbers of 1 to 4 digits each, such as 2E,87,2E,87.")
                       .arg(QLatin1String(text), QLatin1String(why));
        };
        // The trailing comma gives three items, the last one empty. Although the count is odd, the
        // empty item is what gets reported, not a port without a value.
        list("2E,87,", "an empty item is not a hexadecimal number of 1 to 4 digits");
        list("2E,,87", "an empty item is not a hexadecimal number of 1 to 4 digits");
        list(",2E", "an empty item is not a hexadecimal number of 1 to 4 digits");
        // From here on the texts are well-formed hex and are refused for the port they name. These
        // messages speak of the model by its name instead of the field's title. 0x64 is the last
        // port of the range 0060-0064.
        QTest::addRow("%s, the keyboard controller", m)
            << mode << "openaddr" << int(app::IDC_OPEN_ADDR) << "64"
            << "The model \"New\" has a system port as its open port: 0x0064 is a system port (keyboard "
               "controller and system port B, 0060-0064).";
        QTest::addRow("%s, the APM/SMI command port", m)
            << mode << "openaddr" << int(app::IDC_OPEN_ADDR) << "B2"
            << "The model \"New\" has a system port as its open port: 0x00B2 is a system port (APM and SMI "
               "command port, 00B2-00B3).";
        const char* fault = "a 16-bit write to 0xFFFF also reaches port 0x10000, outside the I/O permission "
                            "bitmap: the CPU faults and the program is killed.";
        QTest::addRow("%s, port FFFF as the open port", m)
            << mode << "openaddr" << int(app::IDC_OPEN_ADDR) << "FFFF"
            << QStringLiteral("The model \"New\" has port FFFF as its open port: %1").arg(QLatin1String(fault));
        // The items alternate port and value, so ffff is the port of the second pair and 1 its
        // value; in a value's place it would not be a port at all.
        QTest::addRow("%s, port FFFF in the GPIO set-up", m)
            << mode << "initGPIO" << int(app::IDC_GPIO_INIT) << "2E,87,ffff,1"
            << QStringLiteral("The model \"New\" has port FFFF in its GPIO set-up: %1").arg(QLatin1String(fault));
        // CF9 lies inside 0CF8-0CFF; the message pads it to four digits.
        QTest::addRow("%s, the PCI reset register in the GPIO set-up", m)
            << mode << "initGPIO" << int(app::IDC_GPIO_INIT) << "2E,87,CF9,6"
            << "The model \"New\" has a system port in its GPIO set-up: 0x0CF9 is a system port (PCI "
               "configuration and reset, 0CF8-0CFF).";
    }
}

void PropertyDialogTest::refusedValueMarksItsField()
{
    QFETCH(int, mode);
    QFETCH(QString, key);
    QFETCH(int, controlId);
    QFETCH(QString, text);
    QFETCH(QString, message);
    DrawerModel record = gpioModel();
    // The record gets the name typed below, so the messages that quote the model's name read the
    // same in edit and add mode.
    record.name = QStringLiteral("New");
    const DrawerModel before = record;
    RecordingMessages messages;
    bool saved = false;
    app::CProp prop(nullptr, mode, record, messages);
    // The flag shows whether OK got past the checks. The callback reports success at once, and the
    // second click below then ends with the dialog accepted.
    prop.setSave([&](const DrawerModel&, const app::CProp::SaveFinished& finished) {
        saved = true;
        finished(CommandResult::done());
    });
    prop.show();
    PropertyFields typed = prop.fields();
    typed.name = QStringLiteral("New");
    // The list is read only while the box is ticked; without this the initGPIO rows would be
    // ignored instead of refused.
    typed.setFlag(u"GPIO", true);
    typed[key] = text;
    prop.setFields(typed);
    QTest::mouseClick(prop.controls().item<QPushButton>(app::IDOK), Qt::LeftButton);

    QCOMPARE(messages.texts(), QStringList{message});
    QVERIFY(prop.isVisible());
    QVERIFY(!saved);
    QCOMPARE(record, before);
    QCOMPARE(prop.fields(), typed);
    auto* field = prop.controls().item<QLineEdit>(controlId);
    QCOMPARE(prop.focusWidget(), field);
    // The whole text is selected, so the next key typed replaces it.
    QCOMPARE(field->selectedText(), text);
    QVERIFY(field->styleSheet().contains(QStringLiteral("border")));

    // Put right, OK saves and the mark is gone.
    typed[key] = key == u"initGPIO" ? QStringLiteral("2E,87") : QStringLiteral("48F");
    // The same dialog is used again on purpose: a refusal must leave it able to save once the
    // value is corrected.
    prop.setFields(typed);
    QTest::mouseClick(prop.controls().item<QPushButton>(app::IDOK), Qt::LeftButton);
    QVERIFY(saved);
    QCOMPARE(prop.result(), int(QDialog::Accepted));
    QVERIFY(field->styleSheet().isEmpty());
}

void PropertyDialogTest::fullWidthFormsShowInAscii()
{
    DrawerModel record = gpioModel();
    RecordingMessages messages;
    app::CProp prop(nullptr, app::CProp::AddMode, record, messages);
    prop.show();
    // What an input method hands the field when the user commits.
    const auto commit = [&prop](int id, const QString& text) {
        // Goes through textField because some of the fields tried are lists one can type into.
        QLineEdit* edit = textField(prop, id);
        edit->setFocus();
        // A commit string is inserted at the cursor, as from a real input method; setText would
        // not take that path.
        QInputMethodEvent event;
        event.setCommitString(text);
        // sendEvent returns only after the event is handled, so the text read next is already
        // converted.
        QApplication::sendEvent(edit, &event);
        return edit->text();
    };
    QCOMPARE(commit(app::IDC_OPEN_ADDR, QStringLiteral("４８Ｆ")), QStringLiteral("48F"));
    // The ideographic space becomes an ordinary blank and stays at the end: the conversion does
    // not trim.
    QCOMPARE(commit(app::IDC_GPIO_INIT, QStringLiteral("2E，87　")), QStringLiteral("2E,87 "));
    auto* connection = prop.controls().item<QComboBox>(app::IDC_CONNECTION);
    // The kick fields belong to the printer connection, so it is selected before typing into one.
    connection->setCurrentIndex(1);  // the receipt printer's fields
    QCOMPARE(commit(app::IDC_KICK1, QStringLiteral("１Ｂ　７０")), QStringLiteral("1B 70"));
    // Back to the port connection, whose open address the last part of the test needs.
    connection->setCurrentIndex(0);
    // A name may hold any character: kept as typed.
    QCOMPARE(commit(app::IDC_NAME, QStringLiteral("Ｔｉｌｌ")), QStringLiteral("Ｔｉｌｌ"));
    // Anything else is refused as before, and named as it is shown.
    textField(prop, app::IDC_OPEN_ADDR)->clear();
    // The field was cleared just before because a commit adds to what is there; the 48F from the
    // first commit would otherwise still stand in it.
    QCOMPARE(commit(app::IDC_OPEN_ADDR, QStringLiteral("４８Ｇ")), QStringLiteral("48G"));
    QTest::mouseClick(prop.controls().item<QPushButton>(app::IDOK), Qt::LeftButton);
    // The name committed above is not empty, so OK gets past the name check and reaches the
    // address. The message quotes the ASCII text, not the full-width one.
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("Open Address (openaddr): \"48G\" is not allowed; type 1 to 4 hexadecimal "
                                        "digits (0 to FFFF), with or without 0x.")});
    QVERIFY(prop.isVisible());
}

// Supplies a main() with a QApplication, which widgets need. The .moc file is included because a
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(PropertyDialogTest)
#include "property_dialog_test.moc"
