/*
 * Checks addToHistory, which changes a list in place: the entry goes to the front, leaves its
 * former place if it was listed, and the list is cut to twenty.
 */
#include "lists/History.h"

#include <QTest>

class TestHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addToHistory_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("empty") << QStringList {} << "Gn 1:1" << QStringList {"Gn 1:1"};
        QTest::newRow("newest first") << QStringList {"Gn 1:1"} << "Ex 3:14" << QStringList {"Ex 3:14", "Gn 1:1"};
        QTest::newRow("fifth moves to top") << QStringList {"A 1:1", "B 1:1", "C 1:1", "D 1:1", "E 1:1",
            "F 1:1"} << "E 1:1" << QStringList {"E 1:1", "A 1:1", "B 1:1", "C 1:1", "D 1:1", "F 1:1"};
        QTest::newRow("already on top") << QStringList {"Gn 1:1", "Ex 1:1"} << "Gn 1:1"
                                        << QStringList {"Gn 1:1", "Ex 1:1"};
        QTest::newRow("exact text only") << QStringList {"Gn 1:1"} << "Gn 1:10" << QStringList {"Gn 1:10", "Gn 1:1"};
    }

    // The free function is called with a leading :: because this method of the same name would
    // hide it.
    void addToHistory()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, entry);
        QFETCH(QStringList, after);
        ::addToHistory(before, entry);
        QCOMPARE(before, after);
    }

    void keepsAtMostTwentyDroppingTheOldest()
    {
        QStringList history;
        for (int v = 1; v <= 21; ++v)
            ::addToHistory(history, QStringLiteral("Gn 1:%1").arg(v));
        // Twenty-one different entries went in, so Gn 1:1 fell out and 1:21 down to 1:2 remain.
        QCOMPARE(history.size(), 20);
        QCOMPARE(history.first(), QStringLiteral("Gn 1:21"));
        QCOMPARE(history.last(), QStringLiteral("Gn 1:2"));
        // Showing an entry already listed does not drop the oldest.
        ::addToHistory(history, QStringLiteral("Gn 1:2"));
        // Gn 1:2 was last and moved to the front, so Gn 1:3 is now the oldest.
        QCOMPARE(history.size(), 20);
        QCOMPARE(history.last(), QStringLiteral("Gn 1:3"));
    }
};

QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
