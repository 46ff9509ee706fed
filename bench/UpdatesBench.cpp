// Installing a text update that replaces one verse in every book file (73
// books, both languages: 146 sections), against copying the same 146 files.

#include "BenchSupport.h"
#include "store/Catalogue.h"
#include "updates/UpdateInstaller.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// The data directory the updates rewrite, a copy of the shipped texts.
const bench::ShippedDataDir &updatedDataDir()
{
    static const bench::ShippedDataDir dir;
    return dir;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One section per book file replacing the verse on its middle line. The two
// variants differ in that verse's text, so that every run really rewrites
// every file.
QByteArray everyBookUpdate(const QString &dataDir, int variant)
{
    QByteArray update = "# one verse in every book\r\n";
    for (const char *ext : {"lat", "eng"}) {
        update += QByteArray("*") + ext + "\r\n";
        for (int b = 1; b <= kBookCount; ++b) {
            const QString abbrev = bookAbbrev(b);
            const QList<QByteArray> lines
                = readAll(dataDir + QStringLiteral("/text/") + abbrev + QLatin1Char('.') + QLatin1String(ext))
                      .split('\n');
            const QByteArray middle = lines.value(lines.size() / 2);
            const QByteArray key = middle.left(middle.indexOf(' '));
            update += '@' + abbrev.toLatin1() + "\r\n" + key + " Emendatum " + QByteArray::number(variant) + ".\r\n";
        }
    }
    return update + "@\r\n";
}

// The floor: the 146 files copied into another directory.
void copyPass(const QString &dataDir, const QString &target)
{
    for (const char *ext : {".lat", ".eng"}) {
        for (int b = 1; b <= kBookCount; ++b) {
            const QString name = bookAbbrev(b) + QLatin1String(ext);
            const QString to = target + QLatin1Char('/') + name;
            QFile::remove(to);
            if (!QFile::copy(dataDir + QStringLiteral("/text/") + name, to))
                std::abort();
        }
    }
}

void BM_UpdateEveryBookOverCopy(benchmark::State &state)
{
    const bench::ShippedDataDir &data = updatedDataDir();
    QTemporaryDir copies;
    if (!data.ok() || !copies.isValid()) {
        state.SkipWithError(data.ok() ? "cannot create a directory" : qPrintable(data.error()));
        return;
    }
    const QByteArray updates[2] = {everyBookUpdate(data.path(), 0), everyBookUpdate(data.path(), 1)};
    using Clock = std::chrono::steady_clock;
    double updateSeconds = 0;
    double copySeconds = 0;
    // Kept across runs: the directory holds what the last run installed.
    static int variant = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        copyPass(data.path(), copies.path());
        const auto t1 = Clock::now();
        const UpdateResult result = installUpdateBytes(data.path(), updates[variant]);
        const auto t2 = Clock::now();
        if (!result.ok() || installedSections(result).size() != 2 * kBookCount) {
            state.SkipWithError("the update did not rewrite all 146 files");
            return;
        }
        variant = 1 - variant;
        copySeconds += std::chrono::duration<double>(t1 - t0).count();
        const double update = std::chrono::duration<double>(t2 - t1).count();
        updateSeconds += update;
        state.SetIterationTime(update);
    }
    const double n = double(state.iterations());
    state.counters["sections"] = 2 * kBookCount;
    state.counters["copy_ms"] = copySeconds / n * 1e3;
    state.counters["update_ms"] = updateSeconds / n * 1e3;
    state.counters["ratio"] = updateSeconds / copySeconds;
}
BENCHMARK(BM_UpdateEveryBookOverCopy)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
