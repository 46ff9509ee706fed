#include "SearchFixture.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

// The search and index commands, run as the built program.
class TestSearchCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void search_data();
    void search();
    void prepareIndex();
    void buildIndexWhenStale();
    void buildIndexWithoutEngine();

private:
    struct Run
    {
        int exitCode = -1;
        QString out;
        QStringList errLines;
    };
    static Run quillmere(const QString &dataDir, const QStringList &arguments,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

    DataDirFixture m_dir;
};

void TestSearchCommand::initTestCase()
{
    SearchTexts::writeAndIndex(m_dir);
}

TestSearchCommand::Run TestSearchCommand::quillmere(
    const QString &dataDir, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(
        QStringLiteral(QUILLMERE_EXECUTABLE), QStringList {QStringLiteral("--data-dir"), dataDir} + arguments);
    Run run;
    if (!process.waitForFinished(120000))
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.errLines = QString::fromUtf8(process.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

void TestSearchCommand::search_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<int>("errLines");

    const QString search = QStringLiteral("search");
    QTest::newRow("phrase") << QStringList {search, QStringLiteral("'ecce homo'")} << 0 << QStringLiteral("Jo 1:1\n")
                            << 0;
    QTest::newRow("engine order") << QStringList {search, QStringLiteral("ordo")} << 0
                                  << QStringLiteral("Gn 2:9\nGn 2:10\nGn 10:1\n1Rg 1:1\nMt 1:1\n") << 0;
    QTest::newRow("English with text") << QStringList {search, QStringLiteral("--english"), QStringLiteral("--text"),
        QStringLiteral("'the word was made flesh'")}
                                       << 0 << QStringLiteral("Jo 1:2\tAnd the Word was made flesh.\n") << 0;
    QTest::newRow("Latin text as stored")
        << QStringList {search, QStringLiteral("--text"), QStringLiteral("Jesu vivit")} << 0
        << QStringLiteral("Gn 1:2\tJerusalem vivit, et Jesu gloria in æternum.\n") << 0;
    QTest::newRow("no hits") << QStringList {search, QStringLiteral("nusquam")} << 1 << QString() << 0;
    QTest::newRow("refused by the rules") << QStringList {search, QStringLiteral("'ecce")} << 2 << QString() << 1;
    QTest::newRow("engine error") << QStringList {search, QStringLiteral("a*b")} << 2 << QString() << 1;
    QTest::newRow("query in two arguments")
        << QStringList {search, QStringLiteral("ecce"), QStringLiteral("homo")} << 2 << QString() << 1;
}

void TestSearchCommand::search()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(int, errLines);

    const Run run = quillmere(m_dir.path(), arguments);
    QCOMPARE(run.out, out);
    QCOMPARE(run.errLines.size(), errLines);
    QCOMPARE(run.exitCode, exitCode);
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
    QFile document(out + QStringLiteral("/050-001.002"));
    QVERIFY(document.open(QIODevice::ReadOnly));
    QCOMPARE(document.readAll(), QByteArray("And the Word was made flesh.\r\n"));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("l.idx"))));

    const Run found
        = quillmere(dir.path(), {QStringLiteral("search"), QStringLiteral("--english"), QStringLiteral("shepherd*")});
    QCOMPARE(found.out, QStringLiteral("Gn 1:6\nGn 1:7\nGn 1:8\n"));
}

void TestSearchCommand::buildIndexWhenStale()
{
    DataDirFixture dir;
    SearchTexts::write(dir);
    const QStringList buildIfStale {QStringLiteral("build-index"), QStringLiteral("--if-stale")};

    Run run = quillmere(dir.path(), buildIfStale);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out.count(QLatin1Char('\n')), 2);
    const QDateTime latinBuilt = QFileInfo(dir.filePath(QStringLiteral("l.idx"))).lastModified();
    const QDateTime englishBuilt = QFileInfo(dir.filePath(QStringLiteral("e.idx"))).lastModified();

    run = quillmere(dir.path(), buildIfStale);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QString());
    QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("l.idx"))).lastModified(), latinBuilt);

    // A Latin text newer than the Latin index rebuilds that index alone.
    QFile text(dir.filePath(QStringLiteral("text/Gn.lat")));
    QVERIFY(text.open(QIODevice::ReadWrite));
    QVERIFY(text.setFileTime(latinBuilt.addSecs(60), QFileDevice::FileModificationTime));
    text.close();
    run = quillmere(dir.path(), buildIfStale);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.startsWith(QLatin1String("Latin: ")), qPrintable(run.out));
    QCOMPARE(run.out.count(QLatin1Char('\n')), 1);
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("l.idx"))).lastModified() > latinBuilt);
    QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("e.idx"))).lastModified(), englishBuilt);
}

void TestSearchCommand::buildIndexWithoutEngine()
{
    DataDirFixture dir;
    SearchTexts::write(dir);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), dir.filePath(QStringLiteral("nothing-here")));

    const Run run = quillmere(dir.path(), {QStringLiteral("build-index")}, environment);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.errLines.size(), 1);
    QVERIFY2(run.errLines.first().contains(QLatin1String("could not be started")), qPrintable(run.errLines.first()));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("l.idx"))));
}

QTEST_GUILESS_MAIN(TestSearchCommand)
#include "tst_searchcommand.moc"
