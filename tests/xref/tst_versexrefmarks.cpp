/*
 * Stores entries for Mt 1 and Is 7 with the records of the verses they were made from, then
 * compares the marks of both chapters as text. The three calls to marksOf() share one catalogue,
 * and their order matters: Matthew is asked for while Isaias is unread, then Isaias, then Matthew
 * again with Isaias in memory. The first and third answers must be the same, whichever way the
 * linked chapter was looked up.
 */
#include "Fixture.h"
#include "SeparatedText.h"
#include "store/Book.h"
#include "store/Catalogue.h"
#include "xref/VerseXRefMarks.h"
#include "xref/XRefVerses.h"

#include <QTest>

namespace {

// "verse: reference - comment / ... ; verse: ..." for a table to compare.
QString described(const VerseXRefMarks &marks)
{
    // The part before the arrow is the line a reader sees, the part after it the place a click
    // goes to, as in "23: Is 7:14 – sign -> 27 7:14". A chapter without marks gives an empty
    // string.
    QStringList verses;
    for (auto it = marks.verses.cbegin(); it != marks.verses.cend(); ++it) {
        QStringList refs;
        for (const VerseXRef &ref : it.value())
            refs << QStringLiteral("%1 -> %2 %3:%4")
                        .arg(VerseXRefs::lineOf(ref))
                        .arg(ref.book)
                        .arg(ref.chapter)
                        .arg(ref.verse);
        verses << QStringLiteral("%1: %2").arg(it.key()).arg(refs.join(QStringLiteral(" / ")));
    }
    return verses.join(QStringLiteral("; "));
}

} // namespace

// Which verses of a chapter show a cross-reference mark, and what it lists:
// the entries made from a verse, and the entries of the linked chapters
// that name a verse here.
class TestVerseXRefMarks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void marks_data()
    {
        // Mt 1 and Is 7 as stored ("|" the separator), the verses their
        // entries were made from, the marks of each chapter.
        QTest::addColumn<QString>("matthew");
        QTest::addColumn<QString>("isaiah");
        QTest::addColumn<QByteArray>("recorded");
        QTest::addColumn<QString>("matthewMarks");
        QTest::addColumn<QString>("isaiahMarks");

        // Is 7 stores Mt 1:1*, but the record says the entry was made from verse 23, so the mark
        // at 14 shows and leads to Mt 1:23.
        QTest::newRow("made from a verse, with its reciprocal") << "Is 7:14|sign|"
                                                                << "Mt 1:1*|sign|" << bytes("Mt|1|23|Is 7:14|sign\r\n")
                                                                << QStringLiteral("23: Is 7:14 \u2013 sign -> 27 7:14")
                                                                << QStringLiteral("14: Mt 1:23 \u2013 sign -> 47 1:23");
        // Without a record Mt 1 has no verse to mark. Is 7:14 is still named by Matthew's entry,
        // so it is marked with the bare chapter and leads to verse 1.
        QTest::newRow("made before verses were kept")
            << "Is 7:14|sign|"
            << "Mt 1:1*|sign|" << QByteArray() << QString() << QStringLiteral("14: Mt 1 \u2013 sign -> 47 1:1");
        // Neither the reciprocal entry nor a record makes a mark by itself: the entry in Mt 1 has
        // to be there too.
        QTest::newRow("the reciprocal entry alone")
            << ""
            << "Mt 1:1*|sign|" << bytes("Mt|1|23|Is 7:14|sign\r\n") << QString() << QString();
        // Both entries are ordinary ones. The range 20-21 marks its first verse, and just the
        // entry with a record names the verse it came from.
        QTest::newRow("linked by an entry of its own")
            << "Is 7:14|a|"
            << "Mt 1:20-21|b|" << bytes("Is|7|3|Mt 1:20-21|b\r\n") << QStringLiteral("20: Is 7:3 \u2013 b -> 27 7:3")
            << QStringLiteral("3: Mt 1:20-21 \u2013 b -> 47 1:20; 14: Mt 1 \u2013 a -> 47 1:1");
        QTest::newRow("none") << ""
                              << "" << QByteArray() << QString() << QString();
        // Both chapters have 25 verses, so neither 99 nor 40 can carry a mark.
        QTest::newRow("verses the chapters lack")
            << "Is 7:40|far|"
            << "Mt 1:1*|far|" << bytes("Mt|1|99|Is 7:40|far\r\n") << QString() << QString();
        // The repeated Is 7:14 entry is listed once, and the entry without a comment has no dash.
        QTest::newRow("several from one verse, each once")
            << "Is 7:14|sign|Lc 1:31||Is 7:14|sign|"
            << "Mt 1:1*|sign|" << bytes("Mt|1|23|Is 7:14|sign\r\nMt|1|23|Lc 1:31|\r\n")
            << QStringLiteral("23: Is 7:14 \u2013 sign -> 27 7:14 / Lc 1:31 -> 49 1:31")
            << QStringLiteral("14: Mt 1:23 \u2013 sign -> 47 1:23");
        QTest::newRow("an entry naming no book") << "Xy 7:14|sign|"
                                                 << "" << bytes("Mt|1|23|Xy 7:14|sign\r\n") << QString() << QString();
        // One chapter plays both parts: verse 2 leads to 5, and 5 leads back to 2.
        QTest::newRow("to itself") << "Mt 1:5|self|"
                                   << "" << bytes("Mt|1|2|Mt 1:5|self\r\n")
                                   << QStringLiteral("2: Mt 1:5 \u2013 self -> 47 1:5; 5: Mt 1:2 \u2013 self -> 47 1:2")
                                   << QString();
    }

    void marks()
    {
        QFETCH(QString, matthew);
        QFETCH(QString, isaiah);
        QFETCH(QByteArray, recorded);
        DataDirFixture data;
        data.writeGeneratedBook(QStringLiteral("Mt"), {25});
        // Seven chapters are needed for Is 7 to exist, and the short ones before it just fill the
        // places.
        data.writeGeneratedBook(QStringLiteral("Is"), {22, 1, 1, 1, 1, 1, 25});
        data.writeGeneratedBook(QStringLiteral("Lc"), {80});
        // An empty column writes no .ref file at all, so these rows cover a missing file.
        if (!matthew.isEmpty())
            data.writeFile(QStringLiteral("Mt.ref"), " 1 \r\n" + bytes(qPrintable(matthew)) + "\r\n");
        if (!isaiah.isEmpty())
            data.writeFile(QStringLiteral("Is.ref"), " 7 \r\n" + bytes(qPrintable(isaiah)) + "\r\n");
        if (!recorded.isEmpty())
            data.writeFile(QLatin1String(XRefVerses::kFileName), recorded);
        Catalogue catalogue(data.path());
        XRefVerses verses(data.path());
        const int mt = ResolveBook(QStringLiteral("Mt"));
        const int is = ResolveBook(QStringLiteral("Is"));
        // Isaias is not read for Matthew's marks: its .ref file is looked at.
        const VerseXRefMarks ofMatthew = VerseXRefs::marksOf(catalogue, verses, mt, 1);
        // Marking a chapter must not load every linked book, so this has to be checked before
        // Isaias is asked for its own marks.
        QVERIFY(!catalogue.book(is).AllRead());
        QCOMPARE(ofMatthew.book, mt);
        QCOMPARE(ofMatthew.chapter, 1);
        QTEST(described(ofMatthew), "matthewMarks");
        // Matthew was read for its own marks; now Isaias is, and its linked
        // chapter is taken from memory.
        QTEST(described(VerseXRefs::marksOf(catalogue, verses, is, 7)), "isaiahMarks");
        QVERIFY(catalogue.book(is).AllRead());
        // Isaias's entries now come from the loaded book, and the result has to equal the first
        // one.
        QTEST(described(VerseXRefs::marksOf(catalogue, verses, mt, 1)), "matthewMarks");
    }

    void textOfAMark()
    {
        // The fields are reference, comment, book, chapter and verse. The text has one line per
        // reference and leaves the markup as it is.
        const QList<VerseXRef> refs {{QStringLiteral("Is 7:14"), QStringLiteral("<b>sign</b>"), 23, 7, 14},
            {QStringLiteral("Lc 1:31"), QString(), 49, 1, 31}};
        QCOMPARE(VerseXRefs::textOf(refs), QStringLiteral("Is 7:14 \u2013 <b>sign</b>\nLc 1:31"));
    }
};

QTEST_GUILESS_MAIN(TestVerseXRefMarks)
#include "tst_versexrefmarks.moc"
