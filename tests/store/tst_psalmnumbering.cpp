/*
 * Pins down the conversion between Vulgate and Hebrew psalm numbers, for single verses and for
 * whole psalms. Tables cover the places where psalms are split or joined, and a loop sends verses
 * through both conversions to show that one undoes the other. The remaining slots check the verse
 * counts of Hebrew psalms that end inside a Vulgate one, and the texts that show both numbers. A
 * last verse or a count of 0 means that the numbering sets no end of its own.
 */
#include "store/PsalmNumbering.h"

#include <QTest>

using namespace PsalmNumbering;

class TestPsalmNumbering : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void knownPairs_data();
    void knownPairs();
    void wholeHebrewPsalms_data();
    void wholeHebrewPsalms();
    void hebrewOfVulgate_data();
    void hebrewOfVulgate();
    void everyVulgateVerseComesBack();
    void hebrewPsalmsEndingInsideVulgateOnes();
    void citations_data();
    void citations();
};

void TestPsalmNumbering::knownPairs_data()
{
    QTest::addColumn<int>("vulgateChapter");
    QTest::addColumn<int>("vulgateVerse");
    QTest::addColumn<int>("hebrewChapter");
    QTest::addColumn<int>("hebrewVerse");
    QTest::newRow("same before the split") << 8 << 3 << 8 << 3;
    QTest::newRow("9 first half") << 9 << 21 << 9 << 21;
    // Hebrew 10 starts at Vulgate 9:22, so the verse drops by 21: 22 becomes 1 and 39 becomes 18.
    QTest::newRow("9 second half") << 9 << 22 << 10 << 1;
    QTest::newRow("9 last verse") << 9 << 39 << 10 << 18;
    QTest::newRow("10 is 11") << 10 << 1 << 11 << 1;
    QTest::newRow("22 is 23") << 22 << 1 << 23 << 1;
    QTest::newRow("50 is 51") << 50 << 3 << 51 << 3;
    QTest::newRow("112 is 113") << 112 << 9 << 113 << 9;
    QTest::newRow("113 first half") << 113 << 8 << 114 << 8;
    // The first eight verses go to Hebrew 114 and the rest drop by 8: 9 becomes 1 and 26 becomes
    // 18.
    QTest::newRow("113:9 is 115:1") << 113 << 9 << 115 << 1;
    QTest::newRow("113 last verse") << 113 << 26 << 115 << 18;
    QTest::newRow("114 opens 116") << 114 << 9 << 116 << 9;
    // Hebrew 116 joins Vulgate 114 and 115, so 115 continues after the 9 verses of 114: 1 + 9 =
    // 10.
    QTest::newRow("115 ends 116") << 115 << 1 << 116 << 10;
    QTest::newRow("115 last verse") << 115 << 10 << 116 << 19;
    QTest::newRow("116 is 117") << 116 << 2 << 117 << 2;
    QTest::newRow("145 is 146") << 145 << 10 << 146 << 10;
    QTest::newRow("146 opens 147") << 146 << 11 << 147 << 11;
    // The chapter number agrees but the verse does not: the 11 verses of Vulgate 146 come first,
    // so 1 becomes 12.
    QTest::newRow("147 ends 147") << 147 << 1 << 147 << 12;
    QTest::newRow("148 same") << 148 << 1 << 148 << 1;
    QTest::newRow("150 same") << 150 << 6 << 150 << 6;
}

void TestPsalmNumbering::knownPairs()
{
    QFETCH(int, vulgateChapter);
    QFETCH(int, vulgateVerse);
    QFETCH(int, hebrewChapter);
    QFETCH(int, hebrewVerse);
    const Verse vulgate {vulgateChapter, vulgateVerse};
    const Verse hebrew {hebrewChapter, hebrewVerse};
    QCOMPARE(hebrewFromVulgate(vulgate), hebrew);
    QCOMPARE(vulgateFromHebrew(hebrew), vulgate);
}

void TestPsalmNumbering::wholeHebrewPsalms_data()
{
    QTest::addColumn<int>("hebrew");
    QTest::addColumn<int>("firstChapter");
    QTest::addColumn<int>("firstVerse");
    QTest::addColumn<int>("lastChapter");
    QTest::addColumn<int>("lastVerse");
    QTest::newRow("9") << 9 << 9 << 1 << 9 << 21;
    QTest::newRow("10") << 10 << 9 << 22 << 9 << 0;
    QTest::newRow("23") << 23 << 22 << 1 << 22 << 0;
    QTest::newRow("114") << 114 << 113 << 1 << 113 << 8;
    QTest::newRow("115") << 115 << 113 << 9 << 113 << 0;
    QTest::newRow("116") << 116 << 114 << 1 << 115 << 0;
    QTest::newRow("147") << 147 << 146 << 1 << 147 << 0;
    QTest::newRow("150") << 150 << 150 << 1 << 150 << 0;
    // There is no psalm 151: the answer is zero in each field, not psalm 150.
    QTest::newRow("151") << 151 << 0 << 0 << 0 << 0;
}

void TestPsalmNumbering::wholeHebrewPsalms()
{
    QFETCH(int, hebrew);
    QFETCH(int, firstChapter);
    QFETCH(int, firstVerse);
    QFETCH(int, lastChapter);
    QFETCH(int, lastVerse);
    const Range range = vulgateOfHebrewPsalm(hebrew);
    // The extra parentheses keep the macro from taking the comma inside the braces as an argument
    // separator.
    QCOMPARE(range.first, (Verse {firstChapter, firstVerse}));
    QCOMPARE(range.last, (Verse {lastChapter, lastVerse}));
}

void TestPsalmNumbering::hebrewOfVulgate_data()
{
    QTest::addColumn<int>("vulgate");
    QTest::addColumn<QList<int>>("hebrew");
    QTest::addColumn<QString>("both");
    QTest::newRow("1") << 1 << QList<int> {1} << QStringLiteral("1");
    QTest::newRow("9") << 9 << QList<int> {9, 10} << QStringLiteral("9 (9\u201310)");
    QTest::newRow("22") << 22 << QList<int> {23} << QStringLiteral("22 (23)");
    QTest::newRow("113") << 113 << QList<int> {114, 115} << QStringLiteral("113 (114\u2013115)");
    QTest::newRow("114") << 114 << QList<int> {116} << QStringLiteral("114 (116)");
    QTest::newRow("115") << 115 << QList<int> {116} << QStringLiteral("115 (116)");
    QTest::newRow("146") << 146 << QList<int> {147} << QStringLiteral("146 (147)");
    // Only the number decides the text: Vulgate 147 is just the second part of Hebrew 147, yet no
    // bracket is added.
    QTest::newRow("147") << 147 << QList<int> {147} << QStringLiteral("147");
    QTest::newRow("148") << 148 << QList<int> {148} << QStringLiteral("148");
}

void TestPsalmNumbering::hebrewOfVulgate()
{
    QFETCH(int, vulgate);
    QFETCH(QList<int>, hebrew);
    QFETCH(QString, both);
    QCOMPARE(hebrewOfVulgatePsalm(vulgate), hebrew);
    QCOMPARE(bothNumbers(vulgate), both);
}

// Through Hebrew and back, every verse lands where it started. Vulgate 114
// and 146 end where the next Hebrew part begins (9 and 11 verses in the
// texts).
void TestPsalmNumbering::everyVulgateVerseComesBack()
{
    for (int psalm = 1; psalm <= 150; ++psalm) {
        // Hebrew 116:10 is Vulgate 115:1 and Hebrew 147:12 is Vulgate 147:1, so a verse past these
        // limits would have no Hebrew number of its own and could not come back.
        const int verses = psalm == 114 ? 9 : psalm == 146 ? 11 : 40;
        for (int verse = 1; verse <= verses; ++verse) {
            const Verse vulgate {psalm, verse};
            QCOMPARE(vulgateFromHebrew(hebrewFromVulgate(vulgate)), vulgate);
        }
    }
}

void TestPsalmNumbering::hebrewPsalmsEndingInsideVulgateOnes()
{
    QCOMPARE(hebrewVerseCount(9), 21);
    QCOMPARE(hebrewVerseCount(114), 8);
    // These end together with a Vulgate psalm, so there is no split to give a count.
    for (int psalm : {1, 10, 23, 115, 116, 147, 150})
        QCOMPARE(hebrewVerseCount(psalm), 0);
}

void TestPsalmNumbering::citations_data()
{
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("verse");
    QTest::addColumn<QString>("cited");
    QTest::newRow("numbers agree") << 1 << 1 << QStringLiteral("Ps 1:1");
    // With equal verse numbers only the psalm is doubled; once the verse differs, as below, the
    // bracket holds the full Hebrew chapter and verse.
    QTest::newRow("psalm differs") << 22 << 1 << QStringLiteral("Ps 22 (23):1");
    QTest::newRow("verse differs too") << 113 << 9 << QStringLiteral("Ps 113:9 (115:1)");
    QTest::newRow("joined psalm") << 147 << 1 << QStringLiteral("Ps 147:1 (147:12)");
}

void TestPsalmNumbering::citations()
{
    QFETCH(int, chapter);
    QFETCH(int, verse);
    QFETCH(QString, cited);
    QCOMPARE(citeBoth(QStringLiteral("Ps"), {chapter, verse}), cited);
}

QTEST_GUILESS_MAIN(TestPsalmNumbering)
#include "tst_psalmnumbering.moc"
