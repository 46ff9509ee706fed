#include "reader/FirstPassagePaint.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTextBrowser>

// The start's end (the start-up trace, the window icon) waits for the first
// paint of a view that shows the passage.
class TestFirstPassagePaint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void waitsForAPaintWithText()
    {
        QWidget window;
        auto *pane = new QPlainTextEdit(&window);
        pane->resize(200, 100);
        int calls = 0;
        FirstPassagePaint first({pane}, [&calls] { ++calls; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(50);
        QCOMPARE(calls, 0); // drawn, but empty

        pane->setPlainText(QStringLiteral("1 In principio creavit Deus"));
        QTRY_COMPARE(calls, 1);
        QVERIFY(first.done());
        first.startDone();
        pane->setPlainText(QStringLiteral("2 Terra autem"));
        QTest::qWait(50);
        QCOMPARE(calls, 1);
    }

    // A book without text: once the start is over, the next paint counts.
    void anEmptyViewCountsOnceTheStartIsOver()
    {
        QWidget window;
        auto *pane = new QPlainTextEdit(&window);
        pane->resize(200, 100);
        int calls = 0;
        FirstPassagePaint first({pane}, [&calls] { ++calls; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(50);
        QCOMPARE(calls, 0);
        first.startDone();
        QTRY_COMPARE(calls, 1);
    }

    // Whichever view shows the passage: the hidden panes do not count.
    void theViewThatIsShown()
    {
        QWidget window;
        auto *pane = new QPlainTextEdit(&window);
        auto *aligned = new QTextBrowser(&window);
        pane->setPlainText(QStringLiteral("1 In principio"));
        pane->hide();
        int calls = 0;
        FirstPassagePaint first({pane, aligned}, [&calls] { ++calls; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(50);
        QCOMPARE(calls, 0);
        aligned->setPlainText(QStringLiteral("1 In principio"));
        QTRY_COMPARE(calls, 1);
    }
};

QTEST_MAIN(TestFirstPassagePaint)
#include "tst_firstpassagepaint.moc"
