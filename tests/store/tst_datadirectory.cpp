/*
 * Checks how a data directory is chosen, filled with verse texts and examined, by running the
 * store's free functions on temporary directories and comparing return values, messages and files.
 * The environment is state shared between the tests and the code: init() points the XDG variables
 * at new empty directories before a test function or data row runs, and cleanup() unsets them
 * afterwards. Tests of installed texts move a generated text folder below one of these
 * directories. Two tests lower the file size limit of the whole process to imitate a full disk,
 * and restore it before they check the result.
 */
#include "Fixture.h"
#include "store/Catalogue.h"
#include "store/DataDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

class TestDataDirectory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void resolutionOrder();
    void verseTextsAreFoundByExactName();
    void seedingCopiesVerseFilesOnly();
    void seedingWithoutSourceFilesFails();
    void ensureVerseTexts();
    void partialCopyIsCompleted();
    void installedTextsAtFirstStart();
    void missingBooksComeFromTheInstalledTexts();
    void emptiedBookIsReplaced_data();
    void emptiedBookIsReplaced();
    void booksWithoutTextAreNamed();
    void unconvertiblePathsAreRefused_data();
    void unconvertiblePathsAreRefused();

private:
    // The XDG data directories, pointed at empty ones so that texts
    // installed on this machine stay out of the tests.
    std::unique_ptr<QTemporaryDir> m_xdgHome;
    std::unique_ptr<QTemporaryDir> m_xdgDirs;
};

// Qt Test calls this before every test function, and again for each data row, so no test sees
// directories or variables left by another.
void TestDataDirectory::init()
{
    // Assigning a new QTemporaryDir destroys the one from the test before, which deletes that
    // directory with all that was put into it.
    m_xdgHome = std::make_unique<QTemporaryDir>();
    m_xdgDirs = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", m_xdgHome->path().toLocal8Bit());
    qputenv("XDG_DATA_DIRS", m_xdgDirs->path().toLocal8Bit());
}

// Qt Test calls this after a failed test too, so a check that returns early can't leave its
// variables to the next test.
void TestDataDirectory::cleanup()
{
    // The data directory variable is unset here as well because a failed comparison in
    // resolutionOrder() would skip that test's own qunsetenv().
    qunsetenv("QUILLMERE_DATA_DIR");
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_DATA_DIRS");
}

// Walks down the order of precedence by taking away one source at a time: the explicit argument,
// the environment variable, the portable directory if it has a text folder, and last the per-user
// directory.
void TestDataDirectory::resolutionOrder()
{
    DataDirFixture portable; // has text/
    QTemporaryDir plain;
    QTemporaryDir fromEnvironment;
    // Must be computed after init() has set XDG_DATA_HOME: the expected path then lies below the
    // temporary directory, as does the one the code computes.
    const QString perUser
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Quillmere");

    qputenv("QUILLMERE_DATA_DIR", fromEnvironment.path().toLocal8Bit());
    // The variable is set at this point, so this shows that the argument beats it. The directory
    // doesn't exist, so a path given explicitly is returned without being required to exist.
    QCOMPARE(resolveDataDirectory(QStringLiteral("/explicit/dir"), portable.path()), QStringLiteral("/explicit/dir"));
    QCOMPARE(resolveDataDirectory(QString(), portable.path()), fromEnvironment.path());
    qunsetenv("QUILLMERE_DATA_DIR");
    QCOMPARE(resolveDataDirectory(QString(), portable.path()), portable.path());
    // The second argument is an existing directory, but it has no text folder and so doesn't count
    // as portable. An empty second argument ends at the same per-user directory.
    QCOMPARE(resolveDataDirectory(QString(), plain.path()), perUser);
    QCOMPARE(resolveDataDirectory(QString(), QString()), perUser);
    // A relative directory is made absolute against the working directory.
    QCOMPARE(resolveDataDirectory(QStringLiteral("rel"), QString()),
        QDir::current().absoluteFilePath(QStringLiteral("rel")));
}

void TestDataDirectory::verseTextsAreFoundByExactName()
{
    DataDirFixture dir;
    // The fixture comes with an empty text folder, so the folder alone doesn't count as having
    // texts.
    QVERIFY(!hasVerseTexts(dir.path()));
    // Upper case GN.LAT must not match even though the name differs from Gn.lat in case only; file
    // names are case-sensitive here.
    dir.writeFile(QStringLiteral("text/GN.LAT"), "1:1 a\r\n");
    dir.writeFile(QStringLiteral("text/notes.txt"), "x");
    QVERIFY(!hasVerseTexts(dir.path()));
    // One file in one of the two languages is enough for a yes. Whether the set is complete is the
    // question booksWithoutText() answers.
    dir.writeFile(QStringLiteral("text/Gn.eng"), "1:1 a\r\n");
    QVERIFY(hasVerseTexts(dir.path()));

    // The message has to name the text folder inside the data directory and the option that fills
    // it, and stay on a single line.
    const QString message = missingTextsMessage(QStringLiteral("/data/dir"));
    QVERIFY(message.contains(QStringLiteral("/data/dir/text")));
    QVERIFY(message.contains(QStringLiteral("--texts")));
    QVERIFY(!message.contains(QLatin1Char('\n')));
}

void TestDataDirectory::seedingCopiesVerseFilesOnly()
{
    // These files lie directly in the source directory: seedVerseTexts() takes the folder that
    // holds the verse files as its source, but the data directory, to which it adds text/ itself,
    // as its target.
    DataDirFixture source;
    source.writeFile(QStringLiteral("Gn.lat"), "1:1 In principio\r\n");
    source.writeFile(QStringLiteral("Gn.eng"), "1:1 In the beginning\r\n");
    source.writeFile(QStringLiteral("Ex.lat"), "1:1 Haec\r\n");
    source.writeFile(QStringLiteral("README"), "x");
    // QFile::copy() hands the permissions of the source on to the copy. Texts installed read-only
    // would then give the user files that can't be changed, so the copy is checked for owner write
    // permission below.
    QFile::setPermissions(source.filePath(QStringLiteral("Gn.lat")), QFile::ReadOwner);

    QTemporaryDir target;
    DataDirFixture existing;
    QString error;
    QVERIFY2(seedVerseTexts(target.path(), source.path(), &error), qPrintable(error));
    QCOMPARE(QDir(target.filePath(QStringLiteral("text"))).entryList(QDir::Files, QDir::Name),
        (QStringList {QStringLiteral("Ex.lat"), QStringLiteral("Gn.eng"), QStringLiteral("Gn.lat")}));
    QFile copied(target.filePath(QStringLiteral("text/Gn.lat")));
    QVERIFY(copied.permissions() & QFile::WriteOwner);
    QVERIFY(copied.open(QIODevice::ReadOnly));
    QCOMPARE(copied.readAll(), QByteArray("1:1 In principio\r\n"));

    // A file already there is kept.
    existing.writeFile(QStringLiteral("text/Gn.lat"), "1:1 mine\r\n");
    // The target has one of the three files. The call still succeeds, keeps that file's own
    // content and adds what is missing, here checked with Ex.lat.
    QVERIFY(seedVerseTexts(existing.path(), source.path(), &error));
    QCOMPARE(existing.readFile(QStringLiteral("text/Gn.lat")), QByteArray("1:1 mine\r\n"));
    QCOMPARE(existing.readFile(QStringLiteral("text/Ex.lat")), QByteArray("1:1 Haec\r\n"));
}

void TestDataDirectory::seedingWithoutSourceFilesFails()
{
    QTemporaryDir empty;
    QTemporaryDir target;
    QString error;
    QVERIFY(!seedVerseTexts(target.path(), empty.path(), &error));
    QVERIFY(error.contains(empty.path()));
    // A failed seeding must not leave an empty text folder behind in the target.
    QVERIFY(!QFileInfo::exists(target.filePath(QStringLiteral("text"))));
    // The error argument is optional: a null pointer has to be accepted on the failing path too.
    QVERIFY(!seedVerseTexts(target.path(), empty.path(), nullptr));
}

// The start's check: seed from --texts only into a directory without texts,
// and one line naming the directory when there are still none.
void TestDataDirectory::ensureVerseTexts()
{
    DataDirFixture source;
    source.writeGeneratedBook("Gn", {2});
    QTemporaryDir emptySource;

    QTemporaryDir fresh;
    QString error;
    // Starts with a value the first call must not report, so the comparison below proves that the
    // call has set it.
    VerseTexts found = VerseTexts::AlreadyThere;
    // The leading :: is needed because this test has the same name as the function it tests;
    // without it the name would find the member, which takes no arguments.
    QVERIFY(!::ensureVerseTexts(fresh.path(), QString(), &error, &found));
    QCOMPARE(error, missingTextsMessage(fresh.path()));
    QCOMPARE(found, VerseTexts::NoneToCopy);

    error.clear();
    // A source without verse files is told apart from no source at all: CopyFailed with a message
    // naming the source, against NoneToCopy with the general message.
    QVERIFY(!::ensureVerseTexts(fresh.path(), emptySource.path(), &error, &found));
    QVERIFY(error.contains(emptySource.path()));
    QCOMPARE(found, VerseTexts::CopyFailed);

    error.clear();
    QVERIFY(::ensureVerseTexts(fresh.path(), source.filePath("text"), &error, &found));
    QVERIFY(error.isEmpty());
    QVERIFY(QFile::exists(fresh.filePath("text/Gn.lat")));
    QCOMPARE(found, VerseTexts::CopiedNow);

    // Copying into a directory that has texts completes it; nothing is new.
    QVERIFY(::ensureVerseTexts(fresh.path(), source.filePath("text"), &error, &found));
    QCOMPARE(found, VerseTexts::AlreadyThere);

    // A directory with texts of its own and no --texts is left alone.
    DataDirFixture own;
    own.writeGeneratedBook("Ex", {1});
    QVERIFY(::ensureVerseTexts(own.path(), QString(), &error, &found));
    QCOMPARE(QDir(own.filePath("text")).entryList(QDir::Files), (QStringList {"Ex.eng", "Ex.lat"}));
    QCOMPARE(found, VerseTexts::AlreadyThere);
}

// A first copy cut short (here: the disk filled after three files) is
// completed by the next start with --texts; no file already there is
// overwritten.
void TestDataDirectory::partialCopyIsCompleted()
{
    DataDirFixture source;
    for (const char *abbrev : {"Gn", "Ex", "Lv"})
        source.writeGeneratedBook(QString::fromLatin1(abbrev), {2, 1});
    // Sixty verses make the two Ps files longer than the 512 bytes allowed below, while the files
    // of the other books fit.
    source.writeGeneratedBook("Ps", {60});
    DataDirFixture data;
    for (const char *name : {"Ex.eng", "Ex.lat", "Gn.eng"})
        data.writeFile(QStringLiteral("text/") + QString::fromLatin1(name), "1:1 mine\r\n");

    // A full disk (the file size limit) stops the copy at the long Psalms
    // file, and leaves no part of it behind.
    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again without privileges.
    struct rlimit small = saved;
    small.rlim_cur = 512;
    // By default SIGXFSZ ends the process when a write passes the limit. With the signal ignored
    // the write fails with an error instead, which is what the copy has to handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    // The result is stored, not checked on the spot: a failing QVERIFY returns from the function
    // and would leave the limit and the signal handler changed for the tests that follow.
    const bool copied = ::ensureVerseTexts(data.path(), source.filePath("text"), &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY(!copied);
    QVERIFY2(error.contains(QStringLiteral("Ps.eng")), qPrintable(error));
    QVERIFY(!QFile::exists(data.filePath("text/Ps.eng")));
    // Lv.lat comes before Ps.eng by name, so the files copied ahead of the failure stay in place
    // for the next attempt to build on.
    QVERIFY(QFile::exists(data.filePath("text/Lv.lat")));

    // The same call without the limit adds the five missing files to the three that were there: 3
    // of its own plus Gn.lat, two for Lv and two for Ps make 8.
    QVERIFY2(::ensureVerseTexts(data.path(), source.filePath("text"), &error), qPrintable(error));
    QCOMPARE(QDir(data.filePath("text")).entryList(QDir::Files),
        (QStringList {"Ex.eng", "Ex.lat", "Gn.eng", "Gn.lat", "Lv.eng", "Lv.lat", "Ps.eng", "Ps.lat"}));
    for (const char *name : {"Ex.eng", "Ex.lat", "Gn.eng"})
        QCOMPARE(data.readFile(QStringLiteral("text/") + QString::fromLatin1(name)), QByteArray("1:1 mine\r\n"));
    QCOMPARE(data.readFile("text/Ps.lat"), source.readFile("text/Ps.lat"));

    // A copy that fails says which file and why, and leaves no cut-off file.
    DataDirFixture blocked;
    // A plain file named text now takes the place of the folder, so the folder can't be made and
    // no copy can begin. rmdir() works because the fixture's folder is still empty.
    QVERIFY(QDir(blocked.path()).rmdir("text"));
    blocked.writeFile("text", "a file where the folder should be");
    QVERIFY(!::ensureVerseTexts(blocked.path(), source.filePath("text"), &error));
    QVERIFY2(error.contains(blocked.filePath("text")), qPrintable(error));
}

// A data directory without texts takes those installed with the program:
// the first quillmere/text of the XDG data directories that has verse files.
void TestDataDirectory::installedTextsAtFirstStart()
{
    QTemporaryDir system1;
    QTemporaryDir system2;
    // The list is separated by colons and searched from left to right, so system1 comes before
    // system2.
    qputenv("XDG_DATA_DIRS", (system1.path() + QLatin1Char(':') + system2.path()).toLocal8Bit());
    QVERIFY(installedVerseTexts().isEmpty());

    QVERIFY(QDir().mkpath(system1.filePath("quillmere/text"))); // installed without texts
    DataDirFixture texts;
    texts.writeGeneratedBook("Ex", {1});
    // Renaming doesn't create parent folders, so quillmere has to exist before the generated text
    // folder is moved into it.
    QVERIFY(QDir().mkpath(system2.filePath("quillmere")));
    QVERIFY(QFile::rename(texts.filePath("text"), system2.filePath("quillmere/text")));
    // The text folder in system1 exists but is empty, so the search must go on to system2 and not
    // stop at the first folder found.
    QCOMPARE(installedVerseTexts(), system2.filePath("quillmere/text"));

    QTemporaryDir fresh;
    QString error;
    QVERIFY2(::ensureVerseTexts(fresh.path(), QString(), &error), qPrintable(error));
    QVERIFY(QFile::exists(fresh.filePath("text/Ex.lat")));
    QVERIFY(QFile::exists(fresh.filePath("text/Ex.eng")));

    // --texts wins over the installed texts.
    DataDirFixture given;
    given.writeGeneratedBook("Gn", {1});
    QTemporaryDir other;
    QVERIFY(::ensureVerseTexts(other.path(), given.filePath("text"), &error));
    QVERIFY(QFile::exists(other.filePath("text/Gn.lat")));
    QVERIFY(!QFile::exists(other.filePath("text/Ex.lat")));

    // The user's own data location comes first.
    DataDirFixture own;
    own.writeGeneratedBook("Lv", {1});
    QVERIFY(QDir().mkpath(m_xdgHome->filePath("quillmere")));
    QVERIFY(QFile::rename(own.filePath("text"), m_xdgHome->filePath("quillmere/text")));
    // system2 still has its texts, so this result shows that XDG_DATA_HOME is searched before
    // XDG_DATA_DIRS.
    QCOMPARE(installedVerseTexts(), m_xdgHome->filePath("quillmere/text"));
}

// A first copy of the installed texts cut short (a full disk) is completed
// at the next start, without --texts: what is there is kept.
void TestDataDirectory::missingBooksComeFromTheInstalledTexts()
{
    DataDirFixture installed;
    for (const char *abbrev : {"Gn", "Ex", "Lv"})
        installed.writeGeneratedBook(QString::fromLatin1(abbrev), {2});
    QVERIFY(QDir().mkpath(m_xdgHome->filePath("quillmere")));
    QVERIFY(QFile::rename(installed.filePath("text"), m_xdgHome->filePath("quillmere/text")));

    DataDirFixture data;
    data.writeFile("text/Gn.lat", "1:1 mine\r\n");
    data.writeFile("text/Gn.eng", "1:1 mine\r\n");
    data.writeFile("text/Ex.lat", "1:1 mine\r\n");

    QString error;
    VerseTexts found = VerseTexts::AlreadyThere;
    QVERIFY2(::ensureVerseTexts(data.path(), QString(), &error, &found), qPrintable(error));
    QCOMPARE(error, QString());
    // Three files are missing, Ex.eng and both for Lv. Filling gaps is reported as CompletedNow,
    // apart from a first copy, and leaves the error empty.
    QCOMPARE(found, VerseTexts::CompletedNow);
    QCOMPARE(QDir(data.filePath("text")).entryList(QDir::Files),
        (QStringList {"Ex.eng", "Ex.lat", "Gn.eng", "Gn.lat", "Lv.eng", "Lv.lat"}));
    QCOMPARE(data.readFile("text/Gn.lat"), QByteArray("1:1 mine\r\n"));
    QCOMPARE(data.readFile("text/Ex.lat"), QByteArray("1:1 mine\r\n"));
    QFile installedLv(m_xdgHome->filePath("quillmere/text/Lv.eng"));
    QVERIFY(installedLv.open(QIODevice::ReadOnly));
    QCOMPARE(data.readFile("text/Lv.eng"), installedLv.readAll());

    // Nothing left to copy: nothing is done.
    QVERIFY(::ensureVerseTexts(data.path(), QString(), &error, &found));
    QCOMPARE(found, VerseTexts::AlreadyThere);

    // A copy that still fails (a full disk: the file size limit) is said,
    // and the texts there are read all the same.
    QVERIFY(QFile::remove(data.filePath("text/Lv.lat")));
    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    // Sixteen bytes are less than the one missing file needs, so copying Lv.lat fails.
    small.rlim_cur = 16;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool usable = ::ensureVerseTexts(data.path(), QString(), &error, &found);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    // The call returns true with an error set: a true result means that there are texts to read,
    // not that nothing went wrong, so a caller has to look at the error as well.
    QVERIFY(usable);
    QCOMPARE(found, VerseTexts::AlreadyThere);
    QVERIFY2(error.contains("Lv.lat"), qPrintable(error));
    QVERIFY(!QFileInfo::exists(data.filePath("text/Lv.lat")));
}

// What decides is whether the file holds a verse line, not its size: "Genesis" has bytes but no
// verse and is replaced, while a blank line ahead of a verse does no harm.
void TestDataDirectory::emptiedBookIsReplaced_data()
{
    QTest::addColumn<QByteArray>("there");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("no bytes") << QByteArray() << true;
    QTest::newRow("line ends only") << QByteArray("\r\n\r\n") << true;
    QTest::newRow("no verse line") << QByteArray("Genesis\r\n") << true;
    QTest::newRow("a verse") << QByteArray("1:1 mine\r\n") << false;
    QTest::newRow("a verse after a blank line") << QByteArray("\r\n1:1 mine\r\n") << false;
}

// An update could once empty a book for good: --texts repairs it, and never
// touches a book that has verses.
void TestDataDirectory::emptiedBookIsReplaced()
{
    QFETCH(QByteArray, there);
    QFETCH(bool, replaced);
    DataDirFixture source;
    source.writeGeneratedBook("Abd", {2});
    DataDirFixture data;
    // One verse a book here against two in the source, so the files of the two sides differ and
    // the last check can tell that Abd.lat was left alone.
    data.writeGeneratedBook("Abd", {1});
    data.writeFile("text/Abd.eng", there);

    QString error;
    QVERIFY2(::ensureVerseTexts(data.path(), source.filePath("text"), &error), qPrintable(error));
    QCOMPARE(data.readFile("text/Abd.eng"), replaced ? source.readFile("text/Abd.eng") : there);
    QVERIFY(data.readFile("text/Abd.lat") != source.readFile("text/Abd.lat"));
}

void TestDataDirectory::booksWithoutTextAreNamed()
{
    DataDirFixture data;
    // Starts from a complete set with nothing to report, so the list below holds just the three
    // files damaged on purpose.
    for (int book = 1; book <= kBookCount; ++book)
        data.writeGeneratedBook(bookAbbrev(book), {1});
    QCOMPARE(booksWithoutText(data.path()).size(), 0);

    QVERIFY(QFile::remove(data.filePath("text/Ex.eng")));
    data.writeFile("text/Abd.lat", QByteArray());
    data.writeFile("text/Apc.eng", "no verse\r\n");
    // One file for each reason: missing, empty, and filled but without a verse. The list isn't
    // alphabetical, Ex stands before Abd, and it names the file at fault for each book.
    const QList<BookWithoutText> books = booksWithoutText(data.path());
    QCOMPARE(booksWithoutTextList(books),
        QStringLiteral("Ex (Ex.eng is missing), Abd (Abd.lat is empty), Apc (Apc.eng holds no verse)"));
}

void TestDataDirectory::unconvertiblePathsAreRefused_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<bool>("refused");
    QTest::newRow("invalid UTF-8") << QByteArray("/tmp/dat\xe6") << true;
    QTest::newRow("cut-off sequence") << QByteArray("/tmp/dat\xc3") << true;
    QTest::newRow("valid UTF-8") << QByteArray("/tmp/dat\xc3\xa6") << false;
    // These bytes are valid UTF-8 for U+FFFD. Looking for that character in the converted string
    // would refuse this path wrongly, so the check has to judge the raw bytes.
    QTest::newRow("the replacement character itself") << QByteArray("/tmp/dat\xef\xbf\xbd") << false;
    QTest::newRow("ASCII") << QByteArray("/tmp/data") << false;
}

// "dat\xe6" would be read as "dat\uFFFD" and silently become another directory.
void TestDataDirectory::unconvertiblePathsAreRefused()
{
    QFETCH(QByteArray, raw);
    QFETCH(bool, refused);
    // The second argument says where the path came from and opens the message. The bad byte is
    // shown as a \x escape, since it can't be shown as text.
    const QString problem = unconvertiblePathProblem(raw, QStringLiteral("--data-dir"));
    QCOMPARE(!problem.isEmpty(), refused);
    if (refused)
        QVERIFY2(problem.startsWith(QStringLiteral("--data-dir: the path \"/tmp/dat\\x")), qPrintable(problem));

    // The same bytes through the environment must get the same verdict. cleanup() unsets the
    // variable.
    qputenv("QUILLMERE_DATA_DIR", raw);
    QCOMPARE(!dataDirectoryEnvironmentProblem().isEmpty(), refused);
}

QTEST_GUILESS_MAIN(TestDataDirectory)
#include "tst_datadirectory.moc"
