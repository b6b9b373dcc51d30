// Add Model and Setting from the button to the bytes of the settings file:
// the property dialog is filled in as a user would, and the file and the
// model list are compared with what they must be afterwards.

#include "AppTestSupport.h"
#include "LockingProcess.h"

#include "app/CProp.h"
#include "app/Templates.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QPushButton>

using namespace kestrune;
using namespace kestrune::test;

Q_DECLARE_METATYPE(kestrune::PropertyFields)

namespace {

const QByteArray kZeta = "; Two models, the second one first by name.\n[Zeta]\nGPIO=0\nopenaddr=2F\n"
                         "open1=1\nopen2=2\nclose=0\nstatus=30\nstatusmask=80\nsleep=100\n\n";
const QByteArray kAlpha = "[Alpha]\nGPIO=1\nopenaddr=48F\ninitGPIO=2E,87,2E,07\nopen1=8\nclose=0\n"
                          "status=48F\nstatusmask=10\nsleep=200\n";

PropertyFields alphaShown()
{
    PropertyFields f;
    f.name = QStringLiteral("Alpha");
    f.setFlag(u"GPIO", true);
    f[u"openaddr"] = QStringLiteral("48f");
    f[u"status"] = QStringLiteral("48f");
    f[u"statusmask"] = QStringLiteral("10");
    f[u"open1"] = QStringLiteral("8");
    f[u"close"] = QStringLiteral("0");
    f[u"sleep"] = QStringLiteral("200");
    f[u"initGPIO"] = QStringLiteral("2E,87,2E,07");
    return f;
}

} // namespace

class SaveModelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QCOMPARE(readFile(fixturePath("zeta-then-alpha.ini")), kZeta + kAlpha); }
    void save_data();
    void save();
    void addedModelIsPulsedWithItsOwnValues();
    void aLockedSettingsFileIsRefusedAndTheDialogStaysOpen();
    void theWindowsKeepAnsweringWhileTheLockIsAwaited();
    void closingTheWindowDuringASaveWaitsForIt();
};

void SaveModelTest::save_data()
{
    QTest::addColumn<int>("buttonId");
    QTest::addColumn<PropertyFields>("typed");
    QTest::addColumn<bool>("pressOk");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("messages");

    const QStringList both{QStringLiteral("Alpha"), QStringLiteral("Zeta")};

    PropertyFields beta;
    beta.name = QStringLiteral(" Beta ");
    beta[u"openaddr"] = QStringLiteral("378");
    beta[u"open1"] = QStringLiteral("1");
    beta[u"open2"] = QStringLiteral("2");
    beta[u"sleep"] = QStringLiteral("150");
    // close, status and mask left empty: Alpha's values, since Alpha was selected.
    const QStringList withBeta{QStringLiteral("Alpha"), QStringLiteral("Beta"),
                               QStringLiteral("Zeta")};
    QTest::newRow("add without GPIO: new section at the end, open2 last")
        << int(app::IDC_ADD_MODEL) << beta << true
        << kZeta + kAlpha
               + "[Beta]\nGPIO=0\nopenaddr=378\nopen1=1\nclose=0\nstatus=48F\nstatusmask=10\n"
                 "sleep=150\nopen2=2\n"
        << withBeta << QStringList{};

    PropertyFields gpioBeta = beta;
    gpioBeta.setFlag(u"GPIO", true);
    gpioBeta[u"initGPIO"] = QStringLiteral("2E,87");
    QTest::newRow("add with GPIO: initGPIO after sleep, no open2")
        << int(app::IDC_ADD_MODEL) << gpioBeta << true
        << kZeta + kAlpha
               + "[Beta]\nGPIO=1\nopenaddr=378\nopen1=1\nclose=0\nstatus=48F\nstatusmask=10\n"
                 "sleep=150\ninitGPIO=2E,87\n"
        << withBeta << QStringList{};

    PropertyFields taken = beta;
    taken.name = QStringLiteral("zETA");
    QTest::newRow("add with a name the file has, in other case: refused")
        << int(app::IDC_ADD_MODEL) << taken << true << kZeta + kAlpha << both
        << QStringList{QStringLiteral("The Model is existed!!")};

    QTest::newRow("add cancelled") << int(app::IDC_ADD_MODEL) << beta << false << kZeta + kAlpha
                                   << both << QStringList{};

    PropertyFields gpioOff = alphaShown();
    gpioOff.setFlag(u"GPIO", false);
    gpioOff[u"open1"] = QStringLiteral("c");
    gpioOff[u"open2"] = QStringLiteral("4");
    gpioOff[u"sleep"] = QStringLiteral("10000");  // the longest pulse allowed
    QTest::newRow("setting turns GPIO off: open2 added, initGPIO stays")
        << int(app::IDC_SETTING) << gpioOff << true
        << kZeta
               + "[Alpha]\nGPIO=0\nopenaddr=48F\ninitGPIO=2E,87,2E,07\nopen1=C\nclose=0\n"
                 "status=48F\nstatusmask=10\nsleep=10000\nopen2=4\n"
        << both << QStringList{};

    // Refused on OK: the dialog stays open with what was typed, nothing is written.
    PropertyFields negative = alphaShown();
    negative[u"sleep"] = QStringLiteral("-5");  // the file would hold 4294967291 ms
    QTest::newRow("setting with a negative sleep: refused")
        << int(app::IDC_SETTING) << negative << true << kZeta + kAlpha << both
        << QStringList{QStringLiteral("Sleep must be from 0 to 10000 ms; -5 is not.")};
    PropertyFields tooLong = beta;
    tooLong[u"sleep"] = QStringLiteral("10001");
    QTest::newRow("add with a sleep over the limit: refused")
        << int(app::IDC_ADD_MODEL) << tooLong << true << kZeta + kAlpha << both
        << QStringList{QStringLiteral("Sleep must be from 0 to 10000 ms; 10001 is not.")};

    PropertyFields emptyList = alphaShown();
    emptyList[u"initGPIO"].clear();
    QTest::newRow("setting with an empty GPIO list")
        << int(app::IDC_SETTING) << emptyList << true
        << kZeta
               + "[Alpha]\nGPIO=1\nopenaddr=48F\ninitGPIO=\nopen1=8\nclose=0\n"
                 "status=48F\nstatusmask=10\nsleep=200\n"
        << both << QStringList{};

    QTest::newRow("setting cancelled") << int(app::IDC_SETTING) << gpioOff << false
                                       << kZeta + kAlpha << both << QStringList{};
}

void SaveModelTest::save()
{
    QFETCH(int, buttonId);
    QFETCH(PropertyFields, typed);
    QFETCH(bool, pressOk);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, items);
    QFETCH(QStringList, messages);

    DialogRig rig("zeta-then-alpha.ini");
    rig.start();
    bool ran = false;
    bool stayedOpen = false;
    PropertyFields kept;
    onNextModal<app::CProp>([&](app::CProp* prop) {
        ran = true;
        prop->setFields(typed);
        QTest::mouseClick(prop->controls().item<QPushButton>(pressOk ? app::IDOK : app::IDCANCEL),
                          Qt::LeftButton);
        rig.finishSave();  // the file is written on a worker
        // A refused OK leaves the dialog open with what was typed.
        if (prop->isVisible()) {
            stayedOpen = true;
            kept = prop->fields();
            QTest::mouseClick(prop->controls().item<QPushButton>(app::IDCANCEL), Qt::LeftButton);
        }
    });
    QTest::mouseClick(rig.dlg->button(buttonId), Qt::LeftButton);  // returns after the save
    QVERIFY(ran);
    QCOMPARE(stayedOpen, pressOk && !messages.isEmpty());
    if (stayedOpen)
        QCOMPARE(kept, typed);

    QCOMPARE(rig.fileBytes(), file);
    QCOMPARE(rig.dlg->core().list().items(), items);
    QCOMPARE(rig.messages.texts(), messages);
    // A model that was added is the selection; a refused or cancelled one
    // leaves it where it was.
    const bool added = items.size() == 3;  // the file held Zeta and Alpha
    const QString selected = added ? typed.name.trimmed() : QStringLiteral("Alpha");
    QCOMPARE(rig.dlg->modelBox()->currentText(), selected);
    QCOMPARE(rig.dlg->core().currentModel()->name, selected);
}

void SaveModelTest::addedModelIsPulsedWithItsOwnValues()
{
    DialogRig rig("zeta-then-alpha.ini");
    rig.start();
    onNextModal<app::CProp>([](app::CProp* prop) {
        PropertyFields f;
        f.name = QStringLiteral("Beta");
        f[u"openaddr"] = QStringLiteral("378");
        f[u"open1"] = QStringLiteral("1");
        f[u"close"] = QStringLiteral("3");
        f[u"sleep"] = QStringLiteral("150");
        prop->setFields(f);
        QTest::mouseClick(prop->controls().item<QPushButton>(app::IDOK), Qt::LeftButton);
    });
    QTest::mouseClick(rig.dlg->button(app::IDC_ADD_MODEL), Qt::LeftButton);

    // The new model is selected at once: OPEN pulses it, not Alpha.
    QComboBox* box = rig.dlg->modelBox();
    QCOMPARE(box->currentText(), QStringLiteral("Beta"));
    QCOMPARE(rig.dlg->core().currentModel()->name, QStringLiteral("Beta"));
    rig.ports.clearRecords();
    QTest::mouseClick(rig.dlg->button(app::IDC_OPEN_DRAWER1), Qt::LeftButton);
    rig.finishCommand();
    const auto records = rig.ports.records();
    QCOMPARE(records.size(), std::size_t{2});  // Beta has no GPIO set-up
    QCOMPARE(records[0].port, std::uint16_t{0x378});
    QCOMPARE(records[0].value, std::uint32_t{1});
    QCOMPARE(records[1].value, std::uint32_t{3});
    QCOMPARE(rig.wait.waits, std::vector<std::uint32_t>{150});
}

// Another program keeps the file locked: the save gives up after the lock's
// bound and says who holds it; the property dialog stays open with what was
// typed, and a second OK after the lock is gone saves it.
void SaveModelTest::aLockedSettingsFileIsRefusedAndTheDialogStaysOpen()
{
    DialogRig rig("zeta-then-alpha.ini");
    rig.start();
    const testing::ShortLockPatience patience(std::chrono::milliseconds{300});
    testing::LockingProcess holder(rig.settingsPath);
    QVERIFY(holder.locked());
    PropertyFields typed = alphaShown();
    typed[u"sleep"] = QStringLiteral("250");
    bool stayedOpen = false;
    PropertyFields kept;
    QStringList shownWhileOpen;
    onNextModal<app::CProp>([&](app::CProp* prop) {
        prop->setFields(typed);
        QTest::mouseClick(prop->controls().item<QPushButton>(app::IDOK), Qt::LeftButton);
        rig.finishSave();
        stayedOpen = prop->isVisible();
        kept = prop->fields();
        shownWhileOpen = rig.messages.texts();
        holder.letGo();
        QTest::mouseClick(prop->controls().item<QPushButton>(app::IDOK), Qt::LeftButton);
    });
    QTest::mouseClick(rig.dlg->button(app::IDC_SETTING), Qt::LeftButton);
    QVERIFY(stayedOpen);
    QCOMPARE(kept, typed);
    QCOMPARE(shownWhileOpen.size(), 1);
    const QString reason = QStringLiteral("the settings file is locked by another program (PID %1)").arg(holder.pid());
    QVERIFY2(shownWhileOpen.front().contains(reason) || rig.messages.shown.front().detail.contains(reason),
             qPrintable(shownWhileOpen.front() + u'|' + rig.messages.shown.front().detail));
    QCOMPARE(rig.fileBytes(),
             kZeta + QByteArray("[Alpha]\nGPIO=1\nopenaddr=48F\ninitGPIO=2E,87,2E,07\nopen1=8\nclose=0\n"
                                "status=48F\nstatusmask=10\nsleep=250\n"));
    QCOMPARE(rig.messages.texts().size(), 1);
}

// The save waits for the lock on a worker: meanwhile the window's event loop
// runs (a timer of the main window keeps firing), the property dialog stays
// with what was typed, and OK, Cancel and Escape wait for the save's end.
// Then the refusal names the holder, the file and the model are unchanged.
void SaveModelTest::theWindowsKeepAnsweringWhileTheLockIsAwaited()
{
    DialogRig rig("zeta-then-alpha.ini");
    rig.start();
    const QByteArray before = rig.fileBytes();
    // Long enough for many ticks; a blocked loop would give one at most.
    const testing::ShortLockPatience patience(std::chrono::milliseconds{1500});
    testing::LockingProcess holder(rig.settingsPath);
    QVERIFY(holder.locked());
    int ticks = 0;
    QTimer ticker(rig.dlg.get());
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    QSignalSpy ended(rig.dlg.get(), &app::CKestruneDlg::saveFinished);
    PropertyFields typed = alphaShown();
    typed[u"sleep"] = QStringLiteral("250");
    int ticksDuringSave = -1;
    bool openedWhileSaving = false;
    bool buttonsOffWhileSaving = false;
    bool stayedOpen = false;
    PropertyFields kept;
    onNextModal<app::CProp>([&](app::CProp* prop) {
        prop->setFields(typed);
        QTest::mouseClick(prop->controls().item<QPushButton>(app::IDOK), Qt::LeftButton);
        const int ticksAtOk = ticks;
        buttonsOffWhileSaving = prop->saving() && rig.dlg->saving()
                                && !prop->controls().item<QPushButton>(app::IDOK)->isEnabled()
                                && !prop->controls().item<QPushButton>(app::IDCANCEL)->isEnabled();
        // Neither a second OK nor Escape starts or ends anything.
        prop->OnClickedOk();
        QTest::keyClick(prop, Qt::Key_Escape);
        openedWhileSaving = prop->isVisible();
        QVERIFY(ended.wait(15000));
        ticksDuringSave = ticks - ticksAtOk;
        stayedOpen = prop->isVisible();
        kept = prop->fields();
        QTest::mouseClick(prop->controls().item<QPushButton>(app::IDCANCEL), Qt::LeftButton);
    });
    QTest::mouseClick(rig.dlg->button(app::IDC_SETTING), Qt::LeftButton);
    QVERIFY(buttonsOffWhileSaving);
    QVERIFY(openedWhileSaving);
    QVERIFY2(ticksDuringSave >= 5, qPrintable(QString::number(ticksDuringSave)));
    QCOMPARE(ended.size(), 1);
    QVERIFY(stayedOpen);
    QCOMPARE(kept, typed);
    QCOMPARE(rig.messages.shown.size(), std::size_t{1});
    const QString reason = QStringLiteral("the settings file is locked by another program (PID %1)").arg(holder.pid());
    const auto& shown = rig.messages.shown.front();
    QVERIFY2(shown.text.contains(reason) || shown.detail.contains(reason), qPrintable(shown.text + u'|' + shown.detail));
    QCOMPARE(rig.fileBytes(), before);
    QCOMPARE(rig.dlg->core().currentModel()->sleepMs, 200u);
    QVERIFY(!rig.dlg->saving());
}

// The window closed while the save waits for the lock: it stays until the
// file is written, so what was typed is saved, then closes.
void SaveModelTest::closingTheWindowDuringASaveWaitsForIt()
{
    DialogRig rig("zeta-then-alpha.ini");
    rig.start();
    testing::LockingProcess holder(rig.settingsPath);
    QVERIFY(holder.locked());
    PropertyFields typed = alphaShown();
    typed[u"sleep"] = QStringLiteral("250");
    bool stayedDuringSave = false;
    onNextModal<app::CProp>([&](app::CProp* prop) {
        prop->setFields(typed);
        QTest::mouseClick(prop->controls().item<QPushButton>(app::IDOK), Qt::LeftButton);
        QVERIFY(rig.dlg->saving());
        rig.dlg->reject();
        stayedDuringSave = rig.dlg->isVisible() && prop->isVisible();
        holder.letGo();
    });
    QTest::mouseClick(rig.dlg->button(app::IDC_SETTING), Qt::LeftButton);  // returns once saved
    QVERIFY(stayedDuringSave);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.dlg->isVisible(), 15000);
    QCOMPARE(rig.messages.texts(), QStringList{});
    QCOMPARE(rig.fileBytes(),
             kZeta + QByteArray("[Alpha]\nGPIO=1\nopenaddr=48F\ninitGPIO=2E,87,2E,07\nopen1=8\nclose=0\n"
                                "status=48F\nstatusmask=10\nsleep=250\n"));
    QCOMPARE(rig.dlg->core().currentModel()->sleepMs, 250u);
}

QTEST_MAIN(SaveModelTest)
#include "save_model_test.moc"
