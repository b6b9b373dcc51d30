// The property dialog's layout at the scale it runs at (ctest runs it at
// QT_SCALE_FACTOR 1 and 2): it fits a 1280 x 1024 screen for port, printer
// and serial models alike, the port fields stand where their template puts
// them, no text of a shown control is cut, and each connection shows its own
// fields (with their labels) and hides the other's. The same in Traditional
// and Simplified Chinese for the main dialog, the property dialog, the
// drawer test window and the port monitor, which then show their Chinese
// texts.

#include "AppTestSupport.h"
#include "LayoutChecks.h"

#include "app/CPortMonitor.h"
#include "app/CProp.h"
#include "app/DrawerTestWindow.h"
#include "app/StartOptions.h"
#include "app/Templates.h"
#include "ScopedTranslations.h"
#include "drawer/printer/SimulatedPrinter.h"
#include "drawer/printer/TracingPrinterLinks.h"
#include "model/PrinterSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

using namespace kestrune;
using namespace kestrune::test;

namespace {

DrawerModel portModel()
{
    DrawerModel m;
    m.name = QStringLiteral("Alpha");
    m.useGpio = 1;
    m.gpioInit = QStringLiteral("2E,87,2E,07").split(QLatin1Char(','));
    m.openAddr = 0x48F;
    m.open1Value = 8;
    m.statusAddr = 0x48F;
    m.statusMask = 0x10;
    m.sleepMs = 200;
    return m;
}

DrawerModel printerModel()
{
    DrawerModel m;
    m.name = QStringLiteral("Receipt USB");
    m.connection = QStringLiteral("printer");
    m.device = QStringLiteral("/dev/usb/lp0");
    m.statusMask = kPrinterStatusMask;
    m.sleepMs = 100;
    return m;
}

// The largest frame a 1280 x 1024 screen holds, in device pixels: less the
// window manager's border and title bar and a panel.
constexpr int kScreenWidth = 1280 - 2 * 8;
constexpr int kScreenHeight = 1024 - 2 * 8 - 48 - 48;

// Port-only fields of template 129 (each with its label, but the GPIO box).
constexpr int kPortOnly[] = {app::IDC_GPIO,   app::IDC_GPIO_INIT, app::IDC_OPEN_ADDR, app::IDC_STATUS_ADDR,
                             app::IDC_OPEN1,  app::IDC_OPEN2,     app::IDC_CLOSE};
constexpr int kPrinterOnly[] = {app::IDC_DEVICE, app::IDC_PROBE, app::IDC_BAUD,  app::IDC_FLOW,
                                app::IDC_PULSE_OFF, app::IDC_KICK1, app::IDC_KICK2, app::IDC_STATUS_QUERY};
constexpr int kShared[] = {app::IDC_NAME, app::IDC_CONNECTION, app::IDC_STATUS_MASK, app::IDC_SLEEP,
                           app::IDC_STATUS_INVERT, app::IDOK, app::IDCANCEL};

DrawerModel serialModel()
{
    DrawerModel m;
    m.name = QStringLiteral("Till");
    m.connection = QStringLiteral("serial");
    m.device = QStringLiteral("/dev/ttyS1");
    m.baud = 1200;
    m.statusLine = QStringLiteral("ri");
    m.sleepMs = 100;
    return m;
}

// Whether the window, with its frame, fits the screen.
QString screenFit(const QWidget& window)
{
    const QSize device = window.frameGeometry().size() * window.devicePixelRatioF();
    if (device.width() <= kScreenWidth && device.height() <= kScreenHeight)
        return QString();
    return QStringLiteral("%1: %2 x %3 device pixels").arg(window.windowTitle()).arg(device.width()).arg(device.height());
}

} // namespace

class PropertyLayoutTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layout_data();
    void layout();
    void serialLayout();
    void portFieldsKeepTheirTemplateGeometry();
    void chineseLengthDevicePlaceholderFits();
    void textsInEachLanguage();
    void translatedWindows_data();
    void translatedWindows();
};

void PropertyLayoutTest::layout_data()
{
    QTest::addColumn<DrawerModel>("model");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("printer");
    QTest::newRow("port model") << portModel() << int(app::CProp::EditMode) << false;
    QTest::newRow("printer model") << printerModel() << int(app::CProp::EditMode) << true;
    QTest::newRow("add mode") << portModel() << int(app::CProp::AddMode) << false;
}

// The serial drawer's fields in the places of the printer's: nothing cut, no
// two over each other, the dialog's size as a port model's.
void PropertyLayoutTest::serialLayout()
{
    DrawerModel model = serialModel();
    RecordingMessages messages;
    app::CProp prop(nullptr, app::CProp::EditMode, model, messages);
    prop.show();
    QVERIFY(QTest::qWaitForWindowExposed(&prop));
    const app::DialogUnits du(prop.font());
    QCOMPARE(prop.size(), QSize(du.x(262), du.y(220)));
    for (const int id : {app::IDC_TRIGGER, app::IDC_WARMUP, app::IDC_POWER, app::IDC_STATUS_LINE})
        QVERIFY(prop.controls().item(id)->isVisibleTo(&prop));
    const QStringList problems = layoutProblems(prop, shownControls(prop));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void PropertyLayoutTest::layout()
{
    QFETCH(DrawerModel, model);
    QFETCH(int, mode);
    QFETCH(bool, printer);
    RecordingMessages messages;
    app::CProp prop(nullptr, mode, model, messages);
    prop.show();
    QVERIFY(QTest::qWaitForWindowExposed(&prop));

    for (const bool printerShown : {printer, !printer}) {
        // The connection is switched the second time round: the dialog keeps its size.
        prop.controls().item<QComboBox>(app::IDC_CONNECTION)->setCurrentIndex(printerShown ? 1 : 0);
        const qreal ratio = prop.devicePixelRatioF();
        const QSize device = prop.frameGeometry().size() * ratio;
        qInfo("%s: %d x %d device pixels", printerShown ? "printer fields" : "port fields", device.width(),
              device.height());
        QVERIFY2(device.width() <= kScreenWidth && device.height() <= kScreenHeight,
                 qPrintable(QStringLiteral("%1 x %2 device pixels").arg(device.width()).arg(device.height())));

        const auto shown = [&](int id) { return prop.controls().item(id)->isVisibleTo(&prop); };
        for (const int id : kPortOnly) {
            QCOMPARE(shown(id), !printerShown);
            QCOMPARE(prop.controls().item(id)->isEnabled(), !printerShown);
            for (QWidget* label : prop.controls().labelsOf(id))
                QCOMPARE(label->isVisibleTo(&prop), !printerShown);
        }
        for (const int id : kPrinterOnly) {
            QCOMPARE(shown(id), printerShown);
            for (QWidget* label : prop.controls().labelsOf(id))
                QCOMPARE(label->isVisibleTo(&prop), printerShown);
        }
        for (const int id : kShared)
            QVERIFY(shown(id));

        // Nothing shown is cut, and no two shown controls overlap.
        std::vector<QWidget*> visible;
        for (QWidget* w : prop.controls().inOrder()) {
            if (!w->isVisibleTo(&prop))
                continue;
            QVERIFY2(cutText(w).isEmpty(), qPrintable(cutText(w)));
            QVERIFY2(prop.rect().contains(w->geometry()), qPrintable(w->objectName()));
            for (QWidget* other : visible) {
                QVERIFY2(!other->geometry().intersects(w->geometry()),
                         qPrintable(other->objectName() + QStringLiteral(" and ") + w->objectName()));
            }
            visible.push_back(w);
        }
    }
}

void PropertyLayoutTest::portFieldsKeepTheirTemplateGeometry()
{
    DrawerModel model = portModel();
    RecordingMessages messages;
    app::CProp prop(nullptr, app::CProp::EditMode, model, messages);
    const app::DialogUnits du(prop.font());
    QCOMPARE(prop.size(), QSize(du.x(262), du.y(220)));
    // The template's own controls: OK, Cancel and the port fields with their
    // labels, before the connection section.
    const auto& controls = prop.controls().inOrder();
    const auto& rows = app::kPropertyDialogTemplate.controls;
    for (std::size_t i = 0; i < rows.size() && rows[i].id != app::IDC_CONNECTION; ++i) {
        if (rows[i].kind == app::ControlKind::StaticLeft && rows[i].labels == app::IDC_CONNECTION)
            break;
        QCOMPARE(controls[i]->geometry(), du.rect(rows[i].x, rows[i].y, rows[i].w, rows[i].h));
    }
}

void PropertyLayoutTest::chineseLengthDevicePlaceholderFits()
{
    const QFont chinese(QStringLiteral("WenQuanYi Micro Hei"));
    if (!QFontDatabase::families().contains(QStringLiteral("WenQuanYi Micro Hei")))
        QSKIP("fonts-wqy-microhei is not installed");
    const QFont before = QApplication::font();
    QApplication::setFont(chinese);
    DrawerModel model = printerModel();
    RecordingMessages messages;
    app::CProp prop(nullptr, app::CProp::EditMode, model, messages);
    prop.show();
    // The placeholder as zh_TW will have it ("/dev/usb/lp0 or tcp:HOST:9100").
    QComboBox* device = prop.controls().item<QComboBox>(app::IDC_DEVICE);
    device->lineEdit()->setPlaceholderText(QStringLiteral("/dev/usb/lp0 或 tcp:主機:9100"));
    device->lineEdit()->clear();
    QApplication::setFont(before);
    QVERIFY2(cutText(device).isEmpty(), qPrintable(cutText(device)));
}

void PropertyLayoutTest::textsInEachLanguage()
{
    // A text of each kind: a template's, the About entry (Traditional Chinese
    // in the code, Simplified only under zh_CN), a sentence with an argument
    // and one joined to "Try --help.".
    struct Case {
        const char* name;
        std::function<QString()> text;
        QString english, traditional, simplified;
    };
    const auto output = [](QStringList arguments) {
        arguments.prepend(QStringLiteral("kestrune"));
        return [arguments] { return app::parseStartOptions(arguments).output; };
    };
    const auto button = [] {
        for (const app::ControlTemplate& c : app::kMainDialogTemplate.controls) {
            if (c.id == app::IDC_OPEN_DRAWER1)
                return app::templateText(c.text);
        }
        return QString();
    };
    const Case cases[] = {
        {"button", button,
         QStringLiteral("OPEN CASHDRAWER1"), QStringLiteral("開啟錢箱 1"), QStringLiteral("打开钱箱 1")},
        {"about entry", [] { return app::templateText(app::kAboutMenuText); },
         QStringLiteral("&About Kestrune..."), QStringLiteral("關於 Kestrune(&A)..."),
         QStringLiteral("关于 Kestrune(&A)...")},
        {"argument", output({QStringLiteral("extra")}), QStringLiteral("Unexpected argument: extra\nTry --help.\n"),
         QStringLiteral("多餘的參數：extra\n請參閱 --help。\n"), QStringLiteral("多余的参数：extra\n请参阅 --help。\n")},
        {"empty value", output({QStringLiteral("--settings=")}),
         QStringLiteral("--settings needs a file name\nTry --help.\n"),
         QStringLiteral("--settings 需要一個檔名\n請參閱 --help。\n"), QStringLiteral("--settings 需要一个文件名\n请参阅 --help。\n")},
    };
    for (const Case& c : cases) {
        QCOMPARE(c.text(), c.english);
        {
            ScopedTranslations zh(QStringLiteral("zh_TW"));
            QVERIFY(zh.loaded());
            QVERIFY2(c.text() == c.traditional, c.name);
        }
        {
            ScopedTranslations zh(QStringLiteral("zh_CN"));
            QVERIFY2(c.text() == c.simplified, c.name);
        }
        QVERIFY2(c.text() == c.english, c.name);  // English again once the translators are gone
    }
}

void PropertyLayoutTest::translatedWindows_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("openDrawer1");   // the main dialog's first button
    QTest::addColumn<QString>("propertyTitle");
    QTest::addColumn<QString>("drawerTestTitle");
    QTest::addColumn<QString>("portMonitorTitle");
    QTest::newRow("English") << QString() << QStringLiteral("OPEN CASHDRAWER1") << QStringLiteral("Property")
                             << QStringLiteral("Drawer test - Alpha")
                             << QStringLiteral("Kestrune port monitor (simulated)");
    QTest::newRow("zh_TW") << QStringLiteral("zh_TW") << QStringLiteral("開啟錢箱 1") << QStringLiteral("屬性")
                           << QStringLiteral("錢箱測試 - Alpha") << QStringLiteral("Kestrune 連接埠監視器（模擬）");
    QTest::newRow("zh_CN") << QStringLiteral("zh_CN") << QStringLiteral("打开钱箱 1") << QStringLiteral("属性")
                           << QStringLiteral("钱箱测试 - Alpha") << QStringLiteral("Kestrune 端口监视器（模拟）");
}

void PropertyLayoutTest::translatedWindows()
{
    QFETCH(QString, language);
    QFETCH(QString, openDrawer1);
    QFETCH(QString, propertyTitle);
    QFETCH(QString, drawerTestTitle);
    QFETCH(QString, portMonitorTitle);
    ScopedTranslations zh(language);
    QVERIFY(zh.loaded() || language.isEmpty());
    // A Chinese locale makes fontconfig answer the CJK font for the
    // application's font, Latin letters included (and with them the dialog
    // units); here the locale is not Chinese, so the font is set.
    const QFont before = QApplication::font();
    const QString cjk = QStringLiteral("WenQuanYi Micro Hei");
    if (!language.isEmpty()) {
        if (!QFontDatabase::families().contains(cjk))
            QSKIP("fonts-wqy-microhei is not installed");
        QFont font(cjk);
        font.setPointSizeF(before.pointSizeF());
        QApplication::setFont(font);
    }
    const auto restoreFont = qScopeGuard([&] { QApplication::setFont(before); });

    // The main dialog, and the drawer test window it opens.
    DialogRig rig("zeta-then-alpha.ini");
    rig.start();
    QCOMPARE(rig.dlg->button(app::IDC_OPEN_DRAWER1)->text(), openDrawer1);
    QVERIFY2(screenFit(*rig.dlg).isEmpty(), qPrintable(screenFit(*rig.dlg)));
    const QStringList mainProblems = layoutProblems(*rig.dlg, shownControls(*rig.dlg));
    QVERIFY2(mainProblems.isEmpty(), qPrintable(mainProblems.join(QLatin1Char('\n'))));

    rig.dlg->openDrawerTest();
    app::DrawerTestWindow* window = rig.dlg->drawerTestWindow();
    QVERIFY(window && QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowTitle(), drawerTestTitle);
    QVERIFY2(screenFit(*window).isEmpty(), qPrintable(screenFit(*window)));
    const QStringList testProblems = layoutProblems(*window, shownControls(*window));
    QVERIFY2(testProblems.isEmpty(), qPrintable(testProblems.join(QLatin1Char('\n'))));
    window->close();

    // The port monitor, with its input fields and buttons, and the serial
    // lines' row.
    SimulatedPrinter printer;
    TracingPrinterLinks traffic(printer, rig.trace);
    app::CPortMonitor monitor(rig.recorder, &rig.ports, rig.dlg.get());
    monitor.watchPrinters(traffic, &printer);
    monitor.setSerialModel(true);
    monitor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&monitor));
    QCOMPARE(monitor.windowTitle(), portMonitorTitle);
    QVERIFY2(screenFit(monitor).isEmpty(), qPrintable(screenFit(monitor)));
    const QStringList monitorProblems = layoutProblems(monitor, shownControls(monitor));
    QVERIFY2(monitorProblems.isEmpty(), qPrintable(monitorProblems.join(QLatin1Char('\n'))));
    monitor.close();

    // The property dialog, with the port fields, the printer's and the serial drawer's.
    for (DrawerModel model : {portModel(), printerModel(), serialModel()}) {
        RecordingMessages messages;
        app::CProp prop(nullptr, app::CProp::EditMode, model, messages);
        prop.show();
        QVERIFY(QTest::qWaitForWindowExposed(&prop));
        QCOMPARE(prop.windowTitle(), propertyTitle);
        QVERIFY2(screenFit(prop).isEmpty(), qPrintable(screenFit(prop)));
        const QStringList problems = layoutProblems(prop, shownControls(prop));
        QVERIFY2(problems.isEmpty(), qPrintable(model.name + QLatin1Char('\n') + problems.join(QLatin1Char('\n'))));
    }
}

QTEST_MAIN(PropertyLayoutTest)
#include "property_layout_test.moc"
