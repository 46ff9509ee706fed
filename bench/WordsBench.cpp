// Latin word study: a word looked up into the word panel against the
// engine's own answer to it plus the panel's text set into a bare pane and
// painted; `build-index` with the lemmas from nothing against the two
// indexers side by side plus one batch run of the engine over the distinct
// forms, split as the program splits them; the window's Rebuild after a
// one-verse update against the engine's batch over the new forms plus the
// Latin indexer; and `search --forms` against an empty QtCore start plus
// the engine's run of the same expanded query.
#include "BenchSupport.h"
#include "search/EngineQuery.h"
#include "search/IndexBuilder.h"
#include "search/IndexDocuments.h"
#include "search/IndexPreparation.h"
#include "search/IndexState.h"
#include "search/SearchRun.h"
#include "store/Catalogue.h"
#include "updates/UpdateInstaller.h"
#include "words/FormsQuery.h"
#include "words/FormsTable.h"
#include "words/FrmWord.h"
#include "words/WordEngine.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <QWindow>

#include <benchmark/benchmark.h>

namespace {

// The shipped texts with their forms table, both indexes holding the
// lemmas, and the indexers' streams and configurations, made once.
struct WordsData
{
    bench::ShippedDataDir dir;
    QTemporaryDir config;
    QTemporaryFile configurations[2];
    QStringList forms;
    QString error;

    WordsData()
    {
        if (!dir.ok()) {
            error = dir.error();
            return;
        }
        Catalogue catalogue(dir.path());
        forms = distinctLatinForms(catalogue);
        FormsTable table;
        int analysed = 0;
        int unreadable = 0;
        QString warning;
        if (!addMissingForms(table, forms, processes(), &analysed, &unreadable, &warning, &error)
            || !table.save(FormsTable::pathIn(dir.path()), &error))
            return;
        for (int l = 0; l < 2; ++l) {
            const SearchLanguage language = l == 0 ? SearchLanguage::Latin : SearchLanguage::English;
            QFile stream(streamFile(l));
            if (!stream.open(QIODevice::WriteOnly)) {
                error = stream.errorString();
                return;
            }
            for (int b = 1; b <= kBookCount; ++b)
                stream.write(bookDocumentStream(catalogue, b, language, nullptr, &table));
            const QByteArray text = IndexBuilder::configuration(language, false);
            if (!configurations[l].open() || configurations[l].write(text) != text.size()
                || !configurations[l].flush()) {
                error = QStringLiteral("cannot write a configuration");
                return;
            }
        }
        IndexPreparation preparation(dir.path());
        QList<IndexPreparation::Job> jobs {{SearchLanguage::Latin, {}, 0}, {SearchLanguage::English, {}, 0}};
        preparation.run(jobs, &error);
    }

    static int processes() { return qMax(1, QThread::idealThreadCount()); }
    QString streamFile(int language) const { return dir.filePath(QStringLiteral("stream-%1").arg(language)); }
    QProcessEnvironment environment() const { return bench::commandEnvironment(config.path()); }

    static WordsData &instance()
    {
        static WordsData data;
        return data;
    }
};

// The two indexers side by side, then one batch run of the engine.
double bareIndexersAndEngineMs(const WordsData &data)
{
    QElapsedTimer timer;
    timer.start();
    QProcess indexers[2];
    for (int l = 0; l < 2; ++l) {
        indexers[l].setWorkingDirectory(data.dir.path());
        indexers[l].setStandardOutputFile(QProcess::nullDevice());
        indexers[l].setStandardInputFile(data.streamFile(l));
        indexers[l].start(QStringLiteral("swish-e"),
            {QStringLiteral("-c"), data.configurations[l].fileName(), QStringLiteral("-S"), QStringLiteral("prog"),
                QStringLiteral("-i"), QStringLiteral("stdin"), QStringLiteral("-f"),
                data.dir.filePath(QStringLiteral("bare-%1.idx").arg(l))});
    }
    bool ok = true;
    for (QProcess &indexer : indexers)
        ok = indexer.waitForFinished(600000) && indexer.exitCode() == 0 && ok;
    QStringList answers;
    QString error;
    ok = answerWords(data.forms, WordsData::processes(), &answers, &error) && ok;
    return ok ? bench::msSince(timer) : -1;
}

void BM_BuildIndexWithLemmas(benchmark::State &state)
{
    WordsData &data = WordsData::instance();
    if (!data.error.isEmpty()) {
        state.SkipWithError(qPrintable(data.error));
        return;
    }
    const QStringList arguments {QStringLiteral("--data-dir"), data.dir.path(), QStringLiteral("build-index")};
    bench::Pairs pairs;
    for (auto _ : state) {
        double command = 0;
        double floor = 0;
        bench::Pairs::inTurn(
            state,
            [&] {
                QFile::remove(FormsTable::pathIn(data.dir.path())); // from nothing
                command = bench::runMs(
                    QStringLiteral(QUILLMERE_EXECUTABLE), arguments, data.dir.path(), data.environment());
            },
            [&] { floor = bareIndexersAndEngineMs(data); });
        if (command < 0 || floor < 0) {
            state.SkipWithError("a build failed");
            return;
        }
        pairs.add(command, floor);
    }
    state.counters["forms"] = double(data.forms.size());
    pairs.report(state, "build_index", "indexers_and_engine");
}
BENCHMARK(BM_BuildIndexWithLemmas)->Unit(benchmark::kMillisecond)->Iterations(3);

// A copy of the shipped texts with the forms table and both indexes of
// WordsData, for updates.
struct UpdatedData
{
    bench::ShippedDataDir dir;
    QString error;

    UpdatedData()
    {
        const WordsData &words = WordsData::instance();
        if (!words.error.isEmpty()) {
            error = words.error;
            return;
        }
        if (!dir.ok()) {
            error = dir.error();
            return;
        }
        for (const QString &name : {FormsTable::fileName(), indexFileName(SearchLanguage::Latin),
                 indexFileName(SearchLanguage::Latin) + QStringLiteral(".prop"), indexFileName(SearchLanguage::English),
                 indexFileName(SearchLanguage::English) + QStringLiteral(".prop")}) {
            if (!QFile::copy(words.dir.filePath(name), dir.filePath(name))) {
                error = QStringLiteral("cannot copy ") + name;
                return;
            }
        }
        const QByteArray text = IndexBuilder::configuration(SearchLanguage::Latin, false);
        if (!configuration.open() || configuration.write(text) != text.size() || !configuration.flush())
            error = QStringLiteral("cannot write a configuration");
    }

    QString streamFile() const { return dir.filePath(QStringLiteral("stream-latin")); }

    QTemporaryFile configuration;
};

// A word the texts do not hold, another in each iteration: letters only,
// and none that folds into another (j, v).
QString newWord(int iteration)
{
    static const char letters[] = "abcdefghiklmnopqrst";
    const int base = int(sizeof letters) - 1;
    QString word = QStringLiteral("novissimum");
    for (int n = iteration + 1; n > 0; n /= base)
        word += QLatin1Char(letters[n % base]);
    return word;
}

// The window's Rebuild after a text update of one Latin verse that brings
// one new word: only the stale Latin index is built, and the lemma step
// gives the engine the new form alone. The floor is one batch of the engine
// over the new forms plus the Latin indexer on the same documents.
void BM_RebuildAfterOneVerseUpdate(benchmark::State &state)
{
    static UpdatedData data;
    if (!data.error.isEmpty()) {
        state.SkipWithError(qPrintable(data.error));
        return;
    }
    bench::Pairs pairs;
    static int iteration = 0; // a new word in every repetition too
    int analysed = -1;
    int newForms = -1;
    for (auto _ : state) {
        state.PauseTiming();
        const QString verse = QStringLiteral("3:16 Sic enim Deus dilexit mundum, ut Filium suum unigenitum daret %1.")
                                  .arg(newWord(iteration++));
        const UpdateResult update = installUpdateBytes(
            data.dir.path(), QByteArrayLiteral("*lat\r\n@Jo\r\n") + verse.toLatin1() + "\r\n@\r\n");
        FormsTable table;
        QString error;
        table.load(FormsTable::pathIn(data.dir.path()), &error);
        QStringList forms;
        for (const QString &form : latinFormsOf(verse)) {
            if (!table.holds(form) && !forms.contains(form))
                forms << form;
        }
        newForms = int(forms.size());
        {
            Catalogue catalogue(data.dir.path());
            QFile stream(data.streamFile());
            if (!update.ok() || !stream.open(QIODevice::WriteOnly)) {
                state.SkipWithError("the update or the stream failed");
                return;
            }
            for (int b = 1; b <= kBookCount; ++b)
                stream.write(bookDocumentStream(catalogue, b, SearchLanguage::Latin, nullptr, &table));
        }
        state.ResumeTiming();
        double rebuild = 0;
        double floor = 0;
        bench::Pairs::inTurn(
            state,
            [&] {
                QElapsedTimer timer;
                timer.start();
                IndexPreparation preparation(data.dir.path());
                preparation.setLemmaStep(true);
                QList<IndexPreparation::Job> jobs;
                for (const SearchLanguage language : indexesToBuild(data.dir.path()))
                    jobs.append({language, QString(), 0});
                rebuild = preparation.run(jobs, &error) && jobs.size() == 1 ? bench::msSince(timer) : -1;
                analysed = preparation.formsAnalysed();
            },
            [&] {
                // The lemmas first, as the documents need them.
                QElapsedTimer timer;
                timer.start();
                QStringList answers;
                QString engineError;
                const bool answered = answerWords(forms, WordsData::processes(), &answers, &engineError);
                QProcess indexer;
                indexer.setWorkingDirectory(data.dir.path());
                indexer.setStandardOutputFile(QProcess::nullDevice());
                indexer.setStandardInputFile(data.streamFile());
                indexer.start(QStringLiteral("swish-e"),
                    {QStringLiteral("-c"), data.configuration.fileName(), QStringLiteral("-S"), QStringLiteral("prog"),
                        QStringLiteral("-i"), QStringLiteral("stdin"), QStringLiteral("-f"),
                        data.dir.filePath(QStringLiteral("bare-latin.idx"))});
                const bool indexed = indexer.waitForFinished(600000) && indexer.exitCode() == 0;
                floor = answered && indexed ? bench::msSince(timer) : -1;
            });
        if (rebuild < 0 || floor < 0 || analysed != newForms) {
            state.SkipWithError(rebuild < 0 ? qPrintable(error) : "the rebuild analysed other forms");
            return;
        }
        pairs.add(rebuild, floor);
    }
    state.counters["forms_analysed"] = analysed;
    state.counters["new_forms"] = newForms;
    pairs.report(state, "rebuild", "engine_and_indexer");
}
BENCHMARK(BM_RebuildAfterOneVerseUpdate)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SearchForms(benchmark::State &state)
{
    WordsData &data = WordsData::instance();
    if (!data.error.isEmpty()) {
        state.SkipWithError(qPrintable(data.error));
        return;
    }
    FormsTable table;
    QString error;
    table.load(FormsTable::pathIn(data.dir.path()), &error);
    const QString expanded = expandFormsQuery(QStringLiteral("caritas"), table).query;
    const QStringList engineArguments
        = SearchRun::arguments(engineQuery(expanded, SearchLanguage::Latin), SearchLanguage::Latin);
    const QStringList arguments {QStringLiteral("--data-dir"), data.dir.path(), QStringLiteral("search"),
        QStringLiteral("--forms"), QStringLiteral("caritas")};
    bench::Pairs pairs;
    for (auto _ : state) {
        double command = 0;
        double start = 0;
        double engine = 0;
        bench::Pairs::inTurn(
            state,
            [&] {
                command = bench::runMs(
                    QStringLiteral(QUILLMERE_EXECUTABLE), arguments, data.dir.path(), data.environment());
            },
            [&] {
                start = bench::runMs(QStringLiteral(QUILLMERE_EMPTY_CORE), {}, data.dir.path(), data.environment());
                engine = bench::runMs(QStringLiteral("swish-e"), engineArguments, data.dir.path());
            });
        if (command < 0 || start < 0 || engine < 0) {
            state.SkipWithError("a search failed");
            return;
        }
        pairs.add(command, start + engine);
    }
    pairs.report(state, "search_forms", "core_start_and_engine");
}
BENCHMARK(BM_SearchForms)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_LookupIntoPanel(benchmark::State &state)
{
    WordsData &data = WordsData::instance();
    if (!data.error.isEmpty()) {
        state.SkipWithError(qPrintable(data.error));
        return;
    }
    frmWord panel(data.dir.path(), nullptr);
    QPlainTextEdit bare;
    bare.resize(panel.size());
    WordEngine engine;
    QString text;
    QString error;
    // Both engines started, the panel's tables read; the floor paints the
    // panel's own text of each word.
    const QString words[] = {QStringLiteral("dixit"), QStringLiteral("caritatem"), QStringLiteral("lucis")};
    QString shown[3];
    for (int w = 0; w < 3; ++w) {
        panel.lookUp(words[w]);
        shown[w] = panel.text();
    }
    engine.answer(QStringLiteral("dixit"), &text, &error);
    bare.setFont(panel.findChild<QPlainTextEdit *>(QStringLiteral("txtWord"))->font());
    bare.show();
    // Both painted for real: a window not exposed yet paints nothing.
    for (int i = 0; i < 100 && !(panel.windowHandle()->isExposed() && bare.windowHandle()->isExposed()); ++i)
        QApplication::processEvents();
    if (!panel.windowHandle()->isExposed() || !bare.windowHandle()->isExposed()) {
        state.SkipWithError("the windows are not shown");
        return;
    }
    bench::Pairs pairs;
    int n = 0;
    for (auto _ : state) {
        const QString &word = words[n % 3];
        const QString &panelText = shown[n++ % 3];
        double lookup = 0;
        double floor = 0;
        bench::Pairs::inTurn(
            state,
            [&] {
                lookup = bench::msOf([&] {
                    panel.lookUp(word);
                    // As the event loop does before it paints: the scroll bars follow the new text.
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                    panel.repaint();
                });
            },
            [&] {
                floor = bench::msOf([&] {
                    engine.answer(word, &text, &error);
                    bare.setPlainText(panelText);
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                    bare.repaint();
                });
            });
        pairs.add(lookup, floor);
    }
    pairs.report(state, "lookup", "engine_and_paint");
}
BENCHMARK(BM_LookupIntoPanel)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace
