/*
 * Checks how readEngineAnswer() turns the engine's printed output into a kind, a hit count and
 * result lines. realOutput() asks the installed swish-e about the SearchTexts books, which are
 * indexed once before the tests. otherHeaders() feeds hand-written output for cases the engine
 * seldom gives, such as other line ends, missing headers and broken endings. Between them they fix
 * the border between a complete answer, an error and one that was cut short.
 */
#include "SearchFixture.h"

#include "search/EngineAnswer.h"
#include "search/SearchRun.h"

#include <QProcess>
#include <QTest>

// Reading the engine's answer by its labels, on what swish-e really prints.
class TestEngineAnswer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void realOutput_data();
    void realOutput();
    void otherHeaders_data();
    void otherHeaders();

private:
    QByteArray engineOutput(const QString &query) const;

    // Filled once by initTestCase() and then only read, so the rows do not affect one another.
    DataDirFixture m_dir;
};

void TestEngineAnswer::initTestCase()
{
    SearchTexts::writeAndIndex(m_dir);
}

QByteArray TestEngineAnswer::engineOutput(const QString &query) const
{
    QProcess engine;
    // The engine has to run where initTestCase() built the index files.
    engine.setWorkingDirectory(m_dir.path());
    // With the program's own arguments: the path alone on each result line.
    engine.start(QStringLiteral("swish-e"), SearchRun::arguments(query, SearchLanguage::Latin));
    // Output is collected after the process ends, so the whole answer is read at once. Error lines
    // are expected on standard output too, as the rows with "err:" show.
    engine.waitForFinished();
    return engine.readAllStandardOutput();
}

void TestEngineAnswer::realOutput_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("hits");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("errorLine");

    const int hits = static_cast<int>(EngineAnswer::Kind::Hits);
    // Gn 1:7 has "gregis", which is another word to the index, so two verses remain.
    QTest::newRow("hits") << QStringLiteral("grex") << hits << 2
                          << QStringList {QStringLiteral("Gn 1:5"), QStringLiteral("Gn 1:8")} << QString();
    // An empty item list means that the items are not compared; the count of 501 is what matters
    // here.
    QTest::newRow("many hits") << QStringLiteral("multitudo") << hits << 501 << QStringList() << QString();
    // Finding nothing is a kind of its own, although the engine reports it with an "err:" line,
    // which is kept in errorLine.
    QTest::newRow("no results") << QStringLiteral("nusquam") << static_cast<int>(EngineAnswer::Kind::NoResults) << 0
                                << QStringList() << QStringLiteral("err: no results");
    QTest::newRow("error") << QStringLiteral("a*b") << static_cast<int>(EngineAnswer::Kind::Error) << 0 << QStringList()
                           << QStringLiteral("err: Wildcard not allowed within a word");
}

void TestEngineAnswer::realOutput()
{
    QFETCH(QString, query);
    QFETCH(int, kind);
    QFETCH(int, hits);
    QFETCH(QStringList, items);
    QFETCH(QString, errorLine);

    const QByteArray output = engineOutput(query);
    // The header this is about: the hit count is not on a fixed line.
    if (kind == static_cast<int>(EngineAnswer::Kind::Hits))
        QVERIFY2(output.contains("\n# Removed stopwords:"), output.constData());

    const EngineAnswer answer = readEngineAnswer(output);
    QCOMPARE(static_cast<int>(answer.kind), kind);
    QCOMPARE(answer.hitCount, hits);
    QCOMPARE(answer.errorLine, errorLine);
    // The query is echoed in the header even when it fails, so this holds for the error rows as
    // well.
    QCOMPARE(answer.searchWords, query);
    QCOMPARE(answer.resultLines.size(), hits);
    // A path such as "text/001-001.001" is 16 characters long; a rank, title or size left on the
    // line would make it differ.
    for (const QString &line : answer.resultLines)
        QVERIFY2(line.startsWith(QLatin1String("text/")) && line.size() == 16, qPrintable(line));
    if (!items.isEmpty()) {
        QStringList read;
        for (const QString &line : answer.resultLines)
            read << resultItem(line);
        // The order counts too: the items must come in the sequence the engine printed.
        QCOMPARE(read, items);
    }
}

void TestEngineAnswer::otherHeaders_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("hits");
    QTest::addColumn<int>("lines");

    const int hits = static_cast<int>(EngineAnswer::Kind::Hits);
    // The lines here carry rank, title and size around the path, and are still counted as results.
    QTest::newRow("without the stopword line") << QByteArray("# SWISH format: 2.4.7\n# Search words: a\n"
                                                             "# Number of hits: 2\n# Search time: 0.000 seconds\n"
                                                             "# Run time: 0.005 seconds\n1000 text/001-001.001 \"\" 1\n"
                                                             "1000 text/001-001.002 \"\" 1\n.\n")
                                               << hits << 2 << 2;
    QTest::newRow("CR LF lines") << QByteArray("# Search words: a\r\n# Number of hits: 1\r\n1 text/001-001.001 x 1\r\n."
                                               "\r\n")
                                 << hits << 1 << 1;
    QTest::newRow("path only") << QByteArray("# Search words: a\n# Number of hits: 2\n# Run time: 0.005 seconds\n"
                                             "text/001-001.001\ntext/001-001.002\n.\n")
                               << hits << 2 << 2;
    const int cut = static_cast<int>(EngineAnswer::Kind::Cut);
    // Both announced hits are there, yet without the closing dot the answer counts as cut. The
    // announced count is kept beside the lines that were read.
    QTest::newRow("ends before the dot") << QByteArray("# Number of hits: 2\n1 text/001-001.001 x 1\n"
                                                       "1 text/001-001.002 x 1\n")
                                         << cut << 2 << 2;
    QTest::newRow("fewer lines than hits") << QByteArray("# Number of hits: 3\ntext/001-001.001\n.\n") << cut << 3 << 1;
    // A mismatch in either direction means cut, and the surplus line is kept rather than trimmed
    // to the count.
    QTest::newRow("more lines than hits")
        << QByteArray("# Number of hits: 1\ntext/001-001.001\ntext/001-001.002\n.\n") << cut << 1 << 2;
    // The "err:" line ends up outside the results, leaving one line of the two announced.
    QTest::newRow("error amid the results")
        << QByteArray("# Number of hits: 2\ntext/001-001.001\nerr: _c is < 0 in uncompress1()\n\n.\n") << cut << 2 << 1;
    // Once a hit count has been read, an error makes the answer cut and not an error, even with no
    // result line yet. The row below without any header shows the other case.
    QTest::newRow("error after the hit count")
        << QByteArray("# Number of hits: 2\n# Run time: 0.005 seconds\nerr: _c is < 0 in uncompress1()\n.\n") << cut
        << 2 << 0;
    // Zero hits announced and zero lines read agree, so this is a complete answer of kind Hits;
    // NoResults comes from the engine's own message.
    QTest::newRow("nothing after the header") << QByteArray("# Number of hits: 0\n.\n") << hits << 0 << 0;
    QTest::newRow("error before any header") << QByteArray("err:  '-w' requires list of search words.\n.\n")
                                             << static_cast<int>(EngineAnswer::Kind::Error) << 0 << 0;
    QTest::newRow("empty") << QByteArray() << static_cast<int>(EngineAnswer::Kind::Unreadable) << 0 << 0;
}

void TestEngineAnswer::otherHeaders()
{
    QFETCH(QByteArray, output);
    QFETCH(int, kind);
    QFETCH(int, hits);
    QFETCH(int, lines);

    const EngineAnswer answer = readEngineAnswer(output);
    QCOMPARE(static_cast<int>(answer.kind), kind);
    // The count is the announced one, compared apart from the number of lines, because the cut
    // rows need the two to differ.
    QCOMPARE(answer.hitCount, hits);
    QCOMPARE(answer.resultLines.size(), lines);
}

// Starting the engine needs an application object but no display.
QTEST_GUILESS_MAIN(TestEngineAnswer)
#include "tst_engineanswer.moc"
