/*
 * Runs index builds in data directories and checks what they leave on disk and what searches then
 * find. Two directories, built once in initTestCase() from the same texts, serve the comparison of
 * streamed and file builds; the other tests work in directories of their own, so a failed or
 * interrupted build there cannot disturb that pair. Tests that need a build caught halfway give it
 * an engine that waits at a gate, then stop the build or open the gate. The lemma tests use the
 * number of forms analysed to tell how much work a build did.
 */
#include "SearchFixture.h"

#include "search/IndexPreparation.h"
#include "search/IndexState.h"
#include "search/SearchRun.h"
#include "store/Catalogue.h"
#include "updates/UpdateInstaller.h"
#include "words/FormsTable.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTest>

// Building the indexes: the streamed build against the one from document
// files, and what a failed, stopped or killed build leaves.
class TestIndexBuild : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void streamMatchesFiles_data();
    void streamMatchesFiles();
    void failedBuildKeepsTheOldIndex();
    void stoppedBuildKeepsTheOldIndex();
    void leftoversOfAKilledBuildAreRemoved();
    void oneBuildAtATime();
    void textUpdateHoldsTheIndexLock();
    void lemmaStepAnalysesOnlyNewForms();
    void lemmaStepWithoutTheDictionary();

private:
    // Runs the jobs to their end in dir. A caller that passes error gets the message there, and
    // nothing is logged; without it a failure is printed as a warning. Tests that expect a failure
    // therefore pass one.
    static bool build(const DataDirFixture &dir, const QList<IndexPreparation::Job> &jobs, QString *error = nullptr,
        const QString &engine = QStringLiteral("swish-e"));
    // One job for each language with an empty document directory, which is what makes a job a
    // streamed one.
    static QList<IndexPreparation::Job> bothStreamed();

    // Both are filled by initTestCase() and only searched afterwards, so the rows of
    // streamMatchesFiles() can share them.
    DataDirFixture m_fromFiles;
    DataDirFixture m_fromStream;
};

namespace {

// The texts of the fixture and a psalm whose verse begins with an acrostic
// heading, which only the plain-text parser keeps.
void writeTexts(const DataDirFixture &dir)
{
    SearchTexts::write(dir);
    // One verse for each of 118 psalms, then two for the last: entry 117 is psalm 118, as the list
    // counts from zero. 118:1 gets the text given below, and 118:2 a filler made of the name,
    // chapter and verse, "Psalmus 118 2".
    QList<int> psalms(118, 1);
    psalms[117] = 2;
    dir.writeBook(QStringLiteral("Ps"),
        bookLines(psalms, {{QStringLiteral("118:1"), QStringLiteral("<Aleph> Beati immaculati in via.")}},
            QStringLiteral("Psalmus")),
        bookLines(psalms, {{QStringLiteral("118:1"), QStringLiteral("<Aleph> Blessed are the undefiled.")}},
            QStringLiteral("Psalm")));
}

// What the engine answers, from its header's hit count to the last path.
QByteArray engineAnswer(const QString &dataDir, const QString &query, SearchLanguage language)
{
    // Asks the engine itself, with the arguments SearchRun builds, so that its raw answer can be
    // compared before the program has parsed it. The arguments do not name the data directory; the
    // working directory decides whose index is searched.
    QProcess engine;
    engine.setWorkingDirectory(dataDir);
    engine.start(QStringLiteral("swish-e"), SearchRun::arguments(query, language));
    engine.waitForFinished();
    QByteArray answer;
    // The split gives one empty piece after the final newline, so the answer ends with a newline
    // more than the engine wrote. That does no harm, as both sides of the comparison pass through
    // here.
    for (const QByteArray &line : engine.readAllStandardOutput().split('\n')) {
        // Times differ from run to run, and from index to index.
        if (!line.startsWith("# Search time") && !line.startsWith("# Run time") && !line.startsWith("# Indexed on"))
            answer += line + '\n';
    }
    return answer;
}

// Lists what a build should have cleared away. l.idx has no dot after "idx" and l.idx.prop is
// excepted, so a finished index is not listed. l.idx.new.prop is, because it ends in ".new.prop",
// and so are l.idx.new.conf, e.idx.temp and a mark such as e.idx.stale.
QStringList leftovers(const QString &dataDir)
{
    QStringList left;
    for (const QString &name : directoryListing(dataDir)) {
        if (name.contains(QLatin1String(".idx.")) && !name.endsWith(QLatin1String(".idx.prop")))
            left << name;
        else if (name.startsWith(QLatin1Char('~')))
            left << name;
    }
    return left;
}

} // namespace

bool TestIndexBuild::build(
    const DataDirFixture &dir, const QList<IndexPreparation::Job> &jobs, QString *error, const QString &engine)
{
    IndexPreparation preparation(dir.path());
    preparation.setEngineProgram(engine);
    // A modifiable copy: whatever run() does to the list stays out of the caller's.
    QList<IndexPreparation::Job> run = jobs;
    QString failure;
    // The message is handed over after a success too, so error never keeps the text of an earlier
    // call.
    const bool ok = preparation.run(run, &failure);
    if (error)
        *error = failure;
    else if (!ok)
        qWarning("%s", qPrintable(failure));
    return ok;
}

QList<IndexPreparation::Job> TestIndexBuild::bothStreamed()
{
    return {{SearchLanguage::Latin, QString(), 0}, {SearchLanguage::English, QString(), 0}};
}

void TestIndexBuild::initTestCase()
{
    SearchTexts::requireEngine();
    // The same texts go into both directories, so a difference between the answers can come only
    // from the way the documents reached the indexer.
    writeTexts(m_fromFiles);
    writeTexts(m_fromStream);
    QVERIFY(build(m_fromFiles,
        {{SearchLanguage::Latin, m_fromFiles.filePath(QStringLiteral("documents/latin")), 0},
            {SearchLanguage::English, m_fromFiles.filePath(QStringLiteral("documents/english")), 0}}));
    // Book 21, chapter 118, verse 1: the psalm with the heading. Finding it as a file shows that
    // this build really took the way through document files, without which the comparison would
    // set two streamed builds side by side.
    QVERIFY(QFile::exists(m_fromFiles.filePath(QStringLiteral("documents/latin/021-118.001"))));
    QVERIFY(build(m_fromStream, bothStreamed()));
    QCOMPARE(leftovers(m_fromStream.path()), QStringList());
}

void TestIndexBuild::streamMatchesFiles_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("english");
    QTest::addColumn<int>("hits"); // in both

    // The counts belong to the texts of SearchTexts::write() and the psalm added by writeTexts();
    // a change to either can shift them.
    QTest::newRow("word") << QStringLiteral("ordo") << false << 5;
    QTest::newRow("words") << QStringLiteral("ecce homo") << false << 2;
    QTest::newRow("phrase") << QStringLiteral("'ecce homo'") << false << 1;
    QTest::newRow("wildcard") << QStringLiteral("iniquita*") << false << 2;
    QTest::newRow("boolean") << QStringLiteral("(grex or greg*) and pastor*") << false << 2;
    // "ordo" alone has 5 hits in the first row, so 4 here means that one verse has both words.
    QTest::newRow("not") << QStringLiteral("ordo and not primus") << false << 4;
    // Latin documents are written with i for j and u for v, so the query has to be folded in the
    // same way before it can match.
    QTest::newRow("normalized Latin") << QStringLiteral("Jesu vivit") << false << 1;
    QTest::newRow("many hits") << QStringLiteral("multitudo") << false << 501;
    QTest::newRow("acrostic heading") << QStringLiteral("aleph") << false << 1;
    QTest::newRow("English word") << QStringLiteral("shepherd*") << true << 3;
    QTest::newRow("English phrase") << QStringLiteral("'the word was made flesh'") << true << 1;
    QTest::newRow("English boolean") << QStringLiteral("flock and not shepherd*") << true << 1;
    // Every e with a mark, and Æ, fold to e in the English index.
    QTest::newRow("English accented letter") << QStringLiteral("xéx") << true << 10;
    QTest::newRow("English many hits") << QStringLiteral("multitude") << true << 501;
    QTest::newRow("English heading") << QStringLiteral("aleph and blessed") << true << 1;
    // Without hits the two builds must still agree in status and in the engine's own text.
    QTest::newRow("no hits") << QStringLiteral("nusquam") << false << 0;
}

// The documents and the results stay what they were when every verse was a file.
void TestIndexBuild::streamMatchesFiles()
{
    QFETCH(QString, query);
    QFETCH(bool, english);
    QFETCH(int, hits);

    const SearchLanguage language = english ? SearchLanguage::English : SearchLanguage::Latin;
    const QByteArray fromFiles = engineAnswer(m_fromFiles.path(), query, language);
    QCOMPARE(engineAnswer(m_fromStream.path(), query, language), fromFiles);

    // The engine's answers being equal, the same query now goes the program's way through
    // SearchRun. The hit count is compared last and catches what equality cannot: two indexes that
    // are wrong in the same way, for instance both empty.
    SearchRun filesRun(m_fromFiles.path());
    SearchRun streamRun(m_fromStream.path());
    const SearchOutcome files = filesRun.run(query, language);
    const SearchOutcome stream = streamRun.run(query, language);
    QCOMPARE(stream.status, files.status);
    QCOMPARE(stream.items, files.items);
    QCOMPARE(stream.items.size(), hits);
}

// A build that fails after its indexer wrote part of an index (as on a full
// disk) leaves the old index byte for byte, nothing of its own, and the
// engine's words in its message.
void TestIndexBuild::failedBuildKeepsTheOldIndex()
{
    DataDirFixture dir;
    SearchTexts::writeAndIndex(dir);
    // An index is a pair of files and counts as missing without its property file, so both are
    // kept for the comparison.
    const QByteArray index = dir.readFile(QStringLiteral("l.idx"));
    const QByteArray properties = dir.readFile(QStringLiteral("l.idx.prop"));
    // Writes what swish-e writes before it fails, then fails as it does.
    dir.writeFile(QStringLiteral("failing-engine"),
        "#!/bin/sh\n"
        "while [ \"$1\" != -f ]; do shift; done\n"
        "head -c 1000 /dev/zero > \"$2.temp\"; head -c 1000 /dev/zero > \"$2.prop.temp\"\n"
        "echo 'err: Error writing to device while trying to write 84257 bytes: No space left on device'\n"
        "echo .\nexit 1\n");
    // The script drops arguments until it meets -f and takes the one after it as the index name.
    // Given "-f l.idx.new" it leaves 1000 bytes each in l.idx.new.temp and l.idx.new.prop.temp,
    // prints the error and exits with 1. It needs the execute permission before it can be started.
    QFile::setPermissions(dir.filePath(QStringLiteral("failing-engine")), QFile::ReadOwner | QFile::ExeOwner);

    QString error;
    QVERIFY(
        !build(dir, {{SearchLanguage::Latin, QString(), 0}}, &error, dir.filePath(QStringLiteral("failing-engine"))));
    // The parts are looked for one by one: which index, how the engine ended, its own words, what
    // the reader can do, and that nothing was lost. The wording between them is free to change.
    for (const char *part : {"The Latin index could not be built in", "swish-e failed (exit code 1)",
             "No space left on device", "The disk is full: free some space", "Any earlier index is left as it was."})
        QVERIFY2(error.contains(QLatin1String(part)), qPrintable(error));
    QCOMPARE(dir.readFile(QStringLiteral("l.idx")), index);
    QCOMPARE(dir.readFile(QStringLiteral("l.idx.prop")), properties);
    QCOMPARE(leftovers(dir.path()), QStringList());

    // The old index must also still answer: 5 hits for "ordo", as in streamMatchesFiles_data().
    SearchRun run(dir.path());
    QCOMPARE(run.run(QStringLiteral("ordo"), SearchLanguage::Latin).items.size(), 5);
}

void TestIndexBuild::stoppedBuildKeepsTheOldIndex()
{
    DataDirFixture dir;
    SearchTexts::writeAndIndex(dir);
    const QByteArray index = dir.readFile(QStringLiteral("e.idx"));
    IndexPreparation preparation(dir.path());
    // Nobody opens the gate in this test, so the build cannot finish by itself before stop() is
    // called.
    preparation.setEngineProgram(SearchTexts::writeGatedEngine(dir));
    QSignalSpy finished(&preparation, &IndexPreparation::finished);
    QVERIFY(preparation.start(bothStreamed()));
    // start() returns while the build goes on. Without waiting for a process that mentions
    // e.idx.new, stop() could come before the engine was started, and the test would say nothing
    // about ending one.
    QTRY_VERIFY(!processesMentioning(dir.filePath(QStringLiteral("e.idx.new"))).isEmpty());

    preparation.stop();

    // These checks do not wait: when stop() returns, the engine must be gone and the temporary
    // files removed. Only the finished() signal below is given time to arrive.
    QVERIFY(!preparation.isRunning());
    QCOMPARE(leftovers(dir.path()), QStringList());
    QCOMPARE(processesMentioning(dir.filePath(QStringLiteral("e.idx.new"))), QList<int>());
    QTRY_COMPARE(finished.count(), 1);
    // The signal carries success first and the message second. A stopped build reports itself as
    // failed, with a message that says it was stopped.
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QVERIFY2(finished.at(0).at(1).toString().contains(QLatin1String("was stopped")),
        qPrintable(finished.at(0).at(1).toString()));
    QCOMPARE(dir.readFile(QStringLiteral("e.idx")), index);
}

// Temporary files, swish-e's own ".temp" files and the lock of a build that
// was killed are gone after the next build, which succeeds.
void TestIndexBuild::leftoversOfAKilledBuildAreRemoved()
{
    DataDirFixture dir;
    SearchTexts::write(dir);
    // A process that has run and ended supplies the id for a lock whose holder is gone.
    QProcess gone;
    gone.start(QStringLiteral("true"));
    QVERIFY(gone.waitForStarted());
    // The id has to be read before waitForFinished(), since QProcess reports 0 once the process
    // has ended. The lock also needs this machine's host name: QLockFile looks whether the holder
    // still runs only when the lock was taken on the same host.
    const qint64 pid = gone.processId();
    QVERIFY(gone.waitForFinished());
    // QLockFile's own form: process, application, host, machine, boot.
    dir.writeFile(IndexPreparation::lockFileName(),
        QByteArray::number(pid) + "\nquillmere\n" + QSysInfo::machineHostName().toUtf8() + '\n'
            + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n');
    // The names cover both languages, the build's own ".new" files and ".temp" files beside the
    // final index names.
    const QStringList stale {QStringLiteral("l.idx.new"), QStringLiteral("l.idx.new.prop"),
        QStringLiteral("l.idx.new.temp"), QStringLiteral("l.idx.new.prop.temp"), QStringLiteral("l.idx.new.conf"),
        QStringLiteral("e.idx.new.temp"), QStringLiteral("e.idx.temp"), QStringLiteral("e.idx.prop.temp")};
    for (const QString &name : stale)
        dir.writeFile(name, QByteArray(100, 'x'));

    QVERIFY(build(dir, bothStreamed()));

    // Each of the stale names would be listed here, as they all contain ".idx." and none ends in
    // ".idx.prop".
    QCOMPARE(leftovers(dir.path()), QStringList());
    SearchRun run(dir.path());
    QCOMPARE(run.run(QStringLiteral("shepherd*"), SearchLanguage::English).items.size(), 3);
}

void TestIndexBuild::oneBuildAtATime()
{
    DataDirFixture dir;
    SearchTexts::write(dir);
    IndexPreparation first(dir.path());
    // Held at the gate, the first build is certain to be still running when the second one tries.
    first.setEngineProgram(SearchTexts::writeGatedEngine(dir));
    QSignalSpy firstFinished(&first, &IndexPreparation::finished);
    QVERIFY(first.start(bothStreamed()));

    // The second build is tried straight after start(), so the lock must already be taken when
    // start() returns and not at some later point of the build.
    QString error;
    QVERIFY(!build(dir, bothStreamed(), &error));
    QVERIFY2(error.startsWith(QLatin1String("Another build of the search indexes is running in ")), qPrintable(error));
    // Being refused must not disturb the build that holds the lock.
    QVERIFY(first.isRunning());

    SearchTexts::openGate(dir);
    // More time than the five seconds QTRY_COMPARE allows, because the rest of the build runs only
    // after the gate is open.
    QTRY_COMPARE_WITH_TIMEOUT(firstFinished.count(), 1, 60000);
    QCOMPARE(firstFinished.at(0).at(0).toBool(), true);
    // The end of the first build has released the lock, so the same call that was refused now
    // succeeds.
    QVERIFY(build(dir, bothStreamed()));
}

// A text update holds the index lock while it installs: no build starts
// meanwhile. One installed during a build marks the changed language's
// index stale, and a build begun after the mark removes it.
void TestIndexBuild::textUpdateHoldsTheIndexLock()
{
    DataDirFixture dir;
    SearchTexts::write(dir);
    QVERIFY(build(dir, bothStreamed()));
    {
        // The lock lasts as long as this object; the block ends it before the next build, which
        // would be refused otherwise.
        TextsChange change(dir.path());
        QVERIFY(change.holdsLock());
        QString error;
        QVERIFY(!build(dir, bothStreamed(), &error));
        QVERIFY2(
            error.startsWith(QLatin1String("Another build of the search indexes is running in ")), qPrintable(error));
        change.changed(SearchLanguage::Latin);
    }
    // A change reported while the lock is held leaves no mark, as no build can have read the old
    // texts meanwhile. No text file was really altered either, so both indexes stay current.
    QCOMPARE(indexesToBuild(dir.path()), QList<SearchLanguage>());

    IndexPreparation running(dir.path());
    running.setEngineProgram(SearchTexts::writeGatedEngine(dir));
    QSignalSpy finished(&running, &IndexPreparation::finished);
    QVERIFY(running.start(bothStreamed()));
    {
        // This must come back without the lock and not wait for the build to end: the gate is
        // opened only after the block, so waiting for that end would never succeed.
        TextsChange change(dir.path());
        QVERIFY(!change.holdsLock());
        change.changed(SearchLanguage::English);
    }
    SearchTexts::openGate(dir);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    // Newer than every text, and stale all the same.
    QCOMPARE(indexState(dir.path(), SearchLanguage::English), IndexState::Stale);
    // Only the language named to changed() is affected, although one build made both indexes.
    QCOMPARE(indexState(dir.path(), SearchLanguage::Latin), IndexState::Current);

    QVERIFY(build(dir, {{SearchLanguage::English, QString(), 0}}));
    QCOMPARE(indexesToBuild(dir.path()), QList<SearchLanguage>());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("e.idx.stale"))));
}

namespace {

void writeLemmaTexts(const DataDirFixture &dir)
{
    dir.writeBook(QStringLiteral("Gn"),
        {QStringLiteral("1:1 In principio creavit Deus caelum et terram."), QStringLiteral("1:2 Fiat lux.")},
        {QStringLiteral("1:1 In the beginning God created heaven, and earth."), QStringLiteral("1:2 Be light made.")});
}

// Builds the Latin index with the lemma step and returns how many forms were analysed, or -1 when
// the build failed, in which case lemmaProblem is left untouched. Trouble in the lemma step alone
// is no failure of the build; it is told through lemmaProblem.
int buildWithLemmas(const DataDirFixture &dir, QString *lemmaProblem, const QString &words = QString())
{
    IndexPreparation preparation(dir.path());
    preparation.setLemmaStep(true);
    if (!words.isEmpty())
        preparation.setWordEngineProgram(words);
    QList<IndexPreparation::Job> jobs {{SearchLanguage::Latin, QString(), 0}};
    QString error;
    if (!preparation.run(jobs, &error)) {
        qWarning("%s", qPrintable(error));
        return -1;
    }
    *lemmaProblem = preparation.lemmaProblem();
    return preparation.formsAnalysed();
}

} // namespace

// The lemma step of a build after a text update gives the Latin engine the
// forms the update brought and no other, and the index finds the new verse
// by its lemma.
void TestIndexBuild::lemmaStepAnalysesOnlyNewForms()
{
    DataDirFixture dir;
    writeLemmaTexts(dir);
    QString problem;
    Catalogue catalogue(dir.path());
    // There is no table on disk yet, so the first build has to analyse each distinct form of the
    // Latin texts.
    QCOMPARE(buildWithLemmas(dir, &problem), int(distinctLatinForms(catalogue).size()));
    QCOMPARE(problem, QString());

    // Verse 1:2 grows from "Fiat lux." to "Fiat lux, dixit Deus." The first build has seen fiat
    // and lux, and deus in 1:1, which leaves dixit as the one new form: hence the 1 below.
    const UpdateResult update = installUpdateBytes(dir.path(), "*lat\r\n@Gn\r\n1:2 Fiat lux, dixit Deus.\r\n@\r\n");
    QVERIFY(update.ok());
    QCOMPARE(buildWithLemmas(dir, &problem), 1);
    QCOMPARE(problem, QString());
    FormsTable table;
    QVERIFY(table.load(FormsTable::pathIn(dir.path()), &problem));
    QCOMPARE(table.lemmas(QStringLiteral("dixit")), QStringList {QStringLiteral("dico")});
    QVERIFY(FormsTable::indexHasLemmas(dir.path(), dir.filePath(QStringLiteral("l.idx"))));
    SearchRun run(dir.path());
    const QStringList found {QStringLiteral("Gn 1:2")};
    // The texts have "dixit" but nowhere "dico", so this hit can come only from the lemma tokens
    // added to the document.
    QCOMPARE(run.run(lemmaToken(QStringLiteral("dico")), SearchLanguage::Latin).items, found);

    // Nothing new: nothing asked.
    QCOMPARE(buildWithLemmas(dir, &problem), 0);
    // The index was built anew although no form was analysed, so its lemmas must have come from
    // the saved table.
    QCOMPARE(run.run(lemmaToken(QStringLiteral("dico")), SearchLanguage::Latin).items, found);
}

// Without the Latin dictionary the index is built all the same, and the
// step says what is missing.
void TestIndexBuild::lemmaStepWithoutTheDictionary()
{
    DataDirFixture dir;
    writeLemmaTexts(dir);
    QString problem;
    // The count is above zero even though no dictionary could answer, so it does not show that
    // lemmas were found. It does show that the build succeeded, since a failed one gives -1.
    QVERIFY(buildWithLemmas(dir, &problem, QStringLiteral("/nonexistent/whitakers-words")) > 0);
    QVERIFY2(problem.contains(QLatin1String("install the package whitakers-words")), qPrintable(problem));
    // No table is left behind that would pass the unanswered forms off as known; the next build
    // finds none and starts from the beginning.
    QVERIFY(!QFile::exists(FormsTable::pathIn(dir.path())));
    QCOMPARE(leftovers(dir.path()), QStringList());
    SearchRun run(dir.path());
    QCOMPARE(run.run(QStringLiteral("lux"), SearchLanguage::Latin).items, QStringList {QStringLiteral("Gn 1:2")});
}

QTEST_GUILESS_MAIN(TestIndexBuild)
#include "tst_indexbuild.moc"
