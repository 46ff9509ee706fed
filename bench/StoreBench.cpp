// Reading the shipped books against the floor of reading and decoding the
// same bytes, and FormatLatin over every chapter.

#include "BenchSupport.h"
#include "store/Book.h"
#include "store/BookFiles.h"
#include "store/Catalogue.h"
#include "store/LatinFormatter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringDecoder>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

// A data directory whose text/ is the shipped texts and which has no notes
// or cross references; empty when the texts are not there.
const QString &shippedDataDir()
{
    static const bench::ShippedDataDir dir;
    static const QString path = dir.path();
    return path;
}

bool haveTexts(benchmark::State &state)
{
    if (!shippedDataDir().isEmpty())
        return true;
    state.SkipWithError("shipped texts not found: set QUILLMERE_SHIPPED_TEXTS");
    return false;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The floor: every verse file read whole and decoded, nothing more.
qint64 floorPass(const QString &dataDir)
{
    qint64 bytes = 0;
    for (int b = 1; b <= kBookCount; ++b) {
        for (const char *ext : {".lat", ".eng"}) {
            const QByteArray raw = readAll(dataDir + QStringLiteral("/text/") + bookAbbrev(b) + QLatin1String(ext));
            QStringDecoder decoder("windows-1252");
            const QString text = decoder(raw);
            benchmark::DoNotOptimize(text.constData());
            bytes += raw.size();
        }
    }
    return bytes;
}

int readPass(const QString &dataDir)
{
    Catalogue catalogue(dataDir);
    int chapters = 0;
    for (int b = 1; b <= kBookCount; ++b) {
        catalogue.book(b).ReadChapters();
        chapters += catalogue.book(b).chapters().Count();
    }
    benchmark::DoNotOptimize(chapters);
    return chapters;
}

void BM_ReadFloor(benchmark::State &state)
{
    if (!haveTexts(state))
        return;
    qint64 bytes = 0;
    for (auto _ : state)
        bytes += floorPass(shippedDataDir());
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadFloor)->Unit(benchmark::kMillisecond);

void BM_ReadChapters(benchmark::State &state)
{
    if (!haveTexts(state))
        return;
    for (auto _ : state)
        readPass(shippedDataDir());
    state.counters["chapters"] = readPass(shippedDataDir());
}
BENCHMARK(BM_ReadChapters)->Unit(benchmark::kMillisecond);

// Both passes in every iteration, who goes first alternating, so the ratio
// compares like with like; the reported time is the reading pass alone.
void BM_ReadChaptersOverFloor(benchmark::State &state)
{
    if (!haveTexts(state))
        return;
    bench::Pairs pairs;
    for (auto _ : state) {
        double floor = 0;
        double read = 0;
        bench::Pairs::inTurn(
            state, [&] { read = bench::msOf([&] { readPass(shippedDataDir()); }); },
            [&] { floor = bench::msOf([&] { floorPass(shippedDataDir()); }); });
        state.SetIterationTime(read / 1e3);
        pairs.add(read, floor);
    }
    pairs.report(state, "read", "floor");
}
BENCHMARK(BM_ReadChaptersOverFloor)->UseManualTime()->Unit(benchmark::kMillisecond);

// The Latin text of every chapter of every book, read once.
const QStringList &allLatinChapters()
{
    static QStringList chapters;
    if (chapters.isEmpty() && !shippedDataDir().isEmpty()) {
        Catalogue catalogue(shippedDataDir());
        for (int b = 1; b <= kBookCount; ++b) {
            clsBook &book = catalogue.book(b);
            book.ReadChapters();
            for (int c = 1; c <= book.chapters().Count(); ++c)
                chapters << book.chapters().Item(c).Latin();
        }
    }
    return chapters;
}

void formatEveryChapter(benchmark::State &state, const LatinStyle &style)
{
    if (!haveTexts(state))
        return;
    const QStringList &chapters = allLatinChapters();
    qint64 chars = 0;
    for (auto _ : state) {
        for (const QString &latin : chapters) {
            const QString shown = FormatLatin(latin, style);
            benchmark::DoNotOptimize(shown.constData());
            chars += latin.size();
        }
    }
    state.counters["chapters"] = double(chapters.size());
    state.SetItemsProcessed(qint64(state.iterations()) * chapters.size());
    state.SetBytesProcessed(chars * qint64(sizeof(QChar)));
}

void BM_FormatLatinDefaults(benchmark::State &state)
{
    formatEveryChapter(state, LatinStyle());
}
BENCHMARK(BM_FormatLatinDefaults)->Unit(benchmark::kMillisecond);

// Paragraphs and poetry on, every letter rewritten.
void BM_FormatLatinAllOptions(benchmark::State &state)
{
    LatinStyle style;
    style.Paragraphs = true;
    style.Poetry = true;
    style.IJ = false;
    style.UV = false;
    style.AE = false;
    formatEveryChapter(state, style);
}
BENCHMARK(BM_FormatLatinAllOptions)->Unit(benchmark::kMillisecond);

double medianOf(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// A note of 57 MB with a line break in every eight characters, read into its
// chapter and written back (read_ms and write_ms: the target is under 2 s each).
void BM_LargeNote(benchmark::State &state)
{
    const QByteArray line = "abcdef\xfe";
    const QByteArray file = " 1 \r\n" + line.repeated(57 * 1024 * 1024 / line.size()) + "\r\n";
    std::vector<double> readMs;
    std::vector<double> writeMs;
    for (auto _ : state) {
        Chapters chapters;
        chapters.Add(QStringLiteral("1 lat"), QStringLiteral("1 eng"), 1);
        const auto start = std::chrono::steady_clock::now();
        applyNoteFile(chapters, file);
        const auto read = std::chrono::steady_clock::now();
        const QByteArray written = noteFileBytes(chapters);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(written.constData());
        readMs.push_back(std::chrono::duration<double, std::milli>(read - start).count());
        writeMs.push_back(std::chrono::duration<double, std::milli>(end - read).count());
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["read_ms"] = medianOf(readMs);
    state.counters["write_ms"] = medianOf(writeMs);
}
BENCHMARK(BM_LargeNote)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
