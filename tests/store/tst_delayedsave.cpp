#include "store/DelayedSave.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

// The delayed save against a writer that counts its calls and can be made to fail.
class TestDelayedSave : public QObject
{
    Q_OBJECT

    int m_writes = 0;
    bool m_fail = false;

    DelayedSave::Writer writer()
    {
        return [this](QString *error) {
            ++m_writes;
            if (m_fail)
                *error = QStringLiteral("/data/bookmarks: Permission denied");
            return !m_fail;
        };
    }

private Q_SLOTS:
    void init()
    {
        m_writes = 0;
        m_fail = false;
    }

    void writesOnceAfterTheLastOfSeveralChanges()
    {
        DelayedSave save(writer());
        save.setDelayMs(50);
        for (int i = 0; i < 5; ++i) {
            save.changed();
            QTest::qWait(10);
        }
        QCOMPARE(m_writes, 0);
        QVERIFY(save.isPending());
        QTRY_COMPARE(m_writes, 1);
        QVERIFY(!save.isPending());
        QTest::qWait(100);
        QCOMPARE(m_writes, 1);
    }

    // Changes that come faster than the delay still reach the disk: no later
    // than the longest delay after the first one not yet written.
    void aSteadyStreamOfChangesIsWrittenByTheLongestDelay()
    {
        DelayedSave save(writer());
        save.setDelayMs(200);
        save.setLongestDelayMs(400);
        QElapsedTimer clock;
        clock.start();
        qint64 firstWrite = -1;
        while (clock.elapsed() < 1600) {
            save.changed();
            QTest::qWait(50);
            if (firstWrite < 0 && m_writes > 0)
                firstWrite = clock.elapsed();
        }
        // The quiet delay never passed; the longest one did, more than once
        // (a coarse timer may fire up to 5 % early).
        QVERIFY2(firstWrite >= 380 && firstWrite < 1100, qPrintable(QString::number(firstWrite)));
        QVERIFY2(m_writes >= 2 && m_writes <= 4, qPrintable(QString::number(m_writes)));
        QTRY_VERIFY(!save.isPending());
    }

    void flushWritesOnlyWhatIsPending()
    {
        DelayedSave save(writer());
        QVERIFY(save.flush());
        QCOMPARE(m_writes, 0);
        save.changed();
        QVERIFY(save.flush());
        QCOMPARE(m_writes, 1);
        // The timer was stopped by the flush: no second write follows.
        QTest::qWait(save.delayMs() + 100);
        QCOMPARE(m_writes, 1);
    }

    void aFailureIsAnnouncedOnceAndKeepsTheChangePending()
    {
        DelayedSave save(writer());
        QSignalSpy failed(&save, &DelayedSave::failed);
        QSignalSpy recovered(&save, &DelayedSave::recovered);
        m_fail = true;
        save.changed();
        QVERIFY(!save.flush());
        save.changed();
        QVERIFY(!save.flush());
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.first().first().toString(), QStringLiteral("/data/bookmarks: Permission denied"));
        QVERIFY(save.isPending());
        QVERIFY(save.isFailing());

        m_fail = false;
        QVERIFY(save.flush());
        QCOMPARE(recovered.count(), 1);
        QVERIFY(!save.isPending());
        QVERIFY(!save.isFailing());

        // A new failure after a good write is announced again.
        m_fail = true;
        save.changed();
        QVERIFY(!save.flush());
        QCOMPARE(failed.count(), 2);
    }
};

QTEST_GUILESS_MAIN(TestDelayedSave)
#include "tst_delayedsave.moc"
