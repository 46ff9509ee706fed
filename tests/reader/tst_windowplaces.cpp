// The places of the windows across runs, on a real X server with a window
// manager that frames them: each comes back where the reader left it.
#include "Desktop.h"
#include "DialogRecorder.h"
#include "Fixture.h"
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

// One run of the program on one settings file.
class Run
{
public:
    Run(const QString &dataDir, const QString &ini)
        : m_store(ini)
        , m_windows(dataDir, m_store)
    {
        m_windows.load();
    }

    ~Run()
    {
        if (m_windows.main().isVisible())
            m_windows.main().close();
    }

    frmMain &main() { return m_windows.main(); }
    QWidget &bookmarks() { return m_windows.bookmarks(); }
    QWidget &xref() { return *m_windows.main().findChild<frmXRef *>(QStringLiteral("frmXRef")); }

    void exit() { main().findChild<QAction *>(QStringLiteral("mnuFileExit"))->trigger(); }

private:
    SettingsStore m_store;
    ProgramWindows m_windows;
};

// A window's outer top-left corner, as the settings hold it, in pixels.
QPoint storedCorner(const QString &ini, const QString &top, const QString &left, const QWidget *window)
{
    SettingsStore store(ini);
    const QString section = QStringLiteral("Options");
    return {Twips::toPixelsX(window, store.text(section, left, {}).toInt()),
        Twips::toPixelsY(window, store.text(section, top, {}).toInt())};
}

bool near(const QPoint &a, const QPoint &b)
{
    return std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1;
}

// Drags a window by its title bar, as the reader moves it.
bool moveByTitleBar(QWidget *window, const QPoint &by)
{
    const QRect frame = ScreenPlacement::frameOf(window);
    const int titleHeight = window->geometry().top() - frame.top();
    const QPoint grip(frame.left() + std::min(60, frame.width() / 3), frame.top() + titleHeight / 2);
    return Desktop::dragTo(grip, grip + by);
}

} // namespace

class tst_WindowPlaces : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QUILLMERE_REQUIRE_DESKTOP();
        m_data.writeGeneratedBook(QStringLiteral("Gn"), {10, 10});
    }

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
        QTemporaryDir config;
        const QString ini = config.filePath(QStringLiteral("Quillmere.ini"));

        // The first run: each window moved by the reader.
        QPoint mainAt, bookmarksAt, xrefAt;
        {
            Run run(m_data.path(), ini);
            QVERIFY(Desktop::settled(&run.main()));
            QVERIFY(Desktop::settled(&run.bookmarks()));
            QVERIFY(Desktop::settled(&run.xref()));
            const QPoint main0 = ScreenPlacement::frameOf(&run.main()).topLeft();
            const QPoint bookmarks0 = ScreenPlacement::frameOf(&run.bookmarks()).topLeft();
            const QPoint xref0 = ScreenPlacement::frameOf(&run.xref()).topLeft();
            QVERIFY(moveByTitleBar(&run.main(), {40, 30}));
            QTRY_VERIFY(ScreenPlacement::frameOf(&run.main()).topLeft() != main0);
            QVERIFY(moveByTitleBar(&run.bookmarks(), {70, 50}));
            QTRY_VERIFY(ScreenPlacement::frameOf(&run.bookmarks()).topLeft() != bookmarks0);
            QVERIFY(moveByTitleBar(&run.xref(), {90, 60}));
            QTRY_VERIFY(ScreenPlacement::frameOf(&run.xref()).topLeft() != xref0);
            mainAt = ScreenPlacement::frameOf(&run.main()).topLeft();
            bookmarksAt = ScreenPlacement::frameOf(&run.bookmarks()).topLeft();
            xrefAt = ScreenPlacement::frameOf(&run.xref()).topLeft();
            if (maximized) {
                run.main().showMaximized();
                QTRY_VERIFY(run.main().isMaximized());
            }
            if (minimized) {
                run.main().showMinimized();
                QTRY_VERIFY(run.main().isMinimized());
            }
            QTest::qWait(200);
            run.exit();
        }

        // Every later run shows them there and stores them there again.
        for (int restart = 1; restart <= 10; ++restart) {
            Run run(m_data.path(), ini);
            QVERIFY(Desktop::settled(&run.bookmarks()));
            QVERIFY(Desktop::settled(&run.xref()));
            QCOMPARE(run.main().isMaximized(), maximized);
            if (!maximized) {
                QVERIFY2(Desktop::settled(&run.main()),
                    qPrintable(QStringLiteral("run %1: main window not framed, visible %2")
                                   .arg(restart)
                                   .arg(run.main().isVisible())));
                QTRY_VERIFY2(near(ScreenPlacement::frameOf(&run.main()).topLeft(), mainAt),
                    qPrintable(QStringLiteral("run %1: main window at %2,%3, left at %4,%5")
                                   .arg(restart)
                                   .arg(ScreenPlacement::frameOf(&run.main()).left())
                                   .arg(ScreenPlacement::frameOf(&run.main()).top())
                                   .arg(mainAt.x())
                                   .arg(mainAt.y())));
            }
            QTRY_VERIFY2(near(ScreenPlacement::frameOf(&run.bookmarks()).topLeft(), bookmarksAt),
                qPrintable(QStringLiteral("run %1: bookmarks at %2,%3, left at %4,%5")
                               .arg(restart)
                               .arg(ScreenPlacement::frameOf(&run.bookmarks()).left())
                               .arg(ScreenPlacement::frameOf(&run.bookmarks()).top())
                               .arg(bookmarksAt.x())
                               .arg(bookmarksAt.y())));
            QTRY_VERIFY2(near(ScreenPlacement::frameOf(&run.xref()).topLeft(), xrefAt),
                qPrintable(QStringLiteral("run %1: cross references at %2,%3, left at %4,%5")
                               .arg(restart)
                               .arg(ScreenPlacement::frameOf(&run.xref()).left())
                               .arg(ScreenPlacement::frameOf(&run.xref()).top())
                               .arg(xrefAt.x())
                               .arg(xrefAt.y())));
            QTest::qWait(100);
            run.exit();
            QVERIFY(
                near(storedCorner(ini, QStringLiteral("MainTop"), QStringLiteral("MainLeft"), &run.main()), mainAt));
            QVERIFY(near(
                storedCorner(ini, QStringLiteral("BMTop"), QStringLiteral("BMLeft"), &run.bookmarks()), bookmarksAt));
            QVERIFY(
                near(storedCorner(ini, QStringLiteral("XRefTop"), QStringLiteral("XRefLeft"), &run.xref()), xrefAt));
        }
    }

private:
    DialogRecorder m_dialogs;
    DataDirFixture m_data;
};

QTEST_MAIN(tst_WindowPlaces)
#include "tst_windowplaces.moc"
