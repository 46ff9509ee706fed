/*
 * Starts the real programs as separate processes and checks what a second start does while a
 * window is open on the same data directory. init() gives each test its own data, settings and
 * runtime directories, and environment() hands them to the processes so that these can find each
 * other and nothing of the user's session. The window can't be looked into from outside, so the
 * tests judge it by the location in its settings file. That sets the order of calls: start the
 * window, start the second, end the window, and only then read storedLocation().
 */
#include "Fixture.h"
#include "settings/SettingsStore.h"
#include "store/Catalogue.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// One reading window per data directory: a second start hands its passage
// to the window already open and ends at once.
class TestSingleWindow : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that init() can replace the directories for each test and each data row,
    // and cleanup() can remove them.
    std::unique_ptr<DataDirFixture> m_data;
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<QTemporaryDir> m_runtime;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config->path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime->path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QUILLMERE_TRACE_STARTUP"), QStringLiteral("1"));
        return env;
    }

    // Starts a window and waits until it shows its first passage.
    void startWindow(QProcess &window, const QString &program, const QStringList &arguments)
    {
        window.setProcessEnvironment(environment());
        window.start(program, QStringList {QStringLiteral("--data-dir"), m_data->path()} + arguments);
        QVERIFY2(window.waitForStarted(), qPrintable(window.errorString()));
        // Reading takes the output away and the words may come in pieces, hence the collecting. A
        // process that ends early also ends the wait, and the check below then reports its errors.
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT((out += window.readAllStandardOutput()).contains("first passage shown")
                || window.state() == QProcess::NotRunning,
            60000);
        QVERIFY2(window.state() == QProcess::Running, window.readAllStandardError().constData());
    }

    // A second start: it must end with 0 within a few seconds.
    void startSecond(const QStringList &arguments)
    {
        QProcess second;
        second.setProcessEnvironment(environment());
        // Started before the process, so the time measured includes launching it. The wait allows
        // 15 seconds but the limit is 5: a start that is merely slow then fails with its time as
        // the message.
        QElapsedTimer clock;
        clock.start();
        second.start(
            QStringLiteral(QUILLMERE_PROGRAM), QStringList {QStringLiteral("--data-dir"), m_data->path()} + arguments);
        QVERIFY(second.waitForFinished(15000));
        QVERIFY2(second.exitCode() == 0, second.readAllStandardError().constData());
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        // A start that became a window itself would print these words, so their absence shows that
        // the open one was used.
        QVERIFY(!second.readAllStandardOutput().contains("first passage shown"));
    }

    void endWindow(QProcess &window)
    {
        // Asks the window to end in an orderly way. An exit code of 0 afterwards shows that the
        // signal was handled, and the settings can be read from then on.
        QCOMPARE(::kill(static_cast<pid_t>(window.processId()), SIGTERM), 0);
        QVERIFY(window.waitForFinished(30000));
        QCOMPARE(window.exitCode(), 0);
    }

    QString storedLocation() const
    {
        // Reads the file itself, so it tells only what a window has saved. The book is stored as a
        // number and turned into its abbreviation; with chapter 3 and verse 16 the result is "Jo
        // 3:16".
        SettingsStore stored(m_config->filePath(QStringLiteral("Quillmere/Quillmere.ini")));
        const QString options = QStringLiteral("Options");
        return QStringLiteral("%1 %2:%3")
            .arg(bookAbbrev(stored.number(options, QStringLiteral("LB"), 0)))
            .arg(stored.number(options, QStringLiteral("LC"), 0))
            .arg(stored.number(options, QStringLiteral("LV"), 0));
    }

private Q_SLOTS:
    void init()
    {
        m_data = std::make_unique<DataDirFixture>();
        // The tests go to Jo 2:1 and Jo 3:16, so the generated Jo must contain both.
        m_data->writeGeneratedBook(QStringLiteral("Gn"), {3, 2});
        m_data->writeGeneratedBook(QStringLiteral("Jo"), {2, 2, 20});
        m_config = std::make_unique<QTemporaryDir>();
        m_runtime = std::make_unique<QTemporaryDir>();
    }

    void cleanup()
    {
        m_data.reset();
        m_config.reset();
        m_runtime.reset();
    }

    void passageGoesToTheOpenWindow_data()
    {
        // An abbreviation given bare and a full name after --open must both lead to the same
        // stored location.
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("plain argument") << QStringList {QStringLiteral("Jo 3:16")};
        QTest::newRow("--open") << QStringList {QStringLiteral("--open"), QStringLiteral("John 3:16")};
    }

    void passageGoesToTheOpenWindow()
    {
        QFETCH(QStringList, arguments);
        QProcess window;
        // The window program is started directly here, while startSecond() goes through the main
        // program, as a user's second start would.
        startWindow(window, QStringLiteral(QUILLMERE_WINDOW), {});
        startSecond(arguments);
        // Coming to the front alone changes nothing.
        startSecond({});
        endWindow(window);
        QCOMPARE(storedLocation(), QStringLiteral("Jo 3:16"));
    }

    // With no window open, the passage opens the first one.
    void passageOpensTheFirstWindow()
    {
        QProcess window;
        // Here the main program is started, and endWindow() signals that same process, so it has
        // to answer the signal and end with 0 itself.
        startWindow(window, QStringLiteral(QUILLMERE_PROGRAM), {QStringLiteral("Jo 3:16")});
        endWindow(window);
        QCOMPARE(storedLocation(), QStringLiteral("Jo 3:16"));
    }

    // A window killed outright leaves its lock behind; the next start takes
    // it over and is the window itself.
    void staleLockIsTakenOver()
    {
        QProcess killed;
        startWindow(killed, QStringLiteral(QUILLMERE_WINDOW), {});
        // kill() sends SIGKILL, which a process can't catch, so no exit sequence runs. The check
        // for the lock file makes sure that the case to be tested really exists.
        killed.kill();
        QVERIFY(killed.waitForFinished(10000));
        QVERIFY(QFileInfo::exists(m_data->filePath(QStringLiteral("~window.lock"))));

        QProcess window;
        // Opens at another passage than the second start asks for, so that the Jo 3:16 found at
        // the end can only have come through the handover.
        startWindow(window, QStringLiteral(QUILLMERE_WINDOW), {QStringLiteral("Jo 2:1")});
        startSecond({QStringLiteral("Jo 3:16")});
        endWindow(window);
        QCOMPARE(storedLocation(), QStringLiteral("Jo 3:16"));
        // The window that took the lock over must also remove it when it ends normally.
        QVERIFY(!QFileInfo::exists(m_data->filePath(QStringLiteral("~window.lock"))));
    }

    void passageNotUnderstoodIsRefused()
    {
        // Not done with startSecond(), which demands exit code 0. "Phil" fits both Philippians and
        // Philemon, so the program must end with 2 and say so, although no window is open.
        QProcess second;
        second.setProcessEnvironment(environment());
        second.start(QStringLiteral(QUILLMERE_PROGRAM),
            {QStringLiteral("--data-dir"), m_data->path(), QStringLiteral("--open"), QStringLiteral("Phil 1")});
        QVERIFY(second.waitForFinished(15000));
        QCOMPARE(second.exitCode(), 2);
        QVERIFY(second.readAllStandardError().contains("could be more than one book"));
    }
};

QTEST_GUILESS_MAIN(TestSingleWindow)
#include "tst_singlewindow.moc"
