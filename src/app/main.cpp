// kestrune: the dialog program.

#include "app/CKestruneApp.h"
#include "app/StartOptions.h"
#include "app/StopSignalQuit.h"
#include "core/TextLayout.h"
#include "core/Translations.h"
#include "ports/IoPrivilege.h"
#include "ports/ProcessSignals.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace kestrune;
    // Before any thread starts, so that every thread has them.
    kestrune::installProcessSignals();
    // A window has no reader to follow: a trace or a message whose reader
    // has gone is dropped, and the window stays.
    kestrune::setBrokenPipeIgnored(true);
    // The port privilege is taken before any toolkit code runs or any file is
    // read, and only when the real ports will be used; then every capability
    // is dropped, whichever back end runs.
    if (app::usesRealPorts(argc, argv))
        acquireIoPrivilege();
    dropAllCapabilities();

    // The options are read before the window system is opened, so that
    // --help and --version work without a display.
    app::StartOptions options;
    {
        QCoreApplication probe(argc, argv);
        installTranslations();
        QCoreApplication::setApplicationVersion(QStringLiteral(KESTRUNE_VERSION));
        options = app::parseStartOptions(QCoreApplication::arguments(), helpWidth());
    }
    if (options.exitStatus) {
        std::fputs(options.output.toLocal8Bit().constData(),
                   *options.exitStatus == 0 ? stdout : stderr);
        return *options.exitStatus;
    }

    int status = 0;
    {
        app::CKestruneApp application(argc, argv);
        installTranslations();
        status = application.InitInstance(options);
    }
    // A stop signal ended the run: everything is shut down, so the process
    // now ends by that signal, as it would have without a handler.
    if (const int sig = app::StopSignalQuit::caughtSignal(); sig != 0)
        return app::endBySignal(sig);
    return status;
}
