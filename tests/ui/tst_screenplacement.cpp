/*
 * Feeds window and screen rectangles to ScreenPlacement::fitted() and compares the rectangle it
 * returns. The screens are passed in as plain data, so no real display layout affects the result.
 */
#include "ui/ScreenPlacement.h"

#include <QTest>

// The rule that keeps windows on the screens, on made-up screen layouts.
class TestScreenPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fitted_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("expected");
        const QList<QRect> one {QRect(0, 0, 1920, 1080)};
        const QList<QRect> two {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
        const QList<QRect> panel {QRect(0, 32, 1920, 1048)}; // a panel along the top
        QTest::newRow("on the screen") << QRect(100, 50, 640, 480) << one << QRect(100, 50, 640, 480);
        // The window reaches to 2140, 220 pixels past the right edge, and is still left where it
        // is.
        QTest::newRow("partly off, title bar on") << QRect(1500, 50, 640, 480) << one << QRect(1500, 50, 640, 480);
        // The window is moved just far enough to fit: 1920 - 640 = 1280.
        QTest::newRow("far right") << QRect(143165577, 50, 640, 480) << one << QRect(1280, 50, 640, 480);
        QTest::newRow("far up and left") << QRect(-30584, -30584, 640, 480) << one << QRect(0, 0, 640, 480);
        // Ten pixels of the window are still on the screen, which is not enough, so it moves up to
        // 1080 - 480 = 600.
        QTest::newRow("title bar below the bottom") << QRect(100, 1070, 640, 480) << one << QRect(100, 600, 640, 480);
        QTest::newRow("title bar under the panel") << QRect(100, 10, 640, 480) << panel << QRect(100, 32, 640, 480);
        QTest::newRow("too wide and too tall") << QRect(0, 0, 66666, 48600) << one << QRect(0, 0, 1920, 1080);
        QTest::newRow("too large and off") << QRect(5000, 5000, 4000, 3000) << one << QRect(0, 0, 1920, 1080);
        QTest::newRow("across two screens") << QRect(1700, 100, 640, 480) << two << QRect(1700, 100, 640, 480);
        // The second screen ends at 1920 + 1280 = 3200, so the left edge becomes 3200 - 640 =
        // 2560.
        QTest::newRow("beyond the second screen") << QRect(4000, 100, 640, 480) << two << QRect(2560, 100, 640, 480);
        // The second screen is only 1024 high, hence 1024 - 480 = 544, though 1050 would lie
        // within the first.
        QTest::newRow("below the second screen") << QRect(2000, 1050, 640, 480) << two << QRect(2000, 544, 640, 480);
        QTest::newRow("clamped to its own screen") << QRect(2000, 0, 1600, 1100) << two << QRect(2000, 0, 1280, 1024);
        // With no screen to fit to, the rectangle comes back unchanged, even below the minimum of
        // 320 by 240.
        QTest::newRow("no screens") << QRect(-5, -5, 10, 10) << QList<QRect>() << QRect(-5, -5, 10, 10);
    }

    void fitted()
    {
        QFETCH(QRect, window);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, expected);
        QCOMPARE(ScreenPlacement::fitted(window, QSize(320, 240), screens), expected);
    }

    void neverBelowTheMinimum()
    {
        // A screen smaller than the window can be: the top left corner stays on it.
        const QRect r = ScreenPlacement::fitted(QRect(900, 900, 100, 100), QSize(800, 600), {QRect(0, 0, 640, 480)});
        // The minimum wins over the screen: 100 by 100 grows to 800 by 600 on a screen of 640 by
        // 480, placed at its origin.
        QCOMPARE(r, QRect(0, 0, 800, 600));
    }
};

QTEST_MAIN(TestScreenPlacement)
#include "tst_screenplacement.moc"
