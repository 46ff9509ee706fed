// Reading for study: Ps 118 shown with its verses side by side against the
// same texts set into one bare table, one scroll step of that view, and a
// resize step of the two-pane window, which keeps the verse at the top,
// against the same resize of two bare panes; and the memory the display of
// Ps 118 takes in each layout.
#include "BenchSupport.h"
#include "reader/AlignedVerses.h"
#include "reader/AlignedView.h"
#include "reader/FrmMain.h"
#include "reader/PaneSync.h"
#include "reader/PlaceKeeper.h"
#include "reader/ReadingPanes.h"
#include "settings/SettingsStore.h"
#include "store/Book.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextTable>

#include <algorithm>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

constexpr int kPsalms = 21;
constexpr int kLongestPsalm = 118;

struct StudyData
{
    bench::ShippedDataDir data;
    QTemporaryDir config;

    static StudyData &instance()
    {
        static StudyData shipped;
        return shipped;
    }
};

// The floor: the rows' three texts inserted into one plain table, set into
// a text view of the same size and font.
void fillBareTable(QTextBrowser &view, std::unique_ptr<QTextDocument> &shown, const QList<AlignedRow> &rows)
{
    auto doc = std::make_unique<QTextDocument>();
    QTextCursor cursor(doc.get());
    QTextTable *table = cursor.insertTable(static_cast<int>(rows.size()), 3);
    for (int r = 0; r < rows.size(); ++r) {
        table->cellAt(r, 0).firstCursorPosition().insertText(QString::number(rows[r].verse));
        table->cellAt(r, 1).firstCursorPosition().insertText(rows[r].latin);
        table->cellAt(r, 2).firstCursorPosition().insertText(rows[r].english);
    }
    view.setDocument(doc.get());
    shown = std::move(doc);
}

// The whole display of Ps 118 in the aligned layout (ShowVerse, drawn),
// against the bare table drawn.
void BM_AlignedDisplayLongestPsalm(benchmark::State &state)
{
    StudyData &shipped = StudyData::instance();
    if (!shipped.data.ok()) {
        state.SkipWithError(qPrintable(shipped.data.error()));
        return;
    }
    SettingsStore store(shipped.config.filePath(QStringLiteral("aligned.ini")));
    frmMain window(shipped.data.path(), store);
    window.load();
    window.options().Aligned = true;
    window.UpdateOpts();
    window.ShowVerse(kPsalms, kLongestPsalm, 1);
    const auto *view = window.findChild<AlignedView *>(QStringLiteral("txtAligned"));
    const clsChapter &chapter = window.catalogue().book(kPsalms).chapters().Item(kLongestPsalm);
    const QList<AlignedRow> rows = alignVerses(chapter.Latin(), chapter.English(), window.options().latinStyle());

    std::unique_ptr<QTextDocument> bareDocument;
    QTextBrowser bare;
    bare.resize(view->size());
    bare.setFont(view->font());
    bare.show();
    QApplication::processEvents();

    bench::Pairs pairs;
    for (auto _ : state) {
        double display = 0;
        double floor = 0;
        bench::Pairs::inTurn(
            state,
            [&] {
                display = bench::msOf([&] {
                    window.ShowVerse(kPsalms, kLongestPsalm, 1);
                    QApplication::processEvents();
                });
            },
            [&] {
                floor = bench::msOf([&] {
                    fillBareTable(bare, bareDocument, rows);
                    QApplication::processEvents();
                });
            });
        pairs.add(display, floor);
    }
    pairs.report(state, "display", "bare_table");
    window.close();
}
BENCHMARK(BM_AlignedDisplayLongestPsalm)->Unit(benchmark::kMillisecond)->Iterations(30);

// Bytes the heap has handed out and not had back: unlike the resident size,
// the same from run to run, whatever the machine's other load.
double heapInUseKb()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / 1024.0;
}

struct LayoutMemory
{
    double heapKb = 0; // the whole heap with the window showing Ps 118
    double displayKb = 0; // what showing Ps 118 added to the window showing Gn 1
};

LayoutMemory memoryOfLayout(StudyData &shipped, bool aligned)
{
    SettingsStore store(
        shipped.config.filePath(aligned ? QStringLiteral("memory-aligned.ini") : QStringLiteral("memory-panes.ini")));
    LayoutMemory memory;
    {
        frmMain window(shipped.data.path(), store);
        window.load();
        window.options().Aligned = aligned;
        window.UpdateOpts();
        // The books read and every cache warmed before the measure.
        window.ShowVerse(kPsalms, kLongestPsalm, 1);
        QApplication::processEvents();
        window.ShowVerse(1, 1, 1);
        QApplication::processEvents();
        malloc_trim(0);
        const double before = heapInUseKb();
        window.ShowVerse(kPsalms, kLongestPsalm, 1);
        QApplication::processEvents();
        memory.heapKb = heapInUseKb();
        memory.displayKb = memory.heapKb - before;
        window.close();
    }
    return memory;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The heap after Ps 118 is shown (ShowVerse, drawn) in a window of each
// layout in turn: the whole heap (heap_ratio, the target is at most 1.2) and
// what the display added to the same window showing Gn 1 (display_ratio).
void BM_LayoutMemoryLongestPsalm(benchmark::State &state)
{
    StudyData &shipped = StudyData::instance();
    if (!shipped.data.ok()) {
        state.SkipWithError(qPrintable(shipped.data.error()));
        return;
    }
    std::vector<double> panesHeap, alignedHeap, panesDisplay, alignedDisplay;
    bool alignedFirst = false;
    for (auto _ : state) {
        LayoutMemory panes;
        LayoutMemory aligned;
        if (alignedFirst) {
            aligned = memoryOfLayout(shipped, true);
            panes = memoryOfLayout(shipped, false);
        } else {
            panes = memoryOfLayout(shipped, false);
            aligned = memoryOfLayout(shipped, true);
        }
        alignedFirst = !alignedFirst;
        panesHeap.push_back(panes.heapKb);
        alignedHeap.push_back(aligned.heapKb);
        panesDisplay.push_back(panes.displayKb);
        alignedDisplay.push_back(aligned.displayKb);
    }
    state.counters["panes_heap_kb"] = median(panesHeap);
    state.counters["aligned_heap_kb"] = median(alignedHeap);
    state.counters["heap_ratio"] = median(alignedHeap) / median(panesHeap);
    state.counters["panes_display_kb"] = median(panesDisplay);
    state.counters["aligned_display_kb"] = median(alignedDisplay);
    state.counters["display_ratio"] = median(alignedDisplay) / median(panesDisplay);
}
BENCHMARK(BM_LayoutMemoryLongestPsalm)->Unit(benchmark::kMillisecond)->Iterations(4);

// One wheel notch of the aligned view over Ps 118 (three steps of its
// scroll bar), without and with the drawing. The target is step_ms at most 2.
void BM_AlignedScrollStepLongestPsalm(benchmark::State &state)
{
    StudyData &shipped = StudyData::instance();
    if (!shipped.data.ok()) {
        state.SkipWithError(qPrintable(shipped.data.error()));
        return;
    }
    SettingsStore store(shipped.config.filePath(QStringLiteral("alignedscroll.ini")));
    frmMain window(shipped.data.path(), store);
    window.load();
    window.options().Aligned = true;
    window.UpdateOpts();
    window.ShowVerse(kPsalms, kLongestPsalm, 1);
    QScrollBar *bar = window.findChild<AlignedView *>(QStringLiteral("txtAligned"))->verticalScrollBar();
    QApplication::processEvents();

    double stepMs = 0;
    double drawnMs = 0;
    for (auto _ : state) {
        const int to = (bar->value() + 3 * bar->singleStep()) % (bar->maximum() + 1);
        QElapsedTimer timer;
        timer.start();
        bar->setValue(to);
        stepMs += bench::msSince(timer);
        QApplication::processEvents();
        drawnMs += bench::msSince(timer);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["step_ms"] = stepMs / n;
    state.counters["step_drawn_ms"] = drawnMs / n;
    window.close();
}
BENCHMARK(BM_AlignedScrollStepLongestPsalm)->Unit(benchmark::kMillisecond);

// One step of a resize (8 pixels wider or narrower) of the two panes of the
// window on Ps 118 scrolled part-way, keeping the verse at the top of both
// as the window's resize does, against the same step of the same panes
// without it, both drawn; in turn. extra_ms is the median difference (the
// target is at most 1); window_step_ms is a whole step of the window's own
// resize, for scale.
void BM_ResizeKeepsPlace(benchmark::State &state)
{
    StudyData &shipped = StudyData::instance();
    if (!shipped.data.ok()) {
        state.SkipWithError(qPrintable(shipped.data.error()));
        return;
    }
    SettingsStore store(shipped.config.filePath(QStringLiteral("resize.ini")));
    frmMain window(shipped.data.path(), store);
    window.load();
    window.options().Paragraphs = state.range(0) != 0;
    window.UpdateOpts();
    window.ShowVerse(kPsalms, kLongestPsalm, 60);
    QApplication::processEvents();
    auto *latin = window.findChild<QPlainTextEdit *>(QStringLiteral("txtLatin"));
    auto *english = window.findChild<QPlainTextEdit *>(QStringLiteral("txtEnglish"));
    PaneSync &sync = window.findChild<ReadingPanes *>()->sync();

    const auto step = [&](int by) {
        latin->resize(latin->width() + by, latin->height());
        english->setGeometry(english->x() + by, english->y(), english->width() + by, english->height());
    };
    std::vector<double> extra;
    bench::Pairs pairs;
    qint64 n = 0;
    for (auto _ : state) {
        const int by = n++ % 2 == 0 ? 8 : -8;
        double keeping = 0;
        double bare = 0;
        bench::Pairs::inTurn(
            state,
            [&] {
                keeping = bench::msOf([&] {
                    {
                        const KeptPlace kept(sync);
                        step(by);
                    }
                    QApplication::processEvents();
                });
            },
            [&] {
                bare = bench::msOf([&] {
                    step(-by);
                    QApplication::processEvents();
                });
            });
        pairs.add(keeping, bare);
        extra.push_back(keeping - bare);
    }
    std::sort(extra.begin(), extra.end());
    pairs.report(state, "keeping", "bare");
    state.counters["extra_ms"] = extra[extra.size() / 2];

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 20; ++i) {
        window.resize(window.width() + (i % 2 == 0 ? 8 : -8), window.height());
        QApplication::processEvents();
    }
    state.counters["window_step_ms"] = bench::msSince(timer) / 20;
    window.close();
}
BENCHMARK(BM_ResizeKeepsPlace)->ArgName("paragraphs")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
