/*
 * Builds the indexes for a list of jobs under one lock on the data directory, in steps driven by
 * the event loop. start() takes the lock and, when Latin is wanted and the lemma step is on, lets
 * a thread complete the forms table while a timer polls it. Then one IndexBuilder is made per job
 * and each timer tick gives them all one book. After the last book they finish on their own,
 * onBuilt() counts them down, and end() releases everything and queues finished(). m_builders,
 * m_fed and m_taken run parallel to m_jobs, so their indexes must stay in step.
 */
#include "search/IndexPreparation.h"

#include "search/EngineProcess.h"
#include "search/IndexBuilder.h"
#include "search/IndexDocuments.h"
#include "store/Book.h"
#include "store/Catalogue.h"
#include "words/FormsTable.h"
#include "words/LatinVerseForms.h"
#include "words/LemmaTokens.h"
#include "words/WordEngine.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLockFile>

#include <algorithm>

namespace {

// Share of the progress bar for the documents' reading; the rest is the
// indexer's writing of the index once it has them all.
constexpr double kReadingShare = 95;

// The lemma step's share of the progress bar grows with the forms it
// analyses: all the texts' forms take about as long as the indexers.
int lemmaShareFor(int forms)
{
    // No forms means no share. Otherwise 1 to 699 forms give 1 percent, 7000 give 11, and from
    // 41300 on the share stays at 60, leaving room for the indexing.
    return forms <= 0 ? 0 : std::clamp(forms / 700 + 1, 1, 60);
}

} // namespace

// What the lemma thread and this object share. It must outlive the thread, so it is released only
// after a join.
struct IndexPreparation::LemmaRun
{
    explicit LemmaRun(const QString &dataDir)
        : catalogue(std::make_unique<Catalogue>(dataDir))
    {
    }

    std::unique_ptr<Catalogue> catalogue; // read whole by the step, then handed to the indexers
    // Used from both sides while the thread runs: the poll reads the counts, and stopLemmaStep()
    // sets the stop mark.
    WordBatchWatch watch;
    // Set last by the thread. The plain fields below are read only once this is true, which is why
    // they need no lock.
    std::atomic<bool> done {false};
    int analysed = 0;
    QString problem;
};

IndexPreparation::IndexPreparation(const QString &dataDir, QObject *parent)
    : QObject(parent)
    , m_dataDir(QDir(dataDir).absolutePath())
{
    m_feeder.setSingleShot(true);
    // Each tick feeds one book and starts the timer again, so the window's events get their turn
    // between books.
    m_feeder.setInterval(0);
    connect(&m_feeder, &QTimer::timeout, this, &IndexPreparation::feedNextBook);
    m_lemmaPoll.setInterval(50);
    connect(&m_lemmaPoll, &QTimer::timeout, this, &IndexPreparation::checkLemmaStep);
}

IndexPreparation::~IndexPreparation()
{
    // The thread works on members of this object, so it has to be joined before any of them goes.
    stopLemmaStep();
    // The builders stop their indexers and remove their files; then the lock goes.
    m_builders.clear();
}

// False means only that a build is already going. Every other outcome, including a failure to lock
// or to start, returns true and is reported by finished().
bool IndexPreparation::start(const QList<Job> &jobs)
{
    if (m_running)
        return false;
    m_running = true;
    m_jobs = jobs;
    m_builders.clear();
    m_fed.assign(size_t(jobs.size()), 0);
    m_taken.assign(size_t(jobs.size()), 0);
    m_failures.clear();
    m_nextBook = 1;
    m_pending = static_cast<int>(jobs.size());
    // Below any real value, so the first update is sent even when it is 0.
    m_percent = -1;
    m_lemmaShare = 0;
    m_formsAnalysed = 0;
    m_lemmaProblem.clear();
    if (m_jobs.isEmpty()) {
        // Nothing to build needs neither the engine nor the lock.
        end();
        return true;
    }

    QString failure = lock();
    if (failure.isEmpty()) {
        const bool latin = std::any_of(
            m_jobs.cbegin(), m_jobs.cend(), [](const Job &job) { return job.language == SearchLanguage::Latin; });
        // The forms table serves Latin documents alone, so an English-only build skips the step
        // and goes straight to the indexers.
        if (m_lemmaStep && latin) {
            startLemmaStep();
            return true;
        }
        failure = startIndexers();
    }
    if (!failure.isEmpty()) {
        // Builders that had already started must stop and remove their files while the lock is
        // still held; end() gives it up.
        m_builders.clear();
        end(failure);
        return true;
    }
    startFeeding();
    return true;
}

void IndexPreparation::startFeeding()
{
    updateProgress();
    m_feeder.start();
}

void IndexPreparation::startLemmaStep()
{
    updateProgress();
    m_lemmaRun = std::make_unique<LemmaRun>(m_dataDir);
    LemmaRun *run = m_lemmaRun.get();
    // Copied, so the thread does not read a member that may be set meanwhile.
    const QString program = m_wordProgram;
    // The verses are split once, for the table and then for the lemma tokens;
    // until the step is done only its thread touches the split.
    if (!m_verseForms)
        m_verseForms = std::make_unique<LatinVerseForms>();
    LatinVerseForms *split = m_verseForms.get();
    // The engine's batch takes seconds; the window goes on meanwhile.
    m_lemmaThread = std::thread([run, program, split] {
        run->problem = completeFormsTable(*run->catalogue, &run->analysed, program, &run->watch, split);
        run->done = true;
    });
    m_lemmaPoll.start();
}

void IndexPreparation::checkLemmaStep()
{
    LemmaRun &run = *m_lemmaRun;
    if (!run.done) {
        const int words = run.watch.words;
        if (words >= 0) {
            m_lemmaShare = lemmaShareFor(words);
            // With 7000 words the share is 11, so 3500 answers give 11 * 3500 / 7000 = 5 percent.
            // Zero words would divide by zero and are handled apart.
            const int percent = words > 0 ? m_lemmaShare * run.watch.answered / words : 0;
            if (percent > m_percent) {
                m_percent = percent;
                Q_EMIT progress(percent);
            }
        }
        return;
    }
    m_lemmaPoll.stop();
    // Returns almost at once, as the thread has nothing left to do after setting done. The join is
    // still required: a std::thread that is joinable ends the program when it is assigned to or
    // destroyed.
    m_lemmaThread.join();
    m_formsAnalysed = run.analysed;
    // A problem in this step is only recorded; the indexing goes on with whatever forms table can
    // be loaded.
    m_lemmaProblem = run.problem;
    m_lemmaShare = lemmaShareFor(run.watch.words);
    // The texts the step read are those indexed.
    m_catalogue = std::move(run.catalogue);
    m_lemmaRun.reset();
    const QString failure = startIndexers();
    if (!failure.isEmpty()) {
        m_builders.clear();
        end(failure);
        return;
    }
    startFeeding();
}

void IndexPreparation::stopLemmaStep()
{
    // Stopped first, so no later tick reaches checkLemmaStep() when m_lemmaRun is null.
    m_lemmaPoll.stop();
    if (m_lemmaRun) {
        // The mark asks the batch to end early; the join then waits until it has, since the thread
        // still uses the run and the split.
        m_lemmaRun->watch.stopped = true;
        m_lemmaThread.join();
        m_lemmaRun.reset();
    }
}

QString IndexPreparation::lock()
{
    // Checked before the lock, so a missing engine leaves no trace in the data directory.
    if (!EngineProcess::isInstalled(m_program))
        return EngineProcess::notInstalledMessage(m_program);

    m_lock = std::make_unique<QLockFile>(m_dataDir + QLatin1Char('/') + lockFileName());
    // A build can take minutes; only a lock whose process is gone is stale.
    m_lock->setStaleLockTime(0);
    // Does not wait: a build under way is reported at once.
    if (!m_lock->tryLock(0)) {
        // Read before the lock object is released, as it decides between the two messages below.
        const QLockFile::LockError error = m_lock->error();
        m_lock.reset();
        if (error == QLockFile::LockFailedError) {
            return QStringLiteral(
                "Another build of the search indexes is running in %1 (or a text update). Wait for it "
                "to end.")
                .arg(QDir::toNativeSeparators(m_dataDir));
        }
        // QLockFile gives no reason; a file of our own does.
        QFile probe(m_dataDir + QStringLiteral("/~index.probe"));
        const QString reason = probe.open(QIODevice::WriteOnly) ? QStringLiteral("unknown error") : probe.errorString();
        // Opening the probe creates it, so it is removed again. In that case the directory can be
        // written and the reason remains unknown.
        if (probe.isOpen()) {
            probe.close();
            probe.remove();
        }
        const QString advice = IndexBuilder::writeFailureAdvice(reason);
        return QStringLiteral("The search indexes cannot be built in %1: %2.%3")
            .arg(QDir::toNativeSeparators(m_dataDir), reason, advice.isEmpty() ? QString() : QLatin1Char(' ') + advice);
    }

    // Holding the lock, nothing else builds here: whatever a build left is stale.
    for (const SearchLanguage language : {SearchLanguage::Latin, SearchLanguage::English})
        IndexBuilder::removeTemporaries(m_dataDir, language);
    return {};
}

QString IndexPreparation::startIndexers()
{
    // The lemma step may already have handed over the catalogue it read; otherwise a new one is
    // made here.
    if (!m_catalogue)
        m_catalogue = std::make_unique<Catalogue>(m_dataDir);
    // Without a readable forms table the index is made without lemmas, as before.
    m_forms = std::make_unique<FormsTable>();
    QString formsError;
    m_lemmaTokens.reset();
    if (!m_forms->load(FormsTable::pathIn(m_dataDir), &formsError)) {
        m_forms.reset();
    } else {
        if (!m_verseForms)
            m_verseForms = std::make_unique<LatinVerseForms>();
        // The tokens are built on the forms table and the split, so they are released before the
        // split wherever both go.
        m_lemmaTokens = std::make_unique<LemmaTokens>(*m_forms, *m_verseForms);
    }
    for (qsizetype i = 0; i < m_jobs.size(); ++i) {
        m_jobs[i].documentCount = 0;
        auto builder = std::make_unique<IndexBuilder>(m_dataDir, m_jobs[i].language);
        builder->setProgram(m_program);
        // The job's number is captured by value and stays valid because builders are added in job
        // order and their places are never removed while jobs run.
        connect(builder.get(), &IndexBuilder::taken, this, [this, i](qint64 bytes) {
            m_taken[size_t(i)] = bytes;
            updateProgress();
        });
        // The error text alone tells the outcome: a successful build sends an empty one.
        connect(builder.get(), &IndexBuilder::finished, this, [this](bool, const QString &error) { onBuilt(error); });
        // A stream job starts its indexer now and is fed as the books are made. A job with a
        // directory only gets its builder here; endOfDocuments() starts it once the files are
        // there.
        if (m_jobs[i].documentsDir.isEmpty()) {
            builder->startStream();
        } else if (!QDir().mkpath(m_jobs[i].documentsDir)) {
            return QStringLiteral("Cannot create %1").arg(QDir::toNativeSeparators(m_jobs[i].documentsDir));
        }
        m_builders.push_back(std::move(builder));
    }
    return {};
}

void IndexPreparation::feedNextBook()
{
    // Moved on before the work, so m_nextBook - 1 is the number of books handled, which
    // updateProgress() relies on.
    const int book = m_nextBook++;
    for (qsizetype i = 0; i < m_jobs.size(); ++i) {
        Job &job = m_jobs[i];
        if (!job.documentsDir.isEmpty()) {
            const QString error = writeDocumentFiles(job, book);
            if (!error.isEmpty()) {
                // Not indexed: the directory lacks documents.
                job.documentsDir.clear();
                // With its directory cleared the job looks like a stream job from now on, and the
                // null builder makes the later loops pass over it. A builder that never started
                // sends no finished(), so the job is counted off by hand.
                m_builders[size_t(i)].reset();
                onBuilt(
                    QStringLiteral("The %1 documents could not be written: %2").arg(languageName(job.language), error));
            }
            continue;
        }
        // An indexer that has already failed takes no more input, so the remaining books are not
        // converted for it.
        if (!m_builders[size_t(i)] || !m_builders[size_t(i)]->isRunning())
            continue;
        int documents = 0;
        QByteArray stream;
        if (m_lemmaTokens) {
            DocumentLemmas lemmas {*m_verseForms, *m_lemmaTokens};
            stream = bookDocumentStream(*m_catalogue, book, job.language, &documents, lemmas);
        } else {
            stream = bookDocumentStream(*m_catalogue, book, job.language, &documents);
        }
        m_builders[size_t(i)]->feed(stream);
        // Counted in bytes, to be comparable with what the builder's taken() reports.
        m_fed[size_t(i)] += stream.size();
        job.documentCount += documents;
    }
    updateProgress();
    if (m_nextBook <= kBookCount)
        m_feeder.start();
    else
        endOfDocuments();
}

QString IndexPreparation::writeDocumentFiles(Job &job, int book)
{
    QString error;
    // Made absolute here, as IndexBuilder::startDirectory() does for the same directory.
    const QString directory = QDir(job.documentsDir).absolutePath();
    bool written = false;
    if (m_lemmaTokens) {
        DocumentLemmas lemmas {*m_verseForms, *m_lemmaTokens};
        written = writeBookDocuments(*m_catalogue, book, job.language, directory, &job.documentCount, &error, lemmas);
    } else {
        written = writeBookDocuments(*m_catalogue, book, job.language, directory, &job.documentCount, &error);
    }
    return written ? QString() : error;
}

void IndexPreparation::endOfDocuments()
{
    // Closing the input tells a stream indexer that it has everything; a directory is indexed only
    // now because its files are complete only now.
    for (qsizetype i = 0; i < m_jobs.size(); ++i) {
        IndexBuilder *builder = m_builders[size_t(i)].get();
        if (!builder)
            continue;
        if (m_jobs[i].documentsDir.isEmpty())
            builder->endOfDocuments();
        else
            builder->startDirectory(m_jobs[i].documentsDir);
    }
    // The texts are in the indexers' hands now.
    m_catalogue.reset();
    m_lemmaTokens.reset();
    m_verseForms.reset();
    // If every job failed while books were still being fed, onBuilt() held back the end, and it is
    // made up for here.
    if (m_pending == 0)
        end();
}

void IndexPreparation::onBuilt(const QString &error)
{
    if (!error.isEmpty() && !m_failures.contains(error))
        m_failures << error;
    --m_pending;
    // The last job to finish ends the build, but not while books remain, as feedNextBook() still
    // needs the catalogue.
    if (m_pending == 0 && m_nextBook > kBookCount)
        end();
}

void IndexPreparation::updateProgress()
{
    if (m_jobs.isEmpty())
        return;
    const double booksRead = std::min(m_nextBook - 1, kBookCount);
    double sum = 0;
    for (qsizetype i = 0; i < m_jobs.size(); ++i) {
        if (!m_jobs[i].documentsDir.isEmpty()) {
            // Files are indexed only once written: half the way at most.
            sum += 0.5 * booksRead / kBookCount;
            continue;
        }
        // Until every book is made, the stream's length is estimated from those made.
        const double fed = static_cast<double>(m_fed[size_t(i)]);
        // If a quarter of the books made 1 MB, the whole is taken to be 4 MB, and 0.5 MB read
        // counts as an eighth. The cap at 1 covers an estimate that is too low.
        const double total = booksRead > 0 ? fed * kBookCount / booksRead : 0;
        sum += total > 0 ? std::min(1.0, static_cast<double>(m_taken[size_t(i)]) / total) : 0;
    }
    const double indexing = kReadingShare * sum / static_cast<double>(m_jobs.size());
    // The indexing fills what the lemma step left. With a lemma share of 20 and the jobs half
    // read, indexing is 47.5 and the result 20 + 80 * 47.5 / 100 = 58. Fully read streams reach 96
    // here; 100 is sent by end().
    const int percent = m_lemmaShare + static_cast<int>((100 - m_lemmaShare) * indexing / 100);
    if (percent != m_percent) {
        m_percent = percent;
        Q_EMIT progress(percent);
    }
}

void IndexPreparation::stop()
{
    if (!m_running)
        return;
    stopLemmaStep();
    m_feeder.stop();
    // Destroyed builders send no finished(), so onBuilt() is not called for them and the counters
    // are set to their final state by hand.
    m_builders.clear();
    m_nextBook = kBookCount + 1;
    m_pending = 0;
    end(QStringLiteral("The build of the search indexes was stopped; the old indexes are left as they were."));
}

void IndexPreparation::end(const QString &failure)
{
    if (!failure.isEmpty() && !m_failures.contains(failure))
        m_failures << failure;
    // Reached from failures, from stop() and from the last finished job. The builders are not
    // destroyed here, because one of them may be in the middle of its own signal.
    m_feeder.stop();
    m_catalogue.reset();
    m_lemmaTokens.reset();
    m_verseForms.reset();
    // Released before finished() is delivered, so a slot may start another build at once.
    m_lock.reset();
    m_running = false;
    const bool ok = m_failures.isEmpty();
    // A failed build leaves the bar where it was.
    if (ok && m_percent != 100) {
        m_percent = 100;
        Q_EMIT progress(100);
    }
    // Captured by value below, so a new start() that clears m_failures does not change the report
    // still waiting.
    const QString error = m_failures.join(QLatin1Char('\n'));
    // From the event loop, so the slots run after the indexers' signals have returned.
    QTimer::singleShot(0, this, [this, ok, error] { Q_EMIT finished(ok, error); });
}

bool IndexPreparation::run(QList<Job> &jobs, QString *error)
{
    bool ok = false;
    QString failure;
    QEventLoop loop;
    const QMetaObject::Connection connection
        = connect(this, &IndexPreparation::finished, &loop, [&](bool succeeded, const QString &message) {
              ok = succeeded;
              failure = message;
              loop.quit();
          });
    // Even an immediate failure is reported from the event loop, so the loop is always running by
    // the time quit() is called.
    if (start(jobs))
        loop.exec();
    else
        failure = QStringLiteral("A build of the search indexes is already running.");
    // The slot refers to local variables and must not outlive this call.
    disconnect(connection);
    // Hands back the document counts, and an emptied directory for a job whose files could not be
    // written.
    jobs = m_jobs;
    if (error)
        *error = failure;
    return ok;
}
