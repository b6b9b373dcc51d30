#include "Screenshots.h"

#include "app/CAboutDlg.h"
#include "app/CKestruneDlg.h"
#include "app/CPortMonitor.h"
#include "app/CProp.h"
#include "app/DrawerTestWindow.h"
#include "app/Templates.h"
#include "core/PortStack.h"
#include "model/PrinterSettings.h"
#include "ports/SimulatedDrawer.h"
#include "ports/SimulatedPortAccess.h"
#include "ports/Wait.h"
#include "settings/ini/IniFile.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace kestrune::screenshots {
namespace {

using app::CKestruneDlg;
using app::CProp;

// Every message goes to standard error: a message box would wait for a
// click nobody makes.
class PrintedMessages final : public UserMessages {
public:
    void showMessage(const QString& text, const QString& detail) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(detail.isEmpty() ? text : text + QLatin1Char('\n') + detail));
    }
};

bool savePixmap(const QPixmap& pixmap, const QDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    const bool ok = pixmap.save(path, "PNG");
    if (!ok)
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return ok;
}

bool save(QWidget& w, const QDir& dir, const QString& name)
{
    w.show();
    w.activateWindow();
    const bool ok = savePixmap(w.grab(), dir, name);
    w.hide();
    return ok;
}

// Lets the event loop run for ms milliseconds: a picture of something that
// moves (a pulse's progress) is taken at a moment of it.
void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until the window's command has reported its end.
void waitForCommand(CKestruneDlg& dlg)
{
    if (!dlg.commandRunning())
        return;
    QEventLoop loop;
    QObject::connect(&dlg.job(), &app::CommandJob::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

// Two windows side by side as a desktop would show them, with a little
// desktop around them.
QPixmap besideEachOther(QWidget& left, QWidget& right)
{
    constexpr int kGap = 16;
    const QPixmap a = left.grab();
    const QPixmap b = right.grab();
    const qreal dpr = a.devicePixelRatio();
    const QSize sizeA = a.deviceIndependentSize().toSize();
    const QSize sizeB = b.deviceIndependentSize().toSize();
    QPixmap canvas(QSize(kGap * 3 + sizeA.width() + sizeB.width(),
                         kGap * 2 + std::max(sizeA.height(), sizeB.height())) * dpr);
    canvas.setDevicePixelRatio(dpr);
    canvas.fill(QColor(0xd5, 0xda, 0xe1));
    QPainter p(&canvas);
    p.drawPixmap(kGap, kGap, a);
    p.drawPixmap(kGap * 2 + sizeA.width(), kGap, b);
    return canvas;
}

// The main window while OPEN CASHDRAWER1 of the selected model runs a pulse
// of 3 s, with its progress and Stop button: the window's own command, run
// on a copy of the model with the longer pulse, so the loaded model stays
// as the file has it.
bool writePulseInProgress(CKestruneDlg& dlg, const QDir& out)
{
    DrawerCommands& commands = dlg.core().commands();
    PreparedCommand pulse = commands.prepareOpenDrawer(1);
    const DrawerModel* selected = commands.selectedModel();
    if (!pulse.runnable() || pulse.waitsForDevice || !selected)
        return true;
    DrawerModel longer = *selected;
    longer.sleepMs = 3000;
    pulse.pulseMs = longer.sleepMs;
    pulse.run = [&commands, longer] { return commands.openDrawer(longer, 1); };
    pulse.runIfBusFree = {};
    dlg.show();
    dlg.runCommand(pulse);
    runEventsFor(1250);
    bool ok = true;
    if (QProgressDialog* progress = dlg.progressDialog())
        ok = savePixmap(besideEachOther(dlg, *progress), out, QStringLiteral("pulse.png"));
    dlg.stopCommand();
    waitForCommand(dlg);
    dlg.hide();
    return ok;
}

// The monitor after a pulse of the selected model as it is.
bool writeMonitor(CKestruneDlg& dlg, const QDir& out)
{
    app::CPortMonitor* monitor = dlg.portMonitor();
    if (!monitor)
        return true;
    dlg.show();
    dlg.runCommand(dlg.core().commands().prepareOpenDrawer(1));
    waitForCommand(dlg);
    dlg.showPortMonitor();
    monitor->resize(600, 460);
    runEventsFor(100);  // the records reach the monitor through its event queue
    const bool ok = save(*monitor, out, QStringLiteral("monitor.png"));
    dlg.hide();
    return ok;
}

// The drawer test window in the middle of a run, as it asks for the drawer
// to be closed: on a bus and a drawer of its own (one pulse in four leaves
// it shut), so nothing of the main window's bus changes.
bool writeDrawerTest(const DrawerModel* selected, const QDir& out)
{
    if (!selected || isPrinterModel(*selected))
        return true;
    SimulatedPortAccess bus;
    DrawerBehaviour behaviour;
    behaviour.openMs = 60;
    behaviour.closeAfterMs = 150;
    behaviour.failEvery = 4;
    SimulatedDrawer drawer(bus, behaviour);
    DrawerModel model = *selected;
    model.sleepMs = std::min<std::uint32_t>(model.sleepMs, 50);
    drawer.wire({model.openAddr, model.closeValue, model.statusAddr, model.statusMask});

    app::DrawerTestWindow window(drawer, nullptr, QString());
    window.setModel(model);
    CycleSettings settings;
    settings.count = 12;
    settings.open.withinMs = 200;
    settings.pauseMs = 0;
    window.setSettings(settings);
    window.resize(460, 640);
    window.show();
    // Taken when nine cycles are shown and the window asks for the drawer
    // to be closed, or when the run ends before.
    const auto wanted = [&window] { return window.rows()->count() >= 9 && window.prompt()->isVisible(); };
    QEventLoop loop;
    QObject::connect(&window.job(), &app::DrawerTestJob::phaseChanged, &loop, [&] {
        if (wanted())
            loop.quit();
    });
    QObject::connect(&window.job(), &app::DrawerTestJob::finished, &loop, &QEventLoop::quit);
    window.start();
    if (window.running())
        loop.exec();
    const bool ok = savePixmap(window.grab(), out, QStringLiteral("drawer-test.png"));
    window.stop();
    window.job().waitForFinished();
    return ok;
}

// A main window of its own, on a settings file that Traditional Chinese
// Windows wrote in Big5, read in the windows-1252 an English locale guesses:
// the line that offers to read it in Big5. The code page of the run is as it
// was afterwards.
bool writeCodePageLine(UserMessages& messages, const QDir& out)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cashdrawer.ini"));
    QFile file(path);
    // A comment and the models [收銀機錢箱] and [印表機錢箱], in Big5.
    if (!file.open(QIODevice::WriteOnly)
        || file.write("; \xbf\xfa\xbd\x63\xb3\x5d\xa9\x77\r\n"
                      "[\xa6\xac\xbb\xc8\xbe\xf7\xbf\xfa\xbd\x63]\r\nopenaddr=48F\r\nopen1=8\r\nstatus=48F\r\n"
                      "statusmask=10\r\n"
                      "[\xa6\x4c\xaa\xed\xbe\xf7\xbf\xfa\xbd\x63]\r\nconnection=printer\r\ndevice=/dev/usb/lp0\r\n"
                      "sleep=100\r\n") < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    file.close();
    const ini::LegacyEncoding legacy = ini::legacyEncoding();
    ini::setLegacyEncoding({ini::CodePage(), false});
    bool ok = true;
    {
        SimulatedPortAccess bus;
        MonotonicWait wait;
        CKestruneDlg window(bus, wait, messages, path);
        window.OnInitDialog();
        ok = save(window, out, QStringLiteral("codepage-line.png"));
    }
    ini::setLegacyEncoding(legacy);
    return ok;
}

// The simulated printers answer on any device: the Device list offers the
// devices the file's printer models name, as a scan of a machine with them
// would list them.
std::vector<FoundPrinterDevice> simulatedDevices(const ModelTable& table)
{
    struct Family {
        const char* prefix;
        const char* kind;
    };
    static constexpr Family kFamilies[] = {{"/dev/usb/lp", "USB printer"},
                                           {"/dev/ttyUSB", "USB serial"},
                                           {"/dev/ttyACM", "USB serial"},
                                           {"/dev/ttyS", "serial port"}};
    std::vector<FoundPrinterDevice> devices;
    for (int i = 0; i < table.names().size(); ++i) {
        const DrawerModel* m = table.slot(i);
        if (!m || !isPrinterModel(*m))
            continue;
        for (const Family& f : kFamilies) {
            const bool listed = std::any_of(devices.begin(), devices.end(),
                                            [m](const FoundPrinterDevice& d) { return d.path == m->device; });
            if (m->device.startsWith(QLatin1String(f.prefix)) && !listed) {
                devices.push_back({m->device, QString::fromLatin1(f.kind), QStringLiteral("simulated"), false});
                break;
            }
        }
    }
    return devices;
}

// The property dialog of a printer model with its Device list open.
bool writeDeviceChooser(CProp& prop, const QDir& out)
{
    prop.show();
    auto* device = prop.controls().item<QComboBox>(app::IDC_DEVICE);
    device->showPopup();
    runEventsFor(100);  // the list opens through the event queue
    QWidget* popup = device->view()->window();
    const QRect dialogRect = prop.frameGeometry();
    const QRect all = dialogRect.united(popup->geometry());
    const QPixmap dialog = prop.grab();
    const qreal dpr = dialog.devicePixelRatio();
    QPixmap canvas(all.size() * dpr);
    canvas.setDevicePixelRatio(dpr);
    canvas.fill(QColor(0xd5, 0xda, 0xe1));
    QPainter p(&canvas);
    p.drawPixmap(prop.geometry().topLeft() - all.topLeft(), dialog);
    p.drawPixmap(popup->geometry().topLeft() - all.topLeft(), popup->grab());
    p.end();
    device->hidePopup();
    prop.hide();
    return savePixmap(canvas, out, QStringLiteral("device-chooser.png"));
}

// A serial drawer as the README's first example has it (five '@' at 1200
// baud, the switch on RI): its own fields where a printer's stand, the
// Device list offering the serial ports a scan of a machine with a USB
// serial adapter and a UART would list.
bool writeSerialProperty(CKestruneDlg& dlg, UserMessages& messages, const QDir& out)
{
    DrawerModel till;
    till.name = QStringLiteral("Till");
    till.connection = QStringLiteral("serial");
    till.device = QStringLiteral("/dev/ttyS1");
    till.baud = 1200;
    till.kick1 = QStringLiteral("40 40 40 40 40");
    till.statusLine = QStringLiteral("ri");
    till.sleepMs = 100;
    CProp prop(&dlg, CProp::EditMode, till, messages);
    prop.setDeviceChooser(
        [] {
            return std::vector<FoundPrinterDevice>{
                {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("USB serial"), QStringLiteral("simulated"), false},
                {QStringLiteral("/dev/ttyS1"), QStringLiteral("serial port"), QStringLiteral("simulated"), false}};
        },
        dlg.core().commands().printerLinks());
    return save(prop, out, QStringLiteral("property-serial.png"));
}

} // namespace

bool writeScreenshots(const QString& settingsPath, const QString& dir)
{
    QDir out(dir);
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(dir));
        return false;
    }
    // As the dialog program on --simulate: the simulated bus and printers,
    // the code page of the locale (or KESTRUNE_CODEPAGE).
    QString why;
    if (const std::optional<ini::CodePageChoice> choice = ini::chooseCodePage(std::nullopt, &why))
        ini::setLegacyEncoding({choice->codePage, choice->chosen()});
    PortStack stack(true);
    MonotonicWait wait;
    PrintedMessages messages;
    CKestruneDlg dlg(stack.ports(), wait, messages, settingsPath);
    dlg.core().commands().setPrinterLinks(&stack.printers());
    dlg.setReportOpen(true);
    auto* monitor = new app::CPortMonitor(stack.recorder(), stack.simulated(), &dlg);
    monitor->watchPrinters(stack.printerRecorder(), stack.simulatedPrinter());
    dlg.setPortMonitor(monitor);

    dlg.OnInitDialog();
    bool ok = save(dlg, out, QStringLiteral("main.png"));

    const DrawerModel* selected = dlg.core().commands().selectedModel();
    {
        // A copy: the dialog works on it, and nothing is saved.
        DrawerModel shown = selected ? *selected : DrawerModel{};
        CProp prop(&dlg, CProp::EditMode, shown, messages);
        ok = save(prop, out, QStringLiteral("property.png")) && ok;
    }

    // The first receipt-printer model, if the file has one.
    const ModelTable& table = dlg.core().table();
    for (int i = 0; i < table.names().size(); ++i) {
        if (const DrawerModel* m = table.slot(i); m && isPrinterModel(*m)) {
            DrawerModel printer = *m;
            CProp printerProp(&dlg, CProp::EditMode, printer, messages);
            printerProp.setDeviceChooser([&table] { return simulatedDevices(table); },
                                         dlg.core().commands().printerLinks());
            ok = save(printerProp, out, QStringLiteral("property-printer.png")) && ok;
            ok = writeDeviceChooser(printerProp, out) && ok;
            break;
        }
    }

    ok = writeSerialProperty(dlg, messages, out) && ok;

    app::CAboutDlg about(&dlg);
    ok = save(about, out, QStringLiteral("about.png")) && ok;

    ok = writePulseInProgress(dlg, out) && ok;
    ok = writeMonitor(dlg, out) && ok;
    ok = writeDrawerTest(selected, out) && ok;
    ok = writeCodePageLine(messages, out) && ok;
    return ok;
}

} // namespace kestrune::screenshots
