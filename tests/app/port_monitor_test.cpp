// The --simulate port monitor: an input byte set in it is what GET STATUS
// reads, and every access shows up in its trace view.

#include "AppTestSupport.h"

#include "app/CPortMonitor.h"
#include "app/Templates.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace kestrune;
using namespace kestrune::test;

class PortMonitorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void inputByteReachesGetStatus_data();
    void inputByteReachesGetStatus();
};

void PortMonitorTest::inputByteReachesGetStatus_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("traceLineEnd");
    QTest::newRow("mask bit clear: closed") << "48f" << "ef" << QString::fromUtf16(kStatusClose)
                                            << "read 0x048F 0x00EF 1";
    QTest::newRow("mask bit set: open") << "0x48F" << "10" << QString::fromUtf16(kStatusOpen)
                                        << "read 0x048F 0x0010 1";
    QTest::newRow("no number: not set, bus floats") << "48f" << "zz"
                                                    << QString::fromUtf16(kStatusOpen)
                                                    << "read 0x048F 0x00FF 1";
}

void PortMonitorTest::inputByteReachesGetStatus()
{
    QFETCH(QString, port);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(QString, traceLineEnd);
    DialogRig rig("zeta-then-alpha.ini");  // Alpha: status port 48F, mask 10
    rig.start();
    app::CPortMonitor monitor(rig.ports, rig.dlg.get());
    monitor.show();
    monitor.portField()->setText(port);
    monitor.valueField()->setText(value);
    monitor.OnSetInput();

    QTest::mouseClick(rig.dlg->button(app::IDC_GET_STATUS), Qt::LeftButton);
    QCOMPARE(rig.messages.texts(), QStringList{message});
    QTRY_VERIFY(monitor.traceView()->toPlainText().endsWith(traceLineEnd));
}

QTEST_MAIN(PortMonitorTest)
#include "port_monitor_test.moc"
