// Scoped search, counts per book and the reader's own words: the scoped
// command against an empty QtCore start plus the engine's own run of the
// same scoped query; the counts per book against the search whose list they
// count; a search of 5,000 notes, cross references and bookmarks.
#include "BenchSupport.h"
#include "bookmarks/BookmarkData.h"
#include "bookmarks/BookmarkFormat.h"
#include "lists/ReferenceList.h"
#include "reader/FrmMain.h"
#include "search/BookCounts.h"
#include "search/EngineQuery.h"
#include "search/IndexPreparation.h"
#include "search/NotesSearch.h"
#include "search/ResultPreview.h"
#include "search/SearchFrame.h"
#include "search/SearchRun.h"
#include "search/SearchScope.h"
#include "search/WordQuery.h"
#include "settings/SettingsStore.h"
#include "store/Catalogue.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The shipped texts with the Latin index, built once.
struct LatinIndex
{
    bench::ShippedDataDir dir;
    QTemporaryDir config;
    // Empty means the index is ready: ok() tests nothing else, so each failure must leave a text
    // here.
    QString error;

    LatinIndex()
    {
        if (!dir.ok()) {
            error = dir.error();
            return;
        }
        // The index is built in the temporary data directory itself, where the searches below run;
        // a failed run reports through error, which turns ok() false.
        IndexPreparation preparation(dir.path());
        QList<IndexPreparation::Job> jobs {{SearchLanguage::Latin, {}, 0}};
        preparation.run(jobs, &error);
    }

    bool ok() const { return error.isEmpty(); }

    // The first benchmark that calls this pays for the copy and the index, before its timed loop
    // starts; later ones get the same directory. They must leave its texts and index as they are.
    static LatinIndex &instance()
    {
        static LatinIndex data;
        return data;
    }
};

// Indexed by the benchmark's argument, so the DenseRange at its registration has to stay within
// this array.
const char *const kScopes[] = {"NT", "Ps"};

void BM_ScopedCommandSearch(benchmark::State &state)
{
    const LatinIndex &data = LatinIndex::instance();
    if (!data.ok()) {
        state.SkipWithError(qPrintable(data.error));
        return;
    }
    const QString scopeText = QString::fromLatin1(kScopes[state.range(0)]);
    const QString query = QStringLiteral("deus");
    state.SetLabel(qPrintable(QStringLiteral("--in %1 %2").arg(scopeText, query)));
    const QStringList arguments {QStringLiteral("--data-dir"), data.dir.path(), QStringLiteral("search"),
        QStringLiteral("--in"), scopeText, query};
    // Built from the same query text and scope text as the command's arguments; change one without
    // the other and the ratio compares two different searches.
    const QStringList engineArguments = SearchRun::arguments(
        engineQuery(query, SearchLanguage::Latin), SearchLanguage::Latin, SearchScope::parse(scopeText));
    // An empty settings directory, and no data directory from the environment, so --data-dir alone
    // decides which texts are searched.
    const QProcessEnvironment environment = bench::commandEnvironment(data.config.path());

    bench::Pairs pairs;
    for (auto _ : state) {
        double command = 0;
        double start = 0;
        double engine = 0;
        bench::Pairs::inTurn(
            state,
            [&] {
                command = bench::runMs(QStringLiteral(QUILLMERE_EXECUTABLE), arguments, data.dir.path(), environment);
            },
            [&] {
                start = bench::runMs(QStringLiteral(QUILLMERE_EMPTY_CORE), {}, data.dir.path(), environment);
                engine = bench::runMs(QStringLiteral("swish-e"), engineArguments, data.dir.path());
            });
        // runMs gives -1 for a program that did not finish, and such a time must not enter the
        // pairs. Leaving the loop is needed after SkipWithError; report then writes the pairs
        // taken so far, or nothing when there are none.
        if (command < 0 || start < 0 || engine < 0) {
            state.SkipWithError("a search did not finish");
            break;
        }
        // The floor is the sum of both runs: a command of 60 ms against a start of 20 ms and an
        // engine run of 30 ms gives 60 / 50 = 1.2.
        pairs.add(command, start + engine);
    }
    pairs.report(state, "command", "core_start_and_engine", "ratio_to_start_and_engine");
}
BENCHMARK(BM_ScopedCommandSearch)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(30);

// "et" is in 26,572 Latin verses.
void BM_CountsPerBook(benchmark::State &state)
{
    const LatinIndex &data = LatinIndex::instance();
    if (!data.ok()) {
        state.SkipWithError(qPrintable(data.error));
        return;
    }
    SearchRun run(data.dir.path());
    bench::Pairs pairs;
    int total = 0;
    for (auto _ : state) {
        // The order is fixed here, without inTurn, because the counting needs the list that the
        // search has just returned.
        QElapsedTimer timer;
        timer.start();
        const SearchOutcome outcome = run.run(QStringLiteral("et"), SearchLanguage::Latin);
        const double searchMs = bench::msSince(timer);
        timer.restart();
        const BookCounts counts = countByBook(outcome.items);
        const double countMs = bench::msSince(timer);
        benchmark::DoNotOptimize(counts);
        total = counts.total;
        // The counting is the measure and the search its floor, so the ratio reported as share is
        // a fraction of the search time: 2 ms after a search of 100 ms is 0.02.
        pairs.add(countMs, searchMs);
    }
    pairs.report(state, "counts", "search", "share");
    state.counters["hits"] = total;
}
BENCHMARK(BM_CountsPerBook)->Unit(benchmark::kMillisecond)->Iterations(20);

// 5,000 entries: a note and two cross references in each of 1,000
// chapters, and 2,000 bookmarks with comments.
struct OwnWordsData
{
    QTemporaryDir dir;
    int entries = 0;

    OwnWordsData()
    {
        int chapters = 0;
        // Fourteen chapters a book reach 1,000 in the 72nd book: 71 full books give 994 and the
        // next gives six. The count runs on across books, and both loops stop on it.
        for (int book = 1; book <= kBookCount && chapters < 1000; ++book) {
            QByteArray notes;
            QByteArray refs;
            for (int c = 1; c <= 14 && chapters < 1000; ++c, ++chapters) {
                // A chapter is its number on one line and its text on the next, with the byte FE
                // between the parts of the text. The literal is broken after \xfe because a hex
                // escape takes in every hex digit that follows, and the e of "et" is one.
                notes += QByteArray::number(c) + "\r\nNota de capitulo " + QByteArray::number(c)
                    + ": fides et spes\xfe"
                      "et caritas aliquando, verba multa scripta "
                    + QByteArray::number(chapters) + "\r\n";
                // Two references, each followed by its comment, with FE after every part, the last
                // included. The breaks before "dilectio" and "beati" are needed for the same
                // reason as above, since d and b are hex digits too.
                refs += QByteArray::number(c)
                    + "\r\nJo 3:16\xfe"
                      "dilectio Dei et proximi\xfe"
                      "Mt 5:3*\xfe"
                      "beati pauperes spiritu\xfe\r\n";
            }
            write(bookAbbrev(book) + QStringLiteral(".not"), notes);
            write(bookAbbrev(book) + QStringLiteral(".ref"), refs);
        }
        BookmarkNode root(bookmarkRootText(), QString());
        // 40 groups with 49 bookmarks each make 40 + 1,960 = 2,000 nodes; the groups have a
        // passage but an empty comment.
        for (int g = 0; g < 40; ++g) {
            BookmarkNode *group = root.append(std::make_unique<BookmarkNode>(
                QStringLiteral("Group %1").arg(g), bookmarkData(QStringLiteral("Gn 1:1"), QString())));
            for (int b = 0; b < 49; ++b) {
                group->append(std::make_unique<BookmarkNode>(QStringLiteral("Bookmark %1 of %2").arg(b).arg(g),
                    bookmarkData(QStringLiteral("Ps 22:1 ; Mt 27:46"),
                        QStringLiteral("Deus meus, quare me dereliquisti? lectio %1").arg(b))));
            }
        }
        write(QStringLiteral("bookmarks"), WriteBookmarks(root));
        // Counted by reading the files back with the reader that the benchmark times, so the
        // reported number is what a search really goes through.
        entries = int(readOwnWords(dir.path()).size());
    }

    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
};

// From the files to the list of hits, as a search of "My notes" does.
void BM_OwnWordsSearch(benchmark::State &state)
{
    static OwnWordsData data;
    QString error;
    // The three terms touch all three sources: "caritas" is in each note, "Deus meus" in each
    // bookmark's comment and "beati" in the second reference of each chapter.
    const WordQuery query = WordQuery::parse(QStringLiteral("caritas or 'deus meus' or not beati"), &error);
    std::vector<double> times;
    qsizetype hits = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Reading the files is inside the timed span, so each iteration pays for it again.
        const QList<OwnWordsEntry> entries = readOwnWords(data.dir.path());
        hits = searchOwnWords(entries, query).size();
        times.push_back(bench::msSince(timer));
    }
    std::sort(times.begin(), times.end());
    state.counters["entries"] = data.entries;
    state.counters["hits"] = double(hits);
    // The upper of the two middle values, not their mean as in Pairs: of 30 times, index 15 is the
    // 16th smallest.
    state.counters["search_ms"] = times[times.size() / 2];
    state.counters["search_max_ms"] = times.back();
}
BENCHMARK(BM_OwnWordsSearch)->Unit(benchmark::kMillisecond)->Iterations(30);

// Lists everything without asking.
class AnswerYes : public Dialogs::Responder
{
public:
    void message(const QString &, const QString &, Dialogs::Icon) override { }
    bool askYesNo(const QString &, const QString &, bool, Dialogs::Icon) override { return true; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
};

// The reading window's preview: from the change of the selected result to
// the verse shown with its marks, stepping through the 1,927 hits of
// "deus" (the first look at each book reads it).
void BM_ResultPreview(benchmark::State &state)
{
    const LatinIndex &data = LatinIndex::instance();
    if (!data.ok()) {
        state.SkipWithError(qPrintable(data.error));
        return;
    }
    AnswerYes yes;
    Dialogs::setResponder(&yes);
    SettingsStore store(data.config.filePath(QStringLiteral("preview.ini")));
    frmMain window(data.dir.path(), store);
    window.load();
    SearchFrame *frame = window.searchFrame();
    frame->txtSearch()->setText(QStringLiteral("deus"));
    QEventLoop loop;
    QObject::connect(frame, &SearchFrame::searchFinished, &loop, &QEventLoop::quit);
    frame->cmdSearch()->click();
    // The connection is made before the click so that the signal finds it. quit() acts only on a
    // running loop, so this wait relies on the search finishing after click() has returned.
    loop.exec();
    auto *results = window.findChild<ReferenceList *>(QStringLiteral("lstResults"));
    // A list that is not found counts as empty, so the check below covers both cases and keeps the
    // modulo in the loop from dividing by zero.
    const int count = results ? results->count() : 0;
    if (count == 0) {
        state.SkipWithError("the search listed nothing");
        return;
    }
    std::vector<double> times;
    int row = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        results->setCurrentRow(row);
        // Runs the pending events, drawing among them, within the timed span.
        QApplication::processEvents();
        times.push_back(bench::msSince(timer));
        // A stride of 97 spreads the looks over the whole list. With 1,927 hits the 20th step goes
        // from row 1843 to 1940 % 1927 = 13, and as the two numbers share no factor, the 400
        // iterations select 400 different rows.
        row = (row + 97) % count;
    }
    std::sort(times.begin(), times.end());
    state.counters["preview_ms"] = times[times.size() / 2];
    // Multiplied before dividing, to stay in whole numbers: 400 * 95 / 100 is index 380, the 381st
    // smallest time.
    state.counters["preview_p95_ms"] = times[times.size() * 95 / 100];
    state.counters["preview_max_ms"] = times.back();
    // The length of the last preview; zero would show that the times were taken on an empty pane.
    state.counters["shown_chars"] = double(window.resultPreview()->toPlainText().size());
    window.close();
    Dialogs::setResponder(nullptr);
}
BENCHMARK(BM_ResultPreview)->Unit(benchmark::kMillisecond)->Iterations(400);

} // namespace
