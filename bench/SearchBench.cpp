// Search: the window's search from the click to the filled list and the
// command-line search, against a bare `swish-e -f l.idx -w QUERY`; and the
// preparation of both indexes against swish-e indexing the same documents.
#include "BenchSupport.h"
#include "search/IndexBuilder.h"
#include "search/IndexDocuments.h"
#include "search/IndexPreparation.h"
#include "search/SearchFrame.h"
#include "search/SearchRun.h"
#include "store/Catalogue.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const char *const kQueries[] = {"'ecce homo'", "ecce homo", "iniquita*", "(grex or greg*) and pastor*", "deus"};

// A data directory with the shipped texts and both indexes, built once.
struct IndexedData
{
    bench::ShippedDataDir dir;
    QString error;

    IndexedData()
    {
        if (!dir.ok()) {
            error = dir.error();
            return;
        }
        Catalogue catalogue(dir.path());
        IndexPreparation preparation(dir.path());
        QList<IndexPreparation::Job> jobs {{SearchLanguage::Latin, {}, 0}, {SearchLanguage::English, {}, 0}};
        preparation.run(jobs, &error);
    }

    bool ok() const { return error.isEmpty(); }

    static IndexedData &instance()
    {
        static IndexedData data;
        return data;
    }
};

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

// Runs a program to its end, reading its output; milliseconds, or -1.
double runMs(const QString &program, const QStringList &arguments, const QString &workingDir)
{
    QProcess process;
    process.setWorkingDirectory(workingDir);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return -1;
    process.readAllStandardOutput();
    const double ms = bench::msSince(timer);
    return process.exitStatus() == QProcess::NormalExit ? ms : -1;
}

void BM_Search(benchmark::State &state)
{
    IndexedData &data = IndexedData::instance();
    if (!data.ok()) {
        state.SkipWithError(qPrintable(QStringLiteral("no index: ") + data.error));
        return;
    }
    const QString query = QString::fromUtf8(kQueries[state.range(0)]);
    state.SetLabel(kQueries[state.range(0)]);

    AnswerYes yes;
    Dialogs::setResponder(&yes);
    QWidget window;
    QListWidget results(&window);
    SearchFrame frame(data.dir.path(), &results, &window);
    window.show();
    frame.txtSearch()->setText(query);
    QEventLoop loop;
    QObject::connect(&frame, &SearchFrame::searchFinished, &loop, &QEventLoop::quit);

    double frameMs = 0;
    double cliMs = 0;
    double bareMs = 0;
    double engineMs = 0;
    int listed = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        frame.cmdSearch()->click();
        loop.exec();
        frameMs += bench::msSince(timer);
        listed = results.count();

        const double cli = runMs(QStringLiteral(QUILLMERE_EXECUTABLE),
            {QStringLiteral("--data-dir"), data.dir.path(), QStringLiteral("search"), query}, data.dir.path());
        const double bare = runMs(QStringLiteral("swish-e"),
            {QStringLiteral("-f"), QStringLiteral("l.idx"), QStringLiteral("-w"), query}, data.dir.path());
        // The program's own argument list alone: what its sorting and phrase delimiter cost the engine.
        const double engine
            = runMs(QStringLiteral("swish-e"), SearchRun::arguments(query, SearchLanguage::Latin), data.dir.path());
        if (cli < 0 || bare < 0 || engine < 0) {
            state.SkipWithError("a search did not finish");
            break;
        }
        cliMs += cli;
        bareMs += bare;
        engineMs += engine;
    }
    Dialogs::setResponder(nullptr);
    const double n = static_cast<double>(state.iterations());
    state.counters["listed"] = listed;
    state.counters["frame_ms"] = frameMs / n;
    state.counters["cli_ms"] = cliMs / n;
    state.counters["bare_ms"] = bareMs / n;
    state.counters["engine_sorted_ms"] = engineMs / n;
    state.counters["frame_ratio"] = frameMs / bareMs;
    state.counters["cli_ratio"] = cliMs / bareMs;
}
BENCHMARK(BM_Search)
    ->DenseRange(0, static_cast<int>(std::size(kQueries)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

// The bare indexer on documents already written, with the committed
// configuration: both languages one after the other, or side by side as the
// program runs them.
class BareIndexers
{
public:
    bool prepare()
    {
        for (int i = 0; i < 2; ++i) {
            const QByteArray text
                = IndexBuilder::configuration(i == 0 ? SearchLanguage::Latin : SearchLanguage::English, true);
            if (!m_config[i].open() || m_config[i].write(text) != text.size() || !m_config[i].flush())
                return false;
        }
        return true;
    }

    QStringList arguments(int i, const QString &documents, const QString &index) const
    {
        return {QStringLiteral("-c"), m_config[i].fileName(), QStringLiteral("-i"), documents, QStringLiteral("-f"),
            index, QStringLiteral("-v"), QStringLiteral("0")};
    }

private:
    QTemporaryFile m_config[2];
};

double parallelMs(const QStringList &first, const QStringList &second)
{
    QProcess a;
    QProcess b;
    QElapsedTimer timer;
    timer.start();
    a.start(QStringLiteral("swish-e"), first);
    b.start(QStringLiteral("swish-e"), second);
    const bool ok = a.waitForFinished(600000) && b.waitForFinished(600000) && a.exitCode() == 0 && b.exitCode() == 0;
    return ok ? bench::msSince(timer) : -1;
}

void BM_PrepareBothIndexes(benchmark::State &state)
{
    const bench::ShippedDataDir dir;
    QString error;
    if (!dir.ok()) {
        state.SkipWithError(qPrintable(dir.error()));
        return;
    }
    // The documents the bare indexer is given, written once.
    const QString latinDocs = dir.filePath(QStringLiteral("documents/latin"));
    const QString englishDocs = dir.filePath(QStringLiteral("documents/english"));
    int documents = 0;
    {
        Catalogue catalogue(dir.path());
        for (const auto &[language, path] :
            {std::pair {SearchLanguage::Latin, latinDocs}, std::pair {SearchLanguage::English, englishDocs}}) {
            IndexDocumentWriter writer(catalogue, language);
            if (!writer.write(path, &error)) {
                state.SkipWithError(qPrintable(error));
                return;
            }
            documents += writer.documentCount();
        }
    }

    BareIndexers bare;
    if (!bare.prepare()) {
        state.SkipWithError("cannot write the configurations");
        return;
    }

    double programMs = 0;
    double bareMs = 0;
    double bareParallelMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        Catalogue catalogue(dir.path());
        IndexPreparation preparation(dir.path());
        QList<IndexPreparation::Job> jobs {{SearchLanguage::Latin, {}, 0}, {SearchLanguage::English, {}, 0}};
        if (!preparation.run(jobs, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        programMs += bench::msSince(timer);

        const QStringList latin = bare.arguments(0, latinDocs, dir.filePath(QStringLiteral("bl.idx")));
        const QStringList english = bare.arguments(1, englishDocs, dir.filePath(QStringLiteral("be.idx")));
        const double latinMs = runMs(QStringLiteral("swish-e"), latin, dir.path());
        const double englishMs = runMs(QStringLiteral("swish-e"), english, dir.path());
        const double sideBySide = parallelMs(latin, english);
        if (latinMs < 0 || englishMs < 0 || sideBySide < 0) {
            state.SkipWithError("the bare indexer failed");
            return;
        }
        bareMs += latinMs + englishMs;
        bareParallelMs += sideBySide;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["documents"] = documents;
    state.counters["program_s"] = programMs / n / 1000;
    state.counters["bare_index_s"] = bareMs / n / 1000;
    state.counters["bare_side_by_side_s"] = bareParallelMs / n / 1000;
    state.counters["ratio"] = programMs / bareMs;
    state.counters["ratio_side_by_side"] = programMs / bareParallelMs;
}
BENCHMARK(BM_PrepareBothIndexes)->Unit(benchmark::kSecond)->Iterations(3);

} // namespace
