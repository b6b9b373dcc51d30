// Drawers on a serial port in the dialogs: the property dialog's serial
// section (which fields each connection shows, what OK stores, a model saved
// unchanged), its device list and Probe (the modem lines read once, nothing
// written, a pseudo-terminal refused cleanly, the console never opened), the
// port monitor's serial lines, and the drawer test on a serial model.

#include "AppTestSupport.h"
#include "LockingProcess.h"
#include "PrinterPeers.h"
#include "ScopedSettingsEnvironment.h"

#include "app/CPortMonitor.h"
#include "app/CProp.h"
#include "app/DrawerTestWindow.h"
#include "app/Templates.h"
#include "drawer/printer/DeviceLockFile.h"
#include "drawer/printer/PrinterScan.h"
#include "drawer/printer/SimulatedPrinter.h"
#include "drawer/printer/SystemPrinterLinks.h"
#include "drawer/printer/TracingPrinterLinks.h"
#include "model/PrinterSettings.h"
#include "ports/LockFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <atomic>
#include <set>
#include <span>

using namespace kestrune;
using namespace kestrune::test;
using namespace std::chrono_literals;

namespace {

DrawerModel printerModel()
{
    DrawerModel m = lptModel();
    m.name = QStringLiteral("Receipt");
    m.connection = QStringLiteral("printer");
    m.device = QStringLiteral("/dev/usb/lp0");
    m.statusMask = kPrinterStatusMask;
    return m;
}

// A data-triggered drawer at 1200 baud that wants five '@' and reads its
// switch on RI.
DrawerModel serialModel()
{
    DrawerModel m;
    m.name = QStringLiteral("Till");
    m.connection = QStringLiteral("serial");
    m.device = QStringLiteral("/dev/ttyS1");
    m.baud = 1200;
    m.kick1 = QStringLiteral("40 40 40 40 40");
    m.statusLine = QStringLiteral("ri");
    m.sleepMs = 100;
    return m;
}

// The fields of each kind (their labels go with them), and those every kind shows.
constexpr int kPortFields[] = {app::IDC_GPIO,  app::IDC_GPIO_INIT, app::IDC_OPEN_ADDR, app::IDC_STATUS_ADDR,
                               app::IDC_OPEN1, app::IDC_OPEN2,     app::IDC_CLOSE,     app::IDC_STATUS_MASK};
constexpr int kPrinterFields[] = {app::IDC_DEVICE, app::IDC_PROBE, app::IDC_BAUD,         app::IDC_FLOW,
                                  app::IDC_PULSE_OFF, app::IDC_KICK1, app::IDC_KICK2, app::IDC_STATUS_QUERY,
                                  app::IDC_STATUS_MASK};
constexpr int kSerialFields[] = {app::IDC_DEVICE, app::IDC_PROBE,  app::IDC_BAUD,  app::IDC_TRIGGER,     app::IDC_KICK1,
                                 app::IDC_KICK2,  app::IDC_POWER,  app::IDC_WARMUP, app::IDC_STATUS_LINE};
constexpr int kEveryKindFields[] = {app::IDC_NAME, app::IDC_CONNECTION, app::IDC_SLEEP, app::IDC_STATUS_INVERT,
                                    app::IDOK,     app::IDCANCEL};

QComboBox* list(app::CProp& prop, int id)
{
    return prop.controls().item<QComboBox>(id);
}
// An edit field, or the text field of the Device chooser.
QLineEdit* edit(app::CProp& prop, int id)
{
    if (QComboBox* box = list(prop, id); box && box->isEditable())
        return box->lineEdit();
    return prop.controls().item<QLineEdit>(id);
}

void clickOk(app::CProp& prop)
{
    QTest::mouseClick(prop.controls().item<QPushButton>(app::IDOK), Qt::LeftButton);
}

int connectionIndex(const char* word)
{
    for (std::size_t i = 0; i < kConnectionWords.size(); ++i) {
        if (QLatin1String(kConnectionWords[i]) == QLatin1String(word))
            return static_cast<int>(i);
    }
    return -1;
}

// A scan of a machine with a USB printer, a USB serial adapter and two
// UARTs, the first of them the system console.
std::vector<FoundPrinterDevice> machineDevices()
{
    return {{QStringLiteral("/dev/usb/lp0"), QStringLiteral("USB printer"), QStringLiteral("04b8:0202 EPSON TM-T88V")},
            {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("USB serial"), QStringLiteral("0403:6001 FT232R USB UART")},
            {QStringLiteral("/dev/ttyS0"), QStringLiteral("serial port"), QStringLiteral("I/O 0x3F8, IRQ 4"), true},
            {QStringLiteral("/dev/ttyS1"), QStringLiteral("serial port"), QStringLiteral("I/O 0x2F8, IRQ 3")}};
}

QStringList listedPaths(app::CProp& prop)
{
    QStringList paths;
    QComboBox* box = list(prop, app::IDC_DEVICE);
    for (int i = 0; i < box->count(); ++i)
        paths.append(box->itemText(i));
    return paths;
}

// Links that count every open, and refuse each one: a probe that must not
// touch a device shows here if it tries.
class RefusingLinks final : public PrinterLinkFactory {
public:
    LinkStatus open(const PrinterEndpoint& endpoint, Deadline, std::unique_ptr<PrinterLink>&) override
    {
        ++opens;
        return LinkStatus::failed(endpoint.device + QStringLiteral(" opened"));
    }
    std::atomic<int> opens{0};
};

// Runs Probe and returns what it said.
QString probe(app::CProp& prop, RecordingMessages& messages)
{
    QPushButton* button = prop.controls().item<QPushButton>(app::IDC_PROBE);
    if (!button->isEnabled())
        return QStringLiteral("(Probe disabled)");
    QTest::mouseClick(button, Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return !prop.deviceChooser()->probing() && !messages.shown.empty(); }, 10000))
        return QStringLiteral("(no answer)");
    return messages.texts().constLast();
}

} // namespace

class SerialDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sectionFollowsTheConnection_data();
    void sectionFollowsTheConnection();
    void serialFieldsShowTheModel();
    void fieldsFollowTriggerAndPower();
    void okStoresASerialModel();
    void okRefusesUnusableSerialSettings_data();
    void okRefusesUnusableSerialSettings();
    void savedUnchangedLeavesTheFileAsItWas_data();
    void savedUnchangedLeavesTheFileAsItWas();
    void deviceListOffersSerialPortsForASerialDrawer();
    void probeReadsTheSimulatedLines_data();
    void probeReadsTheSimulatedLines();
    void probeRefusesAPseudoTerminalsLinesCleanly();
    void probeNeverOpensTheSystemConsole();
    void closingDuringAProbeOfAHeldPortIsQuick();
    void portMonitorShowsAndSetsTheSerialLines();
    void portMonitorShowsSerialLinesForASerialModelOnly();
    void drawerTestRunsOnASerialModel();
    void drawerTestSaysWhenThereIsNoSwitch_data();
    void drawerTestSaysWhenThereIsNoSwitch();
};

void SerialDialogTest::sectionFollowsTheConnection_data()
{
    QTest::addColumn<DrawerModel>("model");
    QTest::newRow("port model") << lptModel();
    QTest::newRow("printer model") << printerModel();
    QTest::newRow("serial model") << serialModel();
}

// Whichever model it opens on, each connection chosen shows its own fields
// and hides (and disables) every other kind's.
void SerialDialogTest::sectionFollowsTheConnection()
{
    QFETCH(DrawerModel, model);
    RecordingMessages messages;
    SimulatedPrinter printer;
    app::CProp prop(nullptr, app::CProp::EditMode, model, messages);
    prop.setDeviceChooser([] { return std::vector<FoundPrinterDevice>{}; }, &printer);
    prop.show();
    struct Kind {
        const char* word;
        std::span<const int> fields;
    };
    const Kind kinds[] = {{"ports", kPortFields}, {"printer", kPrinterFields}, {"serial", kSerialFields}};
    for (const Kind& kind : kinds) {
        list(prop, app::IDC_CONNECTION)->setCurrentIndex(connectionIndex(kind.word));
        std::set<int> own(kind.fields.begin(), kind.fields.end());
        for (const Kind& other : kinds) {
            for (const int id : other.fields) {
                const bool shown = own.count(id) != 0;
                // Every model here has no power line: no warm-up to type.
                const bool enabled = shown && !(own == std::set<int>(std::begin(kSerialFields), std::end(kSerialFields))
                                                && id == app::IDC_WARMUP);
                const QString what = QStringLiteral("%1: control %2").arg(QLatin1String(kind.word)).arg(id);
                QVERIFY2(prop.controls().item(id)->isVisibleTo(&prop) == shown, qPrintable(what));
                QVERIFY2(prop.controls().item(id)->isEnabled() == enabled, qPrintable(what));
                for (QWidget* label : prop.controls().labelsOf(id))
                    QVERIFY2(label->isVisibleTo(&prop) == shown, qPrintable(what + QStringLiteral(" label")));
            }
        }
        for (const int id : kEveryKindFields)
            QVERIFY(prop.controls().item(id)->isVisibleTo(&prop));
        // No two shown controls over each other: the serial fields take the
        // places of the printer's.
        std::vector<QWidget*> visible;
        for (QWidget* w : prop.controls().inOrder()) {
            if (!w->isVisibleTo(&prop))
                continue;
            for (QWidget* o : visible)
                QVERIFY2(!o->geometry().intersects(w->geometry()), qPrintable(o->objectName() + u' ' + w->objectName()));
            visible.push_back(w);
        }
    }
}

void SerialDialogTest::serialFieldsShowTheModel()
{
    DrawerModel model = serialModel();
    model.trigger = QStringLiteral("RTS");  // a word in any case
    model.power = QStringLiteral("dtr");
    model.warmupMs = 1500;
    model.statusInvert = 1;
    RecordingMessages messages;
    app::CProp prop(nullptr, app::CProp::EditMode, model, messages);
    QCOMPARE(list(prop, app::IDC_CONNECTION)->currentText(), QStringLiteral("Serial drawer"));
    QCOMPARE(edit(prop, app::IDC_DEVICE)->text(), QStringLiteral("/dev/ttyS1"));
    QCOMPARE(edit(prop, app::IDC_BAUD)->text(), QStringLiteral("1200"));
    QCOMPARE(list(prop, app::IDC_TRIGGER)->currentText(), QStringLiteral("RTS"));
    QCOMPARE(list(prop, app::IDC_POWER)->currentText(), QStringLiteral("DTR"));
    QCOMPARE(edit(prop, app::IDC_WARMUP)->text(), QStringLiteral("1500"));
    QCOMPARE(list(prop, app::IDC_STATUS_LINE)->currentText(), QStringLiteral("RI"));
    QCOMPARE(edit(prop, app::IDC_KICK1)->text(), QStringLiteral("40 40 40 40 40"));
    QVERIFY(prop.controls().item<QCheckBox>(app::IDC_STATUS_INVERT)->isChecked());
    // The lists offer every word of the field table.
    QCOMPARE(list(prop, app::IDC_TRIGGER)->count(), 3);
    QCOMPARE(list(prop, app::IDC_POWER)->count(), 3);
    QCOMPARE(list(prop, app::IDC_STATUS_LINE)->count(), 5);
    // Empty kick fields say what they stand for: BEL, and no drawer 2.
    edit(prop, app::IDC_KICK1)->clear();
    QCOMPARE(edit(prop, app::IDC_KICK1)->placeholderText(), QStringLiteral("07"));
    QCOMPARE(edit(prop, app::IDC_KICK2)->placeholderText(), QStringLiteral("none: not wired"));
    QCOMPARE(edit(prop, app::IDC_DEVICE)->placeholderText(), QStringLiteral("/dev/ttyS0 or /dev/ttyUSB0"));
    // Back to a printer, the printer's defaults show again.
    list(prop, app::IDC_CONNECTION)->setCurrentIndex(connectionIndex("printer"));
    QCOMPARE(edit(prop, app::IDC_KICK2)->placeholderText(), QStringLiteral("1B 70 01 32 FA"));
    QCOMPARE(edit(prop, app::IDC_DEVICE)->placeholderText(), QStringLiteral("/dev/usb/lp0 or tcp:HOST:9100"));
}

// The kick bytes go with trigger "data", the warm-up with a power line.
void SerialDialogTest::fieldsFollowTriggerAndPower()
{
    DrawerModel model = serialModel();
    model.trigger = QStringLiteral("dtr");
    model.power = QStringLiteral("rts");
    model.warmupMs = 500;
    RecordingMessages messages;
    app::CProp prop(nullptr, app::CProp::EditMode, model, messages);
    const auto enabled = [&](int id) { return prop.controls().item(id)->isEnabled(); };
    QVERIFY(!enabled(app::IDC_KICK1) && !enabled(app::IDC_KICK2) && enabled(app::IDC_WARMUP));
    // The bytes stay as the file has them.
    QCOMPARE(edit(prop, app::IDC_KICK1)->text(), QStringLiteral("40 40 40 40 40"));
    list(prop, app::IDC_TRIGGER)->setCurrentIndex(0);  // data
    list(prop, app::IDC_POWER)->setCurrentIndex(0);    // none
    QVERIFY(enabled(app::IDC_KICK1) && enabled(app::IDC_KICK2) && !enabled(app::IDC_WARMUP));
    // A printer's kick fields are its own, whatever the serial lists hold.
    list(prop, app::IDC_TRIGGER)->setCurrentIndex(1);
    list(prop, app::IDC_CONNECTION)->setCurrentIndex(connectionIndex("printer"));
    QVERIFY(enabled(app::IDC_KICK1) && enabled(app::IDC_KICK2));
    list(prop, app::IDC_CONNECTION)->setCurrentIndex(connectionIndex("serial"));
    QVERIFY(!enabled(app::IDC_KICK1));
}

void SerialDialogTest::okStoresASerialModel()
{
    // Add mode over a port model: choose the serial drawer and fill in its fields.
    DrawerModel record = lptModel();
    RecordingMessages messages;
    app::CProp prop(nullptr, app::CProp::AddMode, record, messages);
    prop.show();
    prop.controls().item<QLineEdit>(app::IDC_NAME)->setText(QStringLiteral("Powered"));
    list(prop, app::IDC_CONNECTION)->setCurrentIndex(connectionIndex("serial"));
    edit(prop, app::IDC_DEVICE)->setText(QStringLiteral("/dev/ttyUSB0"));
    edit(prop, app::IDC_BAUD)->setText(QStringLiteral("2400"));
    list(prop, app::IDC_TRIGGER)->setCurrentIndex(2);      // rts
    list(prop, app::IDC_POWER)->setCurrentIndex(1);        // dtr
    edit(prop, app::IDC_WARMUP)->setText(QStringLiteral("２０００"));  // typed in full width
    list(prop, app::IDC_STATUS_LINE)->setCurrentIndex(2);  // dsr
    edit(prop, app::IDC_SLEEP)->setText(QStringLiteral("150"));
    clickOk(prop);
    QCOMPARE(messages.texts(), QStringList{});
    QCOMPARE(prop.result(), int(QDialog::Accepted));

    DrawerModel expected = lptModel();
    expected.name = QStringLiteral("Powered");
    expected.connection = QStringLiteral("serial");
    expected.device = QStringLiteral("/dev/ttyUSB0");
    expected.baud = 2400;
    expected.trigger = QStringLiteral("rts");
    expected.power = QStringLiteral("dtr");
    expected.warmupMs = 2000;
    expected.statusLine = QStringLiteral("dsr");
    expected.sleepMs = 150;
    QCOMPARE(record, expected);
}

void SerialDialogTest::okRefusesUnusableSerialSettings_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("said");  // a part of the message
    QTest::newRow("no device") << int(app::IDC_DEVICE) << "" << "device";
    QTest::newRow("a network printer") << int(app::IDC_DEVICE) << "tcp:10.0.0.5:9100" << "tcp:10.0.0.5:9100";
    QTest::newRow("warm-up too long") << int(app::IDC_WARMUP) << "30001" << "30000";
    QTest::newRow("kick not bytes") << int(app::IDC_KICK1) << "@@@@@" << "@@@@@";
}

void SerialDialogTest::okRefusesUnusableSerialSettings()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QFETCH(QString, said);
    DrawerModel record = serialModel();
    const DrawerModel before = record;
    RecordingMessages messages;
    app::CProp prop(nullptr, app::CProp::EditMode, record, messages);
    prop.show();
    edit(prop, id)->setText(text);
    clickOk(prop);
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY2(messages.texts()[0].contains(said), qPrintable(messages.texts()[0]));
    QVERIFY(prop.isVisible());
    QCOMPARE(record, before);
    QCOMPARE(edit(prop, id)->text(), text);  // what was typed is kept
}

void SerialDialogTest::savedUnchangedLeavesTheFileAsItWas_data()
{
    QTest::addColumn<QString>("model");
    QTest::newRow("data-triggered, in the keys' own case and order") << "Till";
    QTest::newRow("line-triggered and powered") << "Line";
    QTest::newRow("every key at its default") << "Plain";
}

// Setting and OK without a change: the file is byte for byte the same.
void SerialDialogTest::savedUnchangedLeavesTheFileAsItWas()
{
    QFETCH(QString, model);
    DialogRig rig("serial-drawers.ini");
    rig.start();
    const QByteArray before = rig.fileBytes();
    QComboBox* box = rig.dlg->modelBox();
    box->setCurrentIndex(box->findText(model));
    QCOMPARE(box->currentText(), model);
    rig.dlg->core().selectionChanged();
    bool ran = false;
    onNextModal<app::CProp>([&](app::CProp* prop) {
        ran = true;
        QCOMPARE(list(*prop, app::IDC_CONNECTION)->currentText(), QStringLiteral("Serial drawer"));
        clickOk(*prop);
    });
    QTest::mouseClick(rig.dlg->button(app::IDC_SETTING), Qt::LeftButton);
    QVERIFY(ran);
    QCOMPARE(rig.messages.texts(), QStringList{});
    QCOMPARE(rig.fileBytes(), before);
}

void SerialDialogTest::deviceListOffersSerialPortsForASerialDrawer()
{
    DrawerModel record = serialModel();
    RecordingMessages messages;
    app::CProp prop(nullptr, app::CProp::EditMode, record, messages);
    prop.setDeviceChooser(machineDevices, nullptr);
    // A serial drawer: the serial ports, each with its USB name or I/O port.
    QCOMPARE(listedPaths(prop),
             (QStringList{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyS1")}));
    QCOMPARE(list(prop, app::IDC_DEVICE)->model()->index(0, 2).data().toString(),
             QStringLiteral("0403:6001 FT232R USB UART"));
    QCOMPARE(edit(prop, app::IDC_DEVICE)->text(), QStringLiteral("/dev/ttyS1"));  // the field as it was
    // A printer: every device, as before.
    list(prop, app::IDC_CONNECTION)->setCurrentIndex(connectionIndex("printer"));
    QCOMPARE(listedPaths(prop).size(), 4);
    QCOMPARE(edit(prop, app::IDC_DEVICE)->text(), QStringLiteral("/dev/ttyS1"));
    list(prop, app::IDC_CONNECTION)->setCurrentIndex(connectionIndex("serial"));
    QCOMPARE(listedPaths(prop).size(), 3);
}

void SerialDialogTest::probeReadsTheSimulatedLines_data()
{
    QTest::addColumn<QString>("inputs");      // as --input serial= gives them
    QTest::addColumn<bool>("invert");
    QTest::addColumn<QString>("statusLine");
    QTest::addColumn<QString>("said");        // after "/dev/ttyS1: "
    QTest::newRow("switch high") << "ri,cts" << false << "ri" << "lines high: ri,cts; the drawer switch (ri) reads open";
    QTest::newRow("switch low") << "dsr" << false << "ri" << "lines high: dsr; the drawer switch (ri) reads closed";
    QTest::newRow("inverted") << "ri" << true << "ri" << "lines high: ri; the drawer switch (ri) reads closed";
    QTest::newRow("no switch") << "dcd" << false << "none"
                               << "lines high: dcd; no drawer switch set up (statusline none)";
}

void SerialDialogTest::probeReadsTheSimulatedLines()
{
    QFETCH(QString, inputs);
    QFETCH(bool, invert);
    QFETCH(QString, statusLine);
    QFETCH(QString, said);
    SimulatedPrinter printer;
    printer.setInputLines(*parseInputLines(inputs.toStdString()));
    DrawerModel record = serialModel();
    record.trigger = QStringLiteral("dtr");
    record.power = QStringLiteral("rts");
    RecordingMessages messages;
    app::CProp prop(nullptr, app::CProp::EditMode, record, messages);
    prop.setDeviceChooser([] { return std::vector<FoundPrinterDevice>{}; }, &printer);
    prop.show();
    // What the fields hold now counts, not the record.
    prop.controls().item<QCheckBox>(app::IDC_STATUS_INVERT)->setChecked(invert);
    list(prop, app::IDC_STATUS_LINE)->setCurrentIndex(list(prop, app::IDC_STATUS_LINE)->findData(statusLine));
    QCOMPARE(probe(prop, messages), QStringLiteral("/dev/ttyS1: ") + said);
    // One read of the lines; no byte sent, no line raised.
    const std::vector<PrinterTrafficRecord> records = printer.records();
    QCOMPARE(records.size(), std::size_t{1});
    QCOMPARE(records[0].kind, PrinterTrafficRecord::Kind::LinesRead);
}

// A pseudo-terminal has no modem lines: Probe says so, naming the device,
// well within the 3 s a command has, and the window answers meanwhile.
void SerialDialogTest::probeRefusesAPseudoTerminalsLinesCleanly()
{
    testing::PtyPrinter pty(testing::PeerBehaviour::Silent);
    SystemPrinterLinks links;
    DrawerModel record = serialModel();
    record.device = pty.device();
    RecordingMessages messages;
    app::CProp prop(nullptr, app::CProp::EditMode, record, messages);
    prop.setDeviceChooser([] { return std::vector<FoundPrinterDevice>{}; }, &links);
    prop.show();
    QElapsedTimer timer;
    timer.start();
    const QString said = probe(prop, messages);
    QVERIFY2(timer.elapsed() < 3000 + 2000, qPrintable(QString::number(timer.elapsed())));  // with room for a loaded machine
    QVERIFY2(said.startsWith(pty.device() + QStringLiteral(": no modem lines read: ")), qPrintable(said));
    QVERIFY2(said.contains(pty.device() + QStringLiteral(" has no modem lines")), qPrintable(said));
    QCOMPARE(pty.received(), QByteArray());  // nothing written
    QVERIFY(prop.controls().item<QPushButton>(app::IDC_PROBE)->isEnabled());
    QVERIFY(prop.isVisible());
}

void SerialDialogTest::probeNeverOpensTheSystemConsole()
{
    RefusingLinks links;
    DrawerModel record = serialModel();
    record.device = QStringLiteral("/dev/ttyS0");  // the console, by the scan
    RecordingMessages messages;
    app::CProp prop(nullptr, app::CProp::EditMode, record, messages);
    prop.setDeviceChooser(machineDevices, &links);
    prop.show();
    QCOMPARE(probe(prop, messages), QStringLiteral("/dev/ttyS0: not probed: the system console"));
    QCOMPARE(links.opens.load(), 0);
    // Another port is probed.
    edit(prop, app::IDC_DEVICE)->setText(QStringLiteral("/dev/ttyS1"));
    QCOMPARE(probe(prop, messages), QStringLiteral("/dev/ttyS1: no modem lines read: /dev/ttyS1 opened"));
    QCOMPARE(links.opens.load(), 1);
}

// Another command holds the port (its lock file, in the lock folder) for
// longer than any probe may take: the dialog closed during the probe goes
// at once, the probe's wait for the port cancelled, and nothing is said
// after.
void SerialDialogTest::closingDuringAProbeOfAHeldPortIsQuick()
{
    QTemporaryDir folder;
    testing::ScopedEnv lockDir(kLockFolderVariable, QFile::encodeName(folder.path()));
    testing::PtyPrinter pty(testing::PeerBehaviour::Silent);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(pty.device()).constData(), &st), 0);
    const QString lockFile = deviceLockPath(folder.path(), st.st_rdev);
    QVERIFY(QFile(lockFile).open(QIODevice::WriteOnly));
    testing::LockingProcess otherCommand(lockFile);
    QVERIFY(otherCommand.locked());

    SystemPrinterLinks links;
    DrawerModel record = serialModel();
    record.device = pty.device();
    RecordingMessages messages;
    auto prop = std::make_unique<app::CProp>(nullptr, app::CProp::EditMode, record, messages);
    prop->setDeviceChooser([] { return std::vector<FoundPrinterDevice>{}; }, &links);
    prop->show();
    QTest::mouseClick(prop->controls().item<QPushButton>(app::IDC_PROBE), Qt::LeftButton);
    QVERIFY(prop->deviceChooser()->probing());
    QElapsedTimer timer;
    timer.start();
    prop->reject();
    prop.reset();
    QVERIFY2(timer.elapsed() < 500, qPrintable(QString::number(timer.elapsed())));
    QCoreApplication::processEvents();
    QVERIFY(messages.shown.empty());
}

// A data kick and a status read on the simulated printers, with the input
// lines set in the monitor as --input serial= sets them.
void SerialDialogTest::portMonitorShowsAndSetsTheSerialLines()
{
    DialogRig rig("serial-drawers.ini");  // "Line" first by name: rts pulse, dtr power, cts switch
    TraceSink clock;
    SimulatedPrinter printer([&clock] { return clock.sinceStart(); });
    printer.setInputLines(lineBit(ModemLine::Dsr));  // --input serial=dsr
    TracingPrinterLinks traffic(printer, clock);
    rig.dlg->core().commands().setPrinterLinks(&traffic);
    app::CPortMonitor monitor(rig.recorder, &rig.ports, rig.dlg.get());
    monitor.watchPrinters(traffic, &printer);
    rig.dlg->setPortMonitor(&monitor);
    rig.start();
    monitor.show();
    QCOMPARE(rig.dlg->modelBox()->currentText(), QStringLiteral("Line"));
    QVERIFY(monitor.serialLinesShown());
    QVERIFY(monitor.inputLineBox(ModemLine::Dsr)->isChecked());  // as the start set them
    QVERIFY(!monitor.inputLineBox(ModemLine::Cts)->isChecked());
    QCOMPARE(monitor.inputLineBox(ModemLine::Rts), nullptr);

    QTest::mouseClick(rig.dlg->button(app::IDC_GET_STATUS), Qt::LeftButton);
    rig.finishCommand();
    monitor.inputLineBox(ModemLine::Cts)->setChecked(true);
    QCOMPARE(printer.inputLines(), ModemLineSet(lineBit(ModemLine::Dsr) | lineBit(ModemLine::Cts)));
    QTest::mouseClick(rig.dlg->button(app::IDC_GET_STATUS), Qt::LeftButton);
    rig.finishCommand();
    QCOMPARE(rig.messages.texts(), (QStringList{QString::fromUtf16(kStatusClose), QString::fromUtf16(kStatusOpen)}));
    QTRY_COMPARE(monitor.lineStates()->text(), QStringLiteral("DTR 0  RTS 0  read high: dsr,cts"));

    // The line pulse: RTS up, then down; DTR (the power) dropped when the command ends.
    QTest::mouseClick(rig.dlg->button(app::IDC_OPEN_DRAWER1), Qt::LeftButton);
    rig.finishCommand();
    QTRY_VERIFY(monitor.traceView()->toPlainText().contains(QStringLiteral("rts 0")));
    const QString trace = monitor.traceView()->toPlainText();
    QVERIFY2(trace.indexOf(QStringLiteral("rts 1")) < trace.lastIndexOf(QStringLiteral("rts 0")), qPrintable(trace));
    QTRY_COMPARE(monitor.lineStates()->text(), QStringLiteral("DTR 0  RTS 0  read high: dsr,cts"));
    QVERIFY(rig.ports.records().empty());  // not one port access
}

void SerialDialogTest::portMonitorShowsSerialLinesForASerialModelOnly()
{
    DialogRig rig("serial-drawers.ini");
    SimulatedPrinter printer;
    rig.dlg->core().commands().setPrinterLinks(&printer);
    TracingPrinterLinks traffic(printer, rig.trace);
    app::CPortMonitor monitor(rig.recorder, &rig.ports, rig.dlg.get());
    monitor.watchPrinters(traffic, &printer);
    rig.dlg->setPortMonitor(&monitor);
    rig.start();
    QComboBox* box = rig.dlg->modelBox();
    struct Case {
        const char* model;
        bool serial;
    };
    for (const Case c : {Case{"Line", true}, Case{"Ports", false}, Case{"Till", true}}) {
        box->setCurrentIndex(box->findText(QLatin1String(c.model)));
        QCOMPARE(monitor.serialLinesShown(), c.serial);
    }
    // A read-only monitor (real ports) sets nothing and shows no check boxes.
    app::CPortMonitor readOnly(rig.recorder, nullptr, rig.dlg.get());
    readOnly.setSerialModel(true);
    QVERIFY(!readOnly.serialLinesShown());
    QCOMPARE(readOnly.inputLineBox(ModemLine::Ri), nullptr);
}

void SerialDialogTest::drawerTestRunsOnASerialModel()
{
    SimulatedPrinter printer;
    SimulatedPortAccess bus;
    DrawerModel m = serialModel();
    app::DrawerTestWindow window(bus, &printer, QString());
    window.setModel(m);
    CycleSettings settings;
    settings.count = 1;
    settings.open.withinMs = 3000;
    settings.closeTimeout = 10s;
    settings.pauseMs = 0;
    window.setSettings(settings);
    window.show();
    window.start();
    QVERIFY(window.running());
    const auto kicked = [&] {
        for (const PrinterTrafficRecord& r : printer.records()) {
            if (r.kind == PrinterTrafficRecord::Kind::Send && r.bytes == "@@@@@")
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(kicked(), 5000);
    printer.setInputLines(lineBit(ModemLine::Ri));  // the drawer springs open
    QTRY_VERIFY_WITH_TIMEOUT(window.prompt()->isVisible(), 5000);
    printer.setInputLines(0);  // and is pushed shut
    QTRY_VERIFY_WITH_TIMEOUT(!window.running(), 10000);
    QCOMPARE(window.rows()->count(), 1);
    const QString row = window.rows()->item(0)->text();
    QVERIFY2(row.startsWith(QStringLiteral("cycle 1/1: opened after ")), qPrintable(row));
    QVERIFY(bus.records().empty());  // a serial model touches no port
}

void SerialDialogTest::drawerTestSaysWhenThereIsNoSwitch_data()
{
    QTest::addColumn<DrawerModel>("model");
    QTest::addColumn<QString>("said");
    DrawerModel serial = serialModel();
    serial.statusLine = QStringLiteral("none");
    QTest::newRow("serial, statusline none") << serial << "has no drawer switch set up: its statusline is none.";
    DrawerModel port = lptModel();
    port.statusAddr = 0;
    QTest::newRow("ports, status port 0") << port << "has no status port set up: its status port is 0.";
}

// Nothing is pulsed for a test that could never see the drawer open.
void SerialDialogTest::drawerTestSaysWhenThereIsNoSwitch()
{
    QFETCH(DrawerModel, model);
    QFETCH(QString, said);
    SimulatedPrinter printer;
    SimulatedPortAccess bus;
    app::DrawerTestWindow window(bus, &printer, QString());
    window.setModel(model);
    window.show();
    window.start();
    QTRY_VERIFY_WITH_TIMEOUT(!window.running(), 5000);
    QVERIFY2(window.statusLine()->text().contains(said), qPrintable(window.statusLine()->text()));
    QVERIFY(printer.records().empty());
    QCOMPARE(window.rows()->count(), 0);
}

QTEST_MAIN(SerialDialogTest)
#include "serial_dialog_test.moc"
