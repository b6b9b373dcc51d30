#include "app/Screenshots.h"

#include "app/CAboutDlg.h"
#include "app/CKestruneDlg.h"
#include "app/CPortMonitor.h"
#include "app/CProp.h"
#include "app/CodePageLine.h"
#include "app/DrawerTestWindow.h"
#include "app/Templates.h"
#include "model/PrinterSettings.h"
#include "ports/SimulatedDrawer.h"
#include "ports/SimulatedPortAccess.h"
#include "settings/ini/IniFile.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QEventLoop>
#include <QPainter>
#include <QPixmap>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace kestrune::app {
namespace {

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

// Lets the event loop run for ms milliseconds (the pulse runs meanwhile).
void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void waitUntilIdle(CKestruneDlg& dlg)
{
    QElapsedTimer timer;
    timer.start();
    while (dlg.commandRunning() && timer.elapsed() < 20000)
        runEventsFor(20);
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
// of 3 s (in memory only), with its progress and Stop button.
bool writePulseInProgress(CKestruneDlg& dlg, const QDir& out)
{
    DrawerModel* const current = dlg.core().currentModel();
    if (!current)
        return true;
    const std::uint32_t sleepMs = current->sleepMs;
    current->sleepMs = 3000;
    dlg.show();
    dlg.runCommand(dlg.core().commands().prepareOpenDrawer(1));
    runEventsFor(1250);
    bool ok = true;
    if (QProgressDialog* progress = dlg.progressDialog())
        ok = savePixmap(besideEachOther(dlg, *progress), out, QStringLiteral("pulse.png"));
    dlg.stopCommand();
    waitUntilIdle(dlg);
    current->sleepMs = sleepMs;
    dlg.hide();
    return ok;
}

// The monitor after a pulse of the selected model as it is.
bool writeMonitor(CKestruneDlg& dlg, const QDir& out)
{
    CPortMonitor* monitor = dlg.portMonitor();
    if (!monitor)
        return true;
    dlg.show();
    dlg.runCommand(dlg.core().commands().prepareOpenDrawer(1));
    waitUntilIdle(dlg);
    dlg.showPortMonitor();
    monitor->resize(600, 460);
    runEventsFor(100);  // the records reach the monitor through its event queue
    const bool ok = save(*monitor, out, QStringLiteral("monitor.png"));
    dlg.hide();
    return ok;
}

// The drawer test window in the middle of a run, as it asks for the drawer
// to be closed: on a bus and a drawer of its own (one pulse in four leaves
// it shut), so nothing of the program's simulated bus changes.
bool writeDrawerTest(const DrawerModel* current, const QDir& out)
{
    if (!current || isPrinterModel(*current))
        return true;
    SimulatedPortAccess bus;
    DrawerBehaviour behaviour;
    behaviour.openMs = 60;
    behaviour.closeAfterMs = 150;
    behaviour.failEvery = 4;
    SimulatedDrawer drawer(bus, behaviour);
    DrawerModel model = *current;
    model.sleepMs = std::min<std::uint32_t>(model.sleepMs, 50);
    drawer.wire({model.openAddr, model.closeValue, model.statusAddr, model.statusMask});

    DrawerTestWindow window(drawer, nullptr, QString());
    window.setModel(model);
    CycleSettings settings;
    settings.count = 12;
    settings.open.withinMs = 200;
    settings.pauseMs = 0;
    window.setSettings(settings);
    window.resize(460, 640);
    window.show();
    window.start();
    QElapsedTimer timer;
    timer.start();
    while (window.running() && !(window.rows()->count() >= 9 && window.prompt()->isVisible())
           && timer.elapsed() < 20000)
        runEventsFor(5);
    const bool ok = savePixmap(window.grab(), out, QStringLiteral("drawer-test.png"));
    window.stop();
    window.job().waitForFinished();
    return ok;
}

// A main window of its own, on a settings file that Traditional Chinese
// Windows wrote in Big5, read in the windows-1252 an English locale guesses:
// the line that offers to read it in Big5. The program's own window, its
// current model and code page are as they were afterwards.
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

// Stands in for a scan: the chooser as a machine with a USB printer, a
// USB serial adapter and a serial port shows it.
std::vector<FoundPrinterDevice> exampleDevices()
{
    return {{QStringLiteral("/dev/usb/lp0"), QStringLiteral("USB printer"), QStringLiteral("04b8:0202 EPSON TM-T88V")},
            {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("USB serial"), QStringLiteral("0403:6001 FTDI FT232R")},
            {QStringLiteral("/dev/ttyS0"), QStringLiteral("serial port"), QStringLiteral("I/O 0x3F8, IRQ 4")}};
}

// The property dialog of a printer model with its Device list open.
bool writeDeviceChooser(CProp& prop, const QDir& out)
{
    prop.show();
    auto* device = prop.controls().item<QComboBox>(IDC_DEVICE);
    device->showPopup();
    runEventsFor(100);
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

} // namespace

bool writeScreenshots(CKestruneDlg& dlg, UserMessages& messages, const QString& dir)
{
    QDir out(dir);
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(dir));
        return false;
    }
    dlg.OnInitDialog();
    bool ok = save(dlg, out, QStringLiteral("main.png"));

    {
        // A copy, so that nothing of the loaded model changes.
        DrawerModel shown = dlg.core().currentModel() ? *dlg.core().currentModel() : DrawerModel{};
        CProp prop(&dlg, CProp::EditMode, shown, messages);
        ok = save(prop, out, QStringLiteral("property.png")) && ok;
    }

    // The first receipt-printer model, if the file has one.
    const ModelTable& table = dlg.core().table();
    for (int i = 0; i < table.names().size(); ++i) {
        if (const DrawerModel* m = table.slot(i); m && isPrinterModel(*m)) {
            DrawerModel printer = *m;
            CProp printerProp(&dlg, CProp::EditMode, printer, messages);
            printerProp.setDeviceChooser(exampleDevices, dlg.core().commands().printerLinks());
            ok = save(printerProp, out, QStringLiteral("property-printer.png")) && ok;
            ok = writeDeviceChooser(printerProp, out) && ok;
            break;
        }
    }

    CAboutDlg about(&dlg);
    ok = save(about, out, QStringLiteral("about.png")) && ok;

    ok = writePulseInProgress(dlg, out) && ok;
    ok = writeMonitor(dlg, out) && ok;
    ok = writeDrawerTest(dlg.core().currentModel(), out) && ok;
    ok = writeCodePageLine(messages, out) && ok;
    return ok;
}

} // namespace kestrune::app
