#pragma once

#include "search/EngineProcess.h"
#include "search/SearchLanguage.h"
#include "search/SearchScope.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

struct EngineAnswer;

// How a search ended.
struct SearchOutcome
{
    enum class Status
    {
        Hits, // items holds the result items in the engine's order
        NoResults,
        EngineError, // the engine rejected the query; message is its text after "err:"
        Failed // the search could not be run or its answer is unusable; message says what failed and what to do
    };

    Status status = Status::Failed;
    int hitCount = 0;
    QStringList items;
    QString message;
    QString searchWords; // the query as the engine read it back
    bool indexUnusable = false; // Failed because the index is missing or damaged: rebuilding it helps
};
Q_DECLARE_METATYPE(SearchOutcome)

// One search by swish-e on the Latin or English index of the data
// directory: `swish-e -f l.idx -s swishdocpath -P ' -x <swishdocpath>\n -w
// QUERY`, run in the data directory. Its standard output is read from the
// process once it has finished; nothing is written to disk, so searches may
// run side by side in one data directory. No shell is involved, so the
// query is only ever the engine's argument.
//
// An answer is used only whole: a list cut short, or one the index could
// not give in order, is a failure, never a shorter list.
class SearchRun : public QObject
{
    Q_OBJECT

public:
    static constexpr int kTimeoutMs = 30000;
    // How long a search that found the index unusable waits before it tries
    // once more.
    static constexpr int kRetryDelayMs = 300;

    explicit SearchRun(const QString &dataDir, QObject *parent = nullptr);
    // A search still running is stopped.
    ~SearchRun() override;

    // "swish-e" unless set, found on the PATH.
    void setProgram(const QString &program) { m_program = program; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    void setMemoryLimitBytes(qint64 bytes) { m_memoryLimit = bytes; }
    // The books the following searches look in; the whole Bible unless set.
    void setScope(const SearchScope &scope) { m_scope = scope; }
    const SearchScope &scope() const { return m_scope; }

    // Starts searching the query as typed; finished() follows, also when the
    // engine cannot run. False while a search is still running.
    bool start(const QString &query, SearchLanguage language);
    bool isRunning() const { return m_running; }

    // Searches and waits on a local event loop (for the command line).
    SearchOutcome run(const QString &query, SearchLanguage language);

    // The engine's arguments for a query already in the engine's form.
    static QStringList arguments(
        const QString &engineQuery, SearchLanguage language, const SearchScope &scope = SearchScope());

    // What to do about an index that is missing, stale or damaged.
    static QString rebuildAdvice();

Q_SIGNALS:
    void finished(const SearchOutcome &outcome);

private:
    void onEnded(const EngineProcess::Result &result);
    SearchOutcome outcomeOf(const EngineProcess::Result &result) const;
    // `items` and `itemsProblem` are what the answer's result lines gave.
    SearchOutcome outcomeOfAnswer(const EngineAnswer &answer, QStringList items, const QString &itemsProblem,
        const EngineProcess::Result &result) const;
    QString damaged(const QString &why) const;
    void finishLater(const QString &failure, bool indexUnusable = false);
    void finish(const SearchOutcome &outcome);
    QString indexPath() const;

    QString m_dataDir;
    QString m_program = QStringLiteral("swish-e");
    int m_timeoutMs = kTimeoutMs;
    qint64 m_memoryLimit = EngineProcess::kMemoryLimitBytes;
    SearchLanguage m_language = SearchLanguage::Latin;
    SearchScope m_scope;
    EngineProcess m_engine;
    EngineProcess::Request m_request;
    bool m_retried = false;
    bool m_running = false;
};
