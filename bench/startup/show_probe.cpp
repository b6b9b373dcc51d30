// libkestrune_show_probe.so, preloaded (LD_PRELOAD) into a Qt program so that
// it ends the moment its first top-level window is on screen: right after the
// window's first expose event has been handled, i.e. the window is laid out,
// painted and flushed. The program itself is unchanged, so kestrune and the
// bare dialog are measured to the same point.
//
// It uses Qt's hook table (qtHookData, the interface debugging tools such as
// GammaRay use): the start-up hook runs as each application object is made,
// and installs an event filter on it.
//
// Exit status 0 when it ended the program. With KESTRUNE_SHOW_PROBE_REPORT
// set, it first writes the window's title to standard error.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

extern Q_CORE_EXPORT quintptr qtHookData[];

namespace {

// Indices into qtHookData (QtCore/private/qhooks_p.h).
constexpr int kHookDataVersion = 0;
constexpr int kStartupHook = 5;

using StartupCallback = void (*)();
StartupCallback g_previousStartup = nullptr;

class ExposeWatcher final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Expose || !watched->isWindowType())
            return false;
        auto* window = static_cast<QWindow*>(watched);
        if (!window->isVisible() || window->transientParent() != nullptr)
            return false;
        // Let the window handle this expose (paint and flush) now, then end.
        QCoreApplication::instance()->removeEventFilter(this);
        QCoreApplication::sendEvent(watched, event);
        if (!window->isExposed()) {  // not yet really on screen: wait for the next one
            QCoreApplication::instance()->installEventFilter(this);
            return true;
        }
        if (std::getenv("KESTRUNE_SHOW_PROBE_REPORT"))
            std::fprintf(stderr, "shown: \"%s\"\n", window->title().toLocal8Bit().constData());
        std::fflush(nullptr);
        std::_Exit(0);
    }
};

void onStartup()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(new ExposeWatcher);  // lives as long as the program
    if (g_previousStartup)
        g_previousStartup();
}

__attribute__((constructor)) void installProbe()
{
    if (qtHookData[kHookDataVersion] < 1)
        return;
    g_previousStartup = reinterpret_cast<StartupCallback>(qtHookData[kStartupHook]);
    qtHookData[kStartupHook] = reinterpret_cast<quintptr>(&onStartup);
}

} // namespace
