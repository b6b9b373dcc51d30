#include "app/CKestruneApp.h"

#include "app/AppIcon.h"
#include "app/CKestruneDlg.h"
#include "app/CPortMonitor.h"
#include "app/MessageBoxMessages.h"
#include "app/Screenshots.h"
#include "app/SettingsToolTip.h"
#include "core/PortStack.h"
#include "ports/Wait.h"
#include "settings/ini/IniFile.h"
#include <QTimer>

#include <cstdio>

namespace kestrune::app {
namespace {

void printError(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
}

} // namespace

CKestruneApp::CKestruneApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationVersion(QStringLiteral(KESTRUNE_VERSION));
    setWindowIcon(appIcon());
}

int CKestruneApp::InitInstance(const StartOptions& options)
{
    PortStack stack(options.simulate || options.simulatePorts, options.simulate);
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

    if (!options.screenshotDir.isEmpty())
        return writeScreenshots(dlg, messages, options.screenshotDir) ? 0 : 1;

    if (stack.simulated())
        QTimer::singleShot(0, &dlg, [&dlg] { dlg.showPortMonitor(false); });  // once the window is up
    dlg.DoModal();  // its result means nothing here
    return 0;
}

} // namespace kestrune::app
