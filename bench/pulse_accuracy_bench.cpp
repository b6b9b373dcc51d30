// How exact a pulse is: the time from the open write to the close write on
// the simulated bus, with the real monotonic wait, minus the length asked
// for. Reported per length as min, median and p99 of that error.

#include "drawer/DrawerCommands.h"
#include "ports/SimulatedPortAccess.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace kestrune;

namespace {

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
    std::sort(errorsUs.begin(), errorsUs.end());
    const auto at = [&](double q) {
        return errorsUs[static_cast<std::size_t>(q * static_cast<double>(errorsUs.size() - 1))];
    };
    state.counters["err_min_us"] = errorsUs.front();
    state.counters["err_median_us"] = at(0.5);
    state.counters["err_p99_us"] = at(0.99);
    state.counters["err_max_us"] = errorsUs.back();
}

BENCHMARK(BM_PulseLength)->Arg(1)->Arg(50)->Arg(200)->Iterations(100)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
