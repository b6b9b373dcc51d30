// The start-up load on generated settings files of 10, 1,000 and 10,000
// models, beside the time to read the same file and split it into lines.
// The per-model cost should stay flat as the file grows, and a load should
// take no more than a few times the read-and-split.

#include "core/KestruneCore.h"
#include "ports/SimulatedPortAccess.h"
#include "settings/ini/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>

using namespace kestrune;

namespace {

class NoWait final : public Wait {
public:
    bool waitMs(std::uint32_t) override { return true; }
};

// One generated file per size, made once per run.
const QString& settingsFile(int models)
{
    static QTemporaryDir dir;
    static std::map<int, QString> paths;
    auto& path = paths[models];
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("models-%1.ini").arg(models));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        for (int i = 0; i < models; ++i) {
            const bool gpio = i % 3 == 0;
            f.write(QStringLiteral("[Drawer model %1]\r\nGPIO=%2\r\nopenaddr=48F\r\nopen1=1\r\nclose=0\r\n"
                                   "status=48E\r\nstatusmask=10\r\nsleep=200\r\n%3\r\n")
                        .arg(i)
                        .arg(gpio ? 1 : 0)
                        .arg(gpio ? QStringLiteral("initGPIO=2E,87,2E,07") : QStringLiteral("open2=2"))
                        .toUtf8());
        }
    }
    return path;
}

void BM_LoadModels(benchmark::State& state)
{
    const QString& path = settingsFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        SimulatedPortAccess bus;
        NoWait wait;
        SortedModelList list;
        auto core = std::make_unique<KestruneCore>(bus, wait, list);
        state.ResumeTiming();
        core->loadModels(path);
        benchmark::DoNotOptimize(core->table().slotCount());
        state.PauseTiming();
        core.reset();
        state.ResumeTiming();
    }
    state.counters["per_model"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void BM_ReadAndSplitLines(benchmark::State& state)
{
    const QString& path = settingsFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QString text = QString::fromUtf8(f.readAll());
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        benchmark::DoNotOptimize(lines.size());
    }
}

BENCHMARK(BM_LoadModels)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndSplitLines)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
