#include "search/SearchRun.h"

#include "search/EngineAnswer.h"
#include "search/EngineQuery.h"
#include "search/PhraseQuotes.h"
#include "search/QueryRules.h"
#include "store/BookFiles.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

namespace {

// Errors swish-e gives for the index rather than for the query.
bool isIndexError(const QString &errorLine)
{
    for (const char *mark : {"index file", "property file", "uncompress", "unknown format"}) {
        if (errorLine.contains(QLatin1String(mark), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The result items of the lines, one line at a time as the answer is read;
// or why the list cannot be the index's answer, which ends the reading.
class ItemReader
{
public:
    explicit ItemReader(const SearchScope &scope)
        : m_scope(scope)
        , m_filtered(scope.needsFiltering())
    {
    }

    // `line` and the one before it stay valid for as long as the answer is read.
    void read(QStringView line)
    {
        if (!problem.isEmpty())
            return;
        const QStringView name = documentNameOf(line);
        QString item = resultItemOf(name);
        if (item.isEmpty()) {
            problem = QStringLiteral("it lists \"%1\", which is no verse").arg(line);
            return;
        }
        // Sorted by path, the names ascend; an index whose sort table is cut
        // gives them in another order.
        if (name <= m_previous) {
            problem = QStringLiteral("it lists the verses out of order");
            return;
        }
        m_previous = name;
        // The engine's limit spans the gaps of a scope in several runs.
        if (m_filtered && !m_scope.contains(leadingNumber(name)))
            return;
        items << std::move(item);
    }

    QStringList items;
    QString problem;

private:
    const SearchScope &m_scope;
    const bool m_filtered;
    QStringView m_previous;
};

QString mebibytes(qint64 bytes)
{
    return bytes % (qint64(1) << 30) == 0 ? QStringLiteral("%1 GiB").arg(bytes >> 30)
                                          : QStringLiteral("%1 MiB").arg(bytes >> 20);
}

} // namespace

SearchRun::SearchRun(const QString &dataDir, QObject *parent)
    : QObject(parent)
    , m_dataDir(dataDir)
{
    connect(&m_engine, &EngineProcess::ended, this, &SearchRun::onEnded);
}

SearchRun::~SearchRun() = default;

QStringList SearchRun::arguments(const QString &engineQuery, SearchLanguage language, const SearchScope &scope)
{
    // swish-e would take a query that begins with "-" for an option; a
    // leading space changes nothing for its query parser.
    const QString query = engineQuery.startsWith(QLatin1Char('-')) ? QLatin1Char(' ') + engineQuery : engineQuery;
    // The path alone per hit: the search reads nothing else, and the engine
    // then leaves the other properties unread.
    // Header level 2 names the index, so a search tells the Latin index
    // from the English one.
    return QStringList {QStringLiteral("-f"), indexFileName(language), QStringLiteral("-H"), QStringLiteral("2"),
               QStringLiteral("-s"), QStringLiteral("swishdocpath"), QStringLiteral("-P"), QStringLiteral("'"),
               QStringLiteral("-x"), QStringLiteral("<swishdocpath>\\n"), QStringLiteral("-w"), query}
    + scope.engineLimitArguments();
}

QString SearchRun::rebuildAdvice()
{
    return QStringLiteral("Rebuild the search indexes: Rebuild in the search frame, or quillmere build-index.");
}

bool SearchRun::start(const QString &typed, SearchLanguage language)
{
    const QString query = withApostrophePhrases(typed);
    if (m_running)
        return false;
    m_running = true;
    m_language = language;

    const QString refused = queryBoundProblem(query);
    if (!refused.isEmpty()) {
        finishLater(QStringLiteral("This query cannot be searched: %1.").arg(refused));
        return true;
    }
    for (const QString &file : {indexPath(), indexPath() + QStringLiteral(".prop")}) {
        if (!QFileInfo(file).isFile()) {
            finishLater(QStringLiteral("The %1 search index is missing: %2. %3")
                            .arg(languageName(language), QDir::toNativeSeparators(file), rebuildAdvice()),
                true);
            return true;
        }
    }

    if (m_scope.isEmpty()) {
        finishLater(QStringLiteral("The search scope holds no book; choose at least one."));
        return true;
    }
    m_request = EngineProcess::Request();
    m_request.program = m_program;
    m_request.arguments = arguments(engineQuery(query, language), language, m_scope);
    m_request.workingDirectory = m_dataDir;
    m_request.timeoutMs = m_timeoutMs;
    m_request.memoryLimitBytes = m_memoryLimit;
    m_retried = false;
    m_engine.start(m_request);
    return true;
}

SearchOutcome SearchRun::run(const QString &query, SearchLanguage language)
{
    SearchOutcome outcome;
    bool done = false;
    QEventLoop loop;
    const QMetaObject::Connection connection = connect(this, &SearchRun::finished, &loop, [&](const SearchOutcome &o) {
        outcome = o;
        done = true;
        loop.quit();
    });
    if (!start(query, language))
        outcome.message = QStringLiteral("A search is already running.");
    else if (!done)
        loop.exec();
    disconnect(connection);
    return outcome;
}

void SearchRun::onEnded(const EngineProcess::Result &result)
{
    const SearchOutcome outcome = outcomeOf(result);
    // A rebuild renames the index and then its property file: a search
    // between the two sees a pair that does not agree. Once that is over
    // the same search succeeds, so an index is called damaged only when it
    // fails twice.
    if (outcome.indexUnusable && !m_retried) {
        m_retried = true;
        QTimer::singleShot(kRetryDelayMs, this, [this] { m_engine.start(m_request); });
        return;
    }
    finish(outcome);
}

SearchOutcome SearchRun::outcomeOf(const EngineProcess::Result &result) const
{
    SearchOutcome outcome;
    if (result.memoryLimitHit()) {
        outcome.message = QStringLiteral("The search needed more memory than the %1 it may use and was stopped. "
                                         "Search with fewer or more specific words.")
                              .arg(mebibytes(result.memoryLimitBytes));
        return outcome;
    }
    switch (result.end) {
    case EngineProcess::Result::End::Exited: {
        ItemReader reader(m_scope);
        const EngineAnswer answer
            = readEngineAnswer(result.standardOutput, [&reader](QStringView line) { reader.read(line); });
        return outcomeOfAnswer(answer, std::move(reader.items), reader.problem, result);
    }
    case EngineProcess::Result::End::TimedOut:
        outcome.message = result.failure + QStringLiteral(" Search with fewer or more specific words.");
        return outcome;
    case EngineProcess::Result::End::NotFound:
    case EngineProcess::Result::End::FailedToStart:
    case EngineProcess::Result::End::Crashed:
        break;
    }
    outcome.message = result.failure;
    return outcome;
}

SearchOutcome SearchRun::outcomeOfAnswer(const EngineAnswer &answer, QStringList items, const QString &itemsProblem,
    const EngineProcess::Result &result) const
{
    SearchOutcome outcome;
    outcome.searchWords = answer.searchWords;
    if (answer.hasIndexName && answer.indexName != indexTitle(m_language)) {
        // Swapped files, say: each index holds the name of its configuration.
        outcome.message
            = QStringLiteral("The %1 search index %2 is no index of the %1 text (it was built as \"%3\"). %4")
                  .arg(languageName(m_language), QDir::toNativeSeparators(indexPath()), answer.indexName,
                      rebuildAdvice());
        outcome.indexUnusable = true;
        return outcome;
    }
    switch (answer.kind) {
    case EngineAnswer::Kind::Hits: {
        if (!itemsProblem.isEmpty()) {
            outcome.message = damaged(itemsProblem);
            outcome.indexUnusable = true;
            return outcome;
        }
        if (items.isEmpty()) {
            outcome.status = SearchOutcome::Status::NoResults;
            return outcome;
        }
        outcome.items = std::move(items);
        outcome.status = SearchOutcome::Status::Hits;
        outcome.hitCount = int(outcome.items.size());
        return outcome;
    }
    case EngineAnswer::Kind::NoResults:
        outcome.status = SearchOutcome::Status::NoResults;
        return outcome;
    case EngineAnswer::Kind::Error:
        if (isIndexError(answer.errorLine)) {
            outcome.message = damaged(QStringLiteral("swish-e: ") + answer.errorLine.mid(4).trimmed());
            outcome.indexUnusable = true;
            return outcome;
        }
        outcome.status = SearchOutcome::Status::EngineError;
        outcome.message = answer.errorLine.mid(4);
        return outcome;
    case EngineAnswer::Kind::Cut:
        if (!answer.errorLine.isEmpty()) {
            outcome.message = damaged(QStringLiteral("swish-e: ") + answer.errorLine.mid(4).trimmed());
            outcome.indexUnusable = true;
            return outcome;
        }
        outcome.message = QStringLiteral("The search engine's answer was cut short: it announced %1 verses and "
                                         "listed %2. Search again, and if this recurs: %3")
                              .arg(answer.hitCount)
                              .arg(answer.resultLineCount)
                              .arg(rebuildAdvice());
        return outcome;
    case EngineAnswer::Kind::Unreadable:
        break;
    }
    outcome.message = QStringLiteral("The search engine gave no answer (exit code %1). %2")
                          .arg(result.exitCode)
                          .arg(QString::fromLocal8Bit(result.standardError).trimmed())
                          .trimmed();
    return outcome;
}

QString SearchRun::damaged(const QString &why) const
{
    return QStringLiteral("The %1 search index %2 is damaged (%3). %4")
        .arg(languageName(m_language), QDir::toNativeSeparators(indexPath()), why, rebuildAdvice());
}

void SearchRun::finishLater(const QString &failure, bool indexUnusable)
{
    SearchOutcome outcome;
    outcome.message = failure;
    outcome.indexUnusable = indexUnusable;
    // As a search that ran would: the caller expects start() to return first.
    QTimer::singleShot(0, this, [this, outcome] { finish(outcome); });
}

void SearchRun::finish(const SearchOutcome &outcome)
{
    m_running = false;
    Q_EMIT finished(outcome);
}

QString SearchRun::indexPath() const
{
    return QDir(m_dataDir).absoluteFilePath(indexFileName(m_language));
}
