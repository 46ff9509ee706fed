// The places of the windows across runs, on a real X server with a window
// manager that frames them: each comes back where the reader left it.
#include "Desktop.h"
#include "ReadingWindowTest.h"
#include "reader/ProgramWindows.h"
#include "settings/SettingsStore.h"
#include "ui/ScreenPlacement.h"
#include "ui/Twips.h"
#include "xref/FrmXRef.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A window's outer top-left corner, as the settings hold it, in pixels.
QPoint storedCorner(const QString &ini, const QString &top, const QString &left, const QWidget *window)
{
    // The store is opened for each call, so call this after exit() has saved the places. Text that
    // is no number reads as 0.
    SettingsStore store(ini);
    const QString section = QStringLiteral("Options");
    // The parameters name the top key first, but a point takes x first, so left and top change
    // places here.
    return {Twips::toPixelsX(window, store.text(section, left, {}).toInt()),
        Twips::toPixelsY(window, store.text(section, top, {}).toInt())};
}

// One pixel of difference on each axis is allowed, as places pass through twips and back: (100,50)
// matches (101,49) but not (102,50).
bool near(const QPoint &a, const QPoint &b)
{
    return std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1;
}

// Drags a window by its title bar, as the reader moves it.
bool moveByTitleBar(QWidget *window, const QPoint &by)
{
    // The title bar is the strip between the outer frame and the client area, so the window must
    // already be framed. With the frame at (100,100), 600 wide, and the client area starting at
    // 124, the grip is (160,112). A window 120 wide is gripped 40 pixels in, a third of its width.
    const QRect frame = ScreenPlacement::frameOf(window);
    const int titleHeight = window->geometry().top() - frame.top();
    const QPoint grip(frame.left() + std::min(60, frame.width() / 3), frame.top() + titleHeight / 2);
    return Desktop::dragTo(grip, grip + by);
}

} // namespace

// Runs the program eleven times on the same settings: once to move the windows and ten times to
// see them return. The corners measured in the first run are the reference for all later ones.
class tst_WindowPlaces : public ReadingWindowTest
{
    Q_OBJECT

private:
    // These accessors look the windows up at each call, because every run goes through
    // startProgram() again. They need a started program, and are still used after exit(), when
    // storedCorner() converts units for a window.
    frmMain &main() { return *m_window; }
    QWidget &bookmarks() { return m_windows->bookmarks(); }
    QWidget &xref() { return *m_window->findChild<frmXRef *>(QStringLiteral("frmXRef")); }

private Q_SLOTS:
    void initTestCase()
    {
        QUILLMERE_REQUIRE_DESKTOP();
        makeData();
        m_data->writeGeneratedBook(QStringLiteral("Gn"), {10, 10});
    }

    // Settings are made for each data row, while all runs within a row share them; that sharing is
    // what carries the places over.
    void init() { makeSettings(); }
    void cleanup() { closeWindow(); }

    void comeBackWhereLeft_data()
    {
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<bool>("minimized");
        QTest::newRow("normal") << false << false;
        QTest::newRow("maximized") << true << false;
        QTest::newRow("minimized") << false << true;
    }

    void comeBackWhereLeft()
    {
        QFETCH(bool, maximized);
        QFETCH(bool, minimized);
        const QString ini = iniPath();

        // The first run: each window moved by the reader.
        QPoint mainAt, bookmarksAt, xrefAt;
        {
            startProgram();
            QVERIFY(Desktop::settled(&main()));
            QVERIFY(Desktop::settled(&bookmarks()));
            QVERIFY(Desktop::settled(&xref()));
            // The corners before the drags are kept because the window manager moves a frame in
            // its own time; each drag is followed by a wait until the corner differs.
            const QPoint main0 = ScreenPlacement::frameOf(&main()).topLeft();
            const QPoint bookmarks0 = ScreenPlacement::frameOf(&bookmarks()).topLeft();
            const QPoint xref0 = ScreenPlacement::frameOf(&xref()).topLeft();
            QVERIFY(moveByTitleBar(&main(), {40, 30}));
            QTRY_VERIFY(ScreenPlacement::frameOf(&main()).topLeft() != main0);
            QVERIFY(moveByTitleBar(&bookmarks(), {70, 50}));
            QTRY_VERIFY(ScreenPlacement::frameOf(&bookmarks()).topLeft() != bookmarks0);
            QVERIFY(moveByTitleBar(&xref(), {90, 60}));
            QTRY_VERIFY(ScreenPlacement::frameOf(&xref()).topLeft() != xref0);
            // Measured after all three moves and before the main window changes state, since a
            // maximized frame says nothing of the place the reader chose.
            mainAt = ScreenPlacement::frameOf(&main()).topLeft();
            bookmarksAt = ScreenPlacement::frameOf(&bookmarks()).topLeft();
            xrefAt = ScreenPlacement::frameOf(&xref()).topLeft();
            if (maximized) {
                main().showMaximized();
                QTRY_VERIFY(main().isMaximized());
            }
            if (minimized) {
                main().showMinimized();
                QTRY_VERIFY(main().isMinimized());
            }
            // Lets pending window events arrive before the program is closed and the places are
            // stored.
            QTest::qWait(200);
            exit();
        }

        // Every later run shows them there and stores them there again.
        for (int restart = 1; restart <= 10; ++restart) {
            startProgram();
            QVERIFY(Desktop::settled(&bookmarks()));
            QVERIFY(Desktop::settled(&xref()));
            QCOMPARE(main().isMaximized(), maximized);
            // A maximized window fills its own place, so its corner is checked below through the
            // settings instead. A window minimized at exit does go through this block, and must
            // come back at its normal place.
            if (!maximized) {
                QVERIFY2(Desktop::settled(&main()),
                    qPrintable(QStringLiteral("run %1: main window not framed, visible %2")
                                   .arg(restart)
                                   .arg(main().isVisible())));
                // Polled, because the window manager may still be placing the frame after the
                // window is first shown.
                QTRY_VERIFY2(near(ScreenPlacement::frameOf(&main()).topLeft(), mainAt),
                    qPrintable(QStringLiteral("run %1: main window at %2,%3, left at %4,%5")
                                   .arg(restart)
                                   .arg(ScreenPlacement::frameOf(&main()).left())
                                   .arg(ScreenPlacement::frameOf(&main()).top())
                                   .arg(mainAt.x())
                                   .arg(mainAt.y())));
            }
            QTRY_VERIFY2(near(ScreenPlacement::frameOf(&bookmarks()).topLeft(), bookmarksAt),
                qPrintable(QStringLiteral("run %1: bookmarks at %2,%3, left at %4,%5")
                               .arg(restart)
                               .arg(ScreenPlacement::frameOf(&bookmarks()).left())
                               .arg(ScreenPlacement::frameOf(&bookmarks()).top())
                               .arg(bookmarksAt.x())
                               .arg(bookmarksAt.y())));
            QTRY_VERIFY2(near(ScreenPlacement::frameOf(&xref()).topLeft(), xrefAt),
                qPrintable(QStringLiteral("run %1: cross references at %2,%3, left at %4,%5")
                               .arg(restart)
                               .arg(ScreenPlacement::frameOf(&xref()).left())
                               .arg(ScreenPlacement::frameOf(&xref()).top())
                               .arg(xrefAt.x())
                               .arg(xrefAt.y())));
            QTest::qWait(100);
            exit();
            // This holds for the maximized row too: the stored corner has to remain the normal one
            // from before maximizing, or the place would be lost on the next run.
            QVERIFY(near(storedCorner(ini, QStringLiteral("MainTop"), QStringLiteral("MainLeft"), &main()), mainAt));
            QVERIFY(
                near(storedCorner(ini, QStringLiteral("BMTop"), QStringLiteral("BMLeft"), &bookmarks()), bookmarksAt));
            QVERIFY(near(storedCorner(ini, QStringLiteral("XRefTop"), QStringLiteral("XRefLeft"), &xref()), xrefAt));
        }
    }
};

// Widgets need a full application object, which this main function provides.
QTEST_MAIN(tst_WindowPlaces)
#include "tst_windowplaces.moc"
