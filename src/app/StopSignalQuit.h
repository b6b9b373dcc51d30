#pragma once
// SIGINT, SIGTERM, SIGHUP and SIGQUIT end the dialog program cleanly, in
// whatever state it is: the signal is caught and handed to the window's
// thread, which stops what runs (a pulse writes its close value, a drawer
// test ends after its step) and leaves every event loop; the program then
// shuts down as after a close of the window (port access stopped, the
// trace complete), and main ends the process by the same signal, so the
// shell sees the usual status (130 for Ctrl-C, 143 for SIGTERM).
//
// A pulse holds the signals back itself (StopSignalDeferral) until its close
// value is out and then raises them again, which brings them here.

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace kestrune::app {

class StopSignalQuit final : public QObject {
    Q_OBJECT

public:
    // onStop runs on the window's thread when a signal has come, before the
    // event loops are left: it stops what runs. Signals the process was
    // started to ignore (nohup) stay ignored.
    explicit StopSignalQuit(std::function<void()> onStop = {});
    // Signals end the process by their default action again; a signal
    // caught stays recorded.
    ~StopSignalQuit() override;
    StopSignalQuit(const StopSignalQuit&) = delete;
    StopSignalQuit& operator=(const StopSignalQuit&) = delete;

    void setOnStop(std::function<void()> onStop) { m_onStop = std::move(onStop); }

    // The first signal caught in this run, or 0.
    static int caughtSignal();

private:
    void onSignal();

    std::function<void()> m_onStop;
    QSocketNotifier* m_notifier = nullptr;
    bool m_handled = false;
};

// Ends the process by `sig` with its default action (after all cleanup);
// returns 128 + sig should the process still be alive (the signal blocked).
int endBySignal(int sig);

} // namespace kestrune::app
