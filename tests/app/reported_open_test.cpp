// The short line under the main dialog's buttons that says, after OPEN,
// whether the drawer then reported open: what it says for each answer of the
// status port (before the pulse and after it), that it says nothing when
// there is nothing to tell, that any later command clears it, that a printer
// model gets it too without a status query on the window's thread, and that
// the rest of the window stays as it was.

#include "AppTestSupport.h"

#include "app/CProp.h"
#include "app/ReportedOpenLine.h"
#include "app/Templates.h"
#include "drawer/printer/SimulatedPrinter.h"

#include <QComboBox>
#include <QPushButton>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// The simulated bus, but the status port does not answer.
class DeafStatusPorts final : public PortAccess {
public:
    bool startAccess() override { return true; }
    bool stopAccess() override { return true; }
    bool SetPortVal(std::uint16_t p, std::uint32_t v, std::uint8_t w) override { return bus.SetPortVal(p, v, w); }
    bool GetPortVal(std::uint16_t, std::uint32_t*, std::uint8_t) override { return false; }
    PortStartFailure startFailure() const override { return PortStartFailure::None; }
    SimulatedPortAccess bus;
};

QString lineText(const app::CKestruneDlg& dlg)
{
    const app::ReportedOpenLine* line = dlg.reportedOpenLine();
    return line && line->isVisible() ? line->text() : QString();
}

// What the line says for a drawer that read open before the pulse.
QString alreadyOpen()
{
    return QString::fromUtf8(app::kAlreadyReportedOpen) + QStringLiteral(". ")
           + alreadyOpenDetailText(DrawerModel{});
}

} // namespace

class ReportedOpenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saysWhatTheStatusShowed_data();
    void saysWhatTheStatusShowed();
    void nothingToTell();
    void clearedByTheNextCommand_data();
    void clearedByTheNextCommand();
    void printerModelWatchedOffTheWindowsThread_data();
    void printerModelWatchedOffTheWindowsThread();
    void restOfTheWindowUnchanged();
};

void ReportedOpenTest::saysWhatTheStatusShowed_data()
{
    // Alpha reads its status on 0x48F, mask 0x10.
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("inputByte");   // -1: the bus floats at 0xFF
    QTest::addColumn<int>("openAfterMs"); // -1: never; else the mask bit is set then
    QTest::addColumn<QString>("said");
    const QString open = QString::fromUtf8(app::kReportedOpen);
    const QString notOpen = QString::fromUtf8(app::kNotReportedOpen);
    // The case seen: nothing attached, the bus floats at 0xFF, which reads
    // open before the pulse as after it. That is no proof of a pulse.
    QTest::newRow("floating bus reads open before the pulse")
        << int(app::IDC_OPEN_DRAWER1) << -1 << -1 << alreadyOpen();
    QTest::newRow("drawer 2 too") << int(app::IDC_OPEN_DRAWER2) << -1 << -1 << alreadyOpen();
    QTest::newRow("opens a little later") << int(app::IDC_OPEN_DRAWER1) << 0xEF << 300 << open;
    QTest::newRow("never opens") << int(app::IDC_OPEN_DRAWER1) << 0xEF << -1 << notOpen;
    QTest::newRow("opens too late") << int(app::IDC_OPEN_DRAWER1) << 0xEF << 2500 << notOpen;
}

void ReportedOpenTest::saysWhatTheStatusShowed()
{
    QFETCH(int, button);
    QFETCH(int, inputByte);
    QFETCH(int, openAfterMs);
    QFETCH(QString, said);
    DialogRig rig("zeta-then-alpha.ini");
    if (inputByte >= 0)
        rig.ports.setInputByte(0x48F, static_cast<std::uint8_t>(inputByte));
    rig.start();
    rig.dlg->setReportOpen(true);
    QTest::mouseClick(rig.dlg->button(button), Qt::LeftButton);
    if (openAfterMs >= 0)
        QTimer::singleShot(openAfterMs, rig.dlg.get(), [&] { rig.ports.setInputByte(0x48F, 0xFF); });
    rig.finishCommand();  // the status is watched once the pulse has ended
    QTRY_COMPARE_WITH_TIMEOUT(lineText(*rig.dlg), said, 5000);
    QVERIFY(!rig.dlg->reportedOpenLine()->watching());
    QVERIFY(rig.messages.shown.empty());

    // The next OPEN forgets the last answer until it has its own.
    rig.ports.setInputByte(0x48F, 0xEF);
    QTest::mouseClick(rig.dlg->button(button), Qt::LeftButton);
    QCOMPARE(lineText(*rig.dlg), QString());
    QTimer::singleShot(300, rig.dlg.get(), [&] { rig.ports.setInputByte(0x48F, 0xFF); });
    QTRY_COMPARE_WITH_TIMEOUT(lineText(*rig.dlg), QString::fromUtf8(app::kReportedOpen), 5000);
}

void ReportedOpenTest::nothingToTell()
{
    {
        // OPEN refused: no model.
        DialogRig rig("no-section.ini");
        rig.start();
        rig.dlg->setReportOpen(true);
        QTest::mouseClick(rig.dlg->button(app::IDC_OPEN_DRAWER1), Qt::LeftButton);
        QTest::qWait(100);
        QCOMPARE(lineText(*rig.dlg), QString());
    }
    {
        // GET STATUS is no OPEN.
        DialogRig rig("zeta-then-alpha.ini");
        rig.start();
        rig.dlg->setReportOpen(true);
        QTest::mouseClick(rig.dlg->button(app::IDC_GET_STATUS), Qt::LeftButton);
        QTest::qWait(100);
        QCOMPARE(lineText(*rig.dlg), QString());
    }
    {
        // The status port does not answer: the pulse happens, nothing is said.
        DialogRig rig("zeta-then-alpha.ini");  // for its settings file
        DeafStatusPorts deaf;
        RecordingMessages messages;
        app::CKestruneDlg dlg(deaf, rig.wait, messages, rig.settingsPath);
        dlg.setReportOpen(true);
        dlg.OnInitDialog();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QTest::mouseClick(dlg.button(app::IDC_OPEN_DRAWER1), Qt::LeftButton);
        QTRY_VERIFY(!dlg.commandRunning());
        QTRY_VERIFY(dlg.reportedOpenLine() && !dlg.reportedOpenLine()->watching());
        QCOMPARE(lineText(dlg), QString());
        QVERIFY(!deaf.bus.records().empty());
    }
}

void ReportedOpenTest::clearedByTheNextCommand_data()
{
    QTest::addColumn<int>("action");  // a button, or 0: another model chosen
    QTest::newRow("GET STATUS") << int(app::IDC_GET_STATUS);
    QTest::newRow("Setting, cancelled") << int(app::IDC_SETTING);
    QTest::newRow("Add Model, cancelled") << int(app::IDC_ADD_MODEL);
    QTest::newRow("another model chosen") << 0;
}

void ReportedOpenTest::clearedByTheNextCommand()
{
    QFETCH(int, action);
    DialogRig rig("zeta-then-alpha.ini");
    rig.start();
    rig.dlg->setReportOpen(true);
    QTest::mouseClick(rig.dlg->button(app::IDC_OPEN_DRAWER1), Qt::LeftButton);
    rig.finishCommand();
    QTRY_COMPARE(lineText(*rig.dlg), alreadyOpen());

    if (action == 0) {
        QComboBox* box = rig.dlg->modelBox();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);  // Zeta
        QCOMPARE(box->currentText(), QStringLiteral("Zeta"));
    } else {
        if (action == app::IDC_SETTING || action == app::IDC_ADD_MODEL)
            onNextModal<app::CProp>([](app::CProp* prop) { prop->reject(); });
        QTest::mouseClick(rig.dlg->button(action), Qt::LeftButton);
    }
    QCOMPARE(lineText(*rig.dlg), QString());
    // The stale line does not come back, and the window is its own size again.
    QTest::qWait(100);
    QCOMPARE(lineText(*rig.dlg), QString());
    QCOMPARE(rig.dlg->height(), app::DialogUnits(rig.dlg->font()).y(app::kMainDialogTemplate.h));
}

void ReportedOpenTest::printerModelWatchedOffTheWindowsThread_data()
{
    QTest::addColumn<int>("before");      // the simulated printer's status byte at the start
    QTest::addColumn<int>("afterKick");   // and once the kick is out (-1: unchanged)
    QTest::addColumn<QString>("said");
    QTest::addColumn<int>("queriesAfterKick");  // -1: at least one
    // Mask 04 of a printer model: bit 2 set reads open.
    QTest::newRow("already open: no query after the kick") << 0x16 << -1 << alreadyOpen() << 0;
    QTest::newRow("opens after the kick") << 0x12 << 0x16 << QString::fromUtf8(app::kReportedOpen) << -1;
    QTest::newRow("never opens") << 0x12 << -1 << QString::fromUtf8(app::kNotReportedOpen) << -1;
}

void ReportedOpenTest::printerModelWatchedOffTheWindowsThread()
{
    QFETCH(int, before);
    QFETCH(int, afterKick);
    QFETCH(QString, said);
    QFETCH(int, queriesAfterKick);
    MonotonicWait wait;  // the watch waits 10 ms between queries
    DialogRig rig("printer-and-port.ini", PortStartFailure::None, &wait);  // "Receipt USB" first
    SimulatedPrinter printer;
    printer.setAnswer(static_cast<std::uint8_t>(before));
    rig.dlg->core().commands().setPrinterLinks(&printer);
    rig.start();
    rig.dlg->setReportOpen(true);

    QTest::mouseClick(rig.dlg->button(app::IDC_OPEN_DRAWER1), Qt::LeftButton);
    // The queries run on the command's worker: the window answers meanwhile.
    QVERIFY(rig.dlg->commandRunning());
    if (afterKick >= 0) {
        QTRY_VERIFY(printer.records().size() >= 3);  // query, answer, kick
        printer.setAnswer(static_cast<std::uint8_t>(afterKick));
    }
    rig.finishCommand();
    QCOMPARE(lineText(*rig.dlg), said);
    QVERIFY(rig.messages.shown.empty());

    // Sent: the status query before the kick, the kick, then the queries of the watch.
    const std::vector<PrinterTrafficRecord> records = printer.records();
    QVERIFY(records.size() >= 3);
    QCOMPARE(records[0].bytes, QByteArray::fromHex("100401"));
    QCOMPARE(records[2].bytes, QByteArray::fromHex("1B700032FA"));
    const qsizetype afterTheKick = static_cast<qsizetype>(records.size()) - 3;
    if (queriesAfterKick >= 0)
        QCOMPARE(afterTheKick, queriesAfterKick);
    else
        QVERIFY(afterTheKick >= 2);
    QVERIFY(rig.ports.records().empty());  // not one port access
}

void ReportedOpenTest::restOfTheWindowUnchanged()
{
    DialogRig rig("zeta-then-alpha.ini");
    rig.start();
    rig.dlg->setReportOpen(true);
    const QSize size = rig.dlg->size();
    std::vector<QRect> before;
    for (QWidget* c : rig.dlg->controls().inOrder())
        before.push_back(c->geometry());
    const QString title = rig.dlg->windowTitle();

    // The longest line: the floating bus reads open before the pulse.
    QTest::mouseClick(rig.dlg->button(app::IDC_OPEN_DRAWER1), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(lineText(*rig.dlg), alreadyOpen(), 5000);

    // The window grows downwards by what the wrapped line needs, no more.
    QCOMPARE(rig.dlg->width(), size.width());
    QVERIFY(rig.dlg->height() >= size.height());
    QCOMPARE(rig.dlg->windowTitle(), title);
    const QRect line = rig.dlg->reportedOpenLine()->geometry();
    QVERIFY(rig.dlg->rect().contains(line));
    for (std::size_t i = 0; i < before.size(); ++i) {
        QWidget* c = rig.dlg->controls().inOrder()[i];
        QCOMPARE(c->geometry(), before[i]);
        if (c->isVisible())
            QVERIFY2(!c->geometry().intersects(line), qPrintable(c->objectName()));
    }
    // The whole text fits the line: the wrapped text's height, and the
    // longest word's width.
    const app::ReportedOpenLine* label = rig.dlg->reportedOpenLine();
    QVERIFY(label->heightForWidth(line.width()) <= line.height());
    QVERIFY(label->fontMetrics().horizontalAdvance(QString::fromUtf8(app::kNotReportedOpen)) <= line.width());

    // Cleared, the window is its own size again.
    QTest::mouseClick(rig.dlg->button(app::IDC_GET_STATUS), Qt::LeftButton);
    QCOMPARE(rig.dlg->size(), size);
}

QTEST_MAIN(ReportedOpenTest)
#include "reported_open_test.moc"
