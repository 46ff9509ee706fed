// The command line: `quillmere show "Jo 3:16"` against an empty QtCore
// program's start, paired in each iteration.
#include "BenchSupport.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_ShowCommand(benchmark::State &state)
{
    static const bench::ShippedDataDir data;
    if (!data.ok()) {
        state.SkipWithError(qPrintable(data.error()));
        return;
    }
    QTemporaryDir config;
    const QProcessEnvironment env = bench::commandEnvironment(config.path());
    const QStringList arguments {
        QStringLiteral("--data-dir"), data.path(), QStringLiteral("show"), QStringLiteral("Jo 3:16")};

    bench::Pairs pairs;
    for (auto _ : state) {
        double show = 0;
        double start = 0;
        bench::Pairs::inTurn(
            state, [&] { show = bench::runMs(QStringLiteral(QUILLMERE_EXECUTABLE), arguments, data.path(), env); },
            [&] { start = bench::runMs(QStringLiteral(QUILLMERE_EMPTY_CORE), {}, data.path(), env); });
        if (show < 0 || start < 0) {
            state.SkipWithError("a program failed");
            return;
        }
        pairs.add(show, start);
    }
    pairs.report(state, "show", "core_start");
}
BENCHMARK(BM_ShowCommand)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace
