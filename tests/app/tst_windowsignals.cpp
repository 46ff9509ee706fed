/*
 * Starts the window program once for each signal, waits until it shows a passage, sends the signal
 * and then reads the settings file the window left. Data and settings lie in temporary directories
 * made anew for each row, so what is found there was written by that run.
 */
#include "Fixture.h"
#include "settings/SettingsStore.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The reading window asked to end by a signal (a logout, a kill) ends as if
// it had been closed: the exit sequence runs and the settings are kept.
class TestWindowSignals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signalRunsTheExitSequence_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    void signalRunsTheExitSequence()
    {
        QFETCH(int, signal);
        DataDirFixture data;
        data.writeGeneratedBook(QStringLiteral("Gn"), {3, 2});
        QTemporaryDir config;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QUILLMERE_TRACE_STARTUP"), QStringLiteral("1"));

        QProcess window;
        window.setProcessEnvironment(env);
        window.start(QStringLiteral(QUILLMERE_WINDOW), {QStringLiteral("--data-dir"), data.path()});
        QVERIFY2(window.waitForStarted(), qPrintable(window.errorString()));
        QByteArray out;
        // The output is collected across reads. Waiting for the passage matters, because a signal
        // sent earlier could arrive before the window is ready to handle it.
        QTRY_VERIFY_WITH_TIMEOUT((out += window.readAllStandardOutput()).contains("first passage shown")
                || window.state() == QProcess::NotRunning,
            60000);
        QVERIFY2(window.state() == QProcess::Running, window.readAllStandardError().constData());

        QCOMPARE(::kill(static_cast<pid_t>(window.processId()), signal), 0);
        QVERIFY(window.waitForFinished(30000));
        // A process ended by the signal's default action would be reported as CrashExit, so a
        // normal exit shows that the signal was handled.
        QCOMPARE(window.exitStatus(), QProcess::NormalExit);
        QCOMPARE(window.exitCode(), 0);

        // Read only after the process has ended. The defaults are empty texts, so a value that was
        // not saved fails the comparison.
        SettingsStore stored(config.filePath(QStringLiteral("Quillmere/Quillmere.ini")));
        QCOMPARE(
            stored.text(QStringLiteral("Options"), QStringLiteral("Bookmark1"), QString()), QStringLiteral("Gn 1:1"));
        QCOMPARE(stored.text(QStringLiteral("Version"), QStringLiteral("CurrentVersion"), QString()),
            QStringLiteral("3.2.0"));
    }
};

QTEST_GUILESS_MAIN(TestWindowSignals)
#include "tst_windowsignals.moc"
