/*
 * Records changes in an XRefUndo and takes them back as steps, then checks restore against a
 * catalogue generated on disk. The recording tests need no catalogue: begin opens an action,
 * changed hands in a chapter's earlier value, and takeNewest returns the steps last in, first out.
 * The restore test builds its step by hand, so it does not depend on the recording.
 */
#include "Fixture.h"
#include "store/Book.h"
#include "store/Catalogue.h"
#include "xref/XRefUndo.h"

#include <QTest>

// Which changes to cross references can be taken back, and what taking one
// back gives each chapter it touched.
class TestXRefUndo : public QObject
{
    Q_OBJECT

    // "book:chapter=value" for each chapter of a step.
    static QStringList chapters(const XRefUndo::Step &step)
    {
        QStringList out;
        for (const XRefUndo::ChapterValue &c : step.before)
            out << QStringLiteral("%1:%2=%3").arg(c.book).arg(c.chapter).arg(c.value);
        return out;
    }

private Q_SLOTS:
    void anActionKeepsEachChapterItChangedOnce()
    {
        XRefUndo undo;
        QVERIFY(!undo.canUndo());
        undo.changed(1, 1, "outside"); // no action going on: not kept
        QVERIFY(!undo.canUndo());

        undo.begin(1, 1);
        QVERIFY(!undo.canUndo());
        undo.changed(1, 1, "first");
        undo.changed(2, 2, "other end");
        undo.changed(1, 1, "second"); // the value from before the action stays
        QVERIFY(undo.canUndo());
        // An action without a change leaves no step. The second takeNewest below therefore returns
        // the action with "first", not an empty one.
        undo.begin(1, 1); // cancelled: changes nothing
        undo.begin(2, 1);
        undo.changed(2, 1, "later");

        std::optional<XRefUndo::Step> step = undo.takeNewest();
        QVERIFY(step);
        QCOMPARE(step->book, 2);
        QCOMPARE(step->chapter, 1);
        QCOMPARE(chapters(*step), QStringList {"2:1=later"});
        step = undo.takeNewest();
        QVERIFY(step);
        QCOMPARE(step->book, 1);
        QCOMPARE(chapters(*step), (QStringList {"1:1=first", "2:2=other end"}));
        QVERIFY(!undo.canUndo());
        QVERIFY(!undo.takeNewest());

        // After taking back, changes outside a new action are not kept.
        undo.changed(1, 1, "after");
        QVERIFY(!undo.canUndo());
    }

    void theNewestActionsAreKept()
    {
        QVERIFY(XRefUndo::kSteps >= 20);
        XRefUndo undo;
        const int extra = 5;
        // If kSteps were 20, this would make 25 actions holding "1" to "25". The first five fall
        // out, so the last one taken back holds "6", which is extra + 1.
        for (int i = 1; i <= XRefUndo::kSteps + extra; ++i) {
            undo.begin(1, 1);
            undo.changed(1, 1, QString::number(i));
        }
        int taken = 0;
        QString oldest;
        while (const std::optional<XRefUndo::Step> step = undo.takeNewest()) {
            ++taken;
            oldest = step->before.first().value;
        }
        QCOMPARE(taken, XRefUndo::kSteps);
        QCOMPARE(oldest, QString::number(extra + 1));

        undo.begin(1, 1);
        undo.changed(1, 1, "x");
        undo.clear();
        QVERIFY(!undo.canUndo());
    }

    void restoringGivesEveryChapterItsValueBack()
    {
        DataDirFixture data;
        data.writeGeneratedBook(QStringLiteral("Gn"), {3, 3});
        data.writeGeneratedBook(QStringLiteral("Ex"), {2, 2});
        Catalogue catalogue(data.path());
        // Only book 1 is read here, so the entry for 2:2 makes restore reach a book whose chapters
        // are not loaded yet.
        catalogue.book(1).ReadChapters();
        catalogue.book(1).chapters().Item(1).setXRef(QStringLiteral("now"));
        catalogue.book(1).chapters().Item(2).setXRef(QStringLiteral("same"));

        // Two entries differ from the catalogue, 1:2 already has its value, and 1:9 names a
        // chapter the book lacks. The result lists changed books, not chapters: 1 and 2, once
        // each.
        XRefUndo::Step step {1, 1, {{1, 1, "before"}, {2, 2, "in a book not read yet"}, {1, 2, "same"}, {1, 9, "x"}}};
        QCOMPARE(XRefUndo::restore(catalogue, step), (QList<int> {1, 2}));
        QCOMPARE(catalogue.book(1).chapters().Item(1).XRef(), QStringLiteral("before"));
        QCOMPARE(catalogue.book(2).chapters().Item(2).XRef(), QStringLiteral("in a book not read yet"));
        QCOMPARE(catalogue.book(1).chapters().Item(2).XRef(), QStringLiteral("same"));
    }
};

QTEST_GUILESS_MAIN(TestXRefUndo)
#include "tst_xrefundo.moc"
