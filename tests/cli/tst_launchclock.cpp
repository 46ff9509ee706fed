/*
 * Checks how LaunchClock passes a start time in nanoseconds from one program to the next through
 * an environment variable. startFrom is tried as a plain function of the handed text and the
 * current time: a value it cannot accept makes it return now. takenOnce goes through the real
 * variable, handing over a start and then taking it twice.
 */
#include "cli/LaunchClock.h"

#include <QTest>

// The start handed from the launcher to the window: taken only when it can
// be this start's.
class TestLaunchClock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startFrom_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<qint64>("start");
        const qint64 now = qint64(5000) * 1000 * 1000 * 1000;
        QTest::newRow("30 ms before") << QByteArray::number(now - 30000000) << now << now - 30000000;
        QTest::newRow("just now") << QByteArray::number(now) << now << now;
        QTest::newRow("a minute before, the longest")
            << QByteArray::number(now - LaunchClock::kLongestLaunchNs) << now << now - LaunchClock::kLongestLaunchNs;
        // The limit is inclusive: kLongestLaunchNs back is accepted above, one nanosecond more
        // falls back to now.
        QTest::newRow("older: inherited") << QByteArray::number(now - LaunchClock::kLongestLaunchNs - 1) << now << now;
        QTest::newRow("later than now") << QByteArray::number(now + 1) << now << now;
        QTest::newRow("absent") << QByteArray() << now << now;
        QTest::newRow("not a number") << QByteArray("soon") << now << now;
        QTest::newRow("number and more") << QByteArray::number(now - 5) + "x" << now << now;
        QTest::newRow("negative") << QByteArray("-1") << now << now;
    }

    void startFrom()
    {
        QFETCH(QByteArray, value);
        QFETCH(qint64, now);
        QFETCH(qint64, start);
        QCOMPARE(LaunchClock::startFrom(value, now), start);
    }

    // The window takes the launcher's start and leaves nothing for the
    // programs it starts.
    void takenOnce()
    {
        const qint64 launched = LaunchClock::nowNs() - 20000000;
        LaunchClock::handOver(launched);
        QCOMPARE(LaunchClock::takeStart(), launched);
        QVERIFY(!qEnvironmentVariableIsSet(LaunchClock::kVariable));
        const qint64 before = LaunchClock::nowNs();
        const qint64 own = LaunchClock::takeStart();
        // With the variable gone, takeStart can only read the clock itself, so its value lies
        // between the two readings around it.
        QVERIFY(own >= before && own <= LaunchClock::nowNs());
    }
};

QTEST_GUILESS_MAIN(TestLaunchClock)
#include "tst_launchclock.moc"
