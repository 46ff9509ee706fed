/*
 * Runs searches from the query text to the sorted list of verses, and checks what is reported when
 * the engine, the index or the query is at fault. Both indexes are built once, and the private
 * search() helper runs queries on them. Tests of damage, swapped files or false answers set up a
 * directory of their own, and some put a shell script in the engine's place through setProgram.
 * SearchRun is used in two ways: run() waits and returns the outcome, while start() returns at
 * once and delivers it with the finished signal. Two tests drive EngineProcess directly to check
 * its memory and time limits.
 */
#include "SearchFixture.h"

#include "search/EngineProcess.h"
#include "search/IndexPreparation.h"
#include "search/SearchRun.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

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
    void searchesSideBySide();
    void failures_data();
    void failures();
    void unusableAnswers_data();
    void unusableAnswers();
    void fieldSyntaxIsRefused_data();
    void fieldSyntaxIsRefused();
    void swappedIndexesAreNamed();
    void aSearchAmidTheRenamesOfARebuildTriesAgain();
    void engineRunsUnderTheLimit();
    void memoryLimitReported();
    void timeoutStopsTheEngine();

private:
    // This overload shares its name with a test slot, but QTest does not run it, since it takes
    // parameters and is not declared as a slot.
    SearchOutcome search(const QString &query, SearchLanguage language);

    // Filled by initTestCase and only read afterwards. The slots share it, so a test that needs
    // changed files must copy them into a fixture of its own, or it would spoil the tests after
    // it.
    DataDirFixture m_dir;
};

void TestSearchRun::initTestCase()
{
    // QTest calls this slot once before the first test, so a single build of the indexes serves
    // the whole run.
    SearchTexts::writeAndIndex(m_dir);
}

// The comparison of the listings stands in a lambda because QCOMPARE leaves its function with a
// plain return, which a function returning a SearchOutcome cannot contain. A mismatch therefore
// marks the test as failed, and the caller still gets its outcome.
SearchOutcome TestSearchRun::search(const QString &query, SearchLanguage language)
{
    const QStringList before = directoryListing(m_dir.path());
    SearchRun run(m_dir.path());
    const SearchOutcome outcome = run.run(query, language);
    // A search writes nothing into the data directory.
    [&] { QCOMPARE(directoryListing(m_dir.path()), before); }();
    return outcome;
}

void TestSearchRun::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QStringList>("items");

    // Plain words need not stand side by side: this query also finds Gn 1:9, which the quoted
    // phrase in the next row leaves out.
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
    // This row and the next must find the same verse, since a Latin query is folded to the
    // spelling of the index before it is searched: Jesu vivit becomes iesu uiuit.
    QTest::newRow("Latin spelling of the query")
        << QStringLiteral("Jesu vivit") << false << QStringList {QStringLiteral("Gn 1:2")};
    QTest::newRow("normalized spelling") << QStringLiteral("Iesu uiuit") << false
                                         << QStringList {QStringLiteral("Gn 1:2")};
    QTest::newRow("ligature") << QStringLiteral("cælum") << false << QStringList {QStringLiteral("Gn 1:1")};
    QTest::newRow("ligature spelt out") << QStringLiteral("caelum") << false << QStringList {QStringLiteral("Gn 1:1")};
    // The query begins like a command-line option, yet it must be searched as a word. It finds the
    // same two verses as the first row.
    QTest::newRow("query beginning with a hyphen")
        << QStringLiteral("-homo") << false << QStringList {QStringLiteral("Gn 1:9"), QStringLiteral("Jo 1:1")};
    QTest::newRow("no results") << QStringLiteral("nusquam") << false << QStringList();
}

void TestSearchRun::search()
{
    QFETCH(QString, query);
    QFETCH(bool, english);
    QFETCH(QStringList, items);

    const SearchOutcome outcome = search(query, english ? SearchLanguage::English : SearchLanguage::Latin);
    // An empty list in the table stands for the status NoResults, which is distinct from Hits with
    // nothing in it.
    if (items.isEmpty()) {
        QCOMPARE(outcome.status, SearchOutcome::Status::NoResults);
        return;
    }
    QCOMPARE(outcome.status, SearchOutcome::Status::Hits);
    // The comparison includes the order, which is what the "order" row depends on: Gn 2:9 must
    // come before Gn 2:10, so chapters and verses are sorted as numbers and not as text.
    QCOMPARE(outcome.items, items);
    QCOMPARE(outcome.hitCount, items.size());
}

void TestSearchRun::accentedLetters_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("item");

    const QString letters = SearchTexts::accentedLetters();
    for (int i = 0; i < letters.size(); ++i) {
        // Each letter is set between two x and expected in the verse numbered by its place: the
        // letter at index 0 belongs to Ex 1:1. The order of accentedLetters() and the verses of
        // the indexed text must therefore stay in step.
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
    // Further verses among the hits are allowed; only the letter's own verse has to be there.
    QVERIFY2(outcome.items.contains(item), qPrintable(outcome.items.join(QLatin1Char(','))));
}

void TestSearchRun::engineError_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("message");

    // The messages begin with a blank because they are compared whole, just as the outcome carries
    // them.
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
    // A query that the engine itself rejects has a status of its own, apart from Failed, which the
    // other tests expect for a missing engine, an unusable index or a refused query.
    QCOMPARE(outcome.status, SearchOutcome::Status::EngineError);
    QCOMPARE(outcome.message, message);
    QVERIFY(outcome.items.isEmpty());
}

void TestSearchRun::shellCharactersAreOnlyText()
{
    // If a shell read this query, each touch would leave a file in the working directory. The
    // numbered names show which form took effect: the dollar sign, the backticks, the semicolon,
    // the pipe or the ampersand.
    const QString query = QStringLiteral("ecce $(touch made1) `touch made2` ; touch made3 | touch made4 & touch made5");
    const QStringList cwdBefore = directoryListing(QDir::currentPath());

    const SearchOutcome outcome = search(query, SearchLanguage::Latin);

    // Hits or no hits are both acceptable, but the run must not fail, or the unchanged directory
    // would prove nothing.
    QVERIFY2(outcome.status != SearchOutcome::Status::Failed, qPrintable(outcome.message));
    // The engine read exactly what was typed, as its query.
    QCOMPARE(outcome.searchWords, query);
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
    // A second start is refused with false while the first search is running, so a caller has to
    // check the result or use another SearchRun.
    QVERIFY(!run.start(QStringLiteral("grex"), SearchLanguage::Latin));
    // QTRY_COMPARE keeps the event loop going while it waits, which the signals of the running
    // search need in order to arrive.
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(!run.isRunning());
    // Five is the number of verses for ordo, so the refused query did not take the place of the
    // first one.
    QCOMPARE(finished.at(0).at(0).value<SearchOutcome>().items.size(), 5);
}

// Searches that once shared one results file: each list comes whole.
void TestSearchRun::searchesSideBySide()
{
    // The word multitudo stands in all 501 verses and quingenti in the first 500, so the two lists
    // differ only in Lv 1:501. A list cut by a single verse, or taken from the other search, is
    // noticed.
    QStringList latin501;
    for (int v = 1; v <= 501; ++v)
        latin501 << QStringLiteral("Lv 1:%1").arg(v);
    const QStringList latin500 = latin501.mid(0, 500);
    struct Case
    {
        QString query;
        SearchLanguage language;
        QStringList items;
    };
    const QList<Case> cases {{QStringLiteral("multitudo"), SearchLanguage::Latin, latin501},
        {QStringLiteral("quingenti"), SearchLanguage::Latin, latin500},
        {QStringLiteral("multitude"), SearchLanguage::English, latin501},
        {QStringLiteral("ordo"), SearchLanguage::Latin,
            {QStringLiteral("Gn 2:9"), QStringLiteral("Gn 2:10"), QStringLiteral("Gn 10:1"), QStringLiteral("1Rg 1:1"),
                QStringLiteral("Mt 1:1")}}};

    const QStringList before = directoryListing(m_dir.path());
    // Each run lives on the heap because a QObject cannot be moved when the vector grows. The
    // spies are declared after the runs and so are destroyed before the objects they watch.
    std::vector<std::unique_ptr<SearchRun>> runs;
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (int round = 0; round < 3; ++round) {
        for (const Case &c : cases) {
            runs.push_back(std::make_unique<SearchRun>(m_dir.path()));
            spies.push_back(std::make_unique<QSignalSpy>(runs.back().get(), &SearchRun::finished));
            // Nothing is waited for in this loop, so three rounds of four cases put twelve
            // searches on the way together.
            QVERIFY(runs.back()->start(c.query, c.language));
        }
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        // The wait is longer than the usual five seconds of QTRY_COMPARE, since many engines
        // compete for the machine.
        QTRY_COMPARE_WITH_TIMEOUT(spies[i]->count(), 1, 60000);
        const auto outcome = spies[i]->at(0).at(0).value<SearchOutcome>();
        // The runs were added round by round, so the remainder gives the case back: run 5 is 5 % 4
        // = 1, the search for quingenti.
        const Case &c = cases[qsizetype(i % size_t(cases.size()))];
        QCOMPARE(outcome.status, SearchOutcome::Status::Hits);
        QCOMPARE(outcome.items, c.items);
        QCOMPARE(outcome.hitCount, c.items.size());
    }
    QCOMPARE(directoryListing(m_dir.path()), before);
}

void TestSearchRun::failures_data()
{
    QTest::addColumn<QString>("damage"); // what is done to a copy of the data directory
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("message");

    const QString engine = QStringLiteral("swish-e");
    // With no damage given the copied index stays whole, so only the program's name can make this
    // search fail.
    QTest::newRow("engine not installed")
        << QString() << QStringLiteral("quillmere-no-such-engine")
        << QStringList {QStringLiteral("\"quillmere-no-such-engine\" is not installed"),
               QStringLiteral("apt-get install swish-e")};
    QTest::newRow("index missing") << QStringLiteral("remove l.idx") << engine
                                   << QStringList {QStringLiteral("Latin search index is missing"),
                                          QStringLiteral("l.idx"), QStringLiteral("quillmere build-index")};
    QTest::newRow("property file missing")
        << QStringLiteral("remove l.idx.prop") << engine
        << QStringList {QStringLiteral("is missing"), QStringLiteral("l.idx.prop"), QStringLiteral("Rebuild")};
    QTest::newRow("index truncated") << QStringLiteral("truncate l.idx") << engine
                                     << QStringList {QStringLiteral("Latin search index"), QStringLiteral("l.idx"),
                                            QStringLiteral("is damaged"), QStringLiteral("swish-e:"),
                                            QStringLiteral("Rebuild the search indexes")};
    QTest::newRow("property file truncated")
        << QStringLiteral("truncate l.idx.prop") << engine
        << QStringList {QStringLiteral("is damaged"), QStringLiteral("Rebuild the search indexes")};
    QTest::newRow("index not an index") << QStringLiteral("replace l.idx") << engine
                                        << QStringList {QStringLiteral("is damaged"), QStringLiteral("unknown format")};
}

// Each failure says what failed, naming the file or the cause, and what to do.
void TestSearchRun::failures()
{
    QFETCH(QString, damage);
    QFETCH(QString, program);
    QFETCH(QStringList, message);

    DataDirFixture copy;
    // The Latin pair is enough, as the query below is Latin.
    for (const QString &name : {QStringLiteral("l.idx"), QStringLiteral("l.idx.prop")})
        QVERIFY(QFile::copy(m_dir.filePath(name), copy.filePath(name)));
    // "truncate l.idx" splits into the action and the file name. An empty text splits into a
    // single empty part, so the second part may be read only after the check below.
    const QStringList parts = damage.split(QLatin1Char(' '));
    if (!damage.isEmpty()) {
        const QString file = copy.filePath(parts.at(1));
        if (parts.at(0) == QLatin1String("remove")) {
            QVERIFY(QFile::remove(file));
        } else if (parts.at(0) == QLatin1String("truncate")) {
            QFile f(file);
            // Half of the file is kept, so the engine meets a file that begins properly and ends
            // too soon. A replaced file, by contrast, holds 4096 letters x and nothing of an
            // index.
            QVERIFY(f.resize(f.size() / 2));
        } else {
            copy.writeFile(parts.at(1), QByteArray(4096, 'x'));
        }
    }

    SearchRun run(copy.path());
    run.setProgram(program);
    const SearchOutcome outcome = run.run(QStringLiteral("multitudo"), SearchLanguage::Latin);
    QCOMPARE(outcome.status, SearchOutcome::Status::Failed);
    QVERIFY(outcome.items.isEmpty());
    // The pieces are looked for one by one, so the wording between them may change without
    // breaking the test.
    for (const QString &part : message)
        QVERIFY2(outcome.message.contains(part), qPrintable(outcome.message));
}

void TestSearchRun::unusableAnswers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("message");

    // The header announces three hits, and a complete answer would follow it with three verse
    // lines and a line holding only a dot. Each row but the last departs from that in its own way.
    const QByteArray header("# SWISH format: 2.4.7\n# Search words: x\n# Removed stopwords: \n"
                            "# Number of hits: 3\n# Search time: 0.000 seconds\n# Run time: 0.005 seconds\n");
    // All three verses are there, but without the closing dot the answer still counts as cut
    // short.
    QTest::newRow("cut before the dot") << header + "text/001-001.001\ntext/001-001.002\ntext/001-001.003\n"
                                        << QStringLiteral("cut short: it announced 3 verses and listed 3");
    QTest::newRow("fewer lines than hits") << header + "text/001-001.001\ntext/001-001.002\n.\n"
                                           << QStringLiteral("cut short: it announced 3 verses and listed 2");
    // The engine's own error takes precedence here: the list is also too short, yet the message
    // must quote the error and not the count.
    QTest::newRow("error amid the results") << header + "text/001-001.001\nerr: _c is < 0 in uncompress1()\n\n.\n"
                                            << QStringLiteral("is damaged (swish-e: _c is < 0 in uncompress1())");
    QTest::newRow("out of order") << header + "text/001-001.002\ntext/001-001.001\ntext/001-001.003\n.\n"
                                  << QStringLiteral("is damaged (it lists the verses out of order)");
    // The count and the dot are right in this row, so only the form of the middle line can give
    // the answer away.
    QTest::newRow("not a verse") << header + "text/001-001.001\nelsewhere/x\ntext/001-001.003\n.\n"
                                 << QStringLiteral("is damaged (it lists \"elsewhere/x\", which is no verse)");
    QTest::newRow("nothing") << QByteArray() << QStringLiteral("gave no answer (exit code 0)");
}

// A stand-in engine gives the answer: a cut or unusable one is a failure,
// never a shorter list.
void TestSearchRun::unusableAnswers()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, message);

    DataDirFixture dir;
    // The script does not read the index, but both files must be there: a search without one of
    // them fails with a different message, as failures() checks.
    QVERIFY(QFile::copy(m_dir.filePath(QStringLiteral("l.idx")), dir.filePath(QStringLiteral("l.idx"))));
    QVERIFY(QFile::copy(m_dir.filePath(QStringLiteral("l.idx.prop")), dir.filePath(QStringLiteral("l.idx.prop"))));
    dir.writeFile(QStringLiteral("answer"), answer);
    // The script ignores its arguments and prints the file that lies beside it. It ends with code
    // 0 even when that file is empty, which the row "nothing" expects in its message.
    dir.writeFile(QStringLiteral("engine"), "#!/bin/sh\ncat \"$(dirname \"$0\")/answer\"\n");
    // The system needs the execute permission to start the script, and the shell needs the read
    // permission to load it.
    QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("engine")), QFile::ReadOwner | QFile::ExeOwner));

    SearchRun run(dir.path());
    run.setProgram(dir.filePath(QStringLiteral("engine")));
    const SearchOutcome outcome = run.run(QStringLiteral("x"), SearchLanguage::Latin);
    QCOMPARE(outcome.status, SearchOutcome::Status::Failed);
    QVERIFY(outcome.items.isEmpty());
    QVERIFY2(outcome.message.contains(message), qPrintable(outcome.message));
}

void TestSearchRun::fieldSyntaxIsRefused_data()
{
    QTest::addColumn<QString>("query");
    QTest::newRow("alone") << QStringLiteral("=");
    QTest::newRow("before a word") << QStringLiteral("= multitudo");
    QTest::newRow("after a word") << QStringLiteral("multitudo =");
    QTest::newRow("field and word") << QStringLiteral("swishdocpath=text");
}

// swish-e crashes on some of these and answers the others with no hits or
// "Unknown metaname": the program refuses them itself, saying why.
void TestSearchRun::fieldSyntaxIsRefused()
{
    QFETCH(QString, query);
    // Both languages are tried, since the refusal must not depend on which index would be
    // searched.
    for (const SearchLanguage language : {SearchLanguage::Latin, SearchLanguage::English}) {
        const SearchOutcome outcome = search(query, language);
        QCOMPARE(outcome.status, SearchOutcome::Status::Failed);
        QVERIFY2(outcome.message.startsWith(QLatin1String("This query cannot be searched: the query holds \"=\"")),
            qPrintable(outcome.message));
        // A refused query says nothing against the index, so the flag that the damaged and swapped
        // indexes set must stay off.
        QVERIFY(!outcome.indexUnusable);
    }
}

// Each index is checked to be of its language: l.idx and e.idx swapped give
// an error naming the file, never an empty result or the other text's hits.
void TestSearchRun::swappedIndexesAreNamed()
{
    DataDirFixture swapped;
    // The property file moves along with its index, so each pair still agrees within itself and
    // only the language is wrong.
    for (const QString &suffix : {QString(), QStringLiteral(".prop")}) {
        QVERIFY(QFile::copy(
            m_dir.filePath(QStringLiteral("l.idx") + suffix), swapped.filePath(QStringLiteral("e.idx") + suffix)));
        QVERIFY(QFile::copy(
            m_dir.filePath(QStringLiteral("e.idx") + suffix), swapped.filePath(QStringLiteral("l.idx") + suffix)));
    }
    const struct
    {
        SearchLanguage language;
        QString query; // a word of the index's own text
        // The message must tell what the file really holds: in the swapped directory l.idx is a
        // copy of e.idx, so the Latin case expects the English name.
        QString builtAs;
    } cases[] = {{SearchLanguage::Latin, QStringLiteral("multitudo"), QStringLiteral("Quillmere English")},
        {SearchLanguage::English, QStringLiteral("multitudo"), QStringLiteral("Quillmere Latin")}};
    for (const auto &c : cases) {
        SearchRun run(swapped.path());
        const SearchOutcome outcome = run.run(c.query, c.language);
        QCOMPARE(outcome.status, SearchOutcome::Status::Failed);
        QVERIFY(outcome.items.isEmpty());
        QVERIFY(outcome.indexUnusable);
        const QString file = swapped.filePath(indexFileName(c.language));
        // The two-argument arg() fills both places of %1 with the language and %2 with the path in
        // one pass, so a percent sign in the path is not replaced in turn.
        QVERIFY2(outcome.message.contains(QStringLiteral("The %1 search index %2 is no index of the %1 text")
                                              .arg(languageName(c.language), file)),
            qPrintable(outcome.message));
        QVERIFY2(outcome.message.contains(c.builtAs), qPrintable(outcome.message));
    }
    // The same files in their places search as ever.
    QCOMPARE(search(QStringLiteral("multitudo"), SearchLanguage::Latin).hitCount, 501);
}

// A rebuild renames the new index into place and then its property file; a
// search in between meets a pair that does not agree. Here the engine meets
// a cut property file, and the rebuild's second rename follows its run: the
// search tries once more and gives the hits instead of calling the index
// damaged.
void TestSearchRun::aSearchAmidTheRenamesOfARebuildTriesAgain()
{
    DataDirFixture dir;
    QVERIFY(QFile::copy(m_dir.filePath(QStringLiteral("l.idx")), dir.filePath(QStringLiteral("l.idx"))));
    // The whole property file waits under another name until the script moves it into place, as
    // the second rename of a rebuild would.
    QVERIFY(QFile::copy(m_dir.filePath(QStringLiteral("l.idx.prop")), dir.filePath(QStringLiteral("next.prop"))));
    QFile prop(m_dir.filePath(QStringLiteral("l.idx.prop")));
    QVERIFY(prop.open(QIODevice::ReadOnly));
    const QByteArray cut = prop.read(prop.size() / 2);
    dir.writeFile(QStringLiteral("l.idx.prop"), cut);
    // The script hands its arguments to the real engine and saves the exit status first, because
    // echo and mv would overwrite it. It adds one line to "runs" each time. The bare file names
    // work only if the engine is started with the data directory as its working directory.
    dir.writeFile(QStringLiteral("engine"),
        "#!/bin/sh\nswish-e \"$@\"\nstatus=$?\necho run >> runs\n"
        "[ -f next.prop ] && mv next.prop l.idx.prop\nexit $status\n");
    QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("engine")), QFile::ReadOwner | QFile::ExeOwner));

    SearchRun run(dir.path());
    run.setProgram(dir.filePath(QStringLiteral("engine")));
    const SearchOutcome outcome = run.run(QStringLiteral("multitudo"), SearchLanguage::Latin);
    QCOMPARE(outcome.status, SearchOutcome::Status::Hits);
    QCOMPARE(outcome.hitCount, 501);
    // Two lines mean two runs: the first met the cut file, the second the whole one.
    QCOMPARE(dir.readFile(QStringLiteral("runs")), QByteArray("run\nrun\n"));

    // An index that stays damaged is called so after the second try.
    dir.writeFile(QStringLiteral("l.idx.prop"), cut);
    // The script appends, so the old lines must go before the next count. The waiting file has
    // already been moved, and nothing repairs the index this time.
    QFile::remove(dir.filePath(QStringLiteral("runs")));
    const SearchOutcome damaged = run.run(QStringLiteral("multitudo"), SearchLanguage::Latin);
    QCOMPARE(damaged.status, SearchOutcome::Status::Failed);
    QVERIFY(damaged.indexUnusable);
    QVERIFY2(damaged.message.contains(QLatin1String("is damaged")), qPrintable(damaged.message));
    // Again two runs and no third, so a lasting fault ends after a single retry.
    QCOMPARE(dir.readFile(QStringLiteral("runs")), QByteArray("run\nrun\n"));
}

// The engine's address space is bounded in the child itself.
void TestSearchRun::engineRunsUnderTheLimit()
{
    EngineProcess engine;
    // The spy is connected before the start, so even a very short run cannot end unnoticed.
    QSignalSpy ended(&engine, &EngineProcess::ended);
    EngineProcess::Request request;
    request.program = QStringLiteral("/bin/sh");
    // ulimit is built into the shell, so the child reports the limit that applies to itself.
    request.arguments = {QStringLiteral("-c"), QStringLiteral("ulimit -v")};
    QVERIFY(engine.start(request));
    QTRY_COMPARE(ended.count(), 1);
    const auto result = ended.at(0).at(0).value<EngineProcess::Result>();
    QVERIFY(result.exited());
    // The shell prints the limit in units of 1024 bytes and ends it with a line break, hence the
    // division and the trimming. A limit of 1 GiB, for example, would read 1048576.
    QCOMPARE(result.standardOutput.trimmed(), QByteArray::number(EngineProcess::kMemoryLimitBytes / 1024));
}

// A search that needs more than its limit is stopped and reported as such.
void TestSearchRun::memoryLimitReported()
{
    DataDirFixture dir;
    SearchTexts::writeGreedy(dir);
    IndexPreparation preparation(dir.path());
    QList<IndexPreparation::Job> jobs {{SearchLanguage::Latin, QString(), 0}};
    QString error;
    // The index is built before any limit is lowered, so the small limit below touches only the
    // search.
    QVERIFY2(preparation.run(jobs, &error), qPrintable(error));

    SearchRun run(dir.path());
    // The lower limit belongs to this object alone; the second SearchRun below keeps the default.
    run.setMemoryLimitBytes(SearchTexts::kSmallMemoryLimit);
    const SearchOutcome outcome = run.run(SearchTexts::greedyQuery(), SearchLanguage::Latin);
    QCOMPARE(outcome.status, SearchOutcome::Status::Failed);
    QVERIFY2(outcome.message.contains(QLatin1String("needed more memory than the")), qPrintable(outcome.message));
    QVERIFY2(outcome.message.contains(QLatin1String("MiB it may use")), qPrintable(outcome.message));

    // The same query within the normal limit is answered.
    SearchRun normal(dir.path());
    QCOMPARE(normal.run(SearchTexts::greedyQuery(), SearchLanguage::Latin).status, SearchOutcome::Status::Hits);
}

void TestSearchRun::timeoutStopsTheEngine()
{
    EngineProcess engine;
    QSignalSpy ended(&engine, &EngineProcess::ended);
    EngineProcess::Request request;
    request.program = QStringLiteral("sleep");
    request.arguments = {QStringLiteral("30")};
    // The command would sleep for 30 seconds and the test waits at most 5, so an end within that
    // time can only come from this limit of 200 milliseconds.
    request.timeoutMs = 200;
    QVERIFY(engine.start(request));
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 5000);
    const auto result = ended.at(0).at(0).value<EngineProcess::Result>();
    QCOMPARE(result.end, EngineProcess::Result::End::TimedOut);
    QVERIFY2(result.failure.contains(QLatin1String("did not finish")), qPrintable(result.failure));
    // Once the ended signal has been delivered, the object must no longer count as running.
    QVERIFY(!engine.isRunning());
}

// This main creates a QCoreApplication, whose event loop the signals and the waiting macros need,
// and it requires no display.
QTEST_GUILESS_MAIN(TestSearchRun)
#include "tst_searchrun.moc"
