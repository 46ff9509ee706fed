/*
 * Checks two things worked out from a result entry such as "Ps 118:1" without any window: how many
 * entries fall to each testament, and the text of the verse in the chosen language. The verse
 * tests write a small data directory, open a catalogue on it and ask for one entry. Latin text is
 * formatted as the reading pane would show it, and an entry that leads to no verse gives an empty
 * string.
 */
#include "Fixture.h"
#include "search/ResultEntries.h"
#include "store/Book.h"
#include "store/Catalogue.h"
#include "store/LatinFormatter.h"

#include <QTest>

// Lets the enum be used as a column type in the test table, and so must come before the first
// addColumn() and QFETCH with it.
Q_DECLARE_METATYPE(SearchLanguage)

// What a result entry tells besides its reference: its verse, its testament.
class TestResultEntries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void countsPerTestament()
    {
        // Gn, 2Mcc and Ps make three for the Old Testament, Mt and Apc two for the New. The
        // unknown "Xx", the lower-case "mt" and the empty entry count for neither, so book names
        // are matched by case.
        const TestamentCounts counts = countByTestament(
            {"Gn 1:1", "2Mcc 15:40", "Mt 1:1", "Apc 22:21", "Ps 118:1", "Xx 1:1", "mt 1:1", QString()});
        QCOMPARE(counts.oldTestament, 3);
        QCOMPARE(counts.newTestament, 2);
    }

    void verseText_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<SearchLanguage>("language");
        QTest::addColumn<bool>("IJ");
        QTest::addColumn<QString>("expected");

        const SearchLanguage latin = SearchLanguage::Latin;
        const SearchLanguage english = SearchLanguage::English;
        QTest::newRow("English as stored") << "Ps 118:2" << english << true << "Blessed are they <that> search.";
        // The heading <Aleph> becomes capitals with a full stop and two spaces, and the slash and
        // the final backslash of the stored line are dropped.
        QTest::newRow("Latin: heading and marks")
            << "Ps 118:1" << latin << true << "ALEPH.  Beati immaculati in via, qui ambulant";
        // With IJ off the stored "ejus" is shown as "eius". The square brackets are left out too.
        QTest::newRow("Latin: the pane's letters") << "Ps 118:2" << latin << false << "Beati qui scrutantur eius.";
        QTest::newRow("last verse of the chapter") << "Ps 118:3" << latin << true << "Non enim.";
        QTest::newRow("first chapter") << "Ps 1:1" << english << true << "Blessed is the man.";
        // From here on the verse, the chapter, the files or the book itself is missing, and each
        // case gives an empty string.
        QTest::newRow("verse beyond the chapter") << "Ps 118:4" << latin << true << QString();
        QTest::newRow("chapter beyond the book") << "Ps 150:1" << latin << true << QString();
        QTest::newRow("book without files") << "Gn 1:1" << latin << true << QString();
        QTest::newRow("no book") << "Xx 1:1" << latin << true << QString();
    }

    void verseText()
    {
        QFETCH(QString, entry);
        QFETCH(SearchLanguage, language);
        QFETCH(bool, IJ);
        QFETCH(QString, expected);

        DataDirFixture data;
        QStringList latin;
        QStringList english;
        // Fills chapters 1 to 117 with one verse each, so that the chapter under test really is
        // the 118th. The book ends there, which puts "Ps 150:1" beyond it.
        for (int c = 1; c <= 117; ++c) {
            latin << QStringLiteral("%1:1 Beatus vir.").arg(c);
            english << QStringLiteral("%1:1 Blessed is the man.").arg(c);
        }
        latin << "118:1 <Aleph> Beati immaculati in via,/ qui ambulant\\"
              << "118:2 Beati qui scrutantur [ejus.]"
              << "118:3 Non enim.";
        english << "118:1 ALEPH. Blessed are the undefiled."
                << "118:2 Blessed are they <that> search."
                << "118:3 For they.";
        data.writeBook(QStringLiteral("Ps"), latin, english);
        Catalogue catalogue(data.path());
        LatinStyle style;
        style.IJ = IJ;
        style.Paragraphs = true; // a single verse is shown without its paragraph break

        QCOMPARE(resultVerseText(catalogue, entry, language, style), expected);
    }

    void readsTheBookOnlyWhenAsked()
    {
        DataDirFixture data;
        data.writeGeneratedBook(QStringLiteral("Mt"), {3});
        Catalogue catalogue(data.path());
        // Asking the catalogue for a book does not read it in full; the request for a verse below
        // does.
        QVERIFY(!catalogue.book(47).AllRead());
        QCOMPARE(resultVerseText(catalogue, "Mt 1:2", SearchLanguage::English, {}), QStringLiteral("English 1:2 word"));
        QVERIFY(catalogue.book(47).AllRead());
    }
};

QTEST_APPLESS_MAIN(TestResultEntries)
#include "tst_resultentries.moc"
