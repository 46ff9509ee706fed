#include "reader/VerseMap.h"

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
            if (const int at = map.startOf(verse); at >= 0)
                found << QStringLiteral("%1@%2").arg(verse).arg(at);
        }
        return found.join(QLatin1Char(' '));
    }

private Q_SLOTS:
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
        QTest::newRow("a paragraph begins with a space")
            << QStringLiteral("1 Beati.\n\n 2 In quo corrigit") << QStringLiteral("1@0 2@11");
        QTest::newRow("poetry lines begin with words")
            << QStringLiteral("1 Beati\nqui ambulant 2 Beati\nqui") << QStringLiteral("1@0 2@21");
        QTest::newRow("a number in the words is not the next verse")
            << QStringLiteral("1 anno 3 regni 2 et") << QStringLiteral("1@0 2@15");
        QTest::newRow("a line may skip verses")
            << QStringLiteral("1 A\n2 B\n5 E\n6 F") << QStringLiteral("1@0 2@4 5@8 6@12");
        QTest::newRow("running text may not skip")
            << QStringLiteral("1 A 2 B 5 E 3 C") << QStringLiteral("1@0 2@4 3@12");
        QTest::newRow("a number must stand alone")
            << QStringLiteral("1 A\n2x B\n2: C\n2 D") << QStringLiteral("1@0 2@14");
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
        QCOMPARE(map.firstVerseIn(2, 9), 0);
        QCOMPARE(map.firstVerseIn(2, 24), 2);
        QCOMPARE(map.firstVerseIn(10, 24), 3);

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
