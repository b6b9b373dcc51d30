// Start-up and shutdown of the main dialog, and the first commands after it:
// what the list shows, which model is current, when port access starts and
// stops, and what a drawer button sends to the ports.

#include "AppTestSupport.h"

#include "app/Templates.h"

#include <QComboBox>
#include <QPushButton>

using namespace kestrune;
using namespace kestrune::test;
using Kind = PortAccessRecord::Kind;

// Runs the main dialog, built by DialogRig, against simulated ports and checks what the user would
// see beside what the ports recorded. Each test sets up its own rig, calls start(), acts through
// key and mouse events on the widgets, then reads the messages, waits and port records the rig
// kept. Two tests are data-driven: a _data function fills rows, and Qt Test runs the function of
// the same name once for each row. The metatype declaration lets PortStartFailure be a column
// there.
Q_DECLARE_METATYPE(kestrune::PortStartFailure)

namespace {

struct PortOp {
    Kind kind;
    std::uint16_t port;
    std::uint32_t value;
};

// Keeps the order of the records, so comparing the result with an expected list checks sequence
// and count as well as values.
std::vector<PortOp> ops(const SimulatedPortAccess& ports)
{
    std::vector<PortOp> out;
    for (const PortAccessRecord& r : ports.records())
        out.push_back({r.kind, r.port, r.value});
    return out;
}

// Comparing two vectors of PortOp needs this operator; it is found by argument-dependent lookup
// because it shares PortOp's namespace.
bool operator==(const PortOp& a, const PortOp& b)
{
    return a.kind == b.kind && a.port == b.port && a.value == b.value;
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startStates_data();
    void startStates();
    void firstPulseUsesAlphabeticallyFirstModel();
    void selectionChangeRepointsCurrentModel();
    void getStatus_data();
    void getStatus();
};

void StartupTest::startStates_data()
{
    // Names and types must match the QFETCH calls in startStates(), and each row streams its
    // values in this order.
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<PortStartFailure>("failure");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("selected");  // empty: nothing selected
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("models, sorted without regard to file order")
        << "zeta-then-alpha.ini" << PortStartFailure::None
        << QStringList{QStringLiteral("Alpha"), QStringLiteral("Zeta")} << "Alpha" << QStringList{};
    QTest::newRow("file without sections")
        << "no-section.ini" << PortStartFailure::None << QStringList{} << QString() << QStringList{};
    QTest::newRow("no file at all")
        << QString() << PortStartFailure::None << QStringList{} << QString() << QStringList{};
    // Same file as the first row, yet no models are expected: a failed port start leaves the list
    // empty and gives one message.
    QTest::newRow("port access failed")
        << "zeta-then-alpha.ini" << PortStartFailure::NoPrivilege << QStringList{} << QString()
        << QStringList{QStringLiteral("IO initialize fail")};
}

void StartupTest::startStates()
{
    QFETCH(QString, fixture);
    QFETCH(PortStartFailure, failure);
    QFETCH(QStringList, items);
    QFETCH(QString, selected);
    QFETCH(QStringList, messages);

    const QByteArray fixtureName = fixture.toLatin1();
    auto rig = std::make_unique<DialogRig>(fixture.isEmpty() ? nullptr : fixtureName.constData(),
                                           failure);
    rig->start();

    QCOMPARE(rig->messages.texts(), messages);
    for (const auto& m : rig->messages.shown) {
        QVERIFY2(!m.watchedVisible, "the message must come before the window is shown");
        QCOMPARE(m.detail, describe(failure));
    }
    QComboBox* box = rig->dlg->modelBox();
    QStringList shown;
    for (int i = 0; i < box->count(); ++i)
        shown.append(box->itemText(i));
    QCOMPARE(shown, items);
    QCOMPARE(box->currentIndex() >= 0 ? box->currentText() : QString(), selected);

    // A name found at index n expects slot n as the current model; a negative index is raised to
    // 0, so the comparison is then with slot 0.
    const int slotOfSelected = rig->dlg->core().table().indexOfName(selected);
    if (failure != PortStartFailure::None)
        QVERIFY(rig->dlg->core().currentModel() == nullptr);
    else
        QCOMPARE(rig->dlg->core().currentModel(), rig->dlg->core().table().slot(std::max(slotOfSelected, 0)));
    QCOMPARE(rig->ports.startCount(), 1);
    QCOMPARE(rig->dlg->focusWidget(), box);

    // Escape ends the dialog; port access stops after the window has gone,
    // and only if it had started.
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(!rig->dlg->isVisible());
    QCOMPARE(rig->ports.stopCount(), 0);
    // The ports belong to the rig, not to the dialog, so this reference stays valid after
    // dlg.reset(), whose destruction of the dialog is what triggers the stop.
    SimulatedPortAccess& ports = rig->ports;
    rig->dlg.reset();
    QCOMPARE(ports.stopCount(), failure == PortStartFailure::None ? 1 : 0);
    QVERIFY(ports.records().empty());
}

void StartupTest::firstPulseUsesAlphabeticallyFirstModel()
{
    DialogRig rig("zeta-then-alpha.ini");
    rig.start();
    QTest::mouseClick(rig.dlg->button(app::IDC_OPEN_DRAWER1), Qt::LeftButton);
    rig.finishCommand();

    // Alpha: GPIO set-up pairs, then open1 to openaddr, the wait, close.
    const std::vector<PortOp> expected{
        {Kind::Write, 0x2E, 0x87}, {Kind::Write, 0x2E, 0x07},
        {Kind::Write, 0x48F, 0x08}, {Kind::Write, 0x48F, 0x00}};
    QVERIFY(ops(rig.ports) == expected);
    QCOMPARE(rig.wait.waits, std::vector<std::uint32_t>{200});
    QVERIFY(rig.messages.shown.empty());
}

void StartupTest::selectionChangeRepointsCurrentModel()
{
    DialogRig rig("zeta-then-alpha.ini");
    rig.start();
    QComboBox* box = rig.dlg->modelBox();
    // A key press makes QComboBox emit activated(), which setCurrentIndex() would not.
    QTest::keyClick(box, Qt::Key_Down);  // Alpha -> Zeta, as the user does it
    QCOMPARE(box->currentText(), QStringLiteral("Zeta"));
    QCOMPARE(rig.dlg->core().currentModel()->name, QStringLiteral("Zeta"));

    QTest::mouseClick(rig.dlg->button(app::IDC_OPEN_DRAWER2), Qt::LeftButton);
    rig.finishCommand();
    const std::vector<PortOp> expected{{Kind::Write, 0x2F, 0x02}, {Kind::Write, 0x2F, 0x00}};
    QVERIFY(ops(rig.ports) == expected);
    QCOMPARE(rig.wait.waits, std::vector<std::uint32_t>{100});
}

void StartupTest::getStatus_data()
{
    QTest::addColumn<int>("inputByte");  // -1: not set, the bus floats at 0xFF
    QTest::addColumn<QString>("message");
    // Bit 0x10 alone decides: 0xFF and 0x10 both have it and read open, while 0xEF has all the
    // other bits and reads closed.
    QTest::newRow("floating bus reads open") << -1 << QString::fromUtf16(kStatusOpen);
    QTest::newRow("mask bit set") << 0x10 << QString::fromUtf16(kStatusOpen);
    QTest::newRow("mask bit clear") << 0xEF << QString::fromUtf16(kStatusClose);
}

void StartupTest::getStatus()
{
    QFETCH(int, inputByte);
    QFETCH(QString, message);
    DialogRig rig("zeta-then-alpha.ini");
    if (inputByte >= 0)
        rig.ports.setInputByte(0x48F, static_cast<std::uint8_t>(inputByte));
    rig.start();
    QTest::mouseClick(rig.dlg->button(app::IDC_GET_STATUS), Qt::LeftButton);
    // No finishCommand() here: the message is expected by the time the click returns.
    QCOMPARE(rig.messages.texts(), QStringList{message});
    QCOMPARE(rig.ports.records().size(), std::size_t{1});
    QCOMPARE(rig.ports.records()[0].port, std::uint16_t{0x48F});
}

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
