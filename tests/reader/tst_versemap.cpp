/*
 * Checks that verse positions in a pane's text come out the same by two routes: scanning the
 * finished text with VerseMap's constructor, and reading the formatter's lines with
 * VerseMap::fromLines(). The data rows of fromLines() format a chapter as Latin or English, bring
 * the line breaks to the pane's form and compare both maps, or check that the quick route refuses.
 * The rows of starts() pin down the scan itself with hand-counted positions, and lookups() covers
 * the questions asked of a finished map. Maps are compared through a text form, so a failure shows
 * the positions side by side.
 */
#include "reader/VerseMap.h"
#include "store/LatinFormatter.h"

#include <QTest>

// Where the verses of a pane's text begin, in both layouts.
class TestVerseMap : public QObject
{
    Q_OBJECT

private:
    // "verse@position" for every verse found, in order.
    static QString starts(const VerseMap &map)
    {
        QStringList found;
        for (int verse = 1; verse <= 200; ++verse) {
            // Position 0 is a real start, so a missing verse is told by a negative answer and not
            // by zero.
            if (const int at = map.startOf(verse); at >= 0)
                found << QStringLiteral("%1@%2").arg(verse).arg(at);
        }
        return found.join(QLatin1Char(' '));
    }

    // The text as a pane gives it back: every line break one character.
    static QString asInPane(QString text)
    {
        // The pair has to be replaced first. "1 a\r\n2" then becomes "1 a\n2" with verse 2 at 4;
        // taking lone CRs first would make two breaks of the pair and move it to 5.
        return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }

private Q_SLOTS:
    // Read at the start of each verse line, the map is the one read from
    // the whole text; a line that does not begin with its number leaves it
    // to that reading.
    void fromLines_data()
    {
        QTest::addColumn<QString>("chapter");
        QTest::addColumn<bool>("Paragraphs");
        QTest::addColumn<bool>("english");
        QTest::addColumn<bool>("taken");

        const QString psalm = QStringLiteral(
            "1 Alleluja./ <Aleph> Beati/ immaculati\r\n2 Beati qui\\\r\n3 Non enim/ qui\r\n4 Tu mandasti");
        QTest::newRow("a verse a line") << psalm << false << false << true;
        QTest::newRow("paragraphs and poetry") << psalm << true << false << true;
        QTest::newRow("numbers of two digits") << QStringLiteral("9 a\r\n10 b\r\n11 c") << true << false << true;
        QTest::newRow("English") << QStringLiteral("1 Blessed\r\n2 Blessed are\r\n3 For") << false << true << true;
        // Only the second break ends a verse here. In the pane the text is "1 a\nb\n2 c", so verse
        // 2 stands at 6.
        QTest::newRow("a lone CR in a verse") << QStringLiteral("1 a\rb\r\n2 c") << false << true << true;
        QTest::newRow("a verse without words") << QStringLiteral("1 a\r\n2\r\n3 c") << false << true << true;
        QTest::newRow("one verse") << QStringLiteral("1 a") << true << false << true;
        // Nothing to read still counts as taken, so the map's earlier content must be gone
        // afterwards.
        QTest::newRow("empty") << QString() << false << true << true;
        QTest::newRow("a line without its number") << QStringLiteral("1 a\r\nb\r\n3 c") << false << true << false;
        QTest::newRow("a heading before the number") << QStringLiteral("1 a\r\n<Beth> 2 b") << true << false << false;
        QTest::newRow("numbers going back") << QStringLiteral("1 a\r\n3 b\r\n2 c") << false << true << false;
        // Refused only because the text runs on: with a line for each verse, a gap in the numbers
        // is allowed, as the starts() rows show.
        QTest::newRow("running text skips a verse") << QStringLiteral("1 a\r\n3 b") << true << false << false;
        QTest::newRow("a number not alone") << QStringLiteral("1 a\r\n2x b") << false << true << false;
    }

    void fromLines()
    {
        QFETCH(QString, chapter);
        QFETCH(bool, Paragraphs);
        QFETCH(bool, english);
        QFETCH(bool, taken);
        LatinStyle style;
        style.Paragraphs = Paragraphs;
        // The style reaches the Latin formatter alone, so the Paragraphs column has no effect on
        // English rows.
        const PaneText pane = english ? englishPaneText(chapter) : latinPaneText(chapter, style);
        const VerseMap scanned(asInPane(pane.text));
        // The map starts with a content of its own, verse 7 at 0, so that a refusal can be seen to
        // leave it untouched.
        VerseMap map(QStringLiteral("7 left alone"));
        QCOMPARE(VerseMap::fromLines(pane, &map), taken);
        if (!taken) {
            QCOMPARE(starts(map), QStringLiteral("7@0"));
            return;
        }
        QCOMPARE(starts(map), starts(scanned));
        // The last verse runs to the end of the text as the pane counts it.
        if (const QList<int> verses = map.verses(); !verses.isEmpty())
            QCOMPARE(map.endOf(verses.last()), scanned.endOf(verses.last()));
    }

    void starts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("one verse a line")
            << QStringLiteral("1 In principio\n2 Terra autem\n3 Dixitque") << QStringLiteral("1@0 2@15 3@29");
        QTest::newRow("heading after the number")
            << QStringLiteral("1 ALEPH.  Beati\n2 BETH.  In quo") << QStringLiteral("1@0 2@16");
        QTest::newRow("paragraphs run on")
            << QStringLiteral("1 Beati immaculati 2 Beati qui 3 Non enim") << QStringLiteral("1@0 2@19 3@31");
        // A start is the place of the digit, not of the space before it: eight characters, two
        // breaks and a space put verse 2 at 11.
        QTest::newRow("a paragraph begins with a space")
            << QStringLiteral("1 Beati.\n\n 2 In quo corrigit") << QStringLiteral("1@0 2@11");
        QTest::newRow("poetry lines begin with words")
            << QStringLiteral("1 Beati\nqui ambulant 2 Beati\nqui") << QStringLiteral("1@0 2@21");
        // Within a line only the number that follows the last verse counts. After 1 the scan waits
        // for 2, so the 3 at position 7 is passed over and 2 is found at 15.
        QTest::newRow("a number in the words is not the next verse")
            << QStringLiteral("1 anno 3 regni 2 et") << QStringLiteral("1@0 2@15");
        QTest::newRow("a line may skip verses")
            << QStringLiteral("1 A\n2 B\n5 E\n6 F") << QStringLiteral("1@0 2@4 5@8 6@12");
        // The 5 at position 8 is not the successor of 2 and is ignored; the 3 at 12 is still
        // accepted after it.
        QTest::newRow("running text may not skip")
            << QStringLiteral("1 A 2 B 5 E 3 C") << QStringLiteral("1@0 2@4 3@12");
        // Neither "2x" nor "2:" is followed by a space or the end, so verse 2 is the one at 4 + 5
        // + 5 = 14.
        QTest::newRow("a number must stand alone")
            << QStringLiteral("1 A\n2x B\n2: C\n2 D") << QStringLiteral("1@0 2@14");
        // The first verse need not be 1, but a later line with a lower number is passed over even
        // though it begins its line.
        QTest::newRow("numbers never go back") << QStringLiteral("3 C\n1 A\n4 D") << QStringLiteral("3@0 4@8");
        QTest::newRow("a verse without words at the end") << QStringLiteral("1 A\n2") << QStringLiteral("1@0 2@4");
        QTest::newRow("no verses") << QStringLiteral("Titulus sine numero") << QString();
        QTest::newRow("empty") << QString() << QString();
    }

    void starts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(VerseMap(text).isEmpty(), expected.isEmpty());
        QCOMPARE(starts(VerseMap(text)), expected);
    }

    void lookups()
    {
        // 1@1 2@9 3@23, a paragraph break before 3
        const QString text = QStringLiteral(" 1 Beati 2 Beati qui\n\n 3 Non");
        const VerseMap map(text);
        QCOMPARE(map.verseAt(0), 1); // before the first number: the first verse
        QCOMPARE(map.verseAt(1), 1);
        QCOMPARE(map.verseAt(8), 1);
        QCOMPARE(map.verseAt(9), 2);
        QCOMPARE(map.verseAt(21), 2); // the blank line still belongs to verse 2
        QCOMPARE(map.verseAt(1000), 3);

        QCOMPARE(map.firstVerseIn(0, 9), 1);
        // The end of the range is exclusive: verse 1 starts before 2 and verse 2 starts exactly at
        // 9, so no start lies inside and the answer is 0.
        QCOMPARE(map.firstVerseIn(2, 9), 0);
        QCOMPARE(map.firstVerseIn(2, 24), 2);
        QCOMPARE(map.firstVerseIn(10, 24), 3);

        // A verse ends where the next one starts, which leaves the blank line before verse 3
        // inside verse 2.
        QCOMPARE(map.endOf(1), 9);
        QCOMPARE(map.endOf(3), static_cast<int>(text.size()));
        QCOMPARE(map.startOf(4), -1);
        QCOMPARE(map.endOf(4), -1);

        const VerseMap none(QStringLiteral("Titulus"));
        QCOMPARE(none.verseAt(3), 0);
        QCOMPARE(none.firstVerseIn(0, 7), 0);
    }
};

QTEST_APPLESS_MAIN(TestVerseMap)
#include "tst_versemap.moc"
