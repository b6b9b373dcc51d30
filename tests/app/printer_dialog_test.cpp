// Receipt-printer models in the dialogs: the property dialog's connection
// section (what it shows, what it enables, the default bytes it offers, what
// OK refuses and stores) and their traffic in the port monitor.

#include "AppTestSupport.h"
#include "PrinterPeers.h"

#include "app/CPortMonitor.h"
#include "app/CProp.h"
#include "app/Templates.h"
#include "drawer/printer/PrinterScan.h"
#include "drawer/printer/SimulatedPrinter.h"
#include "drawer/printer/SystemPrinterLinks.h"
#include "drawer/printer/TracingPrinterLinks.h"
#include "model/PrinterSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <atomic>
#include <memory>

using namespace kestrune;
using namespace kestrune::test;

namespace {

DrawerModel printerModel()
{
    DrawerModel m = lptModel();
    m.name = QStringLiteral("Receipt");
    m.connection = QStringLiteral("printer");
    m.device = QStringLiteral("/dev/ttyUSB0");
    m.baud = 19200;
    m.flow = QStringLiteral("rtscts");
    m.kick2 = QStringLiteral("07");
    m.statusMask = kPrinterStatusMask;
    return m;
}

constexpr int kPrinterOnly[] = {app::IDC_DEVICE, app::IDC_BAUD,  app::IDC_FLOW,        app::IDC_PULSE_OFF,
                                app::IDC_KICK1,  app::IDC_KICK2, app::IDC_STATUS_QUERY};
constexpr int kPortOnly[] = {app::IDC_GPIO,  app::IDC_GPIO_INIT, app::IDC_OPEN_ADDR, app::IDC_STATUS_ADDR,
                             app::IDC_OPEN1, app::IDC_OPEN2,     app::IDC_CLOSE};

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

// Made-up devices, as a scan of a machine with a USB printer and a serial port lists them.
std::vector<FoundPrinterDevice> twoDevices()
{
    return {{QStringLiteral("/dev/usb/lp0"), QStringLiteral("USB printer"), QStringLiteral("04b8:0202 EPSON TM-T88V")},
            {QStringLiteral("/dev/ttyS0"), QStringLiteral("serial port"), QStringLiteral("I/O 0x3F8, IRQ 4")}};
}

void clickOk(app::CProp& prop)
{
    QTest::mouseClick(prop.controls().item<QPushButton>(app::IDOK), Qt::LeftButton);
}

// The real links, counting the links open now (a probe in progress holds
// one).
class CountingLinks final : public PrinterLinkFactory {
public:
    LinkStatus open(const PrinterEndpoint& endpoint, Deadline deadline, std::unique_ptr<PrinterLink>& link) override
    {
        std::unique_ptr<PrinterLink> inner;
        const LinkStatus status = m_real.open(endpoint, deadline, inner);
        if (inner)
            link = std::make_unique<Counted>(std::move(inner), m_open);
        return status;
    }
    int openNow() const { return m_open.load(); }

private:
    struct Counted final : PrinterLink {
        Counted(std::unique_ptr<PrinterLink> inner, std::atomic<int>& open) : inner(std::move(inner)), open(open)
        {
            ++open;
        }
        ~Counted() override
        {
            inner.reset();
            --open;
        }
        LinkStatus send(const QByteArray& bytes, Deadline deadline) override { return inner->send(bytes, deadline); }
        LinkStatus receive(std::uint8_t& byte, Deadline deadline) override { return inner->receive(byte, deadline); }
        void dropStaleInput(Deadline deadline) override { inner->dropStaleInput(deadline); }
        std::unique_ptr<PrinterLink> inner;
        std::atomic<int>& open;
    };
    std::atomic<int> m_open{0};
    SystemPrinterLinks m_real;
};

} // namespace

class PrinterDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sectionFollowsTheConnection_data();
    void sectionFollowsTheConnection();
    void defaultKicksFollowSleepAndPulseOff();
    void okRefusesUnusableSettings_data();
    void okRefusesUnusableSettings();
    void okStoresAPrinterModel();
    void anUnknownConnectionWordStays();
    void aSerialDrawerKeepsItsLinesThroughOk();
    void portMonitorShowsPrinterTraffic();
    void aSilentPrinterLeavesTheWindowAnswering();
    void savedAsTheFileNeedsIt_data();
    void savedAsTheFileNeedsIt();
    void deviceChooserOffersTheScan();
    void probeRunsOffTheWindowsThread_data();
    void probeRunsOffTheWindowsThread();
    void closingTheDialogDuringAProbeWaitsForIt();
};

void PrinterDialogTest::sectionFollowsTheConnection_data()
{
    QTest::addColumn<DrawerModel>("model");
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("baud");
    QTest::addColumn<QString>("flow");
    QTest::addColumn<QString>("kick2");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("port model") << lptModel() << "Port I/O" << "" << "" << "None" << "" << false;
    QTest::newRow("printer model") << printerModel() << "Receipt printer" << "/dev/ttyUSB0" << "19200"
                                   << "RTS/CTS" << "07" << true;
}

void PrinterDialogTest::sectionFollowsTheConnection()
{
    QFETCH(DrawerModel, model);
    QFETCH(QString, connection);
    QFETCH(QString, device);
    QFETCH(QString, baud);
    QFETCH(QString, flow);
    QFETCH(QString, kick2);
    QFETCH(bool, enabled);
    RecordingMessages messages;
    app::CProp prop(nullptr, app::CProp::EditMode, model, messages);
    QCOMPARE(list(prop, app::IDC_CONNECTION)->currentText(), connection);
    QCOMPARE(edit(prop, app::IDC_DEVICE)->text(), device);
    QCOMPARE(edit(prop, app::IDC_BAUD)->text(), baud);
    QCOMPARE(list(prop, app::IDC_FLOW)->currentText(), flow);
    QCOMPARE(edit(prop, app::IDC_KICK2)->text(), kick2);
    // Each kind shows its own fields; the other kind's are hidden and disabled.
    const auto showsOnly = [&](bool printer) {
        for (const int id : kPrinterOnly) {
            QCOMPARE(prop.controls().item(id)->isEnabled(), printer);
            QCOMPARE(prop.controls().item(id)->isVisibleTo(&prop), printer);
        }
        for (const int id : kPortOnly) {
            QCOMPARE(prop.controls().item(id)->isEnabled(), !printer);
            QCOMPARE(prop.controls().item(id)->isVisibleTo(&prop), !printer);
        }
        // statusinvert is for every model.
        QVERIFY(prop.controls().item(app::IDC_STATUS_INVERT)->isEnabled());
        // Probe with the device, but never without printers to reach.
        QCOMPARE(prop.controls().item(app::IDC_PROBE)->isVisibleTo(&prop), printer);
        QVERIFY(!prop.controls().item(app::IDC_PROBE)->isEnabled());
    };
    showsOnly(enabled);
    // A printer model's port fields are empty: it has none.
    if (enabled)
        QCOMPARE(edit(prop, app::IDC_OPEN_ADDR)->text(), QString());

    // Choosing the other connection switches the section.
    list(prop, app::IDC_CONNECTION)->setCurrentIndex(enabled ? 0 : 1);
    showsOnly(!enabled);
}

void PrinterDialogTest::defaultKicksFollowSleepAndPulseOff()
{
    DrawerModel model = printerModel();
    RecordingMessages messages;
    app::CProp prop(nullptr, app::CProp::EditMode, model, messages);
    QCOMPARE(edit(prop, app::IDC_KICK1)->placeholderText(), QStringLiteral("1B 70 00 64 FA"));
    QCOMPARE(edit(prop, app::IDC_KICK2)->placeholderText(), QStringLiteral("1B 70 01 64 FA"));
    QCOMPARE(edit(prop, app::IDC_STATUS_QUERY)->placeholderText(), QStringLiteral("10 04 01"));
    edit(prop, app::IDC_SLEEP)->setText(QStringLiteral("50"));
    edit(prop, app::IDC_PULSE_OFF)->setText(QStringLiteral("1000"));
    QCOMPARE(edit(prop, app::IDC_KICK1)->placeholderText(), QStringLiteral("1B 70 00 19 FF"));
    // A Sleep without a number keeps the model's pulse, and so does the kick.
    edit(prop, app::IDC_SLEEP)->setText(QStringLiteral("soon"));
    QCOMPARE(edit(prop, app::IDC_KICK1)->placeholderText(), QStringLiteral("1B 70 00 64 FF"));
}

void PrinterDialogTest::okRefusesUnusableSettings_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("no device") << int(app::IDC_DEVICE) << ""
                               << "A receipt-printer model needs a device: a serial or USB printer device such "
                                  "as /dev/ttyUSB0 or /dev/usb/lp0, or tcp:HOST:PORT.";
    QTest::newRow("device without path") << int(app::IDC_DEVICE) << "lp0"
                                         << "device \"lp0\" is neither a device path (/dev/...) nor tcp:HOST:PORT.";
    QTest::newRow("kick not bytes") << int(app::IDC_KICK1) << "1B p"
                                    << "kick1 \"1B p\" is not a list of hexadecimal bytes (such as 1B 70 00 19 FA, "
                                       "separated by blanks or commas).";
}

void PrinterDialogTest::okRefusesUnusableSettings()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QFETCH(QString, message);
    DrawerModel record = printerModel();
    const DrawerModel before = record;
    RecordingMessages messages;
    app::CProp prop(nullptr, app::CProp::EditMode, record, messages);
    prop.show();
    edit(prop, id)->setText(text);
    clickOk(prop);
    QCOMPARE(messages.texts(), QStringList{message});
    QVERIFY(prop.isVisible());
    QCOMPARE(record, before);
    QCOMPARE(edit(prop, id)->text(), text);  // what was typed is kept
}

void PrinterDialogTest::okStoresAPrinterModel()
{
    // Add mode over a port model: choose the printer, type its device.
    DrawerModel record = lptModel();
    RecordingMessages messages;
    app::CProp prop(nullptr, app::CProp::AddMode, record, messages);
    prop.show();
    prop.controls().item<QLineEdit>(app::IDC_NAME)->setText(QStringLiteral("Kitchen"));
    list(prop, app::IDC_CONNECTION)->setCurrentIndex(1);
    edit(prop, app::IDC_DEVICE)->setText(QStringLiteral("tcp:192.168.1.50:9100"));
    list(prop, app::IDC_FLOW)->setCurrentIndex(2);
    edit(prop, app::IDC_KICK1)->setText(QStringLiteral("1b,70,0,32,32"));
    prop.controls().item<QCheckBox>(app::IDC_STATUS_INVERT)->setChecked(true);
    clickOk(prop);
    QVERIFY(messages.shown.empty());
    QCOMPARE(prop.result(), int(QDialog::Accepted));

    DrawerModel expected = lptModel();
    expected.name = QStringLiteral("Kitchen");
    expected.connection = QStringLiteral("printer");
    expected.device = QStringLiteral("tcp:192.168.1.50:9100");
    expected.flow = QStringLiteral("xonxoff");
    expected.kick1 = QStringLiteral("1B 70 00 32 32");
    expected.statusInvert = 1;
    expected.statusMask = kPrinterStatusMask;  // the mask field was left empty
    QCOMPARE(record, expected);
}

void PrinterDialogTest::anUnknownConnectionWordStays()
{
    DrawerModel record = printerModel();
    record.connection = QStringLiteral("parallel");
    const DrawerModel before = record;
    RecordingMessages messages;
    app::CProp prop(nullptr, app::CProp::EditMode, record, messages);
    QCOMPARE(list(prop, app::IDC_CONNECTION)->currentText(), QStringLiteral("parallel"));
    prop.show();
    clickOk(prop);
    // Not stored over: OK says what is wrong with it, as a load would.
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("connection \"parallel\" is not one of ports, printer, serial.")});
    QCOMPARE(record, before);
}

void PrinterDialogTest::aSerialDrawerKeepsItsLinesThroughOk()
{
    // OK keeps a serial drawer's lines as they are, never resets them to
    // their defaults.
    DrawerModel record;
    record.name = QStringLiteral("Line");
    record.connection = QStringLiteral("serial");
    record.device = QStringLiteral("/dev/ttyS0");
    record.trigger = QStringLiteral("rts");
    record.sleepMs = 200;
    record.power = QStringLiteral("dtr");
    record.warmupMs = 1500;
    record.statusLine = QStringLiteral("cts");
    const DrawerModel before = record;
    RecordingMessages messages;
    app::CProp prop(nullptr, app::CProp::EditMode, record, messages);
    QCOMPARE(list(prop, app::IDC_CONNECTION)->currentText(), QStringLiteral("Serial drawer"));
    prop.show();
    clickOk(prop);
    QCOMPARE(messages.texts(), QStringList{});
    QCOMPARE(record.trigger, before.trigger);
    QCOMPARE(record.power, before.power);
    QCOMPARE(record.warmupMs, before.warmupMs);
    QCOMPARE(record.statusLine, before.statusLine);
    QCOMPARE(record.device, before.device);
    QCOMPARE(record.sleepMs, before.sleepMs);
}

void PrinterDialogTest::portMonitorShowsPrinterTraffic()
{
    DialogRig rig("printer-and-port.ini");  // "Receipt USB" is first by name
    TraceSink clock;
    SimulatedPrinter printer([&clock] { return clock.sinceStart(); });
    TracingPrinterLinks traffic(printer, clock);
    rig.dlg->core().commands().setPrinterLinks(&traffic);
    rig.start();
    app::CPortMonitor monitor(rig.recorder, &rig.ports, rig.dlg.get());
    monitor.watchPrinters(traffic, &printer);
    monitor.show();

    // Printer commands run off the window's thread, like a pulse.
    QTest::mouseClick(rig.dlg->button(app::IDC_GET_STATUS), Qt::LeftButton);
    rig.finishCommand();
    monitor.portField()->setText(QStringLiteral("printer"));
    monitor.valueField()->setText(QStringLiteral("12"));
    QVERIFY(monitor.OnSetInput());
    QTest::mouseClick(rig.dlg->button(app::IDC_GET_STATUS), Qt::LeftButton);
    rig.finishCommand();
    QTest::mouseClick(rig.dlg->button(app::IDC_OPEN_DRAWER2), Qt::LeftButton);
    rig.finishCommand();
    QCOMPARE(rig.messages.texts(), (QStringList{QString::fromUtf16(kStatusOpen), QString::fromUtf16(kStatusClose)}));
    QTRY_VERIFY(monitor.traceView()->toPlainText().endsWith(QStringLiteral("send /dev/usb/lp0 1B 70 01 32 FA")));
    const QStringList lines = monitor.traceView()->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines[1].endsWith(QStringLiteral(" recv /dev/usb/lp0 16")));
    QVERIFY(lines[3].endsWith(QStringLiteral(" recv /dev/usb/lp0 12")));
    QVERIFY(rig.ports.records().empty());  // not one port access

    // A typo in the answer sets nothing and says why.
    monitor.valueField()->setText(QStringLiteral("1g"));
    QVERIFY(!monitor.OnSetInput());
    QVERIFY(monitor.inputError()->text().contains(QStringLiteral("not a hexadecimal number")));
    QCOMPARE(printer.answer(), std::uint8_t{0x12});
}

// A status query the printer never answers takes its full second: the
// window keeps answering meanwhile, and clicks start nothing more.
void PrinterDialogTest::aSilentPrinterLeavesTheWindowAnswering()
{
    testing::PtyPrinter silent(testing::PeerBehaviour::Silent);
    DialogRig rig("printer-and-port.ini");  // "Receipt USB" is first by name
    SystemPrinterLinks links;
    rig.dlg->core().commands().setPrinterLinks(&links);
    rig.start();
    rig.dlg->core().commands().selectedModel()->device = silent.device();

    QTest::mouseClick(rig.dlg->button(app::IDC_GET_STATUS), Qt::LeftButton);
    QVERIFY(rig.dlg->commandRunning());
    bool answeredMeanwhile = false;
    QTimer::singleShot(100, rig.dlg.get(), [&] { answeredMeanwhile = rig.dlg->commandRunning(); });
    QTest::mouseClick(rig.dlg->button(app::IDC_OPEN_DRAWER1), Qt::LeftButton);  // ignored
    rig.finishCommand();
    QVERIFY(answeredMeanwhile);
    QCOMPARE(rig.messages.texts().size(), 1);
    QVERIFY2(rig.messages.texts()[0].contains(QStringLiteral("sent no status byte within 1 s")),
             qPrintable(rig.messages.texts()[0]));
    QCOMPARE(silent.received(), QByteArray::fromHex("100401"));  // the query, and no kick
}

void PrinterDialogTest::savedAsTheFileNeedsIt_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<PropertyFields>("typed");  // over what the dialog shows
    QTest::addColumn<QByteArray>("section");    // the model's section afterwards
    const QByteArray receipt = "[Receipt USB]\nconnection=printer\ndevice=/dev/usb/lp0\nsleep=100\n";
    const QByteArray zeta = "[Zeta]\nGPIO=0\nopenaddr=2F\nopen1=1\nopen2=2\nclose=0\nstatus=30\n"
                            "statusmask=80\nsleep=100\n";
    // The case seen: a printer model's Setting + OK wrote every port key and
    // every printer key at its default.
    QTest::newRow("printer model saved unchanged") << "Receipt USB" << PropertyFields{} << receipt;
    PropertyFields baud;
    baud[u"baud"] = QStringLiteral("19200");
    QTest::newRow("printer model: only the changed key is added")
        << "Receipt USB" << baud << QByteArray(receipt + "baud=19200\n");
    PropertyFields mask;
    mask[u"statusmask"] = QStringLiteral("4");
    QTest::newRow("printer model: its default mask typed, nothing added") << "Receipt USB" << mask << receipt;
    PropertyFields toPorts;
    toPorts[u"connection"] = QStringLiteral("ports");
    toPorts[u"openaddr"] = QStringLiteral("378");
    toPorts[u"open1"] = QStringLiteral("1");
    toPorts[u"open2"] = QStringLiteral("2");
    toPorts[u"status"] = QStringLiteral("379");
    toPorts[u"statusmask"] = QStringLiteral("40");
    QTest::newRow("printer model switched to ports: the port keys written")
        << "Receipt USB" << toPorts
        << QByteArray("[Receipt USB]\nconnection=ports\ndevice=/dev/usb/lp0\nsleep=100\nGPIO=0\nopenaddr=378\n"
                      "open1=1\nclose=0\nstatus=379\nstatusmask=40\nopen2=2\n");
    PropertyFields toPrinter;
    toPrinter[u"connection"] = QStringLiteral("printer");
    toPrinter[u"device"] = QStringLiteral("/dev/ttyS0");
    QTest::newRow("port model switched to a printer: its keys added, the port keys kept")
        << "Zeta" << toPrinter << QByteArray(zeta + "connection=printer\ndevice=/dev/ttyS0\n");
}

void PrinterDialogTest::savedAsTheFileNeedsIt()
{
    QFETCH(QString, model);
    QFETCH(PropertyFields, typed);
    QFETCH(QByteArray, section);
    DialogRig rig("printer-and-port.ini");
    rig.start();
    const QByteArray before = rig.fileBytes();
    QComboBox* box = rig.dlg->modelBox();
    box->setCurrentIndex(box->findText(model));
    rig.dlg->core().selectionChanged();
    onNextModal<app::CProp>([typed](app::CProp* prop) {
        PropertyFields f = prop->fields();
        for (auto it = typed.texts.cbegin(); it != typed.texts.cend(); ++it)
            f[it.key()] = it.value();
        prop->setFields(f);
        QTest::mouseClick(prop->controls().item<QPushButton>(app::IDOK), Qt::LeftButton);
    });
    QTest::mouseClick(rig.dlg->button(app::IDC_SETTING), Qt::LeftButton);
    QCOMPARE(rig.messages.texts(), QStringList{});

    // Byte for byte: the other section as it was, this one as expected.
    const QByteArray after = rig.fileBytes();
    const qsizetype start = before.indexOf("[" + model.toUtf8() + "]");
    const qsizetype end = before.indexOf("\n[", start + 1);
    QByteArray expected = before;
    expected.replace(start, (end < 0 ? before.size() : end + 1) - start,
                     end < 0 ? section : section + "\n");
    QCOMPARE(after, expected);
}

void PrinterDialogTest::deviceChooserOffersTheScan()
{
    DialogRig rig("printer-and-port.ini");  // "Receipt USB" (/dev/usb/lp0) selected
    rig.dlg->setDeviceScan(twoDevices);
    rig.start();
    bool ran = false;
    onNextModal<app::CProp>([&](app::CProp* prop) {
        ran = true;
        QComboBox* device = list(*prop, app::IDC_DEVICE);
        QVERIFY(device->isEditable());
        // The field keeps the model's device; the list offers what the scan found.
        QCOMPARE(device->currentText(), QStringLiteral("/dev/usb/lp0"));
        QCOMPARE(device->count(), 2);
        QCOMPARE(device->itemText(1), QStringLiteral("/dev/ttyS0"));
        const QAbstractItemModel* found = device->model();
        QCOMPARE(found->index(0, 2).data().toString(), QStringLiteral("04b8:0202 EPSON TM-T88V"));
        QCOMPARE(found->index(1, 1).data().toString(), QStringLiteral("serial port"));
        QCOMPARE(found->index(1, 2).data().toString(), QStringLiteral("I/O 0x3F8, IRQ 4"));
        // Choosing an entry puts its path in the field; typing still works.
        device->setCurrentIndex(1);
        QCOMPARE(edit(*prop, app::IDC_DEVICE)->text(), QStringLiteral("/dev/ttyS0"));
        edit(*prop, app::IDC_DEVICE)->setText(QStringLiteral("tcp:127.0.0.1:9100"));
        QCOMPARE(prop->fields()[u"device"], QStringLiteral("tcp:127.0.0.1:9100"));
        // Typing a prefix fills in nothing by itself.
        edit(*prop, app::IDC_DEVICE)->clear();
        QTest::keyClicks(edit(*prop, app::IDC_DEVICE), QStringLiteral("/dev/tty"));
        QCOMPARE(edit(*prop, app::IDC_DEVICE)->text(), QStringLiteral("/dev/tty"));
        device->setCurrentIndex(1);
        QTest::mouseClick(prop->controls().item<QPushButton>(app::IDOK), Qt::LeftButton);
    });
    QTest::mouseClick(rig.dlg->button(app::IDC_SETTING), Qt::LeftButton);
    QVERIFY(ran);
    QCOMPARE(rig.dlg->core().currentModel()->device, QStringLiteral("/dev/ttyS0"));
}

void PrinterDialogTest::probeRunsOffTheWindowsThread_data()
{
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QString>("said");  // after the device path and ": "
    QTest::newRow("a printer answers") << false << "status byte 16";
    QTest::newRow("a silent device") << true << "no status byte: ";
}

void PrinterDialogTest::probeRunsOffTheWindowsThread()
{
    QFETCH(bool, silent);
    QFETCH(QString, said);
    testing::PtyPrinter printer(silent ? testing::PeerBehaviour::Silent : testing::PeerBehaviour::Answer, 0x16);
    SystemPrinterLinks links;
    DrawerModel record = printerModel();
    record.device = printer.device();
    RecordingMessages messages;
    app::CProp prop(nullptr, app::CProp::EditMode, record, messages);
    prop.setDeviceChooser([] { return std::vector<FoundPrinterDevice>{}; }, &links);
    prop.show();
    QPushButton* probe = prop.controls().item<QPushButton>(app::IDC_PROBE);
    QVERIFY(probe->isEnabled());
    QTest::mouseClick(probe, Qt::LeftButton);
    QVERIFY(prop.deviceChooser()->probing());
    QVERIFY(!probe->isEnabled());  // one probe at a time
    QTRY_VERIFY_WITH_TIMEOUT(!prop.deviceChooser()->probing(), 5000);
    QTRY_COMPARE(messages.texts().size(), 1);
    const QString prefix = printer.device() + QStringLiteral(": ") + said;
    QVERIFY2(messages.texts()[0].startsWith(prefix), qPrintable(messages.texts()[0]));
    QVERIFY(probe->isEnabled());
    QCOMPARE(printer.received(), QByteArray::fromHex("100401"));  // one status query, at the model's speed
}

// The dialog closes while its probe waits for a silent printer's answer,
// and then the links go, as when the program ends (a signal, or the window
// closed): the probe has ended with the dialog and nothing uses the links
// any more, nor is anything said by a dialog that is gone.
void PrinterDialogTest::closingTheDialogDuringAProbeWaitsForIt()
{
    testing::PtyPrinter printer(testing::PeerBehaviour::Silent);
    auto links = std::make_unique<CountingLinks>();
    DrawerModel record = printerModel();
    record.device = printer.device();
    RecordingMessages messages;
    auto prop = std::make_unique<app::CProp>(nullptr, app::CProp::EditMode, record, messages);
    prop->setDeviceChooser([] { return std::vector<FoundPrinterDevice>{}; }, links.get());
    prop->show();
    QTest::mouseClick(prop->controls().item<QPushButton>(app::IDC_PROBE), Qt::LeftButton);
    // The query is out: the probe now waits (a second) for the answer.
    QVERIFY(printer.waitForBytes(3, std::chrono::milliseconds{5000}));
    QCOMPARE(links->openNow(), 1);
    prop->reject();
    prop.reset();
    QCOMPARE(links->openNow(), 0);
    links.reset();
    QTest::qWait(50);  // a late report would come now
    QCOMPARE(messages.texts(), QStringList{});
}

QTEST_MAIN(PrinterDialogTest)
#include "printer_dialog_test.moc"
