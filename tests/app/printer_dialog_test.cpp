// Receipt-printer models in the dialogs: the property dialog's connection
// section (what it shows, what it enables, the default bytes it offers, what
// OK refuses and stores) and their traffic in the port monitor.

#include "AppTestSupport.h"
#include "PrinterPeers.h"

#include "app/CPortMonitor.h"
#include "app/CProp.h"
#include "app/Templates.h"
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

using namespace kestrune;
using namespace kestrune::test;

namespace {

DrawerModel portModel()
{
    DrawerModel m;
    m.name = QStringLiteral("LPT");
    m.openAddr = 0x378;
    m.open1Value = 1;
    m.open2Value = 2;
    m.statusAddr = 0x379;
    m.statusMask = 0x40;
    m.sleepMs = 200;
    return m;
}

DrawerModel printerModel()
{
    DrawerModel m = portModel();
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

QLineEdit* edit(app::CProp& prop, int id)
{
    return prop.controls().item<QLineEdit>(id);
}
QComboBox* list(app::CProp& prop, int id)
{
    return prop.controls().item<QComboBox>(id);
}

void clickOk(app::CProp& prop)
{
    QTest::mouseClick(prop.controls().item<QPushButton>(app::IDOK), Qt::LeftButton);
}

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
    void portMonitorShowsPrinterTraffic();
    void aSilentPrinterLeavesTheWindowAnswering();
    void aPrinterKickIsNotFollowedByStatusQueries();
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
    QTest::newRow("port model") << portModel() << "Port I/O" << "" << "" << "None" << "" << false;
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
    for (const int id : kPrinterOnly)
        QCOMPARE(prop.controls().item(id)->isEnabled(), enabled);
    // statusinvert is for every model.
    QVERIFY(prop.controls().item(app::IDC_STATUS_INVERT)->isEnabled());

    // Choosing the other connection switches the section.
    list(prop, app::IDC_CONNECTION)->setCurrentIndex(enabled ? 0 : 1);
    for (const int id : kPrinterOnly)
        QCOMPARE(prop.controls().item(id)->isEnabled(), !enabled);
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
    DrawerModel record = portModel();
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

    DrawerModel expected = portModel();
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
    record.connection = QStringLiteral("serial");
    const DrawerModel before = record;
    RecordingMessages messages;
    app::CProp prop(nullptr, app::CProp::EditMode, record, messages);
    QCOMPARE(list(prop, app::IDC_CONNECTION)->currentText(), QStringLiteral("serial"));
    prop.show();
    clickOk(prop);
    // Not stored over: OK says what is wrong with it, as a load would.
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("connection \"serial\" is neither \"ports\" nor \"printer\".")});
    QCOMPARE(record, before);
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

// The line that tells whether the drawer reported open polls a port model's
// status; a printer model is not polled from the window.
void PrinterDialogTest::aPrinterKickIsNotFollowedByStatusQueries()
{
    testing::PtyPrinter printer(testing::PeerBehaviour::Answer, 0x16);
    DialogRig rig("printer-and-port.ini");
    SystemPrinterLinks links;
    rig.dlg->core().commands().setPrinterLinks(&links);
    rig.dlg->setReportOpen(true);
    rig.start();
    rig.dlg->core().commands().selectedModel()->device = printer.device();

    QTest::mouseClick(rig.dlg->button(app::IDC_OPEN_DRAWER1), Qt::LeftButton);
    rig.finishCommand();
    QVERIFY(printer.waitForBytes(5, std::chrono::milliseconds(2000)));
    QTest::qWait(300);
    QCOMPARE(printer.received(), QByteArray::fromHex("1B700032FA"));
    auto* line = rig.dlg->findChild<QLabel*>(QStringLiteral("reportedOpen"));
    QVERIFY(line);
    QVERIFY(!line->isVisible());
}

QTEST_MAIN(PrinterDialogTest)
#include "printer_dialog_test.moc"
