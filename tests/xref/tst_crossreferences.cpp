/*
 * Checks, byte for byte, what changes to notes and cross references leave in the .not and .ref
 * files of a data directory. A typical test writes files, reads a book through a Catalogue,
 * changes a chapter in memory, has BookSaves or the Catalogue save it and compares the file. Notes
 * are written as soon as a change is reported, cross references after a delay or at the exit save.
 * The program also has a second role: with one environment variable set it runs no tests but saves
 * without end, so that a test can start it as a child process and kill it.
 */
#include "Fixture.h"
#include "SeparatedText.h"
#include "UnwritableDirectory.h"
#include "store/Book.h"
#include "store/BookFiles.h"
#include "store/Catalogue.h"
#include "xref/BookSaves.h"
#include "xref/CrossReferences.h"
#include "xref/Notes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>

namespace {

// Set only for the child process. Its value is the data directory to save into, and main() chooses
// between saver and tests by whether it is empty.
constexpr auto kSaverDirVariable = "XREF_TEST_SAVER_DIR";

// Large enough that a kill lands in the middle of writing it now and then.
QString savedValue(int i)
{
    // The number stands where a verse would, so each save can be told from the others. For i = 7
    // the value is Ex 1:7, a separator, 200000 letters and a separator, 200008 characters in all.
    return QStringLiteral("Ex 1:%1").arg(i) + kSeparator + QString(200000, QLatin1Char('c')) + kSeparator;
}

// The file a save of savedValue(i) leaves, for the i its first line names.
bool isAWholeSave(const QByteArray &file)
{
    const QString text = decodeWindows1252(file);
    if (!text.startsWith(QStringLiteral(" 1 \r\nEx 1:")))
        return false;
    // The chapter line and "Ex 1:" take five characters each, so the number starts at position 10
    // and runs to the first separator. Rebuilding the whole file from that number catches a cut
    // end as well as a mixture of two saves.
    const int i = text.mid(10).section(kSeparator, 0, 0).toInt();
    return file == " 1 \r\n" + encodeWindows1252(savedValue(i)) + "\r\n";
}

} // namespace

// The operations on the books of a data directory: the reciprocal entry in a
// book that may not have been read yet, deleting every cross reference, and
// the saves of the note and cross-reference files.
class TestCrossReferences : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataDirFixture> m_data;

private Q_SLOTS:
    void init()
    {
        // Each test gets its own directory. Gn has three chapters and Ex two; the other books have
        // no text, which the rows for missing chapters rely on.
        m_data = std::make_unique<DataDirFixture>();
        m_data->writeGeneratedBook(QStringLiteral("Gn"), {3, 3, 3});
        m_data->writeGeneratedBook(QStringLiteral("Ex"), {2, 2});
    }

    void reciprocalEntryInABookNeverOpened()
    {
        m_data->writeFile(QStringLiteral("Ex.ref"), bytes(" 2 \r\nIs 7:14|sign|\r\n"));
        Catalogue catalogue(m_data->path());
        catalogue.book(1).ReadChapters();
        // Ex must still be unread here, because the point is that CreateXRef() reads it by itself.
        // Adding to an unread chapter would lose the Is 7:14 entry that is already in the file.
        QVERIFY(!catalogue.book(2).AllRead());

        // The source is book 1, chapter 1 and the target book 2, chapter 2. Ex 2 therefore gets an
        // entry that points back to Gn 1:1, placed behind the existing one and carrying the same
        // comment.
        QVERIFY(CrossReferences::CreateXRef(catalogue, 1, 1, 2, 2, QStringLiteral("c")));
        QVERIFY(catalogue.book(2).AllRead());
        QCOMPARE(catalogue.book(2).chapters().Item(2).XRef(), value("Is 7:14|sign|Gn 1:1*|c|"));
        // Made again with the same comment: nothing changes.
        QVERIFY(!CrossReferences::CreateXRef(catalogue, 1, 1, 2, 2, QStringLiteral("c")));

        QVERIFY(catalogue.SaveRefs());
        QCOMPARE(m_data->readFile(QStringLiteral("Ex.ref")), bytes(" 2 \r\nIs 7:14|sign|Gn 1:1*|c|\r\n"));
    }

    void noReciprocalEntryForAChapterTheBookLacks_data()
    {
        // Ex has chapters 1 and 2, so 0 and 3 lie just outside on either side. The other two rows
        // fail on the book itself.
        QTest::addColumn<int>("book");
        QTest::addColumn<int>("chapter");
        QTest::newRow("chapter 0") << 2 << 0;
        QTest::newRow("one past the last") << 2 << 3;
        QTest::newRow("book without text") << 3 << 1;
        QTest::newRow("no such book") << 74 << 1;
    }

    void noReciprocalEntryForAChapterTheBookLacks()
    {
        QFETCH(int, book);
        QFETCH(int, chapter);
        Catalogue catalogue(m_data->path());
        QVERIFY(!CrossReferences::CreateXRef(catalogue, 1, 1, book, chapter, QStringLiteral("c")));
        // The refused entry must leave no trace: the save succeeds because there is nothing to
        // write, and no .ref file appears.
        QVERIFY(catalogue.SaveRefs());
        QVERIFY(QDir(m_data->path()).entryList({QStringLiteral("*.ref")}, QDir::Files).isEmpty());
    }

    void deleteRefsRemovesEveryFileAndEveryValue()
    {
        // Every book gets a file, also those without text and those never read, so the deletion
        // cannot go by the loaded books alone.
        for (int b = 1; b <= kBookCount; ++b)
            m_data->writeFile(bookAbbrev(b) + QStringLiteral(".ref"), bytes(" 1 \r\nGn 2:1||\r\n"));
        Catalogue catalogue(m_data->path());
        catalogue.book(1).ReadChapters();
        catalogue.book(2).ReadChapters();
        QCOMPARE(catalogue.book(1).chapters().Item(1).XRef(), value("Gn 2:1||"));

        int yields = 0;
        // The callback runs once per book, and the returned list names the files that could not be
        // dealt with.
        QVERIFY(CrossReferences::DeleteRefs(catalogue, [&] { ++yields; }).isEmpty());
        QCOMPARE(yields, kBookCount);
        QVERIFY(QDir(m_data->path()).entryList({QStringLiteral("*.ref")}, QDir::Files).isEmpty());
        // The books already read must lose their values in memory too, or the next save would
        // bring the deleted files back.
        for (int b : {1, 2}) {
            for (int c = 1; c <= catalogue.book(b).chapters().Count(); ++c)
                QVERIFY(catalogue.book(b).chapters().Item(c).XRef().isEmpty());
        }
        // The exit save writes nothing back.
        QVERIFY(catalogue.SaveRefs());
        QVERIFY(QDir(m_data->path()).entryList({QStringLiteral("*.ref")}, QDir::Files).isEmpty());
    }

    void deleteRefsKeepsAFileItCannotReadAndGoesOn()
    {
        m_data->writeFile(QStringLiteral("Gn.ref"), bytes(" 1 \r\nEx 1:1||\r\n"));
        // Apc comes after Ex in the order of the books, so its removal shows that the failure at
        // Ex did not end the loop.
        m_data->writeFile(QStringLiteral("Apc.ref"), bytes(" 1 \r\nEx 1:1||\r\n"));
        // A directory in the file's place is no file the program can read.
        m_data->writeFile(QStringLiteral("Ex.ref/inside"), "x");
        Catalogue catalogue(m_data->path());
        catalogue.book(1).ReadChapters();

        // The callback may be empty.
        const QStringList failures = CrossReferences::DeleteRefs(catalogue, {});
        QCOMPARE(failures.size(), 1);
        QVERIFY2(failures.first().startsWith(m_data->filePath(QStringLiteral("Ex.ref")) + QStringLiteral(": ")),
            qPrintable(failures.first()));
        QVERIFY(!QFile::exists(m_data->filePath(QStringLiteral("Gn.ref"))));
        QVERIFY(!QFile::exists(m_data->filePath(QStringLiteral("Apc.ref"))));
        QCOMPARE(m_data->readFile(QStringLiteral("Ex.ref/inside")), QByteArray("x"));
        QVERIFY(catalogue.book(1).chapters().Item(1).XRef().isEmpty());
    }

    void noteFileAfterAnEdit_data()
    {
        QTest::addColumn<QString>("typed"); // in the note window, "\n" line breaks
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("readBack");

        // One line break has three forms: \n as typed, a separator in the file, where a note takes
        // a single line, and \r\n in memory after reading. The old note of chapter 3 stays in
        // every row, since an edit must not touch its neighbours.
        QTest::newRow("two lines") << QStringLiteral("first\nsecond") << bytes(" 1 \r\nfirst|second\r\n 3 \r\nold\r\n")
                                   << QStringLiteral("first\r\nsecond");
        QTest::newRow("a single line break is a note")
            << QStringLiteral("\n") << bytes(" 1 \r\n|\r\n 3 \r\nold\r\n") << QStringLiteral("\r\n");
        // An emptied note takes its chapter line with it, so the file begins at chapter 3.
        QTest::newRow("emptied") << QString() << bytes(" 3 \r\nold\r\n") << QString();
        QTest::newRow("markup and 1252 letters")
            << QStringLiteral("<b>æ</b>") << bytes(" 1 \r\n<b>æ</b>\r\n 3 \r\nold\r\n") << QStringLiteral("<b>æ</b>");
    }

    void noteFileAfterAnEdit()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, file);
        QFETCH(QString, readBack);
        m_data->writeFile(QStringLiteral("Gn.not"), bytes(" 1 \r\nwas here\r\n 3 \r\nold\r\n"));
        {
            // This catalogue and its saves are gone before the file is read again, so the second
            // catalogue can know the note only from the disk.
            Catalogue catalogue(m_data->path());
            clsBook &book = catalogue.book(1);
            book.ReadChapters();
            QCOMPARE(Notes::forEditor(book.chapters().Item(1).Note()), QStringLiteral("was here"));
            book.chapters().Item(1).setNote(Notes::fromEditor(typed));
            BookSaves saves(catalogue);
            QVERIFY(saves.notesChanged(1));
            // Notes do not wait for a delay: when notesChanged() returns true, nothing is left to
            // write.
            QVERIFY(!saves.isPending());
        }
        QCOMPARE(m_data->readFile(QStringLiteral("Gn.not")), file);

        Catalogue next(m_data->path());
        next.book(1).ReadChapters();
        QCOMPARE(next.book(1).chapters().Item(1).Note(), readBack);
        QCOMPARE(Notes::forEditor(readBack), typed);
    }

    void noteFileOfABookWithoutNotesIsEmptyNotRemoved()
    {
        m_data->writeFile(QStringLiteral("Ex.not"), " 1 \r\nonly note\r\n");
        Catalogue catalogue(m_data->path());
        catalogue.book(2).ReadChapters();
        BookSaves saves(catalogue);
        // Nothing changed: nothing is written.
        QVERIFY(saves.notesChanged(2));
        QCOMPARE(m_data->readFile(QStringLiteral("Ex.not")), QByteArray(" 1 \r\nonly note\r\n"));
        // The only note of the book goes, so no chapter line remains and the file shrinks to zero
        // bytes but stays in place.
        catalogue.book(2).chapters().Item(1).setNote(QString());
        QVERIFY(saves.notesChanged(2));
        QVERIFY(QFile::exists(m_data->filePath(QStringLiteral("Ex.not"))));
        QCOMPARE(m_data->readFile(QStringLiteral("Ex.not")), QByteArray());
    }

    // Two runs on one data directory each make a cross reference, the one
    // saving after the other: both links are kept at both ends.
    void twoRunsKeepEachOthersLinks_data()
    {
        QTest::addColumn<int>("firstTarget"); // chapter of Ex
        QTest::addColumn<int>("secondTarget");
        QTest::addColumn<QByteArray>("gnRef");
        QTest::addColumn<QByteArray>("exRef");
        // Both runs give Ex 1 an entry for Gn 1:1*, differing only in the comment. The merge keeps
        // one of them, with the comment B of the run that saves last. In Gn the two links name
        // different verses and both stay, the later run's own link first.
        QTest::newRow("into one chapter")
            << 1 << 1 << bytes(" 1 \r\nEx 1:5|B|Ex 1:3|A|\r\n") << bytes(" 1 \r\nGn 1:1*|B|\r\n");
        // Here each run adds to a different chapter of Ex, so the entries for A and B do not meet
        // and both are kept.
        QTest::newRow("into two chapters")
            << 1 << 2 << bytes(" 1 \r\nEx 2:5|B|Ex 1:3|A|\r\n") << bytes(" 1 \r\nGn 1:1*|A|\r\n 2 \r\nGn 1:1*|B|\r\n");
    }

    void twoRunsKeepEachOthersLinks()
    {
        QFETCH(int, firstTarget);
        QFETCH(int, secondTarget);
        Catalogue first(m_data->path());
        Catalogue second(m_data->path());
        BookSaves firstSaves(first);
        BookSaves secondSaves(second);
        // Both runs read their books before either saves. The second therefore holds nothing of
        // link A in memory and can keep it only by taking it from the files when it saves.
        for (Catalogue *run : {&first, &second}) {
            run->book(1).ReadChapters();
            run->book(2).ReadChapters();
        }
        // Makes both ends of a link: link(first, 1, 3, "A") appends Ex 1:3 with comment A to Gn 1,
        // and CreateXRef() adds the way back to Ex 1. A failing check in here leaves only the
        // lambda; the test is still marked as failed.
        const auto link = [](Catalogue &run, int target, int verse, const QString &comment) {
            clsChapter &from = run.book(1).chapters().Item(1);
            from.setXRef(from.XRef() + QStringLiteral("Ex %1:%2").arg(target).arg(verse) + QChar(kSeparator) + comment
                + QChar(kSeparator));
            QVERIFY(CrossReferences::CreateXRef(run, 1, 1, 2, target, comment));
        };
        link(first, firstTarget, 3, QStringLiteral("A"));
        QVERIFY(firstSaves.SaveRefs());
        link(second, secondTarget, 5, QStringLiteral("B"));
        QSignalSpy conflicts(&secondSaves, &BookSaves::conflictKept);
        QVERIFY(secondSaves.SaveRefs());

        QTEST(m_data->readFile(QStringLiteral("Gn.ref")), "gnRef");
        QTEST(m_data->readFile(QStringLiteral("Ex.ref")), "exRef");
        // The changes could be merged, so there is neither a conflict signal nor a conflict file.
        QCOMPARE(conflicts.count(), 0);
        QCOMPARE(QDir(m_data->path()).entryList({QStringLiteral("*.conflict*")}, QDir::Files), QStringList());
    }

    void aNoteFileThatCannotBeWrittenIsAnnouncedOnceAndWrittenLater()
    {
        Catalogue catalogue(m_data->path());
        clsBook &book = catalogue.book(1);
        book.ReadChapters();
        BookSaves saves(catalogue);
        QSignalSpy failed(&saves, &BookSaves::notesFailed);

        UnwritableDirectory blocked(m_data->path());
        // Two reported changes and a flush make three failed attempts, but notesFailed comes once.
        // Otherwise the user would get the same message with each further edit.
        book.chapters().Item(2).setNote(QStringLiteral("kept\r\nhere"));
        QVERIFY(!saves.notesChanged(1));
        book.chapters().Item(3).setNote(QStringLiteral("and this"));
        QVERIFY(!saves.notesChanged(1));
        QVERIFY(!saves.flush());
        QCOMPARE(failed.count(), 1);
        const QString error = failed.first().first().toString();
        QVERIFY2(
            error.startsWith(m_data->filePath(QStringLiteral("Gn.not")) + QStringLiteral(": ")), qPrintable(error));
        QCOMPARE(book.chapters().Item(2).Note(), QStringLiteral("kept\r\nhere"));
        // The notes stay in memory and count as pending, which is what lets a later save write
        // them.
        QVERIFY(saves.isPending());

        // Writable again: the exit's save writes both notes.
        blocked.release();
        QVERIFY(saves.SaveRefs());
        QCOMPARE(m_data->readFile(QStringLiteral("Gn.not")), bytes(" 2 \r\nkept|here\r\n 3 \r\nand this\r\n"));
        QCOMPARE(failed.count(), 1);
    }

    void aNoteFileThatCouldNotBeReadIsNeverReplaced()
    {
        // A directory in the file's place is no regular file, so it is not read.
        m_data->writeFile(QStringLiteral("Gn.not/inside"), "x");
        Catalogue catalogue(m_data->path());
        clsBook &book = catalogue.book(1);
        book.ReadChapters();
        BookSaves saves(catalogue);
        QSignalSpy failed(&saves, &BookSaves::notesFailed);
        book.chapters().Item(1).setNote(QStringLiteral("new"));
        // What is on the disk is unknown to the program, so a write could destroy it. The save is
        // refused, and the new note survives in memory only.
        QVERIFY(!saves.notesChanged(1));
        QCOMPARE(failed.count(), 1);
        QVERIFY(QFileInfo(m_data->filePath(QStringLiteral("Gn.not"))).isDir());
        QCOMPARE(m_data->readFile(QStringLiteral("Gn.not/inside")), QByteArray("x"));
        QCOMPARE(book.chapters().Item(1).Note(), QStringLiteral("new"));
    }

    void exitSaveWritesOnlyWhatChangedAndCopiesADamagedFileFirst()
    {
        // Chapter 9 is not in Genesis: the reading stops there and keeps chapter 1.
        const QByteArray damaged = bytes(" 1 \r\nEx 1:1||\r\n 9 \r\nEx 2:1||\r\n");
        m_data->writeFile(QStringLiteral("Gn.ref"), damaged);
        m_data->writeFile(QStringLiteral("Ex.ref"), bytes(" 2 \r\nGn 3:1||\r\n"));
        Catalogue catalogue(m_data->path());
        catalogue.book(1).ReadChapters();
        catalogue.book(2).ReadChapters();
        BookSaves saves(catalogue);
        QSignalSpy backups(&saves, &BookSaves::backedUp);
        // Reading alone must not cause a write, even though Gn now holds less in memory than its
        // file does.
        QVERIFY(saves.SaveRefs());
        QCOMPARE(m_data->readFile(QStringLiteral("Gn.ref")), damaged); // only read: nothing written
        QCOMPARE(backups.count(), 0);

        catalogue.book(1).chapters().Item(2).setXRef(value("Ex 2:2||"));
        saves.refsChanged(1);
        QVERIFY(saves.SaveRefs());
        QCOMPARE(backups.count(), 1);
        // The signal carries the path of the copy. Its bare file name is enough for readFile(), so
        // the copy lies in the data directory beside the original.
        QCOMPARE(m_data->readFile(QFileInfo(backups.first().first().toString()).fileName()), damaged);
        // The rewritten file no longer has the part from chapter 9 on, which is why the copy has
        // to be made before the write.
        QCOMPARE(m_data->readFile(QStringLiteral("Gn.ref")), bytes(" 1 \r\nEx 1:1||\r\n 2 \r\nEx 2:2||\r\n"));
        QCOMPARE(m_data->readFile(QStringLiteral("Ex.ref")), bytes(" 2 \r\nGn 3:1||\r\n"));
    }

    void crossReferencesReachTheFileWithinTheDelay()
    {
        Catalogue catalogue(m_data->path());
        catalogue.book(1).ReadChapters();
        BookSaves saves(catalogue);
        saves.setRefsDelayMs(100);
        catalogue.book(1).chapters().Item(2).setXRef(value("Ex 1:1|c|"));
        saves.refsChanged(1);
        QVERIFY(saves.isPending());
        // The delay ends only when events are processed, and none are before the next line. The
        // file is therefore still absent here, however slow the machine is.
        QVERIFY(!QFile::exists(m_data->filePath(QStringLiteral("Gn.ref"))));
        QTRY_COMPARE_WITH_TIMEOUT(m_data->readFile(QStringLiteral("Gn.ref")), bytes(" 2 \r\nEx 1:1|c|\r\n"), 5000);
        QVERIFY(!saves.isPending());
        // What the delayed save wrote is what the exit save writes.
        QVERIFY(catalogue.SaveRefs());
        QCOMPARE(m_data->readFile(QStringLiteral("Gn.ref")), bytes(" 2 \r\nEx 1:1|c|\r\n"));
    }

    void aKillDuringTheDelayedSavesLeavesAWholeFile()
    {
        for (int round = 0; round < 12; ++round) {
            QProcess saver;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // The child works in this test's directory, and every round saves over the file the
            // round before left.
            env.insert(QLatin1String(kSaverDirVariable), m_data->path());
            saver.setProcessEnvironment(env);
            saver.start(QCoreApplication::applicationFilePath(), QStringList());
            QVERIFY(saver.waitForStarted());
            // The child prints only after its first save is complete, so Gn.ref exists whenever
            // the kill comes.
            QVERIFY(saver.waitForReadyRead(10000));
            // Varies the moment of the kill between 1 and 38 ms without repeating one: round 5
            // waits 1 + 35 = 36 ms, round 6 waits 1 + 42 % 40 = 3 ms.
            QTest::qWait(1 + round * 7 % 40);
            saver.kill();
            // The file is read only once the child has ended and can no longer change it.
            QVERIFY(saver.waitForFinished());
            QVERIFY2(isAWholeSave(m_data->readFile(QStringLiteral("Gn.ref"))), qPrintable(QString::number(round)));
        }
    }

    void editorLineBreaks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("note");
        QTest::newRow("newline") << QStringLiteral("a\nb") << QStringLiteral("a\r\nb");
        // QTextDocument separates paragraphs with U+2029 and marks a line break within a paragraph
        // with U+2028, so both can turn up in text taken from an editor.
        QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b") << QStringLiteral("a\r\nb");
        QTest::newRow("line separator") << QStringLiteral("a\u2028b") << QStringLiteral("a\r\nb");
        // The pair is one break. Replacing CR and LF separately would put an empty line between a
        // and b.
        QTest::newRow("pasted CR LF") << QStringLiteral("a\r\nb") << QStringLiteral("a\r\nb");
        QTest::newRow("lone CR") << QStringLiteral("a\rb") << QStringLiteral("a\r\nb");
        QTest::newRow("trailing break") << QStringLiteral("a\n") << QStringLiteral("a\r\n");
    }

    void editorLineBreaks()
    {
        QFETCH(QString, typed);
        QTEST(Notes::fromEditor(typed), "note");
    }
};

// The saver the kill test runs in a child process: Genesis 1's cross
// references change again and again, each change saved by the delayed save.
int runSaver(const QString &dataDir)
{
    Catalogue catalogue(dataDir);
    catalogue.book(1).ReadChapters();
    BookSaves saves(catalogue);
    // With no delay a save is due as soon as events are processed, so the child spends its time
    // writing and a kill has a good chance to hit a write.
    saves.setRefsDelayMs(0);
    for (int i = 0;; ++i) {
        catalogue.book(1).chapters().Item(1).setXRef(savedValue(i));
        saves.refsChanged(1);
        // Waits for each save before making the next change. Without this, changes would pile up
        // into one save and the event loop that runs it would never get a turn.
        while (saves.isPending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (i == 0) {
            std::fputs("saving\n", stdout);
            // Output to a pipe is buffered, so without the flush the parent would not see the line
            // and would run into its time limit.
            std::fflush(stdout);
        }
    }
}

// Written by hand instead of with QTEST_MAIN because the choice of role has to come before any
// test runs. The application object is made first, as the delayed saves of both roles need its
// event loop.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString saverDir = qEnvironmentVariable(kSaverDirVariable);
    if (!saverDir.isEmpty())
        return runSaver(saverDir);
    TestCrossReferences test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crossreferences.moc"
