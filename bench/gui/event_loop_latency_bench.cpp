// How well the main window answers while a pulse runs. A thread posts a
// time-stamped call to the window's thread every 2 ms; the time until the
// call runs is the event loop's latency. Measured for one second with the
// window idle, then through a 2 s OPEN CASHDRAWER1 pulse on the simulated bus
// (the real wait, the progress box and the port monitor up, as in use), on
// the offscreen platform. Also counted: how often the progress box painted.
// For comparison, the same pulse run on the window's own thread (as a plain
// blocking call would) shows what the window went through before.
//
//   event_loop_latency_bench            prints the table; exit 0
// Goal: p99 under 20 ms during the pulse (reported, not enforced).

#include "app/CKestruneDlg.h"
#include "app/CPortMonitor.h"
#include "app/Templates.h"
#include "core/UserMessages.h"
#include "ports/SimulatedPortAccess.h"
#include "ports/TracingPortAccess.h"
#include "ports/Wait.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

using namespace kestrune;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::uint32_t kPulseMs = 2000;
constexpr auto kPingEvery = std::chrono::milliseconds(2);
constexpr double kGoalP99Ms = 20.0;

class SilentMessages final : public UserMessages {
public:
    void showMessage(const QString& text, const QString&) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
};

// Posts stamped calls to `target`'s thread until stopped; each call records
// how long it waited.
class Pinger {
public:
    explicit Pinger(QObject* target) : m_target(target) {}
    ~Pinger() { stop(); }

    void start()
    {
        m_running = true;
        m_thread = std::thread([this] {
            while (m_running) {
                const Clock::time_point sent = Clock::now();
                QMetaObject::invokeMethod(
                    m_target,
                    [this, sent] {
                        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
                        std::lock_guard lock(m_mutex);
                        m_samples.push_back(ms);
                    },
                    Qt::QueuedConnection);
                std::this_thread::sleep_for(kPingEvery);
            }
        });
    }
    void stop()
    {
        m_running = false;
        if (m_thread.joinable())
            m_thread.join();
    }
    std::vector<double> take()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_samples, {});
    }

private:
    QObject* m_target;
    std::atomic<bool> m_running{false};
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<double> m_samples;
};

void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double quantile(const std::vector<double>& sorted, double q)
{
    if (sorted.empty())
        return 0;
    return sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))];
}

void printRow(const char* phase, std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    std::printf("%-22s %8zu %9.3f %9.3f %9.3f %9.3f\n", phase, samples.size(), quantile(samples, 0.5),
                quantile(samples, 0.9), quantile(samples, 0.99), samples.empty() ? 0.0 : samples.back());
}

struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("cashdrawer.ini"));
    QFile file(settings);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write(QStringLiteral("[Bench]\nGPIO=1\ninitGPIO=2E,87,2E,07\nopenaddr=48F\nopen1=8\nclose=0\n"
                              "status=48F\nstatusmask=10\nsleep=%1\n")
                   .arg(kPulseMs)
                   .toLatin1());
    file.close();

    SimulatedPortAccess bus;
    TracingPortAccess records(bus);
    MonotonicWait wait;
    SilentMessages messages;
    app::CKestruneDlg dlg(records, wait, messages, settings);
    dlg.setPortMonitor(new app::CPortMonitor(records, &bus, &dlg));
    dlg.OnInitDialog();
    dlg.show();
    dlg.showPortMonitor();
    runEventsFor(200);

    Pinger pinger(&dlg);
    pinger.start();
    runEventsFor(1000);
    const std::vector<double> idle = pinger.take();

    PaintCounter painted;
    QTimer::singleShot(0, &dlg, [&] {
        if (QProgressDialog* progress = dlg.progressDialog())
            progress->installEventFilter(&painted);
    });
    const Clock::time_point start = Clock::now();
    dlg.button(app::IDC_OPEN_DRAWER1)->click();
    while (dlg.commandRunning())
        runEventsFor(5);
    const double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    runEventsFor(50);  // the calls posted in the pulse's last moments
    const std::vector<double> during = pinger.take();

    // The same pulse as a blocking call on the window's thread.
    dlg.core().commands().OnOpenDrawer1();
    runEventsFor(50);
    const std::vector<double> blocking = pinger.take();
    pinger.stop();

    // The first pulse's open and close write: the 3rd and 4th write (after
    // two GPIO set-up writes).
    const auto rs = bus.records();
    double pulseMs = 0;
    if (rs.size() >= 4)
        pulseMs = std::chrono::duration<double, std::milli>(rs[3].at - rs[2].at).count();

    std::printf("Event-loop latency of the main window (ms; one call posted every %lld ms)\n",
                static_cast<long long>(kPingEvery.count()));
    std::printf("%-22s %8s %9s %9s %9s %9s\n", "phase", "samples", "p50", "p90", "p99", "max");
    printRow("idle, 1 s", idle);
    printRow("during a 2 s pulse", during);
    printRow("same, blocking (before)", blocking);
    std::printf("pulse measured on the bus: %.3f ms; command took %.1f ms; progress box painted %d times\n",
                pulseMs, took, painted.paints);
    std::vector<double> sorted = during;
    std::sort(sorted.begin(), sorted.end());
    const double p99 = quantile(sorted, 0.99);
    if (!sorted.empty() && p99 < kGoalP99Ms)
        std::printf("Goal met: p99 %.3f ms during the pulse (goal: under %.0f ms).\n", p99, kGoalP99Ms);
    else
        std::printf("Goal NOT met: p99 %.3f ms during the pulse (goal: under %.0f ms).\n", p99, kGoalP99Ms);
    return sorted.empty() ? 1 : 0;
}
