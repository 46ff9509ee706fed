#include "search/SearchRun.h"

#include "search/EngineAnswer.h"
#include "search/EngineQuery.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

SearchRun::SearchRun(const QString &dataDir, QObject *parent)
    : QObject(parent)
    , m_dataDir(dataDir)
{
    connect(&m_engine, &EngineProcess::ended, this, &SearchRun::onEnded);
}

SearchRun::~SearchRun()
{
    if (m_running)
        QFile::remove(resultsPath());
}

QStringList SearchRun::arguments(const QString &engineQuery, SearchLanguage language)
{
    // swish-e would take a query that begins with "-" for an option; a
    // leading space changes nothing for its query parser.
    const QString query = engineQuery.startsWith(QLatin1Char('-')) ? QLatin1Char(' ') + engineQuery : engineQuery;
    return {QStringLiteral("-f"), indexFileName(language), QStringLiteral("-s"), QStringLiteral("swishdocpath"),
        QStringLiteral("-P"), QStringLiteral("'"), QStringLiteral("-w"), query};
}

bool SearchRun::start(const QString &query, SearchLanguage language)
{
    if (m_running)
        return false;
    m_running = true;
    QFile::remove(resultsPath());

    if (!QFile::exists(QDir(m_dataDir).filePath(indexFileName(language)))) {
        SearchOutcome outcome;
        outcome.message
            = QStringLiteral("The %1 search index \"%2\" is missing from %3. Build it with: quillmere "
                             "build-index")
                  .arg(languageName(language), indexFileName(language), QDir::toNativeSeparators(m_dataDir));
        // Finish later, as a search that ran would: the caller expects start() to return first.
        QTimer::singleShot(0, this, [this, outcome] { finish(outcome); });
        return true;
    }

    EngineProcess::Request request;
    request.program = m_program;
    request.arguments = arguments(engineQuery(query, language), language);
    request.workingDirectory = m_dataDir;
    request.standardOutputFile = resultsPath();
    request.timeoutMs = m_timeoutMs;
    m_engine.start(request);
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
    // A program that cannot be found fails inside start() already.
    if (!start(query, language))
        outcome.message = QStringLiteral("A search is already running.");
    else if (!done)
        loop.exec();
    disconnect(connection);
    return outcome;
}

void SearchRun::onEnded(const EngineProcess::Result &result)
{
    finish(outcomeOf(result));
}

SearchOutcome SearchRun::outcomeOf(const EngineProcess::Result &result) const
{
    SearchOutcome outcome;
    if (!result.finished) {
        outcome.message = result.failure;
        return outcome;
    }
    QFile file(resultsPath());
    const QByteArray output = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const EngineAnswer answer = readEngineAnswer(output);
    outcome.searchWords = answer.searchWords;
    switch (answer.kind) {
    case EngineAnswer::Kind::Hits:
        outcome.status = SearchOutcome::Status::Hits;
        outcome.hitCount = answer.hitCount;
        for (const QString &line : answer.resultLines) {
            const QString item = resultItem(line);
            if (!item.isEmpty())
                outcome.items << item;
        }
        break;
    case EngineAnswer::Kind::NoResults:
        outcome.status = SearchOutcome::Status::NoResults;
        break;
    case EngineAnswer::Kind::Error:
        outcome.status = SearchOutcome::Status::EngineError;
        outcome.message = answer.errorLine.mid(4);
        break;
    case EngineAnswer::Kind::Unreadable:
        outcome.message = QStringLiteral("The search engine gave no answer (exit code %1). %2")
                              .arg(result.exitCode)
                              .arg(QString::fromLocal8Bit(result.standardError).trimmed());
        outcome.message = outcome.message.trimmed();
        break;
    }
    return outcome;
}

void SearchRun::finish(const SearchOutcome &outcome)
{
    QFile::remove(resultsPath());
    m_running = false;
    Q_EMIT finished(outcome);
}

QString SearchRun::resultsPath() const
{
    return QDir(m_dataDir).filePath(resultsFileName());
}
