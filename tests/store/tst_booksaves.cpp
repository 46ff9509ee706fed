/*
 * Drives the book store against real files: a test lays out a data directory, lets the store read
 * it, changes chapters or leaves them alone, saves, and compares the bytes and directory entries
 * that result. Loading must come first, because ReadChapters fills the chapters, and what it could
 * or could not read decides how a later save treats the file. Cross references are saved for the
 * catalogue as a whole through SaveRefs, notes book by book through saveNotesIfChanged. The last
 * test reads a clsBook without a catalogue and looks at the verse files instead.
 */
#include "Fixture.h"
#include "store/Book.h"
#include "store/Catalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// System is needed for FIFOs to be listed and Hidden for dot files, so a stray temporary file or
// backup shows up too. QDir sorts by name by default, so two results can be compared directly.
QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

// The reader's note and cross-reference files survive whatever the program
// could not read: nothing is written that did not change, an unreadable file
// is never replaced, and a damaged one is copied aside before a rewrite.
class TestBookSaves : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the private slots in the order declared here. A slot with the suffix _data is
    // not a test itself but supplies the rows for the slot of the same name.
    void readOnlySessionChangesNoFile_data();
    void readOnlySessionChangesNoFile();
    void damagedFileIsBackedUpOnceBeforeARewrite();
    void unreadableFileIsNeverReplaced_data();
    void unreadableFileIsNeverReplaced();
    void unreadableForLackOfPermission();
    void verseFileThatIsNoRegularFile();
};

void TestBookSaves::readOnlySessionChangesNoFile_data()
{
    // One number per chapter: {2, 2, 2} makes a book of three chapters, and QList<int>(7, 1) below
    // makes one of seven.
    QTest::addColumn<QList<int>>("chapters");
    QTest::addColumn<QByteArray>("file");
    const QList<int> three {2, 2, 2};
    // Chapter 99 does not exist in a book of three chapters, and a valid pair follows it, so a
    // rewrite from what was loaded could lose bytes.
    QTest::newRow("pairs for chapters 1, 99 and 3")
        << three << QByteArray(" 1 \r\nEx 1:1\xfe\xfe\r\n 99 \r\nEx 2:2\xfe\xfe\r\n 3 \r\nEx 3:3\xfe\xfe\r\n");
    QTest::newRow("LF only, unpaired last line")
        << three << QByteArray(" 1 \nEx 1:1\xfe\xfe\n 2 \nEx 2:2\xfe\xfe\n 3 \n");
    // The pairs for chapters 10 and 30 lie past the seventh and last chapter. A save must not drop
    // them just because the verse file is shorter than the references expect.
    QTest::newRow("verse file cut to 7 chapters") << QList<int>(
        7, 1) << QByteArray(" 1 \r\nEx 1:1\xfe\xfe\r\n 10 \r\nEx 10:1\xfe\xfe\r\n 30 \r\nEx 30:1\xfe\xfe\r\n");
    QTest::newRow("chapter given twice") << three << QByteArray(" 2 \r\nfirst\r\n 2 \r\nsecond\r\n");
    // Whole and harmless, but not as the program writes them: rewriting
    // would change the bytes.
    QTest::newRow("unspaced numbers") << three << QByteArray("1\r\nEx 1:1\xfe\xfe\r\n3\r\nEx 3:3\xfe\xfe\r\n");
    QTest::newRow("LF only, whole") << three << QByteArray(" 1 \nEx 1:1\xfe\xfe\n");
    QTest::newRow("empty") << three << QByteArray();
}

// The same bytes serve as cross-reference file and as note file, so both save paths face every
// row. The listing is taken before the catalogue exists and compared at the end, which also
// catches a backup or temporary file left behind.
void TestBookSaves::readOnlySessionChangesNoFile()
{
    QFETCH(QList<int>, chapters);
    QFETCH(QByteArray, file);
    DataDirFixture dir;
    dir.writeGeneratedBook(QStringLiteral("Gn"), chapters);
    dir.writeFile(QStringLiteral("Gn.ref"), file);
    dir.writeFile(QStringLiteral("Gn.not"), file);
    const QStringList before = filesIn(dir.path());

    Catalogue catalogue(dir.path());
    catalogue.book(1).ReadChapters();
    QString error;
    QStringList backups;
    QVERIFY2(catalogue.SaveRefs(&error, &backups), qPrintable(error));
    QVERIFY2(catalogue.book(1).saveNotesIfChanged(&error), qPrintable(error));

    QCOMPARE(dir.readFile(QStringLiteral("Gn.ref")), file);
    QCOMPARE(dir.readFile(QStringLiteral("Gn.not")), file);
    QCOMPARE(backups, QStringList());
    QCOMPARE(filesIn(dir.path()), before);
    // A file read in part is handed out to be told, as damaged, not as unreadable.
    for (const UnreadableFile &read : catalogue.takeUnreadableFiles())
        QVERIFY(read.damaged && read.reason.isEmpty());
}

// Follows one damaged file through two saves: the first must copy it aside, the second must leave
// that copy alone. The note file then goes through its own first save.
void TestBookSaves::damagedFileIsBackedUpOnceBeforeARewrite()
{
    DataDirFixture dir;
    dir.writeGeneratedBook(QStringLiteral("Gn"), {1, 1, 1});
    // Reading takes the pair for chapter 1 and nothing from the 99 heading onwards, so chapter 3
    // stays empty although its pair is well formed. After the rewrite those bytes exist only in
    // the backup.
    const QByteArray damaged = " 1 \r\nEx 1:1\xfe\xfe\r\n 99 \r\nlost?\r\n 3 \r\nEx 3:3\xfe\xfe\r\n";
    dir.writeFile(QStringLiteral("Gn.ref"), damaged);
    dir.writeFile(QStringLiteral("Gn.not"), " 1 \r\nkept\r\n 2 \r\n");

    Catalogue catalogue(dir.path());
    clsBook &gn = catalogue.book(1);
    gn.ReadChapters();
    QCOMPARE(gn.chapters().Item(1).XRef(), QStringLiteral("Ex 1:1\u00fe\u00fe"));
    QCOMPARE(gn.chapters().Item(3).XRef(), QString()); // the reading rules stay as they are

    gn.chapters().Item(2).setXRef(QStringLiteral("Lv 2:2\u00fe\u00fe"));
    QString error;
    QStringList backups;
    QVERIFY2(catalogue.SaveRefs(&error, &backups), qPrintable(error));
    const QString backup = dir.filePath(QStringLiteral("Gn.ref.bak"));
    QCOMPARE(backups, QStringList {backup});
    QCOMPARE(dir.readFile(QStringLiteral("Gn.ref.bak")), damaged);
    // Chapter 1 is kept as read, chapter 2 is new, and chapter 3 has no cross reference and so
    // gets no heading. U+00FE is written as the single byte 0xFE.
    QCOMPARE(dir.readFile(QStringLiteral("Gn.ref")), QByteArray(" 1 \r\nEx 1:1\xfe\xfe\r\n 2 \r\nLv 2:2\xfe\xfe\r\n"));

    // Once: the next save writes over what this run wrote, without a copy.
    gn.chapters().Item(1).setXRef(QString());
    // Emptied so that the path from the first save cannot be mistaken for a result of the second.
    backups.clear();
    QVERIFY2(catalogue.SaveRefs(&error, &backups), qPrintable(error));
    QCOMPARE(backups, QStringList());
    QCOMPARE(dir.readFile(QStringLiteral("Gn.ref")), QByteArray(" 2 \r\nLv 2:2\xfe\xfe\r\n"));
    // Still the bytes from before the first save: a second copy would have put the program's own
    // output over the only record of the lost lines.
    QCOMPARE(dir.readFile(QStringLiteral("Gn.ref.bak")), damaged);

    // Removing every cross reference of a damaged file keeps a copy as well.
    gn.chapters().Item(1).setNote(QStringLiteral("changed"));
    // For notes the path of the copy comes back in the notice, not in a list as with SaveRefs.
    SaveNotice noteNotice;
    QVERIFY2(gn.saveNotesIfChanged(&error, &noteNotice), qPrintable(error));
    QCOMPARE(noteNotice.backup, dir.filePath(QStringLiteral("Gn.not.bak")));
    QCOMPARE(dir.readFile(QStringLiteral("Gn.not.bak")), QByteArray(" 1 \r\nkept\r\n 2 \r\n"));
    // The heading for chapter 2 had no text after it, which was enough to count as damage. It is
    // not written back, since that chapter has no note.
    QCOMPARE(dir.readFile(QStringLiteral("Gn.not")), QByteArray(" 1 \r\nchanged\r\n"));
}

void TestBookSaves::unreadableFileIsNeverReplaced_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("directory") << QStringLiteral("directory");
    QTest::newRow("FIFO") << QStringLiteral("fifo");
}

// Puts something that is not a regular file where both files belong, then tries reading, saving
// without changes, saving with changes and saving after removal. The entry must outlast them all.
void TestBookSaves::unreadableFileIsNeverReplaced()
{
    QFETCH(QString, kind);
    DataDirFixture dir;
    dir.writeGeneratedBook(QStringLiteral("Gn"), {1, 1});
    for (const QString &name : {QStringLiteral("Gn.ref"), QStringLiteral("Gn.not")}) {
        const QString path = dir.filePath(name);
        if (kind == QLatin1String("directory"))
            QVERIFY(QDir().mkdir(path));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }

    Catalogue catalogue(dir.path());
    clsBook &gn = catalogue.book(1);
    gn.ReadChapters(); // a FIFO opened here would block
    QCOMPARE(gn.chapters().Count(), 2);
    const QList<UnreadableFile> unreadable = catalogue.takeUnreadableFiles();
    QCOMPARE(unreadable.size(), 2);
    // The order is part of the check: notes are reported before cross references.
    QCOMPARE(unreadable[0].kind, UnreadableFile::Kind::Notes);
    QCOMPARE(unreadable[1].kind, UnreadableFile::Kind::CrossReferences);
    QCOMPARE(unreadable[1].path, dir.filePath(QStringLiteral("Gn.ref")));
    QCOMPARE(unreadable[1].book, QStringLiteral("Genesis"));
    QCOMPARE(unreadable[1].reason, QStringLiteral("not a regular file"));
    QVERIFY(catalogue.takeUnreadableFiles().isEmpty()); // reported once

    // A read-only session does not touch it.
    QString error;
    QVERIFY2(catalogue.SaveRefs(&error), qPrintable(error));

    // Nor does a save of changes, nor removing every cross reference.
    gn.chapters().Item(1).setXRef(QStringLiteral("Ex 1:1\u00fe\u00fe"));
    gn.chapters().Item(1).setNote(QStringLiteral("note"));
    QVERIFY(!catalogue.SaveRefs(&error));
    QVERIFY2(error.startsWith(dir.filePath(QStringLiteral("Gn.ref"))), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("could not be read")), qPrintable(error));
    QVERIFY(!gn.saveNotesIfChanged(&error));
    gn.chapters().Item(1).setXRef(QString());
    // With the only cross reference gone, a save would normally delete the file, so this covers
    // removal as well as replacement.
    QVERIFY(!gn.writeRefFile(&error));

    for (const QString &name : {QStringLiteral("Gn.ref"), QStringLiteral("Gn.not")}) {
        const QFileInfo info(dir.filePath(name));
        // To QFileInfo a FIFO is neither file nor directory, so it is recognised by existing
        // without being a regular file.
        QVERIFY(kind == QLatin1String("directory") ? info.isDir() : !info.isFile() && info.exists());
    }
    // No backup or temporary file may appear beside the two entries; text is the directory with
    // the verse files.
    QCOMPARE(filesIn(dir.path()),
        (QStringList {QStringLiteral("Gn.not"), QStringLiteral("Gn.ref"), QStringLiteral("text")}));
}

void TestBookSaves::unreadableForLackOfPermission()
{
    // Root bypasses permission bits, so the file would be readable after all and the checks below
    // would fail.
    if (::geteuid() == 0)
        QSKIP("root reads every file");
    DataDirFixture dir;
    dir.writeGeneratedBook(QStringLiteral("Gn"), {1});
    const QByteArray refs = " 1 \r\nEx 1:1\xfe\xfe\r\n";
    dir.writeFile(QStringLiteral("Gn.ref"), refs);
    const QString path = dir.filePath(QStringLiteral("Gn.ref"));
    // An empty permission set takes away reading and writing, even for the owner.
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));

    Catalogue catalogue(dir.path());
    catalogue.book(1).ReadChapters();
    const QList<UnreadableFile> unreadable = catalogue.takeUnreadableFiles();
    // Only the locked file is reported. Gn.not was never created, and a missing file is not an
    // unreadable one.
    QCOMPARE(unreadable.size(), 1);
    QCOMPARE(unreadable[0].path, path);
    QVERIFY(!unreadable[0].reason.isEmpty());
    QString error;
    QVERIFY(catalogue.SaveRefs(&error)); // nothing changed: nothing to say
    catalogue.book(1).chapters().Item(1).setXRef(QStringLiteral("Lv 1:1\u00fe\u00fe"));
    QVERIFY(!catalogue.SaveRefs(&error));

    // Reading is allowed again only now, after the refused save, so that the test itself can
    // compare the bytes.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(dir.readFile(QStringLiteral("Gn.ref")), refs);
}

// The Latin verse file is regular and only the English one is a FIFO, yet the book ends up with no
// chapters and names the English path in its error.
void TestBookSaves::verseFileThatIsNoRegularFile()
{
    DataDirFixture dir;
    dir.writeFile(QStringLiteral("text/Gn.lat"), "1:1 In principio\r\n");
    const QString english = dir.filePath(QStringLiteral("text/Gn.eng"));
    QCOMPARE(::mkfifo(QFile::encodeName(english).constData(), 0600), 0);
    clsBook book(dir.path());
    // Must come before ReadChapters, since the file names are built from the abbreviation.
    book.setAbbrev(QStringLiteral("Gn"));
    book.ReadChapters(); // would block on the FIFO if it were opened
    QCOMPARE(book.chapters().Count(), 0);
    QCOMPARE(book.textError(), english + QStringLiteral(": not a regular file"));
}

// Runs with a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestBookSaves)
#include "tst_booksaves.moc"
