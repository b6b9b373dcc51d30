#include "app/CKestruneApp.h"

#include "app/AppIcon.h"
#include "app/CKestruneDlg.h"
#include "app/CPortMonitor.h"
#include "app/MessageBoxMessages.h"
#include "app/Screenshots.h"
#include "core/PortStack.h"
#include "ports/Wait.h"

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

    MonotonicWait wait;
    MessageBoxMessages messages;
    CKestruneDlg dlg(stack.ports(), wait, messages);
    dlg.core().commands().setPrinterLinks(&stack.printers());
    messages.setOwner(&dlg);

    if (!options.screenshotDir.isEmpty())
        return writeScreenshots(dlg, messages, options.screenshotDir) ? 0 : 1;

    if (SimulatedPortAccess* bus = stack.simulated()) {
        // Shown once the main dialog is up, beside it.
        auto* monitor = new CPortMonitor(*bus, &dlg);
        if (SimulatedPrinter* printer = stack.simulatedPrinter())
            monitor->watchPrinter(*printer);
        QTimer::singleShot(0, monitor, [monitor, &dlg] {
            monitor->move(dlg.frameGeometry().topRight() + QPoint(8, 0));
            monitor->show();
        });
    }
    dlg.DoModal();  // its result means nothing here
    return 0;
}

} // namespace kestrune::app
