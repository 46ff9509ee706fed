#pragma once

#include "search/SearchLanguage.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <thread>
#include <vector>

class Catalogue;
class FormsTable;
class IndexBuilder;
class LatinVerseForms;
class LemmaTokens;
class QLockFile;

// Building the search indexes of the data directory from its verse texts,
// as they are on disk now, without blocking the event loop: the program's
// start, the window's rebuild and the command line use the same run.
//
// Each language's indexer reads its documents from standard input while
// they are made, one book per turn of the event loop, and the indexers run
// side by side. A job with a documents directory writes the documents there
// as files first (the maintainer's view of them) and indexes that
// directory.
//
// With the lemma step, a build of the Latin index first completes the forms
// table with the forms of the texts it lacks (the Latin engine's batch, on
// a thread of its own) and then gives each Latin document its lemmas; a
// failure of that step is kept in lemmaProblem() and the indexes are still
// built, with the table as it was.
//
// One build at a time per data directory ("~index.lock"); it begins by
// removing what a killed build left there. A failed or stopped build leaves
// the old indexes as they were and no temporary file behind.
class IndexPreparation : public QObject
{
    Q_OBJECT

public:
    struct Job
    {
        SearchLanguage language = SearchLanguage::Latin;
        QString documentsDir; // empty: the documents are streamed to the indexer
        int documentCount = 0; // set once the documents are made
    };

    static QString lockFileName() { return QStringLiteral("~index.lock"); }

    explicit IndexPreparation(const QString &dataDir, QObject *parent = nullptr);
    // A build still running is stopped and cleaned up; finished() does not come.
    ~IndexPreparation() override;

    void setEngineProgram(const QString &program) { m_program = program; }
    void setLemmaStep(bool on) { m_lemmaStep = on; }
    void setWordEngineProgram(const QString &program) { m_wordProgram = program; }

    // Starts the jobs; progress() and finished() follow, also for a build
    // that cannot begin. False while one is running. finished() comes from
    // the event loop, so a slot of it may start another build; it must not
    // delete this object (deleteLater() does).
    bool start(const QList<Job> &jobs);
    bool isRunning() const { return m_running; }
    const QList<Job> &jobs() const { return m_jobs; }
    // Of the last build: the forms the Latin engine was given, and why the
    // lemma step failed (empty when it did not).
    int formsAnalysed() const { return m_formsAnalysed; }
    const QString &lemmaProblem() const { return m_lemmaProblem; }

    // Stops a running build: the indexers are killed, their files removed,
    // and finished(false, ...) follows. Not from a slot of progress().
    void stop();

    // Runs the jobs and waits on a local event loop (for the command line).
    // False with the failures, one line each; the other indexes are still built.
    bool run(QList<Job> &jobs, QString *error);

Q_SIGNALS:
    // 0 to 100, as the indexers take their documents.
    void progress(int percent);
    // The error is empty on success, else one line per failure.
    void finished(bool ok, const QString &error);

private:
    QString lock();
    void startLemmaStep();
    void checkLemmaStep();
    void stopLemmaStep();
    QString startIndexers();
    void startFeeding();
    QString writeDocumentFiles(Job &job, int book);
    void feedNextBook();
    void endOfDocuments();
    void onBuilt(const QString &error);
    void updateProgress();
    void end(const QString &failure = QString());

    QString m_dataDir;
    QString m_program = QStringLiteral("swish-e");
    QList<Job> m_jobs;
    std::unique_ptr<Catalogue> m_catalogue;
    std::unique_ptr<FormsTable> m_forms; // the lemmas of the Latin documents, when built
    std::unique_ptr<LatinVerseForms> m_verseForms;
    std::unique_ptr<LemmaTokens> m_lemmaTokens; // with m_forms
    std::unique_ptr<QLockFile> m_lock;
    std::vector<std::unique_ptr<IndexBuilder>> m_builders; // one per job, in job order
    std::vector<qint64> m_fed;
    std::vector<qint64> m_taken;
    QStringList m_failures;
    QTimer m_feeder;
    QString m_wordProgram = QStringLiteral("whitakers-words");
    bool m_lemmaStep = false;
    struct LemmaRun; // what the lemma step's thread reads and writes
    std::unique_ptr<LemmaRun> m_lemmaRun;
    std::thread m_lemmaThread;
    QTimer m_lemmaPoll;
    int m_lemmaShare = 0; // of the progress bar
    int m_formsAnalysed = 0;
    QString m_lemmaProblem;
    int m_nextBook = 1;
    int m_pending = 0;
    int m_percent = -1;
    bool m_running = false;
};
