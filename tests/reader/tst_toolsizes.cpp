/*
 * Starts the program, resizes its two tool windows and compares their geometry and the stored
 * options. start() has to come first, because bookmarks() and xref() find the windows through
 * m_windows. Sizes are written when the program closes and are kept in twips, so the expected
 * values are computed from the live windows before closeWindow(). After a restart the windows are
 * looked up again rather than kept in pointers.
 */
#include "ReadingWindowTest.h"
#include "bookmarks/FrmBookmarks.h"
#include "reader/FrmMain.h"
#include "reader/ProgramWindows.h"
#include "settings/SettingsStore.h"
#include "xref/FrmXRef.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

// The bookmarks and cross-reference windows open at their designed size,
// which is also their smallest; the reader may make them larger, their
// controls grow with them, and the sizes are kept from run to run.
class TestToolSizes : public ReadingWindowTest
{
    Q_OBJECT

private:
    // Waits until both windows are on the screen, so that the tests measure sizes and positions of
    // windows that have really been shown.
    void start()
    {
        startProgram();
        QVERIFY(QTest::qWaitForWindowExposed(bookmarks()));
        QVERIFY(QTest::qWaitForWindowExposed(xref()));
    }

    frmBookmarks *bookmarks() { return &m_windows->bookmarks(); }
    frmXRef *xref() { return m_windows->main().findChild<frmXRef *>(); }
    // Turns the name in a data row into the window; a name other than "bookmarks" gives the cross
    // references.
    QWidget *window(const QString &name)
    {
        if (name == QLatin1String("bookmarks"))
            return bookmarks();
        return xref();
    }

    // Finds a control by type and object name at any depth. A missing one ends the program through
    // qFatal(), so callers use the result without a null check.
    template<typename T> T *in(QWidget *window, const char *name)
    {
        T *w = window->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no %s", name);
        return w;
    }

    // A twip is 1/1440 inch, so 100 pixels at 96 dpi are 100 * 1440 / 96 = 1500. Width and height
    // have separate helpers because the two resolutions can differ.
    static int twipsX(const QWidget *w, int pixels) { return qRound(pixels * 1440.0 / w->logicalDpiX()); }
    static int twipsY(const QWidget *w, int pixels) { return qRound(pixels * 1440.0 / w->logicalDpiY()); }

private Q_SLOTS:
    void init() { makeFixture(); }

    void cleanup()
    {
        closeWindow();
        m_dialogs.reset();
    }

    void designedSizeIsFirstAndSmallest_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("bookmarks") << "bookmarks";
        QTest::newRow("cross references") << "xref";
    }

    void designedSizeIsFirstAndSmallest()
    {
        QFETCH(QString, name);
        start();
        QWidget *w = window(name);
        const QSize designed = w->size();
        QCOMPARE(w->minimumSize(), designed);
        // A maximum above the designed size shows that the window can be enlarged and is not
        // simply fixed.
        QVERIFY(w->maximumSize().width() > designed.width());
        QVERIFY(w->maximumSize().height() > designed.height());
        // Qt holds resize() within the minimum size, so asking for 40 pixels less each way must
        // change nothing.
        w->resize(designed - QSize(40, 40));
        QCOMPARE(w->size(), designed);
    }

    void bookmarksControlsGrow()
    {
        start();
        frmBookmarks *w = bookmarks();
        auto *tree = in<QTreeView>(w, "tvBM");
        auto *ref = in<QLineEdit>(w, "txtRef");
        auto *lookup = in<QPushButton>(w, "cmdLookup");
        auto *comment = in<QPlainTextEdit>(w, "txtComment");
        const QRect treeBefore = tree->geometry();
        const QRect refBefore = ref->geometry();
        const QRect lookupBefore = lookup->geometry();
        const QRect commentBefore = comment->geometry();
        // geometry() is relative to a control's parent, so the lower edge is mapped to the window
        // before the gap below it is measured.
        const int bottomGap = w->height() - comment->mapTo(w, QPoint(0, comment->height())).y();

        w->resize(w->size() + QSize(120, 200));
        // adjusted() moves the edges one by one. The tree keeps its top left corner and takes all
        // the growth, 120 across and 200 down. For the reference and comment boxes top and bottom
        // both move by 200, so they slide down and only get wider. The button is translated and
        // keeps its size.
        QCOMPARE(tree->geometry(), treeBefore.adjusted(0, 0, 120, 200));
        QCOMPARE(ref->geometry(), refBefore.adjusted(0, 200, 120, 200));
        QCOMPARE(lookup->geometry(), lookupBefore.translated(120, 200));
        QCOMPARE(comment->geometry(), commentBefore.adjusted(0, 200, 120, 200));
        QCOMPARE(w->height() - comment->mapTo(w, QPoint(0, comment->height())).y(), bottomGap);
    }

    void commentColumnTakesTheRoom()
    {
        start();
        frmXRef *w = xref();
        QTreeWidget *list = w->lstRef();
        m_windows->main().ShowVerse(1, 1, 1);
        const int refWidth = list->columnWidth(0);
        // At the designed size the two columns fit without a horizontal scroll bar.
        QTRY_COMPARE(list->columnWidth(0) + list->columnWidth(1), list->viewport()->width());
        // The layout and scroll bars may settle only once events have been processed, so these
        // checks are retried instead of made once.
        QTRY_VERIFY(!list->horizontalScrollBar()->isVisible());

        w->resize(w->size() + QSize(300, 100));
        QCOMPARE(list->width(), w->width());
        QCOMPARE(list->columnWidth(0), refWidth);
        // The first column has kept its width and the two together fill the viewport, so all the
        // added room went to the second column.
        QTRY_COMPARE(list->columnWidth(0) + list->columnWidth(1), list->viewport()->width());
        QVERIFY(!list->horizontalScrollBar()->isVisible());
    }

    void sizesAreStoredInTwips()
    {
        start();
        const QSize bmDesigned = bookmarks()->size();
        const QSize xrefDesigned = xref()->size();
        bookmarks()->resize(bmDesigned + QSize(60, 90));
        xref()->resize(xrefDesigned + QSize(150, 30));
        // The sizes are read back instead of computed, so the test compares with what the windows
        // really got.
        const QSize bmSize = bookmarks()->size();
        const QSize xrefSize = xref()->size();
        const int bmWidth = twipsX(bookmarks(), bmSize.width());
        const int bmHeight = twipsY(bookmarks(), bmSize.height());
        const int xrefWidth = twipsX(xref(), xrefSize.width());
        const int xrefHeight = twipsY(xref(), xrefSize.height());
        // Closing is what stores the sizes, each as a decimal number under its own option name.
        closeWindow();
        QCOMPARE(stored(QStringLiteral("BMWidth")), QString::number(bmWidth));
        QCOMPARE(stored(QStringLiteral("BMHeight")), QString::number(bmHeight));
        QCOMPARE(stored(QStringLiteral("XRefWidth")), QString::number(xrefWidth));
        QCOMPARE(stored(QStringLiteral("XRefHeight")), QString::number(xrefHeight));

        start();
        // The way from pixels to twips and back must lose nothing. At 96 dpi one pixel is 15
        // twips, so rounding to a whole twip still leads back to the same pixel.
        QCOMPARE(bookmarks()->size(), bmSize);
        QCOMPARE(xref()->size(), xrefSize);
        closeWindow();

        // A size below the designed one is the designed one.
        setOption(QStringLiteral("BMWidth"), 300);
        setOption(QStringLiteral("BMHeight"), 300);
        // These are far too small on purpose: at 96 dpi 300 twips are 20 pixels and 15 twips a
        // single one. Zero is raised to the designed size in the same way.
        setOption(QStringLiteral("XRefWidth"), 15);
        setOption(QStringLiteral("XRefHeight"), 0);
        start();
        QCOMPARE(bookmarks()->size(), bmDesigned);
        QCOMPARE(xref()->size(), xrefDesigned);
    }
};

QTEST_MAIN(TestToolSizes)
#include "tst_toolsizes.moc"
