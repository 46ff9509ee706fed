/*
 * Installs the build with CMake into temporary directories and checks the result by reading files,
 * running desktop validators and starting the installed program. initTestCase fills one prefix
 * that the plain file checks then share and only read, so it has to succeed before they mean
 * anything. The two tests of the texts option run the install script again into prefixes of their
 * own, because that option changes what is installed. The first-start test points the program at
 * empty home directories and compares a listing of the disk taken before the run with one taken
 * after it. External programs go through run(), except the window, which has to be watched while
 * it is still running.
 */
#include "Fixture.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// `cmake --install` of this build into a temporary prefix, the installed
// files checked as the desktop's tools check them, and a first start of the
// installed program on an empty home.
namespace {

const QString kId = QStringLiteral("org.quillmere.Quillmere");

struct Run
{
    // Stays -1 when the program did not finish in time, and is set to -1 when it crashed, so a
    // comparison with 0 fails in those cases too.
    int exitCode = -1;
    QString out;
    QString err;
};

Run run(const QString &program, const QStringList &args, const QProcessEnvironment &env = {},
    const QString &workingDir = {})
{
    QProcess process;
    // An empty environment or directory means that the child inherits the ones of the test itself.
    if (!env.isEmpty())
        process.setProcessEnvironment(env);
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.start(program, args);
    Run result;
    // The limit is two minutes. After it the child is killed and waited for, so that no running
    // process is left when the QProcess goes out of scope.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        result.err = QStringLiteral("timed out: ") + process.errorString();
        return result;
    }
    // exitCode() means something only after a normal exit, so a crash is turned into -1 instead of
    // passing on a number that might be 0.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Every entry under the directories, by path, with its size and time, to
// see what a run wrote.
QMap<QString, QString> snapshot(const QStringList &dirs)
{
    // Each value is a text of size and modification time in milliseconds, such as "120
    // 1700000000000". Directories count with size 0, since their size depends on the file system,
    // but their time still changes when an entry is added or removed. The listed directories
    // themselves are not entries, only what lies below them.
    QMap<QString, QString> entries;
    for (const QString &dir : dirs) {
        // Hidden is needed because the program's directories lie under .config, .local and .cache.
        // System adds sockets and other special files, which a run could leave behind as well.
        QDirIterator it(
            dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            entries.insert(info.filePath(),
                QStringLiteral("%1 %2")
                    .arg(info.isDir() ? 0 : info.size())
                    .arg(info.lastModified().toMSecsSinceEpoch()));
        }
    }
    return entries;
}

// Names are relative to the directory and sorted, because the iterator promises no order; two
// trees in different places can then be compared directly. Hidden files are not listed, and a
// directory that doesn't exist gives an empty list.
QStringList filesUnder(const QString &dir)
{
    QStringList names;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(dir).relativeFilePath(it.next());
    names.sort();
    return names;
}

// A file that can't be opened reads as empty, so the checks for a certain text in it fail without
// a separate check that it exists.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests that only look at installed files. It must stay an installation without
    // texts, since noVerseTextsUnlessAsked() depends on that; tests that install differently make
    // their own prefix.
    QTemporaryDir m_prefix;
    QString share(const QString &relative) const { return m_prefix.filePath(QStringLiteral("share/") + relative); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_prefix.isValid());
        // --prefix overrides the prefix the build was configured with, so nothing is written to
        // the system's directories. When this step fails, Qt Test runs none of the test functions.
        const Run r = run(QStringLiteral(QUILLMERE_CMAKE),
            {QStringLiteral("--install"), QStringLiteral(QUILLMERE_BUILD_DIR), QStringLiteral("--prefix"),
                m_prefix.path()});
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    }

    void installedFiles_data()
    {
        // Paths are relative to the prefix. Their shape matters to installedFiles(), which takes
        // from the path whether a file must be executable and how large an icon must be.
        QTest::addColumn<QString>("path");
        QTest::newRow("program") << QStringLiteral("bin/quillmere");
        QTest::newRow("window program") << QStringLiteral("libexec/quillmere/quillmere-window");
        QTest::newRow("readme") << QStringLiteral("share/doc/Quillmere/README.md");
        QTest::newRow("launcher") << QStringLiteral("share/applications/%1.desktop").arg(kId);
        QTest::newRow("metadata") << QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kId);
        QTest::newRow("manual page") << QStringLiteral("share/man/man1/quillmere.1");
        QTest::newRow("scalable icon") << QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(kId);
        // The first arg() replaces both places of %1, so size 48 gives
        // share/icons/hicolor/48x48/apps/ and the file name with the id.
        for (int size : {16, 24, 32, 48, 64, 128, 256})
            QTest::addRow("icon %d", size)
                << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kId);
    }

    // The help window looks for the README relative to the installed window
    // program, so a moved prefix keeps its link.
    void helpFindsTheInstalledReadme()
    {
        const QFileInfo readme(QDir(m_prefix.filePath(QStringLiteral("libexec/quillmere")))
                                   .filePath(QStringLiteral(QUILLMERE_INSTALLED_README)));
        // This check has to come first: canonicalFilePath() is empty for a missing file, and two
        // missing files would compare as equal below.
        QVERIFY2(readme.isFile(), qPrintable(readme.filePath()));
        // The canonical form resolves ".." and symbolic links, so the two ways of reaching the
        // README compare as one file.
        QCOMPARE(readme.canonicalFilePath(),
            QFileInfo(m_prefix.filePath(QStringLiteral("share/doc/Quillmere/README.md"))).canonicalFilePath());
    }

    void installedFiles()
    {
        QFETCH(QString, path);
        const QFileInfo info(m_prefix.filePath(path));
        QVERIFY2(info.isFile(), qPrintable(path));
        QVERIFY(info.size() > 0);
        // Only the programs need the executable bit; documents, icons and the launcher are not
        // checked for it.
        if (path.startsWith(QLatin1String("bin/")) || path.startsWith(QLatin1String("libexec/")))
            QVERIFY(info.isExecutable());
        if (path.endsWith(QLatin1String(".png"))) {
            const QImage image(info.filePath());
            // The size is read from the directory name. In share/icons/hicolor/48x48/apps/… the
            // parts count from 0, so part 3 is "48x48", and what stands before its "x" is 48. An
            // image that can't be loaded has size 0x0 and fails the comparison.
            const int size = path.section(QLatin1Char('/'), 3, 3).section(QLatin1Char('x'), 0, 0).toInt();
            QCOMPARE(image.size(), QSize(size, size));
            QVERIFY(image.hasAlphaChannel());
        }
    }

    // Looks at the shared prefix, which was installed without QUILLMERE_TEXTS_DIR. The opposite
    // case is in firstStartCopiesTheInstalledTexts().
    void noVerseTextsUnlessAsked() { QVERIFY(!QFileInfo::exists(share(QStringLiteral("quillmere")))); }

    void launcherValid()
    {
        const QString desktop = share(QStringLiteral("applications/%1.desktop").arg(kId));
        const QByteArray text = contents(desktop);
        // A passage given to the launcher is passed on as a plain argument.
        QVERIFY(text.contains("\nExec=quillmere %U\n"));
        // The line breaks on both sides make this match a whole line, so an icon name with
        // something added to it would not pass.
        QVERIFY(text.contains("\nIcon=" + kId.toUtf8() + "\n"));
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        // The validator is optional. The checks of the text stand before this point so that they
        // still run on a machine without it.
        if (validator.isEmpty())
            QSKIP("desktop-file-validate is not installed (desktop-file-utils)");
        const Run r = run(validator, {desktop});
        // Output of any kind fails the test, so a warning is noticed even when the tool ends with
        // 0.
        QVERIFY2(r.exitCode == 0 && r.out.isEmpty() && r.err.isEmpty(), qPrintable(r.out + r.err));
    }

    void metadataValid()
    {
        const QString metainfo = share(QStringLiteral("metainfo/%1.metainfo.xml").arg(kId));
        // The "<" after .desktop is the start of the closing tag, so the element must hold exactly
        // the id and that ending.
        QVERIFY(contents(metainfo).contains("<launchable type=\"desktop-id\">" + kId.toUtf8() + ".desktop<"));
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
        if (validator.isEmpty())
            QSKIP("appstreamcli is not installed (appstream)");
        // --no-net keeps the tool from looking up the links in the metadata, so the result doesn't
        // depend on a network connection.
        const Run r = run(validator, {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo});
        // Unlike the launcher's check, this one goes by the exit code alone and uses the output
        // only as the message.
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    }

    void manualPageFormats()
    {
        const QString page = m_prefix.filePath(QStringLiteral("share/man/man1/quillmere.1"));
        // The version macro is a string literal that the compiler joins with its neighbours, so
        // the page must carry the version of this very build. The date field before it must be
        // empty.
        QVERIFY(contents(page).startsWith(".TH QUILLMERE 1 \"\" \"Quillmere " QUILLMERE_VERSION "\""));
        const QString groff = QStandardPaths::findExecutable(QStringLiteral("groff"));
        if (groff.isEmpty())
            QSKIP("groff is not installed");
        // -ww turns on all warnings and -z suppresses the formatted page, so what arrives on
        // standard error is a complaint about the page. Warnings alone don't change the exit code,
        // which is why the error output must be empty too.
        const Run r = run(groff, {QStringLiteral("-man"), QStringLiteral("-ww"), QStringLiteral("-z"), page});
        QVERIFY2(r.exitCode == 0 && r.err.isEmpty(), qPrintable(r.err));
    }

    // The texts option, given to the install step, and a first start of the
    // installed program on a home without data: the window's and a command's.
    void firstStartCopiesTheInstalledTexts_data()
    {
        // An empty list stands for the window. It selects the branch that watches a running
        // process, and also the index files expected afterwards.
        QTest::addColumn<QStringList>("args");
        QTest::newRow("window") << QStringList();
        QTest::newRow("command") << QStringList {QStringLiteral("show"), QStringLiteral("Genesis 2:1")};
    }

    void firstStartCopiesTheInstalledTexts()
    {
        QFETCH(QStringList, args);
        // The command row asks for Genesis 2:1 and compares the exact output, so the books
        // generated here must contain that verse.
        DataDirFixture texts;
        texts.writeGeneratedBook(QStringLiteral("Gn"), {3, 2});
        texts.writeGeneratedBook(QStringLiteral("Ex"), {1});
        QTemporaryDir prefix;
        // cmake --install accepts no -D definitions, so the generated install script is run
        // directly. The definitions must stand before -P, or CMake doesn't pass them to the
        // script.
        const Run install = run(QStringLiteral(QUILLMERE_CMAKE),
            {QStringLiteral("-DCMAKE_INSTALL_PREFIX=") + prefix.path(),
                QStringLiteral("-DQUILLMERE_TEXTS_DIR=") + texts.filePath(QStringLiteral("text")), QStringLiteral("-P"),
                QStringLiteral(QUILLMERE_BUILD_DIR "/cmake_install.cmake")});
        QVERIFY2(install.exitCode == 0, qPrintable(install.out + install.err));
        const QString installed = prefix.filePath(QStringLiteral("share/quillmere/text"));
        QCOMPARE(filesUnder(installed), filesUnder(texts.filePath(QStringLiteral("text"))));

        QTemporaryDir home;
        QTemporaryDir runtime;
        QTemporaryDir workingDir;
        // The XDG base directory specification asks for a runtime directory that only its owner
        // can use, mode 0700.
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With this variable inherited, the program could be sent to a data directory outside the
        // temporary home, and dataDir below would be the wrong place to look.
        env.remove(QStringLiteral("QUILLMERE_DATA_DIR"));
        // HOME alone is not enough: XDG variables inherited from the session would take precedence
        // over it, so each is set to its usual place under the temporary home.
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral(".local/state")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        // The prefix's share directory is the only entry, so texts installed on the system itself
        // can't be picked up instead.
        env.insert(QStringLiteral("XDG_DATA_DIRS"), prefix.filePath(QStringLiteral("share")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QUILLMERE_TRACE_STARTUP"), QStringLiteral("1"));
        const QString dataDir = home.filePath(QStringLiteral(".local/share/Quillmere"));
        const QStringList watched = {home.path(), runtime.path(), workingDir.path(), prefix.path(), texts.path()};
        // Taken after the install and the preparations but before the program starts, so that
        // their files don't count as written by the run. The source texts and the prefix are
        // watched too, as the program must leave both unchanged.
        const QMap<QString, QString> before = snapshot(watched);

        const QString program = prefix.filePath(QStringLiteral("bin/quillmere"));
        if (args.isEmpty()) {
            // The window runs until closed: it is stopped once it shows the first passage.
            QProcess window;
            window.setProcessEnvironment(env);
            window.setWorkingDirectory(workingDir.path());
            window.start(program, args);
            QVERIFY2(window.waitForStarted(), qPrintable(window.errorString()));
            // Each read removes what it returns, and the awaited words may arrive in pieces, so
            // the output is collected. The wait also ends when the process does, so that an early
            // exit fails at once and not after two minutes.
            QByteArray out;
            QTRY_VERIFY_WITH_TIMEOUT((out += window.readAllStandardOutput()).contains("first passage shown")
                    || window.state() == QProcess::NotRunning,
                120000);
            // Tells the two ways out of the wait apart: a window that has already ended fails
            // here, with its error output as the message.
            QVERIFY2(window.state() == QProcess::Running, window.readAllStandardError().constData());
            // Texts copied in at the start get their indexes in the background.
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dataDir + QStringLiteral("/l.idx"))
                    && QFileInfo::exists(dataDir + QStringLiteral("/e.idx"))
                    && !QFileInfo::exists(dataDir + QStringLiteral("/~index.lock")),
                120000);
            // Stopped only now that both indexes exist and the lock is gone, since an interrupted
            // build would make the list of files below depend on timing.
            window.terminate();
            QVERIFY(window.waitForFinished(30000));
        } else {
            const Run r = run(program, args, env, workingDir.path());
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            // The whole output is compared: reference, Latin and English separated by tabs. The
            // book given as "Genesis" comes back as "Gn".
            QCOMPARE(r.out, QStringLiteral("Gn 2:1\tLatin 2:1 verbum\tEnglish 2:1 word\n"));
        }

        // Must be in the order filesUnder() sorts by: "e.idx" before "e.idx.prop", "l.idx.prop"
        // before "lemmas.tsv" because "." sorts before "e", and the names under "text/" last.
        QStringList expected;
        if (args.isEmpty()) {
            // The Latin index's build keeps the lemmas of the texts' forms.
            for (const char *index : {"e.idx", "e.idx.prop", "l.idx", "l.idx.prop", "lemmas.tsv"})
                expected << QLatin1String(index);
        }
        for (const QString &name : filesUnder(installed))
            expected << QStringLiteral("text/") + name;
        // An exact comparison, so a lock file left behind by the window would fail it, and so
        // would an index written by the command.
        QCOMPARE(filesUnder(dataDir), expected);
        QCOMPARE(contents(dataDir + QStringLiteral("/text/Gn.lat")), contents(installed + QStringLiteral("/Gn.lat")));

        // Nothing else was written: what is new or changed is in the data
        // directory, the settings store, or a directory on the way to them.
        const QString settings = home.filePath(QStringLiteral(".config/Quillmere/Quillmere.ini"));
        const QMap<QString, QString> after = snapshot(watched);
        QStringList outside;
        for (auto it = after.begin(); it != after.end(); ++it) {
            const QString &path = it.key();
            // For a path that is new, before.value() is an empty text, which never equals a size
            // and time; new entries therefore count as changed.
            const bool unchanged = before.value(path) == it.value();
            // The added slash keeps a neighbour whose name merely begins with the data directory's
            // name from passing as part of it.
            const bool inData = path == dataDir || path.startsWith(dataDir + QLatin1Char('/'));
            // Creating .local/share/Quillmere also creates or touches .local and .local/share.
            // Such a parent is recognised because dataDir, or the settings path, begins with it
            // and a slash.
            const bool onTheWay
                = dataDir.startsWith(path + QLatin1Char('/')) || settings.startsWith(path + QLatin1Char('/'));
            if (!unchanged && !inData && !onTheWay && path != settings)
                outside << path;
        }
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QLatin1Char('\n'))));
    }

    void textsOptionWithoutVerseFilesFails()
    {
        QTemporaryDir empty;
        QTemporaryDir prefix;
        const Run install = run(QStringLiteral(QUILLMERE_CMAKE),
            {QStringLiteral("-DCMAKE_INSTALL_PREFIX=") + prefix.path(),
                QStringLiteral("-DQUILLMERE_TEXTS_DIR=") + empty.path(), QStringLiteral("-P"),
                QStringLiteral(QUILLMERE_BUILD_DIR "/cmake_install.cmake")});
        QVERIFY(install.exitCode != 0);
        // A run that timed out also has an exit code other than 0, so the directory's name in the
        // message is what shows that the install step refused these texts.
        QVERIFY2(install.err.contains(empty.path()), qPrintable(install.err));
    }
};

// No GUI application is needed here: QImage loads files without one, and the window runs in a
// process of its own.
QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
