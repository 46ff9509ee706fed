/*
 * Runs quillmere install-update on update files written into a fresh data directory and checks the
 * report, the exit code and the bytes of the book files afterwards. init builds the directory with
 * a small Ex and a large Gn before every row, and run starts the program on it, if asked with a
 * cap on file size. The tests pin down that sections are installed one by one: an earlier complete
 * section stays when a later one fails, whereas an oversized update is refused as a whole.
 */
#include "Fixture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

struct Run
{
    // run returns these defaults after a timeout; the exit code -1 matches neither 0 nor 2, the
    // codes the tests expect.
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QString out;
    QString err;
};

// How the child may grow files: unlimited, or up to a size past which its
// write fails (ignoreSignal) or the kernel kills it (SIGXFSZ).
struct FileLimit
{
    rlim_t bytes = RLIM_INFINITY;
    bool ignoreSignal = false;
};

} // namespace

// `quillmere install-update FILE` on a fixture data directory.
class TestInstallUpdate : public QObject
{
    Q_OBJECT

private:
    // Made anew by init and dropped by cleanup around every table row, so one row's installed
    // verses cannot reach the next.
    std::unique_ptr<DataDirFixture> m_data;
    std::unique_ptr<QTemporaryDir> m_home;

    QString updatePath() const { return m_data->filePath(QStringLiteral("update.txt")); }
    QByteArray book(const QString &name) const { return m_data->readFile(QStringLiteral("text/") + name); }

    Run run(const QStringList &args, FileLimit limit = {})
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home->path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home->filePath(QStringLiteral("config")));
        env.remove(QStringLiteral("QUILLMERE_DATA_DIR"));
        process.setProcessEnvironment(env);
        // Runs in the child between fork and exec. The limit and an ignored signal both survive
        // exec, so they bind quillmere but not the test itself.
        process.setChildProcessModifier([limit] {
            if (limit.ignoreSignal)
                std::signal(SIGXFSZ, SIG_IGN);
            // Reading the current limits first keeps the hard limit as it is; only the soft one is
            // replaced. It binds regular files, not the pipes, so the program's messages still get
            // through.
            rlimit r {};
            getrlimit(RLIMIT_FSIZE, &r);
            r.rlim_cur = limit.bytes;
            setrlimit(RLIMIT_FSIZE, &r);
        });
        process.start(QStringLiteral(QUILLMERE_EXECUTABLE),
            QStringList {QStringLiteral("--data-dir"), m_data->path(), QStringLiteral("install-update")} + args);
        Run result;
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        result.status = process.exitStatus();
        result.exitCode = process.exitCode();
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

private Q_SLOTS:
    void init()
    {
        m_data = std::make_unique<DataDirFixture>();
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        // One chapter of three verses, so an update to 1:2 replaces a verse and one to 1:4 inserts
        // one.
        m_data->writeGeneratedBook(QStringLiteral("Ex"), {3});
        // Genesis large enough that its new file cannot be written under a 4 KiB limit.
        m_data->writeGeneratedBook(QStringLiteral("Gn"), {200, 200});
    }

    void cleanup()
    {
        m_data.reset();
        m_home.reset();
    }

    void summaryAndExitCodes_data()
    {
        QTest::addColumn<QStringList>("update");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");

        QTest::newRow("installed") << QStringList {"# fixes", "*lat", "@Ex", "1:2 Nova.", "1:4 Addita.", "@Gn",
            "2:200 X", "*eng", "@Lv", "1:1 None.", "@../Ex", "1:1 Out.", "@"}
                                   << 0
                                   << "Ex.lat: replaced 1:2; inserted 1:4\n"
                                      "Gn.lat: deleted 2:200\n"
                                      "skipped the section at line 9 (Lv.eng): there is no such file in the text "
                                      "directory\n"
                                      "skipped the section at line 11 (../Ex.eng): \"../Ex\" is not a plain file name\n"
                                      "book files changed: 2; verses replaced: 1, inserted: 1, deleted: 1\n"
                                   << "";
        QTest::newRow("only comments") << QStringList {"# nothing yet", "@"} << 0
                                       << "book files changed: 0; verses replaced: 0, inserted: 0, deleted: 0\n"
                                       << "";
        QTest::newRow("no closing @") << QStringList {"*lat", "@Ex", "1:2 Nova.", "@Gn", "1:1 Nova."} << 2
                                      << "Ex.lat: replaced 1:2\n"
                                         "book files changed: 1; verses replaced: 1, inserted: 0, deleted: 0\n"
                                      << "quillmere install-update: error 2: The update file ends before its closing "
                                         "\"@\" line; the section for Gn.lat (line 4) was not installed.\n";
    }

    void summaryAndExitCodes()
    {
        QFETCH(QStringList, update);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        m_data->writeFile(QStringLiteral("update.txt"), crlfFile(update));
        const QByteArray gnBefore = book(QStringLiteral("Gn.lat"));

        const Run r = run({updatePath()});

        QCOMPARE(r.status, QProcess::NormalExit);
        QCOMPARE(r.err, err);
        QCOMPARE(r.out, out);
        QCOMPARE(r.exitCode, exitCode);
        // The report alone is not enough: the new verse must stand in the file with CRLF line
        // ends, and 1:3 after it must be untouched.
        if (out.contains(QLatin1String("Ex.lat: replaced 1:2")))
            QVERIFY(book(QStringLiteral("Ex.lat")).contains("\r\n1:2 Nova.\r\n1:3 Latin 1:3 verbum\r\n"));
        // A book the report does not name must keep its bytes; in the row without a closing @, Gn
        // appears only in the error text.
        if (!out.contains(QLatin1String("Gn.lat")))
            QCOMPARE(book(QStringLiteral("Gn.lat")), gnBefore);
    }

    void usageAndUnreadableFile_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err");
        QTest::newRow("no file") << QStringList {} << "quillmere install-update: give one update FILE\n";
        QTest::newRow("two files") << QStringList {"a.txt", "b.txt"}
                                   << "quillmere install-update: give one update FILE\n";
        QTest::newRow("missing file") << QStringList {"/nonexistent/update.txt"}
                                      << "quillmere install-update: error 1: The update file could not be read "
                                         "(/nonexistent/update.txt: no such file).\n";
    }

    void usageAndUnreadableFile()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        const Run r = run(args);
        QCOMPARE(r.status, QProcess::NormalExit);
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.err, err);
    }

    // What is no text update is refused before it is read: nothing is installed.
    void oversizedUpdateFile_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QString>("err");
        QTest::newRow("file over 64 MiB")
            << "large"
            << "quillmere install-update: error 8: %1 is 65 MiB, more than the 64 MiB an update file may "
               "have: this is not a text update; nothing was installed.\n";
        QTest::newRow("line over 1 MiB")
            << "long line"
            << "quillmere install-update: error 9: Line 5 of the update file is longer than 1 MiB: "
               "this is not a text update; nothing was installed.\n";
    }

    void oversizedUpdateFile()
    {
        QFETCH(QString, shape);
        QFETCH(QString, err);
        const QByteArray exBefore = book(QStringLiteral("Ex.lat"));
        const QByteArray gnBefore = book(QStringLiteral("Gn.lat"));
        const QByteArray sections = crlfFile({"*lat", "@Ex", "1:2 Nova.", "@Gn"});
        if (shape == QLatin1String("large")) {
            // Sparse: its size costs no disk, only a program that reads it whole.
            m_data->writeFile(QStringLiteral("update.txt"), sections);
            // Written first as an ordinary update, then stretched to 65 << 20 = 68157440 bytes, 1
            // MiB over the limit.
            QFile file(updatePath());
            QVERIFY(file.resize(qint64(65) << 20));
        } else {
            m_data->writeFile(QStringLiteral("update.txt"),
                sections + "1:1 " + QByteArray((1 << 20) + 1, 'a') + "\r\n" + crlfFile({"@"}));
        }

        const Run r = run({updatePath()});

        QCOMPARE(r.status, QProcess::NormalExit);
        // Only the message for the large file has a place for the path; arg on a text without one
        // would print a warning.
        QCOMPARE(r.err, err.contains(QLatin1String("%1")) ? err.arg(updatePath()) : err);
        QCOMPARE(r.exitCode, 2);
        // Ex has a complete section before the fault and still must not change: the refusal comes
        // before the first install.
        QCOMPARE(book(QStringLiteral("Ex.lat")), exBefore);
        QCOMPARE(book(QStringLiteral("Gn.lat")), gnBefore);
    }

    // The second section's new file is larger than the process may write:
    // killed by the kernel (SIGXFSZ) or refused the write, the program leaves
    // Genesis byte for byte as it was; the first section stays installed.
    void killOrWriteFailureMidSection_data()
    {
        QTest::addColumn<bool>("killed");
        // With the signal left at its default the kernel ends the process; when it is ignored,
        // write fails with EFBIG instead.
        QTest::newRow("killed") << true;
        QTest::newRow("write fails") << false;
    }

    void killOrWriteFailureMidSection()
    {
        QFETCH(bool, killed);
        m_data->writeFile(
            QStringLiteral("update.txt"), crlfFile({"*lat", "@Ex", "1:2 Nova.", "@Gn", "1:5 Nova.", "@"}));
        const QByteArray gnBefore = book(QStringLiteral("Gn.lat"));
        // Makes sure the premise holds: one changed verse cannot bring a file of over 8192 bytes
        // below the 4096 the process may write.
        QVERIFY(gnBefore.size() > 8192);

        // The cap applies to each file by itself, so the small Ex still fits.
        const Run r = run({updatePath()}, FileLimit {4096, !killed});

        if (killed) {
            QCOMPARE(r.status, QProcess::CrashExit);
        } else {
            QCOMPARE(r.status, QProcess::NormalExit);
            QCOMPARE(r.exitCode, 2);
            const QString firstLine = r.err.section(QLatin1Char('\n'), 0, 0);
            QVERIFY2(
                firstLine.startsWith(QStringLiteral("quillmere install-update: error 5: Gn.lat could not be written ("))
                    && firstLine.endsWith(QStringLiteral("); it was not changed.")),
                qPrintable(r.err));
        }
        QCOMPARE(book(QStringLiteral("Gn.lat")), gnBefore);
        QVERIFY(book(QStringLiteral("Ex.lat")).contains("\r\n1:2 Nova.\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestInstallUpdate)
#include "tst_installupdate.moc"
