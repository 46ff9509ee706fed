/*
 * Checks the update installer without a window: whole updates through installUpdate() and
 * installUpdateBytes(), and on their own the line classifier, the verse-key parser and
 * SectionMerge. Before each test init() lays out a new data directory with two small books; the
 * tests then compare its files, the error number and the reported sections with what they expect.
 * In an update "*" sets the extension, "@name" opens a section and a bare "@" ends the reading.
 * Sections are installed one after another, so an error in a later one leaves the earlier ones in
 * place.
 */
#include "Fixture.h"
#include "store/BookFiles.h"
#include "updates/SectionMerge.h"
#include "updates/UpdateInstaller.h"

#include <QDirIterator>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

const QStringList kGenesis = {
    QStringLiteral("1:1 In principio creavit Deus c\u00e6lum et terram."),
    QStringLiteral("1:2 Terra autem erat inanis et vacua."),
    QStringLiteral("1:3 Dixitque Deus: Fiat lux."),
    QStringLiteral("2:1 Igitur perfecti sunt c\u00e6li et terra."),
    QStringLiteral("2:2 Complevitque Deus die septimo opus suum."),
};
// Same verse numbers as the Latin but other text, so a section written to the wrong language shows
// up.
const QStringList kGenesisEnglish = {
    QStringLiteral("1:1 In the beginning God created heaven, and earth."),
    QStringLiteral("1:2 And the earth was void and empty."),
    QStringLiteral("1:3 And God said: Be light made."),
    QStringLiteral("2:1 So the heavens and the earth were finished."),
    QStringLiteral("2:2 And on the seventh day God ended his work."),
};
// init() writes these lines as both the Latin and the English file of Ex.
const QStringList kExodus = {
    QStringLiteral("1:1 H\u00e6c sunt nomina filiorum Israel."),
    QStringLiteral("1:2 Ruben, Simeon, Levi, Judas."),
};

// Every file under a directory with its bytes, to see exactly what an installation wrote.
QMap<QString, QByteArray> filesUnder(const QString &dir)
{
    // A QMap is sorted by key, so neither the comparison nor keys() depends on the order in which
    // the directory is listed.
    QMap<QString, QByteArray> files;
    // Hidden and System bring in dot files and special files too, so a leftover temporary file
    // cannot go unnoticed. Directories themselves are not listed.
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A file that cannot be opened keeps its place in the map with a marker as its content, so
        // it still counts in a comparison.
        files.insert(
            QDir(dir).relativeFilePath(path), file.open(QIODevice::ReadOnly) ? file.readAll() : "<unreadable>");
    }
    return files;
}

// Takes the list by value, so the shared constant passed in stays as it is. The index must exist:
// replaced(kGenesis, 1, ...) changes verse 1:2.
QStringList replaced(QStringList lines, int index, const QString &line)
{
    lines[index] = line;
    return lines;
}

// The new line goes before the given index; an index equal to the size appends it.
QStringList inserted(QStringList lines, int index, const QString &line)
{
    lines.insert(index, line);
    return lines;
}

QStringList removed(QStringList lines, int index)
{
    lines.removeAt(index);
    return lines;
}

// A literal turned into a QByteArray ends at its first NUL, so the byte has to be added between
// two pieces.
QByteArray withNul(const QByteArray &before, const QByteArray &after)
{
    return before + '\0' + after;
}

// Files cannot grow past `bytes` while it lives, and a write beyond the
// limit fails instead of killing the process: a full disk, for real.
class FileSizeLimit
{
public:
    // Ignores SIGXFSZ before lowering the limit, so that no write in between can end the process;
    // a write past the limit then returns an error. The limit applies to the whole process, not
    // just to the installer.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        // Only the soft limit is lowered. With the hard limit untouched, an ordinary user's
        // process may raise it again in the destructor.
        limit.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // Undoes the constructor in reverse: the limit goes first, so the old signal handling does not
    // return while writes can still exceed it.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // To be checked before relying on the limit; if it was not set, a large write would simply
    // succeed.
    bool ok() const { return m_ok; }

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

} // namespace

class TestUpdateInstaller : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DataDirFixture> m_data;

    // The name includes the extension, as in "Gn.lat".
    QByteArray book(const QString &name) const { return m_data->readFile(QStringLiteral("text/") + name); }

private Q_SLOTS:
    void init()
    {
        m_data = std::make_unique<DataDirFixture>();
        m_data->writeBook(QStringLiteral("Gn"), kGenesis, kGenesisEnglish);
        m_data->writeBook(QStringLiteral("Ex"), kExodus, kExodus);
        // A file beside text/ that a name climbing out of it would reach.
        m_data->writeFile(QStringLiteral("x.lat"), "outside\r\n");
    }

    void cleanup() { m_data.reset(); }

    // Each row gives an update, the complete lines expected in Gn.lat and Ex.lat, the error number
    // (0 for none) and the summary lines. The values must follow the order and the exact types of
    // the columns.
    void install_data()
    {
        QTest::addColumn<QByteArray>("update");
        QTest::addColumn<QStringList>("genesis"); // Gn.lat afterwards
        QTest::addColumn<QStringList>("exodus"); // Ex.lat afterwards
        QTest::addColumn<int>("error");
        QTest::addColumn<QStringList>("summary");

        // The totals are the last line of each summary, also when nothing was changed.
        const QString unchanged = QStringLiteral("book files changed: 0; verses replaced: 0, inserted: 0, deleted: 0");
        const QString oneReplaced
            = QStringLiteral("book files changed: 1; verses replaced: 1, inserted: 0, deleted: 0");

        QTest::newRow("only comments and @")
            << crlfFile({"# Corrections of 2003", "#", "@"}) << kGenesis << kExodus << 0 << QStringList {unchanged};
        // "*lat" sets the extension but opens no section, so the data line after it belongs to no
        // book either.
        QTest::newRow("data lines outside any section are ignored")
            << crlfFile({"1:1 before any section", "*lat", "1:2 after a * line", "@"}) << kGenesis << kExodus << 0
            << QStringList {unchanged};
        QTest::newRow("replace a middle verse")
            << crlfFile({"*lat", "@Gn", "1:2 Terra autem erat inanis et vacua, et tenebr\u00e6.", "@"})
            << replaced(kGenesis, 1, "1:2 Terra autem erat inanis et vacua, et tenebr\u00e6.") << kExodus << 0
            << QStringList {"Gn.lat: replaced 1:2", oneReplaced};
        // Index 4 is the last of the five lines, so no old line follows the replacement.
        QTest::newRow("replace the last verse") << crlfFile({"*lat", "@Gn", "2:2 Complevitque Deus.", "@"})
                                                << replaced(kGenesis, 4, "2:2 Complevitque Deus.") << kExodus << 0
                                                << QStringList {"Gn.lat: replaced 2:2", oneReplaced};
        // The inner insertion makes six lines out of five, so index 6 in the outer one is the end
        // of the list, after 2:2.
        QTest::newRow("insert between chapters and append beyond the end")
            << crlfFile({"*lat", "@Gn", "1:4 Et vidit Deus lucem.", "3:1 Sed et serpens.", "@"})
            << inserted(inserted(kGenesis, 3, "1:4 Et vidit Deus lucem."), 6, "3:1 Sed et serpens.") << kExodus << 0
            << QStringList {
                   "Gn.lat: inserted 1:4, 3:1", "book files changed: 1; verses replaced: 0, inserted: 2, deleted: 0"};
        QTest::newRow("delete a verse") << crlfFile({"*lat", "@Gn", "1:3 X", "@"}) << removed(kGenesis, 2) << kExodus
                                        << 0
                                        << QStringList {"Gn.lat: deleted 1:3",
                                               "book files changed: 1; verses replaced: 0, inserted: 0, deleted: 1"};
        // The section is listed as unchanged and adds nothing to any of the four totals.
        QTest::newRow("delete a verse that does not exist")
            << crlfFile({"*lat", "@Gn", "1:9 X", "@"}) << kGenesis << kExodus << 0
            << QStringList {"Gn.lat: unchanged", unchanged};
        // A verse is deleted only when X is its entire text; here X is the last word of a new
        // text.
        QTest::newRow("a line ending in X is no deletion")
            << crlfFile({"*lat", "@Gn", "1:3 Dixit X", "@"}) << replaced(kGenesis, 2, "1:3 Dixit X") << kExodus << 0
            << QStringList {"Gn.lat: replaced 1:3", oneReplaced};
        // A skipped section is not an error, and its data line is passed over with it. The
        // extension set by "*lat" still holds for "@Ex".
        QTest::newRow("a section for a missing book is skipped, the next installed")
            << crlfFile({"*lat", "@Lv", "1:1 Vocavit autem Moysen.", "@Ex", "1:2 Ruben.", "@"}) << kGenesis
            << replaced(kExodus, 1, "1:2 Ruben.") << 0
            << QStringList {"skipped the section at line 2 (Lv.lat): there is no such file in the text directory",
                   "Ex.lat: replaced 1:2", oneReplaced};
        // The summary lists just what was installed; the error is reported separately through its
        // number and description.
        QTest::newRow("no closing @: the error, earlier sections kept")
            << crlfFile({"*lat", "@Ex", "1:1 Nova.", "@Gn", "1:1 Nova."}) << kGenesis
            << replaced(kExodus, 0, "1:1 Nova.") << 2 << QStringList {"Ex.lat: replaced 1:1", oneReplaced};
        // The second section must start from the file as the first one left it, or 1:1 would be
        // lost. The total counts 2 although both sections change the same file.
        QTest::newRow("two sections for one file in one update")
            << crlfFile({"*lat", "@Gn", "1:1 Prima.", "@Gn", "1:2 Secunda.", "@"})
            << replaced(replaced(kGenesis, 0, "1:1 Prima."), 1, "1:2 Secunda.") << kExodus << 0
            << QStringList {"Gn.lat: replaced 1:1", "Gn.lat: replaced 1:2",
                   "book files changed: 2; verses replaced: 2, inserted: 0, deleted: 0"};
        // The expected files are built with crlfFile(), so LF in the update must not reach the
        // book.
        QTest::newRow("LF line ends in the update file")
            << QByteArray("*lat\n@Gn\n1:1 Nova.\n@\n") << replaced(kGenesis, 0, "1:1 Nova.") << kExodus << 0
            << QStringList {"Gn.lat: replaced 1:1", oneReplaced};
        // The mark must not become part of the first line, or "*lat" would not be recognised. As
        // the rest is plain ASCII, the summary has no line about UTF-8.
        QTest::newRow("a byte-order mark before the first line")
            << QByteArray("\xEF\xBB\xBF") + crlfFile({"*lat", "@Gn", "1:1 Nova.", "@"})
            << replaced(kGenesis, 0, "1:1 Nova.") << kExodus << 0 << QStringList {"Gn.lat: replaced 1:1", oneReplaced};
        QTest::newRow("UTF-8 verse text is stored as Windows-1252")
            << QStringLiteral("\uFEFF*lat\r\n@Gn\r\n1:2 Terra inanis, et tenebr\u00e6 \u2013 \u0153.\r\n@\r\n").toUtf8()
            << replaced(kGenesis, 1, "1:2 Terra inanis, et tenebr\u00e6 \u2013 \u0153.") << kExodus << 0
            << QStringList {"the update file was read as UTF-8", "Gn.lat: replaced 1:2", oneReplaced};
        QTest::newRow("UTF-8 that Windows-1252 cannot hold installs nothing")
            << QStringLiteral("*lat\r\n@Ex\r\n1:1 Nova.\r\n@Gn\r\n1:1 \u0100 nova.\r\n@\r\n").toUtf8() << kGenesis
            << kExodus << 10 << QStringList {"the update file was read as UTF-8", unchanged};
        // A bare "@" ends the update even when no section is open.
        QTest::newRow("lines after the closing @ are not read")
            << crlfFile({"*lat", "@", "@Gn", "1:1 Nova.", "@"}) << kGenesis << kExodus << 0 << QStringList {unchanged};

        // Names that would leave text/, or pick a file that is no book file.
        QTest::newRow("@../x") << crlfFile({"*lat", "@../x", "1:1 overwritten", "@Ex", "1:1 Nova.", "@"}) << kGenesis
                               << replaced(kExodus, 0, "1:1 Nova.") << 0
                               << QStringList {
                                      "skipped the section at line 2 (../x.lat): \"../x\" is not a plain file name",
                                      "Ex.lat: replaced 1:1", oneReplaced};
        QTest::newRow("@/etc/x") << crlfFile({"*lat", "@/etc/x", "1:1 overwritten", "@"}) << kGenesis << kExodus << 0
                                 << QStringList {"skipped the section at line 2 (/etc/x.lat): \"/etc/x\" is not a "
                                                 "plain file name",
                                        unchanged};
        // The extension is checked like the name, since the two are joined with a dot: Gn and
        // /../x give "Gn./../x".
        QTest::newRow("*/../x") << crlfFile({"*/../x", "@Gn", "1:1 overwritten", "@"}) << kGenesis << kExodus << 0
                                << QStringList {"skipped the section at line 2 (Gn./../x): the extension \"/../x\" "
                                                "is not a plain file-name part",
                                       unchanged};
        // The doubled backslash in the source is a single one in the update. It is refused as
        // well, although it is no separator on Unix.
        QTest::newRow("backslash") << crlfFile({"*lat", "@..\\x", "1:1 overwritten", "@"}) << kGenesis << kExodus << 0
                                   << QStringList {"skipped the section at line 2 (..\\x.lat): \"..\\x\" is not a "
                                                   "plain file name",
                                          unchanged};
        // The message shows the NUL as the four characters \x00, so the reported name stays
        // readable.
        QTest::newRow("NUL in the name")
            << withNul("*lat\r\n@Gn", ".lat\r\n1:1 overwritten\r\n@\r\n") << kGenesis << kExodus << 0
            << QStringList {"skipped the section at line 2 (Gn\\x00.lat.lat): \"Gn\\x00.lat\" is not a plain file "
                            "name",
                   unchanged};
        QTest::newRow("leading dot") << crlfFile({"*lat", "@.Gn", "1:1 overwritten", "@"}) << kGenesis << kExodus << 0
                                     << QStringList {
                                            "skipped the section at line 2 (.Gn.lat): \".Gn\" is not a plain file name",
                                            unchanged};
        // The first section has an extension that is not a book's, the second a name that differs
        // from Gn only in case. The line "1 overwritten" has no colon but causes no error, because
        // its section is skipped before its data matters.
        QTest::newRow("not a book file of the catalogue")
            << crlfFile({"*not", "@Gn", "1 overwritten", "*lat", "@gn", "1:1 overwritten", "@"}) << kGenesis << kExodus
            << 0
            << QStringList {"skipped the section at line 2 (Gn.not): not a book file (Abbrev.lat or Abbrev.eng)",
                   "skipped the section at line 5 (gn.lat): not a book file (Abbrev.lat or Abbrev.eng)", unchanged};
        // With no extension the reported file name ends in the dot, "Gn.".
        QTest::newRow("no extension set")
            << crlfFile({"@Gn", "1:1 overwritten", "@"}) << kGenesis << kExodus << 0
            << QStringList {"skipped the section at line 1 (Gn.): no \"*\" line has set the extension", unchanged};
    }

    void install()
    {
        QFETCH(QByteArray, update);
        QFETCH(QStringList, genesis);
        QFETCH(QStringList, exodus);
        QFETCH(int, error);
        QFETCH(QStringList, summary);
        // Every file is recorded before the installation and just the two Latin books are
        // overwritten with the row's lines. The English books and x.lat must therefore come out
        // untouched in each row, those with an error included.
        QMap<QString, QByteArray> expected = filesUnder(m_data->path());
        expected[QStringLiteral("text/Gn.lat")] = crlfFile(genesis);
        expected[QStringLiteral("text/Ex.lat")] = crlfFile(exodus);

        const UpdateResult result = installUpdateBytes(m_data->path(), update);

        QCOMPARE(result.errorNumber(), error);
        QCOMPARE(updateSummary(result), summary);
        // Byte for byte, and nothing else written: no working copy, no file outside text/.
        QCOMPARE(filesUnder(m_data->path()), expected);
        // Ties the two reports together: a section that was skipped or left its file unchanged
        // must not be listed as installed.
        QCOMPARE(result.changedAnyFile(), !installedSections(result).isEmpty());
    }

    // The extension picks the language: the Latin file stays as it was.
    void extensionPicksTheFile()
    {
        // The second "*" line changes the extension for the sections after it, not for the one
        // before.
        const UpdateResult result = installUpdateBytes(
            m_data->path(), crlfFile({"*eng", "@Gn", "1:1 In the beginning.", "*lat", "@Ex", "1:2 Ruben.", "@"}));
        QVERIFY(result.ok());
        QCOMPARE(book(QStringLiteral("Gn.eng")), crlfFile(replaced(kGenesisEnglish, 0, "1:1 In the beginning.")));
        QCOMPARE(book(QStringLiteral("Gn.lat")), crlfFile(kGenesis));
        QCOMPARE(book(QStringLiteral("Ex.lat")), crlfFile(replaced(kExodus, 1, "1:2 Ruben.")));
        // Ex.eng began with the same lines as Ex.lat, so only a write to the right file gives this
        // pair of results.
        QCOMPARE(book(QStringLiteral("Ex.eng")), crlfFile(kExodus));
        // The installed sections are listed in the order of the update.
        QCOMPARE(installedSections(result), (QStringList {"Gn.eng", "Ex.lat"}));
    }

    // The prepare column says how failures() spoils Gn.lat beforehand; an empty string leaves it
    // alone and the update itself is at fault. A %1 in a description stands for the full path of
    // Gn.lat, which is known only at run time.
    void failures_data()
    {
        QTest::addColumn<QString>("prepare");
        QTest::addColumn<QByteArray>("update");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("description");

        // Ex comes first in all the updates here, so each row also shows that a finished section
        // survives the failure after it.
        const QByteArray exThenGn = crlfFile({"*lat", "@Ex", "1:1 Nova.", "@Gn", "1:1 Nova.", "@"});
        QTest::newRow("book file is a directory")
            << "directory" << exThenGn << 3
            << QStringLiteral("Gn.lat could not be read (%1: not a regular file); it was not changed.");
        QTest::newRow("book file empty") << "empty" << exThenGn << 4
                                         << QStringLiteral("Gn.lat is empty; it was not changed.");
        // The blank line is the fifth: "*lat", "@Ex", a verse, "@Gn", then the empty one. Inside a
        // section it counts as a data line and has no chapter:verse.
        QTest::newRow("a data line without chapter:verse")
            << "" << crlfFile({"*lat", "@Ex", "1:1 Nova.", "@Gn", "", "1:1 Nova.", "@"}) << 6
            << QStringLiteral("Line 5 of the update file, in the section for Gn.lat, is not a verse line "
                              "(chapter:verse text); Gn.lat was not changed.");
        QByteArrayList deleteGenesis {"*lat", "@Ex", "1:1 Nova.", "@Gn"};
        // Keeps what stands before the first space of each verse and adds X, so "1:1 In principio
        // ..." becomes "1:1 X"; five such lines empty the book.
        for (const QString &line : kGenesis)
            deleteGenesis << line.section(QLatin1Char(' '), 0, 0).toLatin1() + " X";
        deleteGenesis << "@";
        QTest::newRow("every verse of a book deleted")
            << "" << deleteGenesis.join("\r\n") + "\r\n"
            << 7
            << QStringLiteral("The update would delete every verse of Gn.lat (the section at line 4); Gn.lat was "
                              "not changed.");
        QTest::newRow("no closing @ in an open section")
            << "" << crlfFile({"*lat", "@Ex", "1:1 Nova.", "@Gn", "1:1 Nova."}) << 2
            << QStringLiteral("The update file ends before its closing \"@\" line; the section for Gn.lat (line 4) "
                              "was not installed.");
    }

    // Each failure stops the installation: the failing book file is left as it
    // was, the section finished before it stays installed.
    void failures()
    {
        QFETCH(QString, prepare);
        QFETCH(QByteArray, update);
        QFETCH(int, error);
        QFETCH(QString, description);
        const QString gnPath = m_data->filePath(QStringLiteral("text/Gn.lat"));
        if (prepare == QLatin1String("directory")) {
            // The file has to go first, since mkdir() cannot create a directory under a name that
            // is taken.
            QFile::remove(gnPath);
            QVERIFY(QDir().mkdir(gnPath));
        } else if (prepare == QLatin1String("empty")) {
            m_data->writeFile(QStringLiteral("text/Gn.lat"), QByteArray());
        }
        // Read after the preparation, so that the comparison below is with the spoiled state and
        // not with the original book.
        const QByteArray gnBefore = book(QStringLiteral("Gn.lat"));

        const UpdateResult result = installUpdateBytes(m_data->path(), update);

        QCOMPARE(result.errorNumber(), error);
        // arg() is called only where there is a %1, because Qt prints a warning when the
        // placeholder is missing.
        QCOMPARE(
            result.errorDescription, description.contains(QLatin1String("%1")) ? description.arg(gnPath) : description);
        QCOMPARE(book(QStringLiteral("Gn.lat")), gnBefore);
        QCOMPARE(book(QStringLiteral("Ex.lat")), crlfFile(replaced(kExodus, 0, "1:1 Nova.")));
        QCOMPARE(installedSections(result), QStringList {"Ex.lat"});
    }

    void unreadableUpdateFile()
    {
        const QString missing = m_data->filePath(QStringLiteral("no-such-update.txt"));
        // The update file is read before any section is looked at, so the result has an error but
        // no sections.
        const UpdateResult result = installUpdate(m_data->path(), missing);
        QCOMPARE(result.errorNumber(), 1);
        QCOMPARE(result.errorDescription,
            QStringLiteral("The update file could not be read (%1: no such file).").arg(missing));
        QVERIFY(result.sections.isEmpty());
    }

    // A write that fails halfway (here: files may not grow past 4 KiB, as on
    // a full disk) leaves the old book file whole and says which and why.
    void writeFailureMidSection()
    {
        // Replaces the small book by one far larger than the limit set below, while Ex stays small
        // enough to be written under it.
        m_data->writeGeneratedBook(QStringLiteral("Gn"), {200, 200});
        const QByteArray gnBefore = book(QStringLiteral("Gn.lat"));
        // Makes sure the size is more than twice the limit; otherwise the write might succeed and
        // the test would prove nothing.
        QVERIFY(gnBefore.size() > 8192);
        // Written before the limit applies. The order of the sections matters: Ex has to be
        // installed before the write of Gn fails.
        m_data->writeFile(
            QStringLiteral("update.txt"), crlfFile({"*lat", "@Ex", "1:1 Nova.", "@Gn", "1:5 Nova.", "@"}));
        const QMap<QString, QByteArray> before = filesUnder(m_data->filePath(QStringLiteral("text")));

        UpdateResult result;
        {
            // The block ends the limit before the checks, so that the test's own output is not cut
            // off by it.
            const FileSizeLimit limit(4096);
            QVERIFY(limit.ok());
            result = installUpdate(m_data->path(), m_data->filePath(QStringLiteral("update.txt")));
        }

        QCOMPARE(result.errorNumber(), 5);
        // Only the beginning and the end of the message are compared, as the reason in between
        // comes from the system.
        QVERIFY2(result.errorDescription.startsWith(QStringLiteral("Gn.lat could not be written (%1: ")
                                                        .arg(m_data->filePath(QStringLiteral("text/Gn.lat")))),
            qPrintable(result.errorDescription));
        QVERIFY(result.errorDescription.endsWith(QLatin1String("; it was not changed.")));
        QCOMPARE(book(QStringLiteral("Gn.lat")), gnBefore);
        QCOMPARE(book(QStringLiteral("Ex.lat")), crlfFile(replaced(kExodus, 0, "1:1 Nova.")));
        // No half-written temporary file is left beside the books.
        QCOMPARE(filesUnder(m_data->filePath(QStringLiteral("text"))).keys(), before.keys());
    }

    // Each row gives an old book, the data lines in rising key order and the expected bytes with
    // the three counts.
    void sectionMerge_data()
    {
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<QByteArrayList>("data");
        QTest::addColumn<QByteArray>("merged");
        QTest::addColumn<QString>("changes"); // replaced/inserted/deleted counts

        // Only 1:2 is counted as replaced, although the line ends of the two other verses change
        // as well.
        QTest::newRow("LF and a missing last line end come out as CR LF")
            << QByteArray("1:1 a\n1:2 b\r\n1:3 c") << QByteArrayList {"1:2 B"}
            << QByteArray("1:1 a\r\n1:2 B\r\n1:3 c\r\n") << "1/0/0";
        // The merge stops before "end" for both data lines, so 1:2 and 9:9 are inserted there. The
        // old 1:2 after it is not reached and is copied at the end, which leaves two lines with
        // that key.
        QTest::newRow("an old line without a colon is greater than every data line")
            << QByteArray("1:1 a\r\nend\r\n1:2 b\r\n") << QByteArrayList {"1:2 B", "9:9 z"}
            << QByteArray("1:1 a\r\n1:2 B\r\n9:9 z\r\nend\r\n1:2 b\r\n") << "0/2/0";
        // As text, 10:1 would come before 9:1 and 10:10 before 10:2. By number 10:2 is deleted
        // first and 10:10 then goes to the end.
        QTest::newRow("keys compare by number, not by text")
            << QByteArray("9:1 a\r\n10:1 b\r\n10:2 c\r\n") << QByteArrayList {"10:2 X", "10:10 j"}
            << QByteArray("9:1 a\r\n10:1 b\r\n10:10 j\r\n") << "0/1/1";
        QTest::newRow("a replacement by the same line is no change")
            << QByteArray("1:1 a\r\n1:2 b\r\n") << QByteArrayList {"1:2 b"} << QByteArray("1:1 a\r\n1:2 b\r\n")
            << "0/0/0";
        // The bytes 81 and 9D stand for no character in Windows-1252, so decoding and encoding
        // again could lose them; they must pass as they are.
        QTest::newRow("bytes outside ASCII copied through")
            << QByteArray("1:1 c\xe6lum \x81\x9d\r\n1:2 b\r\n") << QByteArrayList {"1:2 \x9c\xeb"}
            << QByteArray("1:1 c\xe6lum \x81\x9d\r\n1:2 \x9c\xeb\r\n") << "1/0/0";
    }

    void sectionMerge()
    {
        QFETCH(QByteArray, old);
        QFETCH(QByteArrayList, data);
        QFETCH(QByteArray, merged);
        QFETCH(QString, changes);
        SectionMerge merge(old);
        for (const QByteArray &line : data)
            merge.merge(line, *verseKeyOf(line));
        // finish() also delivers the old lines behind the last data line, such as 1:3 in the first
        // row. The counts are read after it.
        QCOMPARE(merge.finish(), merged);
        QCOMPARE(QStringLiteral("%1/%2/%3")
                     .arg(merge.replaced().size())
                     .arg(merge.inserted().size())
                     .arg(merge.deleted().size()),
            changes);
    }

    // The kind, the key and the deletion test are worked out independently of each other, and each
    // row fixes all three for one line.
    void lineClassesAndKeys_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("key"); // "c:v", "none" without ":"
        QTest::addColumn<bool>("deletion");

        // The key and deletion tests ignore what kind of line they get: "#1" does not begin with a
        // digit and gives chapter 0, and the text after the space is X. A caller has to classify
        // the line first.
        QTest::newRow("comment") << QByteArray("#1:1 X") << int(UpdateLineKind::Comment) << "0:1" << true;
        QTest::newRow("extension") << QByteArray("*lat") << int(UpdateLineKind::Extension) << "none" << false;
        QTest::newRow("end") << QByteArray("@") << int(UpdateLineKind::End) << "none" << false;
        // Only a line that is exactly "@" ends the update; with a space after it, it opens a
        // section.
        QTest::newRow("end with a space is a section")
            << QByteArray("@ ") << int(UpdateLineKind::Section) << "none" << false;
        QTest::newRow("verse") << QByteArray("12:34 text") << int(UpdateLineKind::Data) << "12:34" << false;
        QTest::newRow("deletion") << QByteArray("12:34 X") << int(UpdateLineKind::Data) << "12:34" << true;
        // The space after X makes the text more than a bare X, so the verse is replaced instead of
        // deleted.
        QTest::newRow("deletion with more") << QByteArray("12:34 X ") << int(UpdateLineKind::Data) << "12:34" << false;
        QTest::newRow("verse up to the first space")
            << QByteArray("3:4 5 six") << int(UpdateLineKind::Data) << "3:4" << false;
        QTest::newRow("no digits are 0") << QByteArray("a:b c") << int(UpdateLineKind::Data) << "0:0" << false;
        // The leading space is skipped, but the verse part ends at the space right after the
        // colon, before the 8, and so gives 0.
        QTest::newRow("leading spaces skipped") << QByteArray(" 7: 8") << int(UpdateLineKind::Data) << "7:0" << false;
        // The value stops at the largest 32-bit int instead of wrapping round to some other
        // chapter.
        QTest::newRow("huge numbers saturate")
            << QByteArray("99999999999:1 a") << int(UpdateLineKind::Data) << "2147483647:1" << false;
        // A line without a colon still counts as data; that it has no key is for the installer to
        // notice, as in the failures() row with error 6.
        QTest::newRow("no colon") << QByteArray("text") << int(UpdateLineKind::Data) << "none" << false;
    }

    void lineClassesAndKeys()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, kind);
        QFETCH(QString, key);
        QFETCH(bool, deletion);
        QCOMPARE(int(classifyUpdateLine(line)), kind);
        const std::optional<VerseKey> k = verseKeyOf(line);
        // A missing key is turned into "none", so that one string column covers both outcomes and
        // a failure prints readably.
        QCOMPARE(k ? QStringLiteral("%1:%2").arg(k->chapter).arg(k->verse) : QStringLiteral("none"), key);
        QCOMPARE(isDeletionLine(line), deletion);
    }
};

// These tests use no widgets, so a core application is enough and they run without a display.
QTEST_GUILESS_MAIN(TestUpdateInstaller)
#include "tst_updateinstaller.moc"
