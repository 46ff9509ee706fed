#pragma once

#include "search/EngineProcess.h"
#include "search/SearchLanguage.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

// How a search ended.
struct SearchOutcome
{
    enum class Status
    {
        Hits, // items holds the result items in the engine's order
        NoResults,
        EngineError, // the engine rejected the query; message is its text after "err:"
        Failed // the engine could not run or said nothing usable; message says why
    };

    Status status = Status::Failed;
    int hitCount = 0;
    QStringList items;
    QString message;
    QString searchWords; // the query as the engine read it back
};
Q_DECLARE_METATYPE(SearchOutcome)

// One search by swish-e on the Latin or English index of the data
// directory: `swish-e -f l.idx -s swishdocpath -P ' -w QUERY`, run in the
// data directory with its standard output in "~res.swish", which is read
// once the engine has finished and removed afterwards. No batch file and no
// shell are involved, so the query is only ever the engine's argument.
class SearchRun : public QObject
{
    Q_OBJECT

public:
    static constexpr int kTimeoutMs = 30000;

    explicit SearchRun(const QString &dataDir, QObject *parent = nullptr);
    // A search still running is stopped; its results file goes with it.
    ~SearchRun() override;

    // "swish-e" unless set, found on the PATH.
    void setProgram(const QString &program) { m_program = program; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

    // Starts searching the query as typed; finished() follows, also when the
    // engine cannot run. False while a search is still running.
    bool start(const QString &query, SearchLanguage language);
    bool isRunning() const { return m_running; }

    // Searches and waits on a local event loop (for the command line).
    SearchOutcome run(const QString &query, SearchLanguage language);

    // The engine's arguments for a query already in the engine's form.
    static QStringList arguments(const QString &engineQuery, SearchLanguage language);

    static QString resultsFileName() { return QStringLiteral("~res.swish"); }

Q_SIGNALS:
    void finished(const SearchOutcome &outcome);

private:
    void onEnded(const EngineProcess::Result &result);
    SearchOutcome outcomeOf(const EngineProcess::Result &result) const;
    void finish(const SearchOutcome &outcome);
    QString resultsPath() const;

    QString m_dataDir;
    QString m_program = QStringLiteral("swish-e");
    int m_timeoutMs = kTimeoutMs;
    EngineProcess m_engine;
    bool m_running = false;
};
