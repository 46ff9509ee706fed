// Search: the window's search from the click to the filled list and the
// command-line search, each against the engine's own run with the program's
// arguments; and `build-index` against swish-e's indexers side by side on
// the same documents, prepared beforehand, as files and as streams.
#include "BenchSupport.h"
#include "lists/ReferenceList.h"
#include "search/EngineQuery.h"
#include "search/IndexBuilder.h"
#include "search/IndexDocuments.h"
#include "search/IndexPreparation.h"
#include "search/SearchFrame.h"
#include "search/SearchRun.h"
#include "store/Catalogue.h"
#include "ui/Dialogs.h"
#include "words/FormsTable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// "ecce homo" has 16 hits in the Latin text, "deus" 1,927, "et" 26,572.
const char *const kQueries[] = {"ecce homo", "deus", "'ecce homo'", "iniquita*", "(grex or greg*) and pastor*", "et"};

// A data directory with the shipped texts and both indexes, built once, and
// an empty settings store for the programs run on it.
struct IndexedData
{
    bench::ShippedDataDir dir;
    QTemporaryDir config;
    QString error;

    IndexedData()
    {
        if (!dir.ok()) {
            error = dir.error();
            return;
        }
        IndexPreparation preparation(dir.path());
        QList<IndexPreparation::Job> jobs {{SearchLanguage::Latin, {}, 0}, {SearchLanguage::English, {}, 0}};
        preparation.run(jobs, &error);
    }

    bool ok() const { return error.isEmpty(); }

    QProcessEnvironment environment() const { return bench::commandEnvironment(config.path()); }

    static IndexedData &instance()
    {
        static IndexedData data;
        return data;
    }
};

// The query of the benchmark's run, which is labelled with it; empty, and
// the run skipped, when the data has no index.
QString queryOf(benchmark::State &state, const IndexedData &data)
{
    if (!data.ok()) {
        state.SkipWithError(qPrintable(QStringLiteral("no index: ") + data.error));
        return {};
    }
    state.SetLabel(kQueries[state.range(0)]);
    return QString::fromUtf8(kQueries[state.range(0)]);
}

// Lists everything: the benchmark asks for no reader.
class AnswerYes : public Dialogs::Responder
{
public:
    void message(const QString &, const QString &text, Dialogs::Icon) override
    {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
    }
    bool askYesNo(const QString &, const QString &, bool, Dialogs::Icon) override { return true; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
};

// Whether a widget has painted since it was last asked.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *widget) { widget->installEventFilter(this); }

    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// The engine's own run, with the arguments the program gives it.
double engineMs(const IndexedData &data, const QString &query)
{
    return bench::runMs(QStringLiteral("swish-e"),
        SearchRun::arguments(engineQuery(query, SearchLanguage::Latin), SearchLanguage::Latin), data.dir.path());
}

void BM_WindowSearch(benchmark::State &state)
{
    const IndexedData &data = IndexedData::instance();
    const QString query = queryOf(state, data);
    if (query.isEmpty())
        return;

    AnswerYes yes;
    Dialogs::setResponder(&yes);
    // The window's own results list, at its designed size.
    QWidget window;
    ReferenceList results({QStringLiteral("lstResults"), QStringLiteral("tmrDragRes"), QStringLiteral("mnuPopupRes"),
                              QStringLiteral("mnuGoRes")},
        &window);
    results.resize(81, 95);
    SearchFrame frame(data.dir.path(), &results, &window);
    window.show();
    frame.txtSearch()->setText(query);
    QEventLoop loop;
    QObject::connect(&frame, &SearchFrame::searchFinished, &loop, &QEventLoop::quit);
    // The list is filled once its entries are on the screen: laid out and drawn.
    PaintWatch watch(results.viewport());
    QObject::connect(&frame, &SearchFrame::searchFinished, &watch, [&watch] { watch.painted = false; });

    bench::Pairs pairs;
    bench::Pairs listedPairs;
    int listed = 0;
    for (auto _ : state) {
        double frameMs = 0;
        double listedMs = 0;
        double engine = 0;
        bench::Pairs::inTurn(
            state,
            [&] {
                QElapsedTimer timer;
                timer.start();
                frame.cmdSearch()->click();
                loop.exec();
                listedMs = bench::msSince(timer);
                while (!watch.painted)
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                frameMs = bench::msSince(timer);
                listed = results.count();
            },
            [&] { engine = engineMs(data, query); });
        if (engine < 0 || listed == 0) {
            state.SkipWithError("a search did not finish");
            break;
        }
        pairs.add(frameMs, engine);
        listedPairs.add(listedMs, engine);
    }
    Dialogs::setResponder(nullptr);
    state.counters["listed"] = listed;
    pairs.report(state, "window", "engine");
    // Up to the entries set into the list, before it is laid out and drawn.
    listedPairs.report(state, "window_listed", "engine", "ratio_listed");
}
BENCHMARK(BM_WindowSearch)
    ->DenseRange(0, static_cast<int>(std::size(kQueries)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

// `quillmere search` against the engine's run alone (the target) and against
// an empty QtCore program's start followed by the engine's run (the floor
// of a process that starts and then searches).
void BM_CommandSearch(benchmark::State &state)
{
    const IndexedData &data = IndexedData::instance();
    const QString query = queryOf(state, data);
    if (query.isEmpty())
        return;
    const QStringList arguments {QStringLiteral("--data-dir"), data.dir.path(), QStringLiteral("search"), query};

    bench::Pairs againstEngine;
    bench::Pairs againstStartAndEngine;
    for (auto _ : state) {
        double command = 0;
        double engine = 0;
        double start = 0;
        bench::Pairs::inTurn(
            state,
            [&] {
                command = bench::runMs(
                    QStringLiteral(QUILLMERE_EXECUTABLE), arguments, data.dir.path(), data.environment());
            },
            [&] {
                start = bench::runMs(QStringLiteral(QUILLMERE_EMPTY_CORE), {}, data.dir.path(), data.environment());
                engine = engineMs(data, query);
            });
        if (command < 0 || engine < 0 || start < 0) {
            state.SkipWithError("a search did not finish");
            break;
        }
        againstEngine.add(command, engine);
        againstStartAndEngine.add(command, start + engine);
    }
    againstEngine.report(state, "command", "engine");
    againstStartAndEngine.report(state, "command", "core_start_and_engine", "ratio_to_start_and_engine");
}
BENCHMARK(BM_CommandSearch)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(30);

// The documents of both languages, prepared once: one file per verse in a
// directory, and the whole stream in one file.
struct PreparedDocuments
{
    bench::ShippedDataDir dir;
    QTemporaryFile config[2][2]; // [language][from files]
    QString error;
    int documents = 0;

    static QString documentsDir(int language)
    {
        return language == 0 ? QStringLiteral("latin") : QStringLiteral("english");
    }

    PreparedDocuments()
    {
        if (!dir.ok()) {
            error = dir.error();
            return;
        }
        Catalogue catalogue(dir.path());
        // The program completes the forms table first and gives the Latin
        // index the lemmas of its forms: the indexers get the same documents.
        FormsTable forms;
        int analysed = 0;
        int unreadable = 0;
        QString warning;
        if (!addMissingForms(forms, distinctLatinForms(catalogue), qMax(1, QThread::idealThreadCount()), &analysed,
                &unreadable, &warning, &error)
            || !forms.save(FormsTable::pathIn(dir.path()), &error))
            return;
        for (int l = 0; l < 2; ++l) {
            const SearchLanguage language = l == 0 ? SearchLanguage::Latin : SearchLanguage::English;
            const QString files = dir.filePath(QStringLiteral("documents/") + documentsDir(l));
            if (!QDir().mkpath(files)) {
                error = QStringLiteral("cannot create %1").arg(files);
                return;
            }
            QFile stream(files + QStringLiteral(".stream"));
            if (!stream.open(QIODevice::WriteOnly)) {
                error = stream.errorString();
                return;
            }
            for (int b = 1; b <= kBookCount; ++b) {
                if (!writeBookDocuments(catalogue, b, language, files, &documents, &error, &forms))
                    return;
                stream.write(bookDocumentStream(catalogue, b, language, nullptr, &forms));
            }
            for (int files = 0; files < 2; ++files) {
                const QByteArray text = IndexBuilder::configuration(language, files == 1);
                QTemporaryFile &file = config[l][files];
                if (!file.open() || file.write(text) != text.size() || !file.flush()) {
                    error = QStringLiteral("cannot write a configuration");
                    return;
                }
            }
        }
    }

    QStringList arguments(int language, bool fromFiles) const
    {
        const QString documents = dir.filePath(QStringLiteral("documents/") + documentsDir(language));
        const QString index = dir.filePath(QStringLiteral("bare-%1.idx").arg(language));
        QStringList source = fromFiles
            ? QStringList {QStringLiteral("-i"), documents}
            : QStringList {QStringLiteral("-S"), QStringLiteral("prog"), QStringLiteral("-i"), QStringLiteral("stdin")};
        return QStringList {QStringLiteral("-c"), config[language][fromFiles ? 1 : 0].fileName()} + source
            + QStringList {QStringLiteral("-f"), index, QStringLiteral("-v"), QStringLiteral("0")};
    }

    QString streamFile(int language) const
    {
        return dir.filePath(QStringLiteral("documents/") + documentsDir(language) + QStringLiteral(".stream"));
    }
};

// The two bare indexers side by side, from files or from their streams.
double bareIndexersMs(const PreparedDocuments &prepared, bool fromFiles)
{
    QProcess indexers[2];
    QElapsedTimer timer;
    timer.start();
    for (int l = 0; l < 2; ++l) {
        indexers[l].setWorkingDirectory(prepared.dir.path());
        indexers[l].setStandardOutputFile(QProcess::nullDevice());
        if (!fromFiles)
            indexers[l].setStandardInputFile(prepared.streamFile(l));
        indexers[l].start(QStringLiteral("swish-e"), prepared.arguments(l, fromFiles));
    }
    bool ok = true;
    for (QProcess &indexer : indexers)
        ok = indexer.waitForFinished(600000) && indexer.exitStatus() == QProcess::NormalExit && indexer.exitCode() == 0
            && ok;
    return ok ? bench::msSince(timer) : -1;
}

void BM_BuildIndex(benchmark::State &state)
{
    static const PreparedDocuments prepared;
    if (!prepared.error.isEmpty()) {
        state.SkipWithError(qPrintable(prepared.error));
        return;
    }
    QTemporaryDir config;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    const QStringList arguments {QStringLiteral("--data-dir"), prepared.dir.path(), QStringLiteral("build-index")};

    bench::Pairs againstFiles;
    bench::Pairs againstStreams;
    bench::Pairs cpuAgainstStreams;
    for (auto _ : state) {
        double command = 0;
        double files = 0;
        double streams = 0;
        double commandCpu = 0;
        double streamsCpu = 0;
        bench::Pairs::inTurn(
            state,
            [&] {
                const double cpu = bench::childrenCpuMs();
                command = bench::runMs(QStringLiteral(QUILLMERE_EXECUTABLE), arguments, prepared.dir.path(), env);
                commandCpu = bench::childrenCpuMs() - cpu;
            },
            [&] {
                files = bareIndexersMs(prepared, true);
                const double cpu = bench::childrenCpuMs();
                streams = bareIndexersMs(prepared, false);
                streamsCpu = bench::childrenCpuMs() - cpu;
            });
        if (command < 0 || files < 0 || streams < 0) {
            state.SkipWithError("an index build failed");
            return;
        }
        againstFiles.add(command, files);
        againstStreams.add(command, streams);
        cpuAgainstStreams.add(commandCpu, streamsCpu);
    }
    state.counters["documents"] = prepared.documents;
    againstFiles.report(state, "build_index", "file_indexers", "ratio_to_files");
    againstStreams.report(state, "build_index", "stream_indexers", "ratio_to_streams");
    cpuAgainstStreams.report(state, "build_index_cpu", "stream_indexers_cpu", "cpu_ratio_to_streams");
}
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond)->Iterations(8);

} // namespace
