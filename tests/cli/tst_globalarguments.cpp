/*
 * Runs quillmere once per table row in a throwaway home and compares the exit code, the first line
 * printed and the stream it came on. Each row of answers_data pairs an argument list with those
 * three results, and answers feeds it to a real process. Help and version end with 0 on standard
 * output; mistakes in the arguments end with 2 on standard error.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// What the program answers to its global arguments before it reads any
// data: the exit code and the first line, on the stream it belongs to.
class TestGlobalArguments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answers_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("onStderr");
        QTest::addColumn<QString>("firstLine");
        const QString usage = QStringLiteral("Usage: quillmere [GLOBAL OPTIONS] [COMMAND [ARGUMENTS]]");
        QTest::newRow("--help") << QStringList {QStringLiteral("--help")} << 0 << false << usage;
        QTest::newRow("-h") << QStringList {QStringLiteral("-h")} << 0 << false << usage;
        QTest::newRow("--help after a command")
            << QStringList {QStringLiteral("show"), QStringLiteral("--help")} << 0 << false << usage;
        QTest::newRow("--version") << QStringList {QStringLiteral("--version")} << 0 << false
                                   << QStringLiteral("Quillmere " QUILLMERE_VERSION);
        QTest::newRow("unknown option") << QStringList {QStringLiteral("--frobnicate")} << 2 << true
                                        << QStringLiteral("quillmere: unknown option --frobnicate (see --help)");
        QTest::newRow("unknown command") << QStringList {QStringLiteral("frobnicate")} << 2 << true
                                         << QStringLiteral("quillmere: unknown command frobnicate (see --help)");
        QTest::newRow("missing value") << QStringList {QStringLiteral("--data-dir")} << 2 << true
                                       << QStringLiteral("quillmere: --data-dir needs a value (see --help)");
        // show has no passage here either, yet the missing option value is what must be reported.
        QTest::newRow("missing value after a command")
            << QStringList {QStringLiteral("show"), QStringLiteral("--option")} << 2 << true
            << QStringLiteral("quillmere: --option needs a value (see --help)");
    }

    void answers()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(bool, onStderr);
        QFETCH(QString, firstLine);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Home, configuration and data all point into the temporary directory, so files in the
        // home of the user running the tests play no part.
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.remove(QStringLiteral("QUILLMERE_DATA_DIR"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QUILLMERE_EXECUTABLE), args);
        QVERIFY(process.waitForFinished(30000));
        // An exit code means something only after a normal exit, so the crash check comes first.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), exitCode);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // section with 0, 0 keeps the text up to the first newline, so the help text may go on
        // below its usage line.
        QCOMPARE((onStderr ? err : out).section(QLatin1Char('\n'), 0, 0), firstLine);
        // The other stream has to stay empty.
        QCOMPARE(onStderr ? out : err, QString());
    }
};

QTEST_GUILESS_MAIN(TestGlobalArguments)
#include "tst_globalarguments.moc"
