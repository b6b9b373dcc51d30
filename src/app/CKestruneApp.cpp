#include "app/CKestruneApp.h"

#include "app/AppIcon.h"
#include "app/CKestruneDlg.h"
#include "app/CPortMonitor.h"
#include "app/MessageBoxMessages.h"
#include "app/Screenshots.h"
#include "app/SettingsToolTip.h"
#include "drawer/TracingPortAccess.h"
#include "drawer/LinuxPortAccess.h"
#include "drawer/SimulatedPortAccess.h"
#include "drawer/Wait.h"
#include "settings/ini/IniFile.h"

#include <QFile>
#include <QTimer>

#include <cstdio>
#include <memory>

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
    QFile traceFile(options.traceFile);
    if (!options.traceFile.isEmpty()
        && !traceFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        printError(QStringLiteral("Cannot write the trace file %1: %2\n")
                       .arg(options.traceFile, traceFile.errorString()));
        return 1;
    }
    QIODevice* trace = traceFile.isOpen() ? &traceFile : nullptr;

    // The port back end: a simulated bus or the real ports, traced on request.
    std::unique_ptr<SimulatedPortAccess> simulated;
    std::unique_ptr<LinuxPortAccess> real;
    PortAccess* ports = nullptr;
    if (options.simulate) {
        simulated = std::make_unique<SimulatedPortAccess>();
        ports = simulated.get();
    } else {
        real = std::make_unique<LinuxPortAccess>();
        ports = real.get();
    }
    std::unique_ptr<TracingPortAccess> traced;
    if (trace) {
        traced = std::make_unique<TracingPortAccess>(*ports, *trace);
        ports = traced.get();
    }

    // Files that are not UTF-8 read in this code page; the settings file is
    // the one --settings names, else ./cashdrawer.ini, else the one in the
    // configuration folder.
    ini::setLegacyEncoding({options.codePage.codePage, options.codePage.chosen()});
    const SettingsLocation settings = findSettingsFile(options.settingsFile);
    SettingsToolTip toolTip(settings, options.codePage);

    MonotonicWait wait;
    MessageBoxMessages messages;
    CKestruneDlg dlg(*ports, wait, messages, settings.path);
    messages.setOwner(&dlg);
    toolTip.watch(&dlg);

    if (!options.screenshotDir.isEmpty())
        return writeScreenshots(dlg, messages, options.screenshotDir) ? 0 : 1;

    if (options.quitAfterShow) {
        QTimer::singleShot(0, &dlg, &QDialog::reject);  // runs once the window is up
    } else if (simulated) {
        // Shown once the main dialog is up, beside it.
        auto* monitor = new CPortMonitor(*simulated, &dlg);
        QTimer::singleShot(0, monitor, [monitor, &dlg] {
            monitor->move(dlg.frameGeometry().topRight() + QPoint(8, 0));
            monitor->show();
        });
    }
    dlg.DoModal();  // its result means nothing here
    return 0;
}

} // namespace kestrune::app
