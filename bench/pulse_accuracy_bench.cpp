// How exact a pulse is: the time from the open write to the close write on
// the simulated bus, with the real monotonic wait, minus the length asked
// for. Reported per length as min, median and p99 of that error; and the
// same for 20 ms pulses with the trace written to a file (--trace), measured
// from the trace's own stamps.

#include "core/PortStack.h"
#include "drawer/DrawerCommands.h"
#include "ports/SimulatedPortAccess.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace kestrune;

namespace {

void report(benchmark::State& state, std::vector<double> errorsUs)
{
    std::sort(errorsUs.begin(), errorsUs.end());
    const auto at = [&](double q) {
        return errorsUs[static_cast<std::size_t>(q * static_cast<double>(errorsUs.size() - 1))];
    };
    state.counters["err_min_us"] = errorsUs.front();
    state.counters["err_median_us"] = at(0.5);
    state.counters["err_p99_us"] = at(0.99);
    state.counters["err_max_us"] = errorsUs.back();
}

void BM_PulseLength(benchmark::State& state)
{
    SimulatedPortAccess bus;
    MonotonicWait wait;
    ModelTable table;
    SortedModelList list;
    DrawerCommands commands(table, list, bus, wait);

    DrawerModel model;
    model.openAddr = 0x48F;
    model.open1Value = 1;
    model.sleepMs = static_cast<std::uint32_t>(state.range(0));

    std::vector<double> errorsUs;
    for (auto _ : state) {
        bus.clearRecords();
        commands.pulse(model, model.open1Value);
        const auto records = bus.records();
        const auto length = records.at(1).at - records.at(0).at;
        errorsUs.push_back(static_cast<double>((length - std::chrono::milliseconds(model.sleepMs)).count()) / 1000.0);
    }
    report(state, errorsUs);
}

BENCHMARK(BM_PulseLength)->Arg(1)->Arg(50)->Arg(200)->Iterations(100)->Unit(benchmark::kMillisecond);

// The seconds stamp of each write line of a trace ("0.200153 write ...").
std::vector<double> writeStamps(const QString& path)
{
    std::vector<double> stamps;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return stamps;
    while (!file.atEnd()) {
        const QList<QByteArray> words = file.readLine().split(' ');
        if (words.size() > 1 && words[1] == "write")
            stamps.push_back(words[0].toDouble());
    }
    return stamps;
}

// kestrunectl --simulate --trace FILE open: the port stack with its trace
// going to a file, flushed line by line. The error comes from the trace's
// own stamps (microsecond resolution), open write to close write.
void BM_TracedPulseLength(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trace.txt"));
    PortStack stack(true);
    if (!stack.traceTo(path).ok()) {
        state.SkipWithError("cannot write the trace");
        return;
    }
    MonotonicWait wait;
    ModelTable table;
    SortedModelList list;
    DrawerCommands commands(table, list, stack.ports(), wait);

    DrawerModel model;
    model.openAddr = 0x48F;
    model.open1Value = 1;
    model.sleepMs = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state)
        commands.pulse(model, model.open1Value);

    const std::vector<double> stamps = writeStamps(path);
    std::vector<double> errorsUs;
    for (std::size_t i = 0; i + 1 < stamps.size(); i += 2)
        errorsUs.push_back((stamps[i + 1] - stamps[i]) * 1e6 - static_cast<double>(model.sleepMs) * 1000.0);
    if (errorsUs.empty()) {
        state.SkipWithError("the trace holds no pulse");
        return;
    }
    report(state, errorsUs);
}

BENCHMARK(BM_TracedPulseLength)->Arg(20)->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
