/*
 * Checks how passage texts become book, chapter and verse numbers, and how verseRefText writes
 * them back. The data slots fill tables that the slot of the same name reads row by row; ref()
 * builds the expected values, and the toString specialisation prints them when a comparison fails.
 * Unreadable parts show as -1 for the book and 0 for the chapter or verse, so an unknown book does
 * not discard the numbers after it.
 */
#include "store/Catalogue.h"
#include "store/PassageRef.h"

#include <QTest>

#include <limits>

// Table columns hold their values by meta type, so PassageRef has to be known as one.
Q_DECLARE_METATYPE(PassageRef)

namespace {

PassageRef ref(int book, int chapter, int verse)
{
    return PassageRef {book, chapter, verse};
}

} // namespace

namespace QTest {
template<> char *toString(const PassageRef &r)
{
    // QTest frees the returned text with delete[], hence qstrdup rather than a pointer into the
    // temporary QByteArray.
    return qstrdup(QByteArray("(" + QByteArray::number(r.book) + ", " + QByteArray::number(r.chapter) + ", "
        + QByteArray::number(r.verse) + ")"));
}
} // namespace QTest

class TestPassageRef : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parsePassage_data();
    void parsePassage();
    void passageList_data();
    void passageList();
    void verseRefTextReadsBack();
};

void TestPassageRef::parsePassage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<PassageRef>("expected");
    const int max = std::numeric_limits<int>::max();
    QTest::newRow("verse") << QStringLiteral("Gn 1:1") << ref(1, 1, 1);
    QTest::newRow("digit book") << QStringLiteral("1Cor 13:4") << ref(53, 13, 4);
    QTest::newRow("three digits") << QStringLiteral("Ps 118:105") << ref(21, 118, 105);
    QTest::newRow("range") << QStringLiteral("Ps 22:3-9") << ref(21, 22, 3);
    QTest::newRow("range across chapters") << QStringLiteral("Gn 1:1-2:5") << ref(1, 1, 1);
    // The 4 belongs to the end of the range, so it must not become the verse, which stays 0.
    QTest::newRow("hyphen before colon") << QStringLiteral("Gn 1-3:4") << ref(1, 1, 0);
    QTest::newRow("reciprocal marker") << QStringLiteral("Jo 3:16*") << ref(50, 3, 16);
    QTest::newRow("verse without digits") << QStringLiteral("Gn 1:") << ref(1, 1, 0);
    QTest::newRow("chapter only") << QStringLiteral("Gn 1") << ref(1, 1, 0);
    QTest::newRow("book only") << QStringLiteral("Gn") << ref(1, 0, 0);
    QTest::newRow("spaces before chapter") << QStringLiteral("Gn   2:3") << ref(1, 2, 3);
    QTest::newRow("space after colon") << QStringLiteral("Gn 2: 3") << ref(1, 2, 3);
    QTest::newRow("chapter not a number") << QStringLiteral("Gn x:3") << ref(1, 0, 3);
    QTest::newRow("wrong case") << QStringLiteral("gn 1:1") << ref(-1, 1, 1);
    QTest::newRow("name") << QStringLiteral("Genesis 1:1") << ref(-1, 1, 1);
    QTest::newRow("no space") << QStringLiteral("Gn1:1") << ref(-1, 0, 1);
    QTest::newRow("empty") << QString() << ref(-1, 0, 0);
    // A number above the int range stops at the largest int instead of wrapping.
    QTest::newRow("huge number") << QStringLiteral("Sir 99999999999:1") << ref(26, max, 1);
    QTest::newRow("non-ASCII digit") << QStringLiteral("Gn \u0663:1") << ref(1, 0, 1);
}

void TestPassageRef::parsePassage()
{
    QFETCH(QString, text);
    QFETCH(PassageRef, expected);
    // The :: is needed because the slot of the same name hides the free function.
    QCOMPARE(::parsePassage(text), expected);
}

void TestPassageRef::passageList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<PassageRef>>("expected");
    const QList<PassageRef> gnEx {ref(1, 1, 1), ref(2, 3, 14)};
    QTest::newRow("spaced") << QStringLiteral("Gn 1:1 ; Ex 3:14") << gnEx;
    QTest::newRow("tight") << QStringLiteral("Gn 1:1;Ex 3:14") << gnEx;
    QTest::newRow("padded") << QStringLiteral("   Gn 1:1   ;   Ex 3:14  ") << gnEx;
    QTest::newRow("ranges") << QStringLiteral("Is 7:10-15 ; Lc 1:26-38")
                            << QList<PassageRef> {ref(27, 7, 10), ref(49, 1, 26)};
    QTest::newRow("one") << QStringLiteral("Apc 22:21") << QList<PassageRef> {ref(73, 22, 21)};
    // Each piece gives an entry, even an empty one: one semicolon, two entries.
    QTest::newRow("empty piece") << QStringLiteral("Gn 1:1 ;") << QList<PassageRef> {ref(1, 1, 1), ref(-1, 0, 0)};
    // Only spaces are trimmed; a tab stays part of the book token.
    QTest::newRow("tab") << QStringLiteral("\tGn 1:1") << QList<PassageRef> {ref(-1, 1, 1)};
}

void TestPassageRef::passageList()
{
    QFETCH(QString, text);
    QFETCH(QList<PassageRef>, expected);
    QCOMPARE(parsePassageList(text), expected);
}

void TestPassageRef::verseRefTextReadsBack()
{
    QCOMPARE(verseRefText(1, 1, 1), QStringLiteral("Gn 1:1"));
    QCOMPARE(verseRefText(53, 13, 4), QStringLiteral("1Cor 13:4"));
    QCOMPARE(verseRefText(21, 118, 105), QStringLiteral("Ps 118:105"));
    // 12 and 345 differ in digits and length, so a swapped chapter and verse would show for
    // whichever book fails.
    for (int book = 1; book <= kBookCount; ++book)
        QCOMPARE(::parsePassage(verseRefText(book, 12, 345)), ref(book, 12, 345));
}

QTEST_GUILESS_MAIN(TestPassageRef)
#include "tst_passageref.moc"
