#include "app/CKestruneApp.h"

#include "app/AppIcon.h"
#include "app/CKestruneDlg.h"
#include "app/CPortMonitor.h"
#include "app/DrawerTestWindow.h"
#include "app/MessageBoxMessages.h"
#include "app/SettingsToolTip.h"
#include "app/StopSignalQuit.h"
#include "core/PortStack.h"
#include "ports/Wait.h"
#include "settings/ini/IniFile.h"
#include <QComboBox>
#include <QTimer>

#include <cstdio>

namespace kestrune::app {
namespace {

void printError(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
}

// --simulate-drawer: the drawer sits on the ports of the selected model,
// and on those of the model a drawer test runs (which it keeps for the run).
void wireToSelection(CKestruneDlg& dlg, SimulatedDrawer& drawer)
{
    const auto wire = [&drawer](const DrawerModel& m) {
        drawer.wire({m.openAddr, m.closeValue, m.statusAddr, m.statusMask});
    };
    dlg.setBeforeDrawerTest(wire);
    QObject::connect(dlg.modelBox(), &QComboBox::currentTextChanged, &dlg, [&dlg, wire] {
        const DrawerTestWindow* test = dlg.drawerTestWindow();
        const DrawerModel* model = dlg.core().commands().selectedModel();
        if (model && !(test && test->running()))
            wire(*model);
    });
}

} // namespace

CKestruneApp::CKestruneApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationVersion(QStringLiteral(KESTRUNE_VERSION));
    setWindowIcon(appIcon());
}

int CKestruneApp::InitInstance(const StartOptions& options)
{
    // First made, last gone: a stop signal at any point below ends the run
    // cleanly (see StopSignalQuit); main then ends the process by it.
    StopSignalQuit quitOnSignal;
    PortStack stack(options.simulate || options.simulatePorts, options.simulate);
    if (options.simulatedDrawer)
        stack.simulateDrawer(*options.simulatedDrawer);
    if (!options.traceFile.isEmpty()) {
        const CommandResult traced = stack.traceTo(options.traceFile);
        if (!traced) {
            printError(traced.message + QLatin1Char('\n'));
            return 1;
        }
    }

    // Files that are not UTF-8 read in this code page; the settings file is
    // the one --settings names, else ./cashdrawer.ini, else the one in the
    // configuration folder.
    ini::setLegacyEncoding({options.codePage.codePage, options.codePage.chosen()});
    const SettingsLocation settings = findSettingsFile(options.settingsFile);
    SettingsToolTip toolTip(settings, options.codePage);

    MonotonicWait wait;
    MessageBoxMessages messages;
    CKestruneDlg dlg(stack.ports(), wait, messages, settings.path);
    dlg.core().commands().setPrinterLinks(&stack.printers());
    messages.setOwner(&dlg);
    dlg.setReportOpen(true);
    toolTip.watch(&dlg);

    // The monitor is offered in the window menu on real ports too, where it
    // only shows what was written and read; simulated, it also sets input
    // bytes and opens with the window. It shows printer traffic as well.
    auto* monitor = new CPortMonitor(stack.recorder(), stack.simulated(), &dlg);
    monitor->watchPrinters(stack.printerRecorder(), stack.simulatedPrinter());
    dlg.setPortMonitor(monitor);
    if (SimulatedDrawer* drawer = stack.simulatedDrawer())
        wireToSelection(dlg, *drawer);
    quitOnSignal.setOnStop([&dlg] {
        dlg.stopCommand();
        if (DrawerTestWindow* test = dlg.drawerTestWindow())
            test->stop();
    });

    if (stack.simulated())
        QTimer::singleShot(0, &dlg, [&dlg] { dlg.showPortMonitor(false); });  // once the window is up
    dlg.DoModal();  // its result means nothing here
    return 0;
}

} // namespace kestrune::app
