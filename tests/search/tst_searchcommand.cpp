/*
 * Runs the built program as a child process and checks its exit code, its two outputs and the
 * files it leaves in the data directory. quillmere starts it and passes it to finish, which waits
 * and gathers the outcome in a Run; tests that must act while the program runs start a QProcess
 * themselves and call finish later. The plain searches share the texts and indexes in m_dir, while
 * tests that change files fill a DataDirFixture of their own. A search exits with 0 when it finds
 * something, 1 when it finds nothing and 2 when it fails; a build that leaves out books exits with
 * kIncomplete.
 */
#include "SearchFixture.h"
#include "store/Catalogue.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <memory>
#include <vector>

// The search and index commands, run as the built program.
class TestSearchCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void search_data();
    void search();
    void searchesSideBySide();
    void notes_data();
    void notes();
    void prepareIndex();
    void buildIndexWhenStale();
    void failures_data();
    void failures();
    void interruptedBuild_data();
    void interruptedBuild();
    void updateDuringBuildLeavesTheIndexStale();
    void wholeTextsBuildCleanly();

private:
    struct Run
    {
        // Stays -1 if the program did not finish in time or was ended by a signal. A normal exit
        // gives 0 to 255, so the two cannot be confused.
        int exitCode = -1;
        QString out;
        // Empty lines are dropped, so the size is the number of messages.
        QStringList errLines;
    };
    static Run quillmere(const QString &dataDir, const QStringList &arguments,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    // Waits for a process that has already been started; the tests that interrupt or overlap runs
    // call it directly.
    static Run finish(QProcess &process);

    DataDirFixture m_dir;
};

namespace {

// The path is set by the build. Starting the program by path lets a test change PATH to hide or
// replace the engine without losing the program itself.
const QString kExecutable = QStringLiteral(QUILLMERE_EXECUTABLE);
// build-index: built, but books without text are not in the indexes.
constexpr int kIncomplete = 3;

// Lists the files that only an unfinished build leaves: "l.idx.new" and "l.idx.new.prop" count,
// and so does a name starting with "~". "l.idx" and "l.idx.prop" make up a finished index and do
// not count. An empty list means the directory is tidy.
QStringList buildLeftovers(const QString &dataDir)
{
    QStringList left;
    for (const QString &name : directoryListing(dataDir)) {
        if ((name.contains(QLatin1String(".idx.")) && !name.endsWith(QLatin1String(".idx.prop")))
            || name.startsWith(QLatin1Char('~')))
            left << name;
    }
    return left;
}

// The PATH with a directory in front, where a stand-in engine may wait.
QProcessEnvironment pathFirst(const QString &dir)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The first match in PATH wins, so an engine in dir is taken before the installed one, while
    // the other tools are still found in the rest.
    environment.insert(QStringLiteral("PATH"), dir + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    return environment;
}

} // namespace

void TestSearchCommand::initTestCase()
{
    SearchTexts::writeAndIndex(m_dir);
}

TestSearchCommand::Run TestSearchCommand::finish(QProcess &process)
{
    Run run;
    // After two minutes the run is given up and the untouched Run is returned, so a comparison
    // with an expected exit code fails instead of the test hanging.
    if (!process.waitForFinished(120000))
        return run;
    // QProcess gives no meaningful exit code for a process ended by a signal, hence -1 in that
    // case.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    // The newline after the last message would otherwise give an empty part and make the count one
    // too high.
    run.errLines = QString::fromUtf8(process.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

TestSearchCommand::Run TestSearchCommand::quillmere(
    const QString &dataDir, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // The data directory goes before the caller's arguments, so these begin with the command, as
    // they would on a command line.
    process.start(kExecutable, QStringList {QStringLiteral("--data-dir"), dataDir} + arguments);
    return finish(process);
}

void TestSearchCommand::search_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err"); // a part of the one line on stderr; empty: none

    const QString search = QStringLiteral("search");
    QTest::newRow("phrase") << QStringList {search, QStringLiteral("'ecce homo'")} << 0 << QStringLiteral("Jo 1:1\n")
                            << QString();
    // Chapters and verses are in number order: Gn 2:9 comes before Gn 2:10 and Gn 10:1, where
    // sorting as text would put Gn 10:1 first. Books follow the order of the Bible, so 1Rg comes
    // after Gn.
    QTest::newRow("engine order") << QStringList {search, QStringLiteral("ordo")} << 0
                                  << QStringLiteral("Gn 2:9\nGn 2:10\nGn 10:1\n1Rg 1:1\nMt 1:1\n") << QString();
    QTest::newRow("English with text") << QStringList {search, QStringLiteral("--english"), QStringLiteral("--text"),
        QStringLiteral("'the word was made flesh'")}
                                       << 0 << QStringLiteral("Jo 1:2\tAnd the Word was made flesh.\n") << QString();
    // The command prints J and the ligature as the text file has them, and the query words match
    // in spite of other letters around them.
    QTest::newRow("Latin text as stored")
        << QStringList {search, QStringLiteral("--text"), QStringLiteral("Jesu vivit")} << 0
        << QStringLiteral("Gn 1:2\tJerusalem vivit, et Jesu gloria in æternum.\n") << QString();
    // The wildcard works on numbers too: 49* matches 49 and 490 to 499, which makes 11 verses, all
    // of one chapter. Each reference must come with its own verse's text.
    QTest::newRow("text of many verses of one chapter")
        << QStringList {search, QStringLiteral("--text"), QStringLiteral("quingenti and 49*")} << 0
        << QStringLiteral("Lv 1:49\tMultitudo quingenti 49.\nLv 1:490\tMultitudo quingenti 490.\n"
                          "Lv 1:491\tMultitudo quingenti 491.\nLv 1:492\tMultitudo quingenti 492.\n"
                          "Lv 1:493\tMultitudo quingenti 493.\nLv 1:494\tMultitudo quingenti 494.\n"
                          "Lv 1:495\tMultitudo quingenti 495.\nLv 1:496\tMultitudo quingenti 496.\n"
                          "Lv 1:497\tMultitudo quingenti 497.\nLv 1:498\tMultitudo quingenti 498.\n"
                          "Lv 1:499\tMultitudo quingenti 499.\n")
        << QString();
    // Finding nothing is no error: there is no message, and only the exit code tells it from a
    // search with hits.
    QTest::newRow("no hits") << QStringList {search, QStringLiteral("nusquam")} << 1 << QString() << QString();
    QTest::newRow("refused by the rules")
        << QStringList {search, QStringLiteral("'ecce")} << 2 << QString() << QStringLiteral("a phrase is not closed");
    // One word over the bound of 64, joined to a single argument so that the bound is what refuses
    // it and not the number of arguments.
    QTest::newRow("over the word bound") << QStringList {search, QStringList(65, QStringLiteral("ordo")).join(' ')} << 2
                                         << QString() << QStringLiteral("more than 64 words (it has 65)");
    // One character over the bound, and a single word, so the word bound does not come into play.
    QTest::newRow("over the length bound") << QStringList {search, QString(1001, QLatin1Char('o'))} << 2 << QString()
                                           << QStringLiteral("longer than 1000 characters");
    QTest::newRow("engine error") << QStringList {search, QStringLiteral("a*b")} << 2 << QString()
                                  << QStringLiteral("Wildcard not allowed within a word");
    QTest::newRow("query in two arguments") << QStringList {search, QStringLiteral("ecce"), QStringLiteral("homo")} << 2
                                            << QString() << QStringLiteral("give the QUERY as one argument");
    // After "--" nothing is an option, for the program as for the command.
    QTest::newRow("-- ends the options") << QStringList {search, QStringLiteral("--"), QStringLiteral("--help")} << 1
                                         << QString() << QString();
    // Here --english is the query itself. It is found nowhere, so the exit code is 1; taken as an
    // option it would leave no query at all.
    QTest::newRow("an option after --") << QStringList {search, QStringLiteral("--"), QStringLiteral("--english")} << 1
                                        << QString() << QString();
    const QString in = QStringLiteral("--in");
    const QString ordo = QStringLiteral("ordo");
    QTest::newRow("in NT") << QStringList {search, in, QStringLiteral("NT"), ordo} << 0 << QStringLiteral("Mt 1:1\n")
                           << QString();
    QTest::newRow("in OT") << QStringList {search, in, QStringLiteral("OT"), ordo} << 0
                           << QStringLiteral("Gn 2:9\nGn 2:10\nGn 10:1\n1Rg 1:1\n") << QString();
    // 1Rg 1:1 has to be missing: it lies between Gn and Mt, but a list does not take in what lies
    // between its parts.
    QTest::newRow("in a list with a gap") << QStringList {search, in, QStringLiteral("Gn,Mt"), ordo} << 0
                                          << QStringLiteral("Gn 2:9\nGn 2:10\nGn 10:1\nMt 1:1\n") << QString();
    // The first book of the range belongs to it, and the value may also follow an equals sign.
    QTest::newRow("in= a range") << QStringList {search, QStringLiteral("--in=1Rg-Jo"), ordo} << 0
                                 << QStringLiteral("1Rg 1:1\nMt 1:1\n") << QString();
    // A known book without hits counts as nothing found, 1, unlike the unknown book in the next
    // row, which is an error, 2.
    QTest::newRow("in a book without hits")
        << QStringList {search, in, QStringLiteral("Jo"), ordo} << 1 << QString() << QString();
    // One bad name refuses the whole list, so the hit in Mt is not printed.
    QTest::newRow("in an unknown book") << QStringList {search, in, QStringLiteral("Mt,Xx"), ordo} << 2 << QString()
                                        << QStringLiteral("unknown book \"Xx\"");
    QTest::newRow("in a reversed range") << QStringList {search, in, QStringLiteral("Jo-Mt"), ordo} << 2 << QString()
                                         << QStringLiteral("the range \"Jo-Mt\" is reversed");
    // The value is given but empty, which is not the same error as a value left out, tested
    // further down.
    QTest::newRow("in an empty scope") << QStringList {search, in, QString(), ordo} << 2 << QString()
                                       << QStringLiteral("the scope is empty");
    QTest::newRow("in a list with an empty part")
        << QStringList {search, in, QStringLiteral("Gn,,Mt"), ordo} << 2 << QString() << QStringLiteral("empty part");
    // --in is the last argument, so nothing follows that could be its value. The query stands
    // before it and must not be taken for it.
    QTest::newRow("in without a value") << QStringList {search, ordo, in} << 2 << QString()
                                        << QStringLiteral("--in needs a value");
    // Gn 2:9, Gn 2:10 and Gn 10:1 make 3 for Gn, and one verse each in 1Rg and Mt brings the total
    // to 5. Books without hits get no line.
    QTest::newRow("count by book") << QStringList {search, QStringLiteral("--count-by-book"), ordo} << 0
                                   << QStringLiteral("Gn\t3\n1Rg\t1\nMt\t1\ntotal\t5\n") << QString();
    // Gn lies before the range, so its three hits are left out of the total too: 1 + 1 = 2. Lv is
    // in the range but has no hits and so no line.
    QTest::newRow("count by book in a scope")
        << QStringList {search, QStringLiteral("--count-by-book"), in, QStringLiteral("Lv-Mt"), ordo} << 0
        << QStringLiteral("1Rg\t1\nMt\t1\ntotal\t2\n") << QString();
    // The total is printed even when it is 0, but the exit code still says that nothing was found.
    QTest::newRow("count by book, nothing found")
        << QStringList {search, QStringLiteral("--count-by-book"), QStringLiteral("nusquam")} << 1
        << QStringLiteral("total\t0\n") << QString();
    QTest::newRow("count by book as JSON")
        << QStringList {search, QStringLiteral("--count-by-book"), QStringLiteral("--format"), QStringLiteral("json"),
               in, QStringLiteral("OT"), ordo}
        << 0 << QStringLiteral("{\"books\":[{\"book\":\"Gn\",\"hits\":3},{\"book\":\"1Rg\",\"hits\":1}],\"total\":4}\n")
        << QString();
    // The brackets have lines of their own and each hit has one line, so the output can be read
    // line by line and is still one JSON array.
    QTest::newRow("JSON") << QStringList {search, QStringLiteral("--format=json"), in, QStringLiteral("NT"), ordo} << 0
                          << QStringLiteral("[\n{\"ref\":\"Mt 1:1\",\"book\":\"Mt\",\"chapter\":1,\"verse\":1}\n]\n")
                          << QString();
    // With several hits a comma ends each line but the last, as JSON allows none before the
    // closing bracket.
    QTest::newRow("JSON with text")
        << QStringList {search, QStringLiteral("--format"), QStringLiteral("json"), QStringLiteral("--text"),
               QStringLiteral("--english"), QStringLiteral("order")}
        << 0
        << QStringLiteral(
               "[\n{\"ref\":\"Gn 2:9\",\"book\":\"Gn\",\"chapter\":2,\"verse\":9,\"text\":\"The first order.\"},\n"
               "{\"ref\":\"Gn 2:10\",\"book\":\"Gn\",\"chapter\":2,\"verse\":10,\"text\":\"The second order.\"},\n"
               "{\"ref\":\"Gn 10:1\",\"book\":\"Gn\",\"chapter\":10,\"verse\":1,\"text\":\"The tenth order.\"},\n"
               "{\"ref\":\"1Rg 1:1\",\"book\":\"1Rg\",\"chapter\":1,\"verse\":1,\"text\":\"The order of kings.\"},\n"
               "{\"ref\":\"Mt 1:1\",\"book\":\"Mt\",\"chapter\":1,\"verse\":1,"
               "\"text\":\"The order, the order of the generation.\"}\n]\n")
        << QString();
    QTest::newRow("TSV is the default form") << QStringList {search, QStringLiteral("--format"), QStringLiteral("tsv"),
        QStringLiteral("--text"), QStringLiteral("'ecce homo'")}
                                             << 0 << QStringLiteral("Jo 1:1\tEt dixit eis: Ecce homo.\n") << QString();
    QTest::newRow("unknown format") << QStringList {search, QStringLiteral("--format"), QStringLiteral("xml"), ordo}
                                    << 2 << QString() << QStringLiteral("unknown format \"xml\"");
    QTest::newRow("phrase in double quotes")
        << QStringList {search, QStringLiteral("\"ecce homo\"")} << 0 << QStringLiteral("Jo 1:1\n") << QString();
    QTest::newRow("double-quoted phrase not closed") << QStringList {search, QStringLiteral("\"ecce homo")} << 2
                                                     << QString() << QStringLiteral("a phrase is not closed");
    // The "--" comes after --data-dir and its value. What follows is still read as the command and
    // its query.
    QTest::newRow("-- before the command")
        << QStringList {QStringLiteral("--"), search, QStringLiteral("ordo")} << 0
        << QStringLiteral("Gn 2:9\nGn 2:10\nGn 10:1\n1Rg 1:1\nMt 1:1\n") << QString();
}

void TestSearchCommand::search()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    const Run run = quillmere(m_dir.path(), arguments);
    // The output is compared before the exit code, so a failing row shows what was printed and not
    // just a wrong number.
    QCOMPARE(run.out, out);
    // An error is exactly one line, and a run without an error leaves stderr empty.
    QCOMPARE(run.errLines.size(), err.isEmpty() ? 0 : 1);
    if (!err.isEmpty())
        QVERIFY2(run.errLines.first().contains(err), qPrintable(run.errLines.first()));
    QCOMPARE(run.exitCode, exitCode);
}

void TestSearchCommand::notes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    const QString search = QStringLiteral("search");
    const QString notes = QStringLiteral("--notes");
    // The fields are reference, kind, target and text. A note has no target, so its field is empty
    // and two tabs follow each other. The line break inside the note is printed as a space, so
    // that one hit stays one line.
    QTest::newRow("note and cross reference, one line each")
        << QStringList {search, notes, QStringLiteral("carit*")} << 0
        << QStringLiteral("Gn 3\tnote\t\tDe <i>caritate</i> line two\nMt 5\tcross reference\tJo 3:16\tcaritas Dei\n")
        << QString();
    QTest::newRow("phrase in double quotes")
        << QStringList {search, notes, QStringLiteral("\"caritas dei\"")} << 0
        << QStringLiteral("Mt 5\tcross reference\tJo 3:16\tcaritas Dei\n") << QString();
    // JSON can escape the line break, so here it is kept, and a note has no target member at all.
    QTest::newRow("JSON keeps the line break")
        << QStringList {search, notes, QStringLiteral("--format"), QStringLiteral("json"), QStringLiteral("two")} << 0
        << QStringLiteral("[\n{\"ref\":\"Gn 3\",\"kind\":\"note\",\"text\":\"De <i>caritate</i>\\nline two\"}\n]\n")
        << QString();
    QTest::newRow("nothing found") << QStringList {search, notes, QStringLiteral("nusquam")} << 1 << QString()
                                   << QString();
    // Scope and counting by book are refused together with --notes instead of being ignored.
    QTest::newRow("no scope for notes") << QStringList {search, notes, QStringLiteral("--in"), QStringLiteral("NT"),
        QStringLiteral("caritas")} << 2 << QString()
                                        << QStringLiteral("no --in or --count-by-book");
    QTest::newRow("refused") << QStringList {search, notes, QStringLiteral("caritas or")} << 2 << QString()
                             << QStringLiteral("the query ends with an operator");
}

void TestSearchCommand::notes()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    // The texts are written but not indexed: searching the notes has to work without any index
    // file.
    DataDirFixture dir;
    SearchTexts::write(dir);
    // The chapter number has a line of its own, then comes the note. The byte 0xFE marks a line
    // break within it, which the rows expect back as a space or as \n. The l that follows is no
    // hex digit, so the escape ends where it should.
    dir.writeFile(QStringLiteral("Gn.not"), QByteArray("3\r\nDe <i>caritate</i>\xfeline two\r\n"));
    // The literal is split after \xfe on purpose: c and a are hex digits, so written in one piece
    // they would be read as part of the escape.
    dir.writeFile(QStringLiteral("Mt.ref"),
        QByteArray("5\r\nJo 3:16\xfe"
                   "caritas Dei\xfe\r\n"));
    const Run run = quillmere(dir.path(), arguments);
    QCOMPARE(run.out, out);
    QCOMPARE(run.errLines.size(), err.isEmpty() ? 0 : 1);
    if (!err.isEmpty())
        QVERIFY2(run.errLines.first().contains(err), qPrintable(run.errLines.first()));
    QCOMPARE(run.exitCode, exitCode);
}

// The fault of the shared results file: several searches at once in one
// data directory, each with its whole list and exit code 0.
void TestSearchCommand::searchesSideBySide()
{
    QString all;
    // Verses 1 to 501 of Lv 1 all hold the word, in both languages, so a single list serves both
    // kinds of search. Its length makes a list that is cut short or mixed with another easy to
    // notice.
    for (int v = 1; v <= 501; ++v)
        all += QStringLiteral("Lv 1:%1\n").arg(v);
    const QStringList before = directoryListing(m_dir.path());
    for (int round = 0; round < 3; ++round) {
        // A QProcess can be neither copied nor moved, so the vector holds pointers.
        std::vector<std::unique_ptr<QProcess>> processes;
        // All six are started before the first is waited for, so that they overlap. Latin and
        // English take turns, so searches meet both in the same index and in different ones.
        for (int i = 0; i < 6; ++i) {
            processes.push_back(std::make_unique<QProcess>());
            const QStringList arguments = i % 2 == 0
                ? QStringList {QStringLiteral("search"), QStringLiteral("multitudo")}
                : QStringList {QStringLiteral("search"), QStringLiteral("--english"), QStringLiteral("multitude")};
            processes.back()->start(kExecutable, QStringList {QStringLiteral("--data-dir"), m_dir.path()} + arguments);
        }
        for (auto &process : processes) {
            const Run run = finish(*process);
            QCOMPARE(run.errLines, QStringList());
            QCOMPARE(run.out, all);
            QCOMPARE(run.exitCode, 0);
        }
    }
    // After 18 searches the directory must list the same names as before, so no file made for
    // passing results stays behind.
    QCOMPARE(directoryListing(m_dir.path()), before);
}

void TestSearchCommand::prepareIndex()
{
    DataDirFixture dir;
    SearchTexts::write(dir);
    const QString out = dir.filePath(QStringLiteral("documents/english"));

    const Run run = quillmere(
        dir.path(), {QStringLiteral("prepare-index"), QStringLiteral("english"), QStringLiteral("--out"), out});
    QCOMPARE(run.errLines, QStringList());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.startsWith(QLatin1String("English: 594 documents in ")), qPrintable(run.out));
    // The name is made of book, chapter and verse: 050-001.002 is Jo 1:2, the verse that the
    // search rows print under that reference.
    QFile document(out + QStringLiteral("/050-001.002"));
    QVERIFY(document.open(QIODevice::ReadOnly));
    QCOMPARE(document.readAll(), QByteArray("And the Word was made flesh.\r\n"));
    // Only English was asked for, so there must be no Latin index.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("l.idx"))));

    // Shows that the command built an index that can be searched, and not just the documents.
    const Run found
        = quillmere(dir.path(), {QStringLiteral("search"), QStringLiteral("--english"), QStringLiteral("shepherd*")});
    QCOMPARE(found.out, QStringLiteral("Gn 1:6\nGn 1:7\nGn 1:8\n"));
    QCOMPARE(buildLeftovers(dir.path()), QStringList());
}

void TestSearchCommand::buildIndexWhenStale()
{
    DataDirFixture dir;
    SearchTexts::write(dir);
    const QStringList buildIfStale {QStringLiteral("build-index"), QStringLiteral("--if-stale")};

    // The fixture holds six of the 73 books: built, but not passed for whole.
    Run run = quillmere(dir.path(), buildIfStale);
    QCOMPARE(run.exitCode, kIncomplete);
    // One line for each of the two indexes, Latin and English.
    QCOMPARE(run.out.count(QLatin1Char('\n')), 2);
    QCOMPARE(run.errLines.size(), 1);
    QVERIFY2(run.errLines.first().startsWith(
                 QLatin1String("quillmere build-index: 67 of the 73 books have no text and are not in the indexes: ")),
        qPrintable(run.errLines.first()));
    // A book lacking both texts is named once, with both files. Gn has its texts, so the check
    // after this one makes sure it is not in the list.
    QVERIFY2(run.errLines.first().contains(QLatin1String("Nm (Nm.lat is missing, Nm.eng is missing)")),
        qPrintable(run.errLines.first()));
    QVERIFY2(!run.errLines.first().contains(QLatin1String("Gn (")), qPrintable(run.errLines.first()));
    // The times are kept to tell later which index was built again: an unchanged time means it was
    // left alone.
    const QDateTime latinBuilt = QFileInfo(dir.filePath(QStringLiteral("l.idx"))).lastModified();
    const QDateTime englishBuilt = QFileInfo(dir.filePath(QStringLiteral("e.idx"))).lastModified();

    // Nothing to do needs no engine (run.sh runs this on every start).
    QProcessEnvironment noEngine = QProcessEnvironment::systemEnvironment();
    // A directory that does not exist is the whole PATH, so starting the engine would fail and
    // show up as an error.
    noEngine.insert(QStringLiteral("PATH"), dir.filePath(QStringLiteral("nothing-here")));
    run = quillmere(dir.path(), buildIfStale, noEngine);
    QCOMPARE(run.errLines, QStringList());
    // The same 67 books are still without text, but the exit code is 0 and not kIncomplete,
    // because nothing was built in this run.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QString());
    QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("l.idx"))).lastModified(), latinBuilt);

    // A Latin text newer than the Latin index rebuilds that index alone.
    QFile text(dir.filePath(QStringLiteral("text/Gn.lat")));
    QVERIFY(text.open(QIODevice::ReadWrite));
    // Puts the text 60 seconds after the index, so the test need not wait for the clock to move
    // between two writes.
    QVERIFY(text.setFileTime(latinBuilt.addSecs(60), QFileDevice::FileModificationTime));
    text.close();
    run = quillmere(dir.path(), buildIfStale);
    QCOMPARE(run.exitCode, kIncomplete);
    // The single line is about Latin. Together with the two time checks below it proves that the
    // English index was not touched.
    QVERIFY2(run.out.startsWith(QLatin1String("Latin: ")), qPrintable(run.out));
    QCOMPARE(run.out.count(QLatin1Char('\n')), 1);
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("l.idx"))).lastModified() > latinBuilt);
    QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("e.idx"))).lastModified(), englishBuilt);
    QCOMPARE(buildLeftovers(dir.path()), QStringList());
}

void TestSearchCommand::failures_data()
{
    // Selects what failures() does to the directory or the environment. The two compare this text
    // literally, so a new condition needs a branch there as well.
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("message"); // parts of the one line on stderr
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("searchAfterwards"); // the old index still answers

    const QStringList build {QStringLiteral("build-index")};
    const QStringList search {QStringLiteral("search"), QStringLiteral("ordo")};
    QTest::newRow("read-only data directory: build")
        << QStringLiteral("read-only") << build
        << QStringList {QStringLiteral("The search indexes cannot be built in"),
               QStringLiteral("Read-only file system"),
               QStringLiteral("make it writable, or use another one (--data-dir)")}
        << 1 << true;
    // Two lines are expected here, and each of them must contain all four parts of the message.
    QTest::newRow("full disk: build") << QStringLiteral("full") << build
                                      << QStringList {QStringLiteral("index could not be built in"),
                                             QStringLiteral("No space left on device"),
                                             QStringLiteral("The disk is full: free some space"),
                                             QStringLiteral("Any earlier index is left as it was.")}
                                      << 2 << true;
    QTest::newRow("index missing: search") << QStringLiteral("no Latin index") << search
                                           << QStringList {QStringLiteral("The Latin search index is missing"),
                                                  QStringLiteral("l.idx"), QStringLiteral("quillmere build-index")}
                                           << 1 << false;
    // The file is there but cut to half its size, so the message has to speak of damage and not of
    // a missing index.
    QTest::newRow("index truncated: search")
        << QStringLiteral("truncated Latin index") << search
        << QStringList {QStringLiteral("The Latin search index"), QStringLiteral("is damaged (swish-e: "),
               QStringLiteral("Rebuild the search indexes")}
        << 1 << false;
    QTest::newRow("engine missing: search")
        << QStringLiteral("no engine") << search
        << QStringList {QStringLiteral("\"swish-e\" is not installed"), QStringLiteral("sudo apt-get install swish-e")}
        << 1 << false;
    QTest::newRow("engine missing: build")
        << QStringLiteral("no engine") << build
        << QStringList {QStringLiteral("\"swish-e\" is not installed"), QStringLiteral("sudo apt-get install swish-e")}
        << 1 << false;
}

// Each failure says what failed and what to do, and leaves nothing behind.
// A read-only directory and a full disk are real: a small file system of
// its own, mounted in a private mount namespace.
void TestSearchCommand::failures()
{
    QFETCH(QString, condition);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, message);
    QFETCH(int, lines);
    QFETCH(bool, searchAfterwards);

    // A directory for each row, since some conditions remove or cut the index.
    DataDirFixture dir;
    SearchTexts::writeAndIndex(dir);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    Run run;
    Run after;
    QStringList listing;
    if (condition == QLatin1String("read-only") || condition == QLatin1String("full")) {
        // Tries whether this system lets an ordinary user have a mount namespace of its own. Where
        // it does not, the row is skipped, since that says nothing about the program.
        QProcess probe;
        probe.start(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("true")});
        if (!probe.waitForFinished() || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            QSKIP("needs unshare -rm (util-linux and user namespaces) for a file system of its own");
        QTemporaryDir mount;
        // The outputs go to a directory outside the mounted file system. That one is full or
        // read-only, and it vanishes with its namespace when the shell ends.
        QTemporaryDir results;
        // After shift 5, "$@" holds just the program's arguments. The exit codes 90 to 92 tell
        // which step of the preparation failed. Copying and touching come before the remount, as
        // nothing can be written after it. For a full disk a filler takes all but 16384 bytes:
        // with 1000000 free it gets 983616, so a build can begin but runs out of space. The
        // listing is taken before the last search, so it shows what the tested command left.
        const QString script = QStringLiteral(
            "D=\"$1\"; OUT=\"$2\"; SRC=\"$3\"; MODE=\"$4\"; Q=\"$5\"; shift 5\n"
            "mount -t tmpfs -o size=2m tmpfs \"$D\" || exit 90\n"
            "cp -a \"$SRC\"/. \"$D\"/ || exit 91\n"
            "touch \"$D\"/text/*\n" // the indexes are stale: a build is due
            "if [ \"$MODE\" = read-only ]; then mount -o remount,ro \"$D\" || exit 92; fi\n"
            "if [ \"$MODE\" = full ]; then\n"
            "  avail=$(df --output=avail -B1 \"$D\" | tail -1)\n"
            "  head -c $((avail - 16384)) /dev/zero > \"$D/filler\"\n"
            "fi\n"
            "\"$Q\" --data-dir \"$D\" \"$@\" >\"$OUT/out\" 2>\"$OUT/err\"; echo $? >\"$OUT/code\"\n"
            "ls -A \"$D\" >\"$OUT/listing\"\n"
            "\"$Q\" --data-dir \"$D\" search ordo >\"$OUT/after\" 2>&1; echo $? >\"$OUT/after-code\"\n");
        QProcess process;
        // The "sh" after the script becomes $0, so that the mount directory is $1 and the other
        // values follow in the order the script reads them.
        process.start(QStringLiteral("unshare"),
            QStringList {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                QStringLiteral("sh"), mount.path(), results.path(), dir.path(), condition, kExecutable}
                + arguments);
        // This is the exit code of the script and not of the program, whose code is in the file
        // "code". Anything but 0 therefore means that the preparation went wrong.
        const Run shell = finish(process);
        QVERIFY2(shell.exitCode == 0, qPrintable(shell.errLines.join(QLatin1Char('\n'))));
        // A file that cannot be opened reads as empty. An empty code becomes 0, which the check
        // for 2 below then rejects.
        auto read = [&](const char *name) {
            QFile file(results.filePath(QLatin1String(name)));
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        run.exitCode = read("code").trimmed().toInt();
        run.out = read("out");
        run.errLines = read("err").split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        listing = read("listing").split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        after.exitCode = read("after-code").trimmed().toInt();
        after.out = read("after");
    } else {
        if (condition == QLatin1String("no Latin index")) {
            QVERIFY(QFile::remove(dir.filePath(QStringLiteral("l.idx"))));
        } else if (condition == QLatin1String("truncated Latin index")) {
            QFile index(dir.filePath(QStringLiteral("l.idx")));
            QVERIFY(index.resize(index.size() / 2));
        } else if (condition == QLatin1String("no engine")) {
            // The program itself must stay reachable: it is started by its path.
            environment.insert(QStringLiteral("PATH"), dir.filePath(QStringLiteral("nothing-here")));
        }
        run = quillmere(dir.path(), arguments, environment);
        listing = directoryListing(dir.path());
        // Run with the normal environment and not the changed one. The rows that damage something
        // set searchAfterwards to false, so its outcome is not looked at there.
        after = quillmere(dir.path(), {QStringLiteral("search"), QStringLiteral("ordo")});
    }

    // The failures share one exit code, and nothing goes to stdout, so a script reading the output
    // gets no half result.
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    // One line per failure, each naming the command.
    QCOMPARE(run.errLines.size(), lines);
    for (const QString &line : run.errLines) {
        QVERIFY2(line.startsWith(QStringLiteral("quillmere %1: ").arg(arguments.first())), qPrintable(line));
        // Each line must hold all the parts, not just one of them, so a message stays useful even
        // when it is read alone.
        for (const QString &part : message)
            QVERIFY2(line.contains(part), qPrintable(line));
    }
    // Looks for the new index under its working name and for temporary files. The filler of the
    // full disk is in the listing too, and passes.
    for (const QString &name : listing) {
        QVERIFY2(!name.contains(QLatin1String(".idx.new")) && !name.startsWith(QLatin1Char('~'))
                && !name.endsWith(QLatin1String(".temp")),
            qPrintable(name));
    }
    // The old index must still answer in full after a failed build, since a build may replace it
    // only once the new one is complete.
    if (searchAfterwards) {
        QCOMPARE(after.out, QStringLiteral("Gn 2:9\nGn 2:10\nGn 10:1\n1Rg 1:1\nMt 1:1\n"));
        QCOMPARE(after.exitCode, 0);
    }
}

void TestSearchCommand::interruptedBuild_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGKILL") << int(SIGKILL);
}

// An interrupted build stops its indexers and removes their files; a killed
// one cannot, but its indexers die with it and the next build removes what
// they left.
void TestSearchCommand::interruptedBuild()
{
    QFETCH(int, signal);

    DataDirFixture dir;
    SearchTexts::writeAndIndex(dir);
    // Kept to compare the bytes later: the old index must be the same file content, not just be
    // present.
    const QByteArray index = dir.readFile(QStringLiteral("l.idx"));
    SearchTexts::writeGatedEngine(dir, QStringLiteral("bin/swish-e"));
    QProcess build;
    build.setProcessEnvironment(pathFirst(dir.filePath(QStringLiteral("bin"))));
    build.start(kExecutable, {QStringLiteral("--data-dir"), dir.path(), QStringLiteral("build-index")});
    QVERIFY(build.waitForStarted());
    const QString building = dir.filePath(QStringLiteral("l.idx.new"));
    // The signal may be sent only once an indexer is at work on the new file; sent earlier, there
    // would be no indexer to stop and nothing to clean up.
    QTRY_VERIFY_WITH_TIMEOUT(!processesMentioning(building).isEmpty(), 20000);

    ::kill(static_cast<pid_t>(build.processId()), signal);
    const Run run = finish(build);

    // The indexers are processes of their own and may end a little after the program, so their end
    // is waited for.
    QTRY_COMPARE_WITH_TIMEOUT(processesMentioning(building), QList<int>(), 20000);
    QCOMPARE(dir.readFile(QStringLiteral("l.idx")), index);
    if (signal == SIGKILL) {
        // SIGKILL cannot be caught, so the program ends by the signal itself, and finish reports
        // that as -1.
        QCOMPARE(run.exitCode, -1);
        // There must be leftovers at this point, or the check at the end would not show that the
        // next build removes them.
        QVERIFY(!buildLeftovers(dir.path()).isEmpty());
        // The next build, with the real engine, finds them stale.
        const Run next = quillmere(dir.path(), {QStringLiteral("build-index")});
        // The one complaint is about the books without text, so the remains of the killed build
        // did not disturb this one.
        QCOMPARE(next.errLines.size(), 1);
        QVERIFY2(
            next.errLines.first().contains(QLatin1String("books have no text")), qPrintable(next.errLines.first()));
        QCOMPARE(next.exitCode, kIncomplete);
    } else {
        // The program catches these two signals, cleans up and exits by itself with the code
        // shells use: SIGINT is 2 and gives 130, SIGTERM is 15 and gives 143.
        QCOMPARE(run.exitCode, 128 + signal);
        QVERIFY2(run.errLines.join(QLatin1Char('\n')).contains(QLatin1String("was stopped")),
            qPrintable(run.errLines.join(QLatin1Char('\n'))));
    }
    QCOMPARE(buildLeftovers(dir.path()), QStringList());
    // Whether it is the old index or the one built afterwards, there is always an index that can
    // be searched.
    const Run found = quillmere(dir.path(), {QStringLiteral("search"), QStringLiteral("ordo")});
    QCOMPARE(found.exitCode, 0);
}

// A text update installed while a build runs: the build read the old verse,
// and its index, renamed afterwards, is newer than the new text. It must not
// pass for current.
void TestSearchCommand::updateDuringBuildLeavesTheIndexStale()
{
    DataDirFixture dir;
    SearchTexts::writeAndIndex(dir);
    SearchTexts::writeGatedEngine(dir, QStringLiteral("bin/swish-e"));
    QProcess build;
    build.setProcessEnvironment(pathFirst(dir.filePath(QStringLiteral("bin"))));
    build.start(kExecutable, {QStringLiteral("--data-dir"), dir.path(), QStringLiteral("build-index")});
    QVERIFY(build.waitForStarted());
    // Both indexers are waiting at the gate once the English one runs; the
    // documents are all made by then (they are fed book by book meanwhile).
    QTRY_VERIFY_WITH_TIMEOUT(!processesMentioning(dir.filePath(QStringLiteral("e.idx.new"))).isEmpty(), 20000);
    QTest::qWait(500);

    // The new verse holds a word that is not in the texts before, so searching for it tells
    // whether an index was built from the old text or the new one.
    dir.writeFile(QStringLiteral("update.txt"), crlfFile({"*lat", "@Gn", "1:1 Zyzzyva nova.", "@"}));
    const Run update = quillmere(dir.path(), {QStringLiteral("install-update"), dir.filePath("update.txt")});
    QCOMPARE(update.errLines, QStringList());
    QCOMPARE(update.exitCode, 0);

    // The gate opens only after the update is in place. This fixes the order the test is about:
    // old documents made, new text written, index finished last.
    SearchTexts::openGate(dir);
    const Run built = finish(build);
    // Makes sure the case has really come about: the index is no older than the text, so comparing
    // these two times alone would take it for current.
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("l.idx"))).lastModified()
        >= QFileInfo(dir.filePath(QStringLiteral("text/Gn.lat"))).lastModified());
    // Exit code 1 means nothing found, so the finished index does hold the old verse.
    QCOMPARE(quillmere(dir.path(), {QStringLiteral("search"), QStringLiteral("zyzzyva")}).exitCode, 1);

    // The next check rebuilds the Latin index alone, which finds the new verse.
    const Run next = quillmere(dir.path(), {QStringLiteral("build-index"), QStringLiteral("--if-stale")});
    QVERIFY2(next.out.startsWith(QLatin1String("Latin: ")), qPrintable(next.out));
    QCOMPARE(next.out.count(QLatin1Char('\n')), 1);
    const Run found = quillmere(dir.path(), {QStringLiteral("search"), QStringLiteral("zyzzyva")});
    QCOMPARE(found.out, QStringLiteral("Gn 1:1\n"));
    // No output means nothing was built: the rebuilt index now passes for current, so later checks
    // do not build it again and again.
    QCOMPARE(quillmere(dir.path(), {QStringLiteral("build-index"), QStringLiteral("--if-stale")}).out, QString());
    QCOMPARE(buildLeftovers(dir.path()), QStringList());
    // Apart from the missing books the overtaken build counts as a normal one; the update neither
    // stops it nor makes it fail.
    QCOMPARE(built.exitCode, kIncomplete);
}

// With every book's text there, a build says nothing and exits 0.
void TestSearchCommand::wholeTextsBuildCleanly()
{
    DataDirFixture dir;
    // One verse in each language is enough for a book to count as having text.
    for (int book = 1; book <= 73; ++book)
        dir.writeBook(bookAbbrev(book), {QStringLiteral("1:1 Verbum.")}, {QStringLiteral("1:1 Word.")});
    const Run run = quillmere(dir.path(), {QStringLiteral("build-index")});
    QCOMPARE(run.errLines, QStringList());
    QCOMPARE(run.exitCode, 0);

    // An emptied book is named.
    dir.writeFile(QStringLiteral("text/Abd.eng"), QByteArray());
    // Abd.eng is there but holds nothing, which the message must tell from a missing file. The
    // Latin text of the book is still there, yet the book is counted, and only the file at fault
    // is named.
    const Run emptied = quillmere(dir.path(), {QStringLiteral("build-index")});
    QCOMPARE(emptied.exitCode, kIncomplete);
    QCOMPARE(emptied.errLines,
        QStringList {QStringLiteral("quillmere build-index: 1 of the 73 books have no text and are not in the indexes: "
                                    "Abd (Abd.eng is empty)")});
}

// Runs with a QCoreApplication and without widgets, so these tests need no display, unlike those
// of the window and the frame.
QTEST_GUILESS_MAIN(TestSearchCommand)
#include "tst_searchcommand.moc"
