// The typed-jump parser over every form a reader types; the target is under
// 10 µs a reference (the time_per_reference counter).

#include "store/TypedReference.h"

#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

const QStringList &typedReferences()
{
    static const QStringList references = {
        QStringLiteral("jo 3:16"),
        QStringLiteral("Gn 1:1"),
        QStringLiteral("1Cor 13:4"),
        QStringLiteral("1 cor 13,4"),
        QStringLiteral("Joannes 3:16"),
        QStringLiteral("Ioannes 3,16"),
        QStringLiteral("Machab\u00e6orum II 7:1"),
        QStringLiteral("Regum I 3"),
        QStringLiteral("John 3:16"),
        QStringLiteral("1 Kings 3"),
        QStringLiteral("Apocalypse 21:1"),
        QStringLiteral("Canticle of Canticles 2:4"),
        QStringLiteral("Paralipomenon II 7:14"),
        QStringLiteral("Revelation 21"),
        QStringLiteral("1 Samuel 3"),
        QStringLiteral("Sirach 1"),
        QStringLiteral("Song of Songs 8:6"),
        QStringLiteral("Ps 118:105"),
        QStringLiteral("Jo 3:16-18"),
        QStringLiteral("Gn 1:1\u20132:3"),
        QStringLiteral("Gen 1"),
        QStringLiteral("  Second Thessalonians  2 : 15 "),
    };
    return references;
}

void BM_ParseTypedReference(benchmark::State &state)
{
    // Fetched before the loop so that building the strings is not timed.
    const QStringList &references = typedReferences();
    for (auto _ : state) {
        for (const QString &text : references) {
            const TypedReference ref = parseTypedReference(text);
            benchmark::DoNotOptimize(ref.book);
            // A rejected form turns the run into an error, so its time is not taken for that of a
            // successful parse.
            if (!ref.ok())
                state.SkipWithError("a reference was not understood");
        }
    }
    const auto count = static_cast<double>(references.size());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * references.size());
    // The rate flag multiplies the count by the iterations and divides by the time; the invert
    // flag turns that into seconds per reference. With these 22 references, a pass of 110 µs gives
    // 5 µs.
    state.counters["time_per_reference"]
        = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParseTypedReference);

// A name that is not understood: the suggestions are searched for.
void BM_ParseUnknownBookName(benchmark::State &state)
{
    const QString text = QStringLiteral("Jhon 3:16");
    for (auto _ : state) {
        const TypedReference ref = parseTypedReference(text);
        // Using the size of the suggestions keeps the compiler from dropping the parse as unused.
        benchmark::DoNotOptimize(ref.suggestions.size());
    }
}
BENCHMARK(BM_ParseUnknownBookName)->Unit(benchmark::kMicrosecond);

} // namespace
