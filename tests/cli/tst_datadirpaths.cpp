/*
 * Starts the quillmere programs with directory names given as raw bytes and checks that a name the
 * file-name encoding cannot represent ends the run with exit code 2 and creates nothing, while a
 * valid one is used byte for byte. The tests build their arguments as QByteArray, hand them to
 * runRaw and judge the exit code, the error text and what then lies on disk. runRaw uses QProcess
 * for the fork, the pipes and the waiting, but does the exec itself.
 */
#include "Fixture.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

struct Run
{
    int exitCode = -1;
    QByteArray err;
};

// Runs a program with arguments and one more environment variable exactly
// as given in bytes, which QProcess (taking text) cannot pass on: the child
// replaces itself with the program before QProcess would.
Run runRaw(const QByteArray &program, const QList<QByteArray> &arguments, const QByteArray &extraEnvironment)
{
    // argv and envp hold bare pointers into these byte arrays, so each store is filled completely
    // before pointers are taken and must stay unchanged until the child has started.
    std::vector<QByteArray> argStore {program};
    argStore.insert(argStore.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (QByteArray &arg : argStore)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    std::vector<QByteArray> envStore;
    for (char **e = environ; *e; ++e) {
        const QByteArray entry(*e);
        // An inherited QUILLMERE_DATA_DIR is dropped, so the child sees that variable only when
        // the test passes it in extraEnvironment.
        if (!entry.startsWith("QUILLMERE_DATA_DIR="))
            envStore.push_back(entry);
    }
    envStore.push_back("QT_QPA_PLATFORM=offscreen");
    if (!extraEnvironment.isEmpty())
        envStore.push_back(extraEnvironment);
    std::vector<char *> envp;
    for (QByteArray &entry : envStore)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    QProcess process;
    // The modifier runs in the child after the fork, once its output pipes are in place. execve
    // returns only when it fails; QProcess would then go on to start the program with no
    // arguments.
    process.setChildProcessModifier([&] { ::execve(argv[0], argv.data(), envp.data()); });
    process.start(QString::fromLocal8Bit(program), {});
    Run run;
    // After a timeout the Run goes back with exit code -1, which neither test accepts; the second
    // wait reaps the killed child.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace

// A directory name that is not valid in the file-name encoding ("dat\xe6")
// would be read as "dat\uFFFD" and silently fill another directory.
class TestDataDirPaths : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unconvertiblePathIsRefused_data()
    {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QString>("form");
        const QByteArray quillmere(QUILLMERE_EXECUTABLE);
        QTest::newRow("--data-dir DIR") << quillmere << "--data-dir DIR";
        QTest::newRow("--data-dir=DIR") << quillmere << "--data-dir=DIR";
        QTest::newRow("QUILLMERE_DATA_DIR") << quillmere << "QUILLMERE_DATA_DIR";
        QTest::newRow("--texts DIR") << quillmere << "--texts DIR";
        QTest::newRow("window: --data-dir DIR") << QByteArray(QUILLMERE_WINDOW) << "--data-dir DIR";
    }

    void unconvertiblePathIsRefused()
    {
        QFETCH(QByteArray, program);
        QFETCH(QString, form);
        QTemporaryDir parent;
        DataDirFixture data;
        data.writeBook(
            QStringLiteral("Gn"), {QStringLiteral("1:1 In principio")}, {QStringLiteral("1:1 In the beginning")});
        // 0xe6 opens a three-byte UTF-8 sequence, and nothing follows it here.
        const QByteArray bad = QFile::encodeName(parent.path()) + "/dat\xe6";

        QList<QByteArray> args;
        QByteArray environment;
        if (form == QLatin1String("--data-dir DIR"))
            args << "--data-dir" << bad;
        else if (form == QLatin1String("--data-dir=DIR"))
            args << "--data-dir=" + bad;
        else if (form == QLatin1String("QUILLMERE_DATA_DIR"))
            environment = "QUILLMERE_DATA_DIR=" + bad;
        else
            args << "--data-dir" << QFile::encodeName(data.path()) << "--texts" << bad;
        // Only the rows for quillmere get a command; the window row passes options alone.
        if (program == QByteArray(QUILLMERE_EXECUTABLE))
            args << "show"
                 << "Gn 1";

        const Run run = runRaw(program, args, environment);

        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains("is not valid in the system's file-name encoding"), run.err.constData());
        QVERIFY2(run.err.contains("/dat\\xe6\""), run.err.constData());
        // Hidden entries count too: no directory may have appeared, under the given name or a
        // converted one.
        QCOMPARE(QDir(parent.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // The same name in valid UTF-8 is used as it is.
    void validPathIsUsed()
    {
        QTemporaryDir parent;
        const QByteArray good = QFile::encodeName(parent.path()) + "/dat\xc3\xa6";
        DataDirFixture texts;
        texts.writeBook(
            QStringLiteral("Gn"), {QStringLiteral("1:1 In principio")}, {QStringLiteral("1:1 In the beginning")});
        const Run run = runRaw(QByteArray(QUILLMERE_EXECUTABLE),
            {"--data-dir", good, "--texts", QFile::encodeName(texts.filePath(QStringLiteral("text"))), "show",
                "Gn 1:1"},
            {});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        // The test itself does not create this directory, so the book file can only be there
        // because the run made it from the --texts directory.
        QVERIFY(QFileInfo::exists(QFile::decodeName(good + "/text/Gn.lat")));
    }
};

QTEST_GUILESS_MAIN(TestDataDirPaths)
#include "tst_datadirpaths.moc"
