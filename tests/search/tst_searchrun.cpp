#include "SearchFixture.h"

#include "search/EngineProcess.h"
#include "search/SearchRun.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

// Searches through the real swish-e on a small index built by the
// program's own preparation and indexing step.
class TestSearchRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void search_data();
    void search();
    void accentedLetters_data();
    void accentedLetters();
    void engineError_data();
    void engineError();
    void shellCharactersAreOnlyText();
    void doesNotBlock();
    void engineMissing();
    void indexMissing();
    void timeoutStopsTheEngine();

private:
    SearchOutcome search(const QString &query, SearchLanguage language);

    DataDirFixture m_dir;
};

void TestSearchRun::initTestCase()
{
    SearchTexts::writeAndIndex(m_dir);
}

SearchOutcome TestSearchRun::search(const QString &query, SearchLanguage language)
{
    SearchRun run(m_dir.path());
    const SearchOutcome outcome = run.run(query, language);
    // No working file outlives a search, and there is never a batch file.
    [&] {
        QVERIFY(!QFile::exists(m_dir.filePath(SearchRun::resultsFileName())));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("~.bat"))));
    }();
    return outcome;
}

void TestSearchRun::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("words") << QStringLiteral("ecce homo") << false
                           << QStringList {QStringLiteral("Gn 1:9"), QStringLiteral("Jo 1:1")};
    QTest::newRow("phrase") << QStringLiteral("'ecce homo'") << false << QStringList {QStringLiteral("Jo 1:1")};
    QTest::newRow("English phrase") << QStringLiteral("'the word was made flesh'") << true
                                    << QStringList {QStringLiteral("Jo 1:2")};
    QTest::newRow("wildcard") << QStringLiteral("iniquita*") << false
                              << QStringList {QStringLiteral("Gn 1:3"), QStringLiteral("Gn 1:4")};
    QTest::newRow("boolean") << QStringLiteral("(grex or greg*) and pastor*") << false
                             << QStringList {QStringLiteral("Gn 1:7"), QStringLiteral("Gn 1:8")};
    QTest::newRow("English boolean") << QStringLiteral("flock and not shepherd*") << true
                                     << QStringList {QStringLiteral("Gn 1:5")};
    // Book, chapter, verse, whatever the relevance (Mt ranks first).
    QTest::newRow("order") << QStringLiteral("ordo") << false
                           << QStringList {QStringLiteral("Gn 2:9"), QStringLiteral("Gn 2:10"),
                                  QStringLiteral("Gn 10:1"), QStringLiteral("1Rg 1:1"), QStringLiteral("Mt 1:1")};
    QTest::newRow("Latin spelling of the query")
        << QStringLiteral("Jesu vivit") << false << QStringList {QStringLiteral("Gn 1:2")};
    QTest::newRow("normalized spelling") << QStringLiteral("Iesu uiuit") << false
                                         << QStringList {QStringLiteral("Gn 1:2")};
    QTest::newRow("ligature") << QStringLiteral("cælum") << false << QStringList {QStringLiteral("Gn 1:1")};
    QTest::newRow("ligature spelt out") << QStringLiteral("caelum") << false << QStringList {QStringLiteral("Gn 1:1")};
    QTest::newRow("no results") << QStringLiteral("nusquam") << false << QStringList();
}

void TestSearchRun::search()
{
    QFETCH(QString, query);
    QFETCH(bool, english);
    QFETCH(QStringList, items);

    const SearchOutcome outcome = search(query, english ? SearchLanguage::English : SearchLanguage::Latin);
    if (items.isEmpty()) {
        QCOMPARE(outcome.status, SearchOutcome::Status::NoResults);
        return;
    }
    QCOMPARE(outcome.status, SearchOutcome::Status::Hits);
    QCOMPARE(outcome.items, items);
    QCOMPARE(outcome.hitCount, items.size());
}

void TestSearchRun::accentedLetters_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("item");

    const QString letters = SearchTexts::accentedLetters();
    for (int i = 0; i < letters.size(); ++i) {
        const QString query = QStringLiteral("x%1x").arg(letters[i]);
        QTest::newRow(qPrintable(query)) << query << QStringLiteral("Ex 1:%1").arg(i + 1);
    }
}

// The English documents keep their Windows-1252 letters; a query typed
// with the same letter must find them although it reaches swish-e as UTF-8.
void TestSearchRun::accentedLetters()
{
    QFETCH(QString, query);
    QFETCH(QString, item);

    const SearchOutcome outcome = search(query, SearchLanguage::English);
    QCOMPARE(outcome.status, SearchOutcome::Status::Hits);
    QVERIFY2(outcome.items.contains(item), qPrintable(outcome.items.join(QLatin1Char(','))));
}

void TestSearchRun::engineError_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("message");

    QTest::newRow("wildcard inside a word")
        << QStringLiteral("a*b") << QStringLiteral(" Wildcard not allowed within a word");
    QTest::newRow("wildcard alone") << QStringLiteral("*") << QStringLiteral(" Wildcard may not start a word");
    QTest::newRow("operators only") << QStringLiteral("not") << QStringLiteral(" No search words specified");
}

void TestSearchRun::engineError()
{
    QFETCH(QString, query);
    QFETCH(QString, message);

    const SearchOutcome outcome = search(query, SearchLanguage::Latin);
    QCOMPARE(outcome.status, SearchOutcome::Status::EngineError);
    QCOMPARE(outcome.message, message);
    QVERIFY(outcome.items.isEmpty());
}

void TestSearchRun::shellCharactersAreOnlyText()
{
    const QString query = QStringLiteral("ecce $(touch made1) `touch made2` ; touch made3 | touch made4 & touch made5");
    const QStringList dataBefore = directoryListing(m_dir.path());
    const QStringList cwdBefore = directoryListing(QDir::currentPath());

    const SearchOutcome outcome = search(query, SearchLanguage::Latin);

    QVERIFY2(outcome.status != SearchOutcome::Status::Failed, qPrintable(outcome.message));
    // The engine read exactly what was typed, as its query.
    QCOMPARE(outcome.searchWords, query);
    QCOMPARE(directoryListing(m_dir.path()), dataBefore);
    QCOMPARE(directoryListing(QDir::currentPath()), cwdBefore);
}

void TestSearchRun::doesNotBlock()
{
    SearchRun run(m_dir.path());
    QSignalSpy finished(&run, &SearchRun::finished);
    QVERIFY(run.start(QStringLiteral("ordo"), SearchLanguage::Latin));
    // Nothing is read before the engine has finished, and only one runs at a time.
    QVERIFY(run.isRunning());
    QCOMPARE(finished.count(), 0);
    QVERIFY(!run.start(QStringLiteral("grex"), SearchLanguage::Latin));
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(!run.isRunning());
    QCOMPARE(finished.at(0).at(0).value<SearchOutcome>().items.size(), 5);
}

void TestSearchRun::engineMissing()
{
    SearchRun run(m_dir.path());
    run.setProgram(QStringLiteral("quillmere-no-such-engine"));
    const SearchOutcome outcome = run.run(QStringLiteral("ordo"), SearchLanguage::Latin);
    QCOMPARE(outcome.status, SearchOutcome::Status::Failed);
    QVERIFY2(outcome.message.contains(QLatin1String("could not be started")), qPrintable(outcome.message));
    QVERIFY(!run.isRunning());
    QVERIFY(!QFile::exists(m_dir.filePath(SearchRun::resultsFileName())));
}

void TestSearchRun::indexMissing()
{
    DataDirFixture empty;
    SearchRun run(empty.path());
    const SearchOutcome outcome = run.run(QStringLiteral("ordo"), SearchLanguage::English);
    QCOMPARE(outcome.status, SearchOutcome::Status::Failed);
    QVERIFY2(outcome.message.contains(QLatin1String("\"e.idx\" is missing")), qPrintable(outcome.message));
    QVERIFY2(outcome.message.contains(QLatin1String("build-index")), qPrintable(outcome.message));
}

void TestSearchRun::timeoutStopsTheEngine()
{
    EngineProcess engine;
    QSignalSpy ended(&engine, &EngineProcess::ended);
    EngineProcess::Request request;
    request.program = QStringLiteral("sleep");
    request.arguments = {QStringLiteral("30")};
    request.timeoutMs = 200;
    QVERIFY(engine.start(request));
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 5000);
    const auto result = ended.at(0).at(0).value<EngineProcess::Result>();
    QVERIFY(!result.finished);
    QVERIFY2(result.failure.contains(QLatin1String("did not finish")), qPrintable(result.failure));
    QVERIFY(!engine.isRunning());
}

QTEST_GUILESS_MAIN(TestSearchRun)
#include "tst_searchrun.moc"
