// How long OPEN CASHDRAWER takes on a serial receipt printer: the time from
// the command to the last byte of the kick arriving at the far end of a
// pseudo-terminal pair (the printer's side), with the real serial link
// (open, raw settings, write, drain, settings put back). Reported as min,
// median and p99 over 200 commands, per speed.

#include "drawer/DrawerCommands.h"
#include "drawer/printer/SystemPrinterLinks.h"
#include "ports/SimulatedPortAccess.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace kestrune;
using Clock = std::chrono::steady_clock;

namespace {

// The printer's side: a thread that reads the master and notes when the
// awaited number of bytes is complete.
class PtyPrinterSide {
public:
    PtyPrinterSide()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[128] = {};
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0
            || ::ptsname_r(m_master, name, sizeof name) != 0)
            throw std::runtime_error("no pseudo-terminal");
        m_slavePath = QString::fromLocal8Bit(name);
        // Held open so the pair lives between commands.
        m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    }
    ~PtyPrinterSide()
    {
        ::close(m_slave);
        ::close(m_master);
    }
    const QString& device() const { return m_slavePath; }

    // Reads until n bytes came or the time is up; when the last one came.
    Clock::time_point readBytes(int n)
    {
        int got = 0;
        char buffer[64];
        while (got < n) {
            pollfd p{m_master, POLLIN, 0};
            if (::poll(&p, 1, 3000) <= 0)
                throw std::runtime_error("the kick did not arrive");
            const long r = ::read(m_master, buffer, sizeof buffer);
            if (r > 0)
                got += static_cast<int>(r);
        }
        return Clock::now();
    }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
};

class NoWait final : public Wait {
public:
    bool waitMs(std::uint32_t) override { return true; }
};

void BM_KickToLastByte(benchmark::State& state)
{
    PtyPrinterSide printer;
    SimulatedPortAccess bus;
    NoWait wait;
    ModelTable table;
    SortedModelList list;
    SystemPrinterLinks links;
    DrawerCommands commands(table, list, bus, wait);
    commands.setPrinterLinks(&links);
    DrawerModel model;
    model.name = QStringLiteral("Receipt");
    model.connection = QStringLiteral("printer");
    model.device = printer.device();
    model.baud = static_cast<std::uint32_t>(state.range(0));
    model.sleepMs = 200;
    table.setLoaded(0, model.name, model);
    list.addItem(model.name);
    list.selectPosition(0);

    std::vector<double> us;
    for (auto _ : state) {
        Clock::time_point arrived;
        std::thread reader([&] { arrived = printer.readBytes(5); });
        const Clock::time_point start = Clock::now();
        const CommandResult r = commands.OnOpenDrawer1();
        reader.join();
        if (!r.ok()) {
            state.SkipWithError(r.message.toStdString().c_str());
            return;
        }
        const double elapsed = std::chrono::duration<double, std::micro>(arrived - start).count();
        state.SetIterationTime(elapsed / 1e6);
        us.push_back(elapsed);
    }
    std::sort(us.begin(), us.end());
    const auto at = [&](double q) { return us[static_cast<std::size_t>(q * static_cast<double>(us.size() - 1))]; };
    state.counters["min_us"] = us.front();
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = us.back();
}

BENCHMARK(BM_KickToLastByte)->Arg(9600)->Arg(115200)->Iterations(200)->UseManualTime()->Unit(
    benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
