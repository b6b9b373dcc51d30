// The short line under the main dialog's buttons that says, after OPEN,
// whether the drawer then reported open: what it says for each answer of the
// status port, that it says nothing when there is nothing to tell, and that
// the rest of the window stays as it was.

#include "AppTestSupport.h"

#include "app/ReportedOpenLine.h"
#include "app/Templates.h"

#include <QPushButton>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// The simulated bus, but the status port does not answer.
class DeafStatusPorts final : public PortAccess {
public:
    bool InitializeWinIo() override { return true; }
    bool ShutdownWinIo() override { return true; }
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

} // namespace

class ReportedOpenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saysWhatTheStatusShowed_data();
    void saysWhatTheStatusShowed();
    void nothingToTell();
    void restOfTheWindowUnchanged();
};

void ReportedOpenTest::saysWhatTheStatusShowed_data()
{
    // Alpha reads its status on 0x48F, mask 0x10.
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("inputByte");   // -1: the bus floats at 0xFF
    QTest::addColumn<int>("openAfterMs"); // -1: never; else the mask bit is set then
    QTest::addColumn<QString>("said");
    const QString open = QString::fromUtf16(app::kReportedOpen);
    const QString notOpen = QString::fromUtf16(app::kNotReportedOpen);
    QTest::newRow("floating bus reads open") << int(app::IDC_OPEN_DRAWER1) << -1 << -1 << open;
    QTest::newRow("drawer 2 too") << int(app::IDC_OPEN_DRAWER2) << -1 << -1 << open;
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
    rig.ports.setInputByte(0x48F, 0xFF);
    QTest::mouseClick(rig.dlg->button(button), Qt::LeftButton);
    QCOMPARE(lineText(*rig.dlg), QString());
    QTRY_COMPARE_WITH_TIMEOUT(lineText(*rig.dlg), QString::fromUtf16(app::kReportedOpen), 5000);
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

    QTest::mouseClick(rig.dlg->button(app::IDC_OPEN_DRAWER1), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(lineText(*rig.dlg), QString::fromUtf16(app::kReportedOpen), 5000);

    QCOMPARE(rig.dlg->size(), size);
    QCOMPARE(rig.dlg->windowTitle(), title);
    const QRect line = rig.dlg->reportedOpenLine()->geometry();
    QVERIFY(rig.dlg->rect().contains(line));
    for (std::size_t i = 0; i < before.size(); ++i) {
        QWidget* c = rig.dlg->controls().inOrder()[i];
        QCOMPARE(c->geometry(), before[i]);
        if (c->isVisible())
            QVERIFY2(!c->geometry().intersects(line), qPrintable(c->objectName()));
    }
    // The whole text fits the line.
    QVERIFY(rig.dlg->reportedOpenLine()->fontMetrics().horizontalAdvance(QString::fromUtf16(app::kNotReportedOpen)) <=
            line.width());
}

QTEST_MAIN(ReportedOpenTest)
#include "reported_open_test.moc"
