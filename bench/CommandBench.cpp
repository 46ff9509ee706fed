// The command line: `quillmere show "Jo 3:16"` against an empty QtCore
// program's start, and the whole book of Psalms against that start plus
// reading and decoding its two verse files; paired in each iteration.
#include "BenchSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringDecoder>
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

// Milliseconds to read and decode the book's two verse files; -1 when one
// could not be read.
double readAndDecodeMs(const QString &textDir, const QString &book)
{
    QElapsedTimer timer;
    timer.start();
    for (const char *ext : {".lat", ".eng"}) {
        QFile file(textDir + book + QLatin1String(ext));
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        QStringDecoder decoder("windows-1252");
        const QString text = decoder(file.readAll());
        benchmark::DoNotOptimize(text.constData());
    }
    return bench::msSince(timer);
}

// `quillmere show "Ps"`: the 150 psalms, 2,527 verses; the target is a ratio
// of at most 1.5.
void BM_ShowWholeBook(benchmark::State &state)
{
    static const bench::ShippedDataDir data;
    if (!data.ok()) {
        state.SkipWithError(qPrintable(data.error()));
        return;
    }
    QTemporaryDir config;
    const QProcessEnvironment env = bench::commandEnvironment(config.path());
    const QStringList arguments {
        QStringLiteral("--data-dir"), data.path(), QStringLiteral("show"), QStringLiteral("Ps")};
    const QString textDir = data.filePath(QStringLiteral("text/"));

    bench::Pairs pairs;
    for (auto _ : state) {
        double show = 0;
        double start = 0;
        double read = 0;
        bench::Pairs::inTurn(
            state, [&] { show = bench::runMs(QStringLiteral(QUILLMERE_EXECUTABLE), arguments, data.path(), env); },
            [&] {
                start = bench::runMs(QStringLiteral(QUILLMERE_EMPTY_CORE), {}, data.path(), env);
                read = readAndDecodeMs(textDir, QStringLiteral("Ps"));
            });
        if (show < 0 || start < 0 || read < 0) {
            state.SkipWithError("a program failed");
            return;
        }
        pairs.add(show, start + read);
    }
    pairs.report(state, "show", "core_start_and_read");
}
BENCHMARK(BM_ShowWholeBook)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace
