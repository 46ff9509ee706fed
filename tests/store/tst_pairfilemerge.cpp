/*
 * Tests how changes from two runs of the program on one data directory are brought together when
 * notes are saved. The first tests call mergePairValues() on small maps from chapter to text, with
 * the state both sides started from as the base. The others open two Catalogue objects on one
 * directory to stand for the two runs: both read, one saves, and the other's save then has to find
 * the changed file and merge it. That order matters, since a run that reads after the other's save
 * has nothing to merge.
 */
#include "Fixture.h"
#include "store/Book.h"
#include "store/Catalogue.h"
#include "store/PairFileMerge.h"

#include <QDir>
#include <QTest>

namespace {

// "1=a;3=c" for chapter 1 "a" and chapter 3 "c".
PairValues values(const QString &text)
{
    PairValues result;
    for (const QString &pair : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        result[pair.left(equals).toInt()] = pair.mid(equals + 1);
    }
    return result;
}

} // namespace

// Two runs on one data directory each change a book's notes: what the one
// saved first is merged into the other's save, chapter by chapter.
class TestPairFileMerge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A chapter that only one side changed from the base takes that side's value. If both changed
    // it to different texts, ours is kept and the chapter number is listed as a conflict.
    void chapterByChapter_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("ours");
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QString>("merged");
        QTest::addColumn<QList<int>>("conflicts");
        QTest::newRow("each side a chapter of its own") << "1=a"
                                                        << "1=a;2=o"
                                                        << "1=a;3=t"
                                                        << "1=a;2=o;3=t" << QList<int>();
        QTest::newRow("theirs changed one ours left") << "1=a;2=b"
                                                      << "1=a;2=o"
                                                      << "1=t;2=b"
                                                      << "1=t;2=o" << QList<int>();
        // Chapter 1 is in the base and in ours but gone from theirs. That counts as a change by
        // theirs, so it must not come back from our copy.
        QTest::newRow("theirs emptied one ours left") << "1=a;2=b"
                                                      << "1=a;2=o"
                                                      << "2=b"
                                                      << "2=o" << QList<int>();
        QTest::newRow("ours emptied one theirs left") << "1=a;2=b"
                                                      << "2=b"
                                                      << "1=a;2=b;3=t"
                                                      << "2=b;3=t" << QList<int>();
        QTest::newRow("both made the same change") << "1=a"
                                                   << "1=x"
                                                   << "1=x"
                                                   << "1=x" << QList<int>();
        // The two chapters are settled separately: chapter 1 was changed by both and is a
        // conflict, while chapter 2 was changed by theirs alone and is taken over.
        QTest::newRow("both changed one chapter") << "1=a;2=b"
                                                  << "1=o;2=b"
                                                  << "1=t;2=t"
                                                  << "1=o;2=t" << QList<int> {1};
        // With no base entry, two different new notes are a conflict as well.
        QTest::newRow("both wrote a new note") << ""
                                               << "3=o"
                                               << "3=t"
                                               << "3=o" << QList<int> {3};
    }

    void chapterByChapter()
    {
        QFETCH(QString, base);
        QFETCH(QString, ours);
        QFETCH(QString, theirs);
        QFETCH(QString, merged);
        QFETCH(QList<int>, conflicts);
        const PairMerge merge = mergePairValues(values(base), values(ours), values(theirs));
        QCOMPARE(merge.values, values(merged));
        QCOMPARE(merge.conflicts, conflicts);
    }

    void aValueMergeSettlesAChapterBothChanged()
    {
        // The function passed in gets our text second and their text third. It joins "ao" and "at"
        // to "aoat", and a chapter settled this way isn't listed as a conflict.
        const PairMerge merge = mergePairValues(values("1=a"), values("1=ao"), values("1=at"),
            [](const QString &, const QString &o, const QString &t) { return std::optional<QString>(o + t); });
        QCOMPARE(merge.values, values("1=aoat"));
        QVERIFY(merge.conflicts.isEmpty());
    }

    void twoRunsKeepEachOthersNotes()
    {
        DataDirFixture dir;
        dir.writeGeneratedBook(QStringLiteral("Gn"), {2, 2, 2});
        // Chapter 3 starts with a note both runs will have read, so that B's emptying of it can be
        // told from a note that never existed.
        dir.writeFile(QStringLiteral("Gn.not"), " 3 \r\nold\r\n");
        Catalogue first(dir.path());
        Catalogue second(dir.path());
        clsBook &a = first.book(1);
        clsBook &b = second.book(1);
        // Both have to read before either saves, so that they start from the same base.
        a.ReadChapters();
        b.ReadChapters();

        a.chapters().Item(1).setNote(QStringLiteral("from A\r\nline 2"));
        QString error;
        QVERIFY2(a.saveNotesIfChanged(&error), qPrintable(error));
        b.chapters().Item(2).setNote(QStringLiteral("from B"));
        // An empty note removes the chapter's entry from the file on saving. A left chapter 3
        // alone, so B's removal stands.
        b.chapters().Item(3).setNote(QString());
        SaveNotice notice;
        QVERIFY2(b.saveNotesIfChanged(&error, &notice), qPrintable(error));

        // The line break inside the note is stored as the byte 0xFE, which keeps a note on one
        // line of the file.
        QCOMPARE(dir.readFile(QStringLiteral("Gn.not")), QByteArray(" 1 \r\nfrom A\xfeline 2\r\n 2 \r\nfrom B\r\n"));
        QVERIFY(notice.merged);
        QVERIFY(notice.conflict.isEmpty());
        // The merge reaches B's chapters in memory too, with the line break restored, and not just
        // the file.
        QCOMPARE(b.chapters().Item(1).Note(), QStringLiteral("from A\r\nline 2"));
        // A merge without a conflict leaves no other file beside the notes.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList {"Gn.not"});

        // A's next save finds B's and keeps it too.
        a.chapters().Item(1).setNote(QStringLiteral("from A again"));
        // Chapter 1 is no conflict, as B wrote it back just as A had saved it. A's save takes over
        // B's chapter 2 and also keeps chapter 3 removed.
        QVERIFY2(a.saveNotesIfChanged(&error), qPrintable(error));
        QCOMPARE(dir.readFile(QStringLiteral("Gn.not")), QByteArray(" 1 \r\nfrom A again\r\n 2 \r\nfrom B\r\n"));
    }

    void aChapterBothChangedKeepsTheOtherFileBeside()
    {
        DataDirFixture dir;
        dir.writeGeneratedBook(QStringLiteral("Gn"), {2, 2});
        Catalogue first(dir.path());
        Catalogue second(dir.path());
        first.book(1).ReadChapters();
        second.book(1).ReadChapters();
        first.book(1).chapters().Item(1).setNote(QStringLiteral("A's"));
        QVERIFY(first.book(1).saveNotesIfChanged());
        second.book(1).chapters().Item(1).setNote(QStringLiteral("B's"));
        second.book(1).chapters().Item(2).setNote(QStringLiteral("B's too"));
        SaveNotice notice;
        QString error;
        // A conflict doesn't make the save fail: it returns true, and the notice carries the path
        // of the file that keeps the other run's notes.
        QVERIFY2(second.book(1).saveNotesIfChanged(&error, &notice), qPrintable(error));

        QCOMPARE(notice.conflict, dir.filePath(QStringLiteral("Gn.not.conflict")));
        QCOMPARE(dir.readFile(QStringLiteral("Gn.not.conflict")), QByteArray(" 1 \r\nA's\r\n"));
        // The saving run's own text wins in the notes file, and its chapter 2, which the other run
        // hadn't touched, is written along with it.
        QCOMPARE(dir.readFile(QStringLiteral("Gn.not")), QByteArray(" 1 \r\nB's\r\n 2 \r\nB's too\r\n"));

        // Written now: the next save of the same run has nothing to merge.
        second.book(1).chapters().Item(2).setNote(QString());
        // The notice still holds the conflict from the save before, so the empty value below also
        // shows that a save resets it.
        QVERIFY(second.book(1).saveNotesIfChanged(&error, &notice));
        QVERIFY(notice.conflict.isEmpty());
        QCOMPARE(dir.readFile(QStringLiteral("Gn.not")), QByteArray(" 1 \r\nB's\r\n"));
    }

    void aRunWithoutChangesLeavesTheOtherRunsFile()
    {
        DataDirFixture dir;
        dir.writeGeneratedBook(QStringLiteral("Gn"), {2, 2});
        Catalogue idle(dir.path());
        idle.book(1).ReadChapters();
        // Written after the idle run has read, so its memory lacks these entries. Saving from
        // memory without a change would wipe them out, so both saves must succeed without writing.
        dir.writeFile(QStringLiteral("Gn.ref"), " 2 \r\nEx 1:1\xfe\xfe\r\n");
        dir.writeFile(QStringLiteral("Gn.not"), " 2 \r\nother\r\n");
        QVERIFY(idle.SaveRefs());
        QVERIFY(idle.book(1).saveNotesIfChanged());
        QCOMPARE(dir.readFile(QStringLiteral("Gn.ref")), QByteArray(" 2 \r\nEx 1:1\xfe\xfe\r\n"));
        QCOMPARE(dir.readFile(QStringLiteral("Gn.not")), QByteArray(" 2 \r\nother\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestPairFileMerge)
#include "tst_pairfilemerge.moc"
