/*
 * Runs the whole program on a small generated data directory and checks how the bookmarks window
 * and the reading window work together. init() writes two books and a bookmark file; a test sets
 * stored options with setOption() before start() and then acts through the widgets, found by their
 * object names. restart() ends one run and begins the next, and stored() then shows what the exit
 * wrote. cleanup() closes the program after each test.
 */
#include "BookmarkTestTree.h"
#include "ReadingWindowTest.h"
#include "UnwritableDirectory.h"
#include "bookmarks/BookmarkModel.h"
#include "bookmarks/BookmarkTree.h"
#include "lists/ReferenceList.h"
#include "reader/ProgramWindows.h"
#include "settings/SettingsStore.h"
#include "store/BookFiles.h"
#include "store/Catalogue.h"
#include "store/DelayedSave.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace BookmarkTestTree;

// The bookmarks window in the program: made before the reading window,
// placed, shown and hidden by it, its last bookmark carried from run to run,
// and fed by its lists and its passage display.
class TestBookmarksWindow : public ReadingWindowTest
{
    Q_OBJECT

    ProgramWindows &start() { return startProgram(); }
    ProgramWindows &restart() { return restartProgram(); }

    // Both ask m_windows on each call, so that after restart() they give the windows of the new
    // run.
    frmBookmarks &bookmarks() { return m_windows->bookmarks(); }
    frmMain &main() { return m_windows->main(); }
    QAction *showBM() { return main().findChild<QAction *>("mnuShowBM"); }

    BookmarkNode *node(const QString &path)
    {
        for (const BookmarkNode *n : nodesInCreationOrder(*bookmarks().model()->root())) {
            if (bookmarkPath(*n) == path)
                return const_cast<BookmarkNode *>(n);
        }
        return nullptr;
    }

    void select(const QString &path)
    {
        BookmarkNode *n = node(path);
        // A missing node fails the test here, but the check returns from this helper only, so the
        // caller's next lines still run.
        QVERIFY2(n, qPrintable(path));
        bookmarks().tvBM()->setCurrentIndex(bookmarks().model()->indexOf(n));
    }

    QString selectedPassage()
    {
        auto *book = main().findChild<QComboBox *>("cmbBook");
        auto *chapter = main().findChild<QComboBox *>("cmbChapter");
        auto *verse = main().findChild<QComboBox *>("cmbVerse");
        return QStringLiteral("%1 %2:%3").arg(book->currentText(), chapter->currentText(), verse->currentText());
    }

    static QPoint twips(const QWidget *w, QPoint pixels)
    {
        // A twip is 1/1440 inch. At 96 dpi a pixel is 15 twips, so 100 pixels give 1500. The place
        // tests allow a difference of 15 for this reason: a window can be placed only to the
        // pixel.
        return {static_cast<int>(std::lround(pixels.x() * 1440.0 / w->logicalDpiX())),
            static_cast<int>(std::lround(pixels.y() * 1440.0 / w->logicalDpiY()))};
    }

private Q_SLOTS:
    void init()
    {
        makeFixture();
        // One number per chapter, so Gn has three chapters and Ex has two. The message about
        // chapter 9 and the chapter list of the lookup dialog rely on the two.
        m_data->writeGeneratedBook("Gn", {40, 25, 6});
        m_data->writeGeneratedBook("Ex", {30, 12});
        BookmarkNode root("Bookmarks", QString());
        BookmarkNode *a = add(&root, "A", "Gn 1:1þ");
        add(a, "A1", "Ex 2:5 ; Gn 3:2þburning");
        add(&root, "B", "þ");
        m_data->writeFile("bookmarks", WriteBookmarks(root));
    }

    void cleanup()
    {
        // The window goes first: closing it can bring up a message, as the tests of unsaved
        // bookmarks show, and m_dialogs is what records it.
        closeWindow();
        m_dialogs.reset();
    }

    // Bookmarks that cannot reach the file are named at exit, in the one
    // message of what is lost: a file that could not be read and so is
    // kept as it was, or a save that keeps failing.
    void theExitNamesBookmarksItCouldNotSave_data()
    {
        QTest::addColumn<bool>("unreadable"); // else the data directory cannot be written
        QTest::newRow("file that could not be read") << true;
        QTest::newRow("save that keeps failing") << false;
    }

    void theExitNamesBookmarksItCouldNotSave()
    {
        QFETCH(bool, unreadable);
        if (unreadable) {
            // A directory in the file's place cannot be read as a file. It must be there before
            // start(), which reads the bookmarks. The other case blocks the data directory only
            // after start(), so that the reading works and just the saving fails.
            QVERIFY(QFile::remove(m_data->filePath("bookmarks")));
            m_data->writeFile("bookmarks/inside", "x");
        }
        start();
        // Counted after the start, so that a message shown while starting is not taken for the one
        // the exit must show.
        const qsizetype before = m_dialogs->shown.size();
        std::unique_ptr<UnwritableDirectory> blocked;
        if (!unreadable)
            blocked = std::make_unique<UnwritableDirectory>(m_data->path());
        bookmarks().model()->addBookmark(bookmarks().model()->root(), "New", "Gn 2:2þ");
        main().close();
        QCOMPARE(m_dialogs->shown.size(), before + 1);
        const QString text = m_dialogs->shown.last().text;
        QVERIFY2(text.contains(m_data->filePath("bookmarks")), qPrintable(text));
        QVERIFY2(text.contains("Lost: the bookmarks added or changed in this run."), qPrintable(text));
        QVERIFY(main().lostChanges());
    }

    void aRunThatSavedEverythingLostNothing()
    {
        start();
        bookmarks().model()->addBookmark(bookmarks().model()->root(), "New", "Gn 2:2þ");
        const qsizetype before = m_dialogs->shown.size();
        main().close();
        QCOMPARE(m_dialogs->shown.size(), before);
        QVERIFY(!main().lostChanges());
        QVERIFY(m_data->readFile("bookmarks").contains("\r\nNew\xfcGn 2:2\xfe\r\n"));
    }

    void showBookmarksIsFirstInTheOptionsMenu()
    {
        start();
        auto *options = main().findChild<QMenu *>("mnuOpt");
        QVERIFY(options);
        QCOMPARE(options->actions().value(0), showBM());
        QCOMPARE(showBM()->text(), QStringLiteral("Show &bookmarks"));
        QVERIFY(showBM()->isCheckable());
        QCOMPARE(options->actions().value(1)->objectName(), QStringLiteral("mnuShowXRef"));
        QVERIFY(options->actions().value(2)->isSeparator());
        QCOMPARE(options->actions().value(2)->objectName(), QStringLiteral("mnuSepOpt"));
        QCOMPARE(options->actions().value(3)->objectName(), QStringLiteral("mnuHistorySave"));
    }

    void shownByTheOption_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("shown");
        QTest::newRow("default") << "" << true;
        QTest::newRow("False") << "False" << false;
    }

    void shownByTheOption()
    {
        QFETCH(QString, stored);
        QFETCH(bool, shown);
        // The empty text means that the option is not set at all, so the program's default
        // decides.
        if (!stored.isEmpty())
            setOption("ShowBM", stored);
        start();
        QCOMPARE(bookmarks().isVisible(), shown);
        QCOMPARE(showBM()->isChecked(), shown);
        QVERIFY(main().isVisible());
        QCOMPARE(bookmarks().model()->root()->childCount(), 2); // read before the reading window's load
    }

    void menuAndCloseBox()
    {
        start();
        select("Bookmarks\\A\\A1");
        QVERIFY(bookmarks().isVisible());
        // close() only hides the window and takes the menu's tick and the option along. The model
        // and the selection live on, so showing the window again finds A1 still selected and its
        // passages in the line.
        bookmarks().close();
        QVERIFY(!bookmarks().isVisible());
        QVERIFY(!showBM()->isChecked());
        QVERIFY(!main().options().ShowBM);

        showBM()->trigger();
        QVERIFY(bookmarks().isVisible());
        QVERIFY(main().options().ShowBM);
        QCOMPARE(bookmarks().selectedNode(), node("Bookmarks\\A\\A1"));
        QCOMPARE(bookmarks().findChild<QLineEdit *>("txtRef")->text(), QStringLiteral("Ex 2:5 ; Gn 3:2"));

        showBM()->trigger();
        QVERIFY(!bookmarks().isVisible());
        restart();
        QCOMPARE(stored("ShowBM"), QStringLiteral("False"));
        QVERIFY(!bookmarks().isVisible());
    }

    // The program's exit key works from the bookmarks window too, and
    // writes the bookmark file as the exit does.
    void ctrlQInTheBookmarksWindowExits()
    {
        start();
        select("Bookmarks\\B");
        bookmarks().findChild<QLineEdit *>("txtRef")->setText("Ex 2:5");
        // A window's shortcuts need it to be active, so the activation has to be over before the
        // key is sent. The exit follows straight after the edit and must write it without waiting
        // for the delayed save.
        QApplication::setActiveWindow(&bookmarks());
        QTRY_COMPARE(QApplication::activeWindow(), &bookmarks());
        bookmarks().tvBM()->setFocus();
        QTest::keyClick(bookmarks().tvBM(), Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(!main().isVisible());
        QVERIFY(!bookmarks().isVisible());
        QVERIFY(decodeWindows1252(m_data->readFile("bookmarks")).contains("\r\nBüEx 2:5þ\r\n"));
    }

    void hiddenWhileTheReadingWindowIsMinimized_data()
    {
        QTest::addColumn<bool>("showOption");
        QTest::newRow("ShowBM on") << true;
        QTest::newRow("ShowBM off") << false;
    }

    void hiddenWhileTheReadingWindowIsMinimized()
    {
        QFETCH(bool, showOption);
        setOption("ShowBM", showOption ? "True" : "False");
        start();
        // The window system may act later, so each state is waited for. With ShowBM off, restoring
        // the reading window must not bring up a bookmarks window that the reader keeps hidden.
        main().showMinimized();
        QTRY_VERIFY(main().isMinimized());
        QTRY_VERIFY(!bookmarks().isVisible());
        main().showNormal();
        QTRY_VERIFY(!main().isMinimized());
        QTRY_COMPARE(bookmarks().isVisible(), showOption);
    }

    void placeRoundTrip()
    {
        setOption("BMTop", "3000");
        setOption("BMLeft", "1500");
        start();
        const QPoint at = twips(&bookmarks(), bookmarks().pos());
        QVERIFY2(std::abs(at.x() - 1500) <= 15 && std::abs(at.y() - 3000) <= 15,
            qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
        restart(); // unmoved: the stored twips stay exactly
        QCOMPARE(stored("BMTop"), QStringLiteral("3000"));
        QCOMPARE(stored("BMLeft"), QStringLiteral("1500"));

        bookmarks().move(bookmarks().pos() + QPoint(40, 20));
        // Worked out before the restart, from the window as it was moved. The shift of 40 and 20
        // pixels is 600 and 300 twips at 96 dpi, far more than rounding, so the old place cannot
        // pass for the new one.
        const QPoint moved = twips(&bookmarks(), bookmarks().pos());
        restart();
        QCOMPARE(stored("BMLeft"), QString::number(moved.x()));
        QCOMPARE(stored("BMTop"), QString::number(moved.y()));
    }

    // A place off every screen (a screen gone, hand editing) is moved onto
    // the nearest one, and the corrected place is what the exit stores.
    void placeOffTheScreensIsCorrected()
    {
        setOption("BMTop", "999999");
        setOption("BMLeft", "999999");
        start();
        QVERIFY(bookmarks().isVisible());
        const QRect screen = bookmarks().screen()->availableGeometry();
        QVERIFY(screen.contains(bookmarks().frameGeometry().topLeft()));
        restart();
        const int screenRight = twips(&bookmarks(), screen.bottomRight()).x();
        const int screenBottom = twips(&bookmarks(), screen.bottomRight()).y();
        // The place must lie within the screen's right and bottom edges, not at one given spot.
        // Stored uncorrected, 999999 twips would be about 66667 pixels at 96 dpi.
        QVERIFY2(stored("BMLeft").toInt() <= screenRight, qPrintable(stored("BMLeft")));
        QVERIFY2(stored("BMTop").toInt() <= screenBottom, qPrintable(stored("BMTop")));
    }

    void placeNotAboveZeroGivesTheDefault()
    {
        setOption("BMTop", "0");
        setOption("BMLeft", "0");
        start();
        const QPoint at = twips(&bookmarks(), bookmarks().pos());
        // The default top of 2490 twips is 166 pixels at 96 dpi and can be off by part of a pixel
        // at other resolutions. The left edge is compared exactly because 0 pixels are 0 twips at
        // any of them.
        QVERIFY(std::abs(at.y() - 2490) <= 15);
        QCOMPARE(at.x(), 0);
    }

    void lastBookmarkAcrossRuns()
    {
        start();
        QVERIFY(!bookmarks().selectedNode());
        select("Bookmarks\\A\\A1");
        restart();
        QCOMPARE(stored("BMLast"), QStringLiteral("Bookmarks\\A\\A1"));
        QCOMPARE(bookmarks().selectedNode(), node("Bookmarks\\A\\A1"));
        QCOMPARE(bookmarks().findChild<QLineEdit *>("txtRef")->text(), QStringLiteral("Ex 2:5 ; Gn 3:2"));

        // With nothing selected at exit the stored path stays.
        bookmarks().tvBM()->selectionModel()->clear();
        restart();
        QCOMPARE(stored("BMLast"), QStringLiteral("Bookmarks\\A\\A1"));
    }

    void exitWritesTheBookmarkFile()
    {
        start();
        select("Bookmarks\\B");
        bookmarks().findChild<QLineEdit *>("txtRef")->setText("Ex 1:1");
        // The pending save shows that the edit is still waiting to be written, so the line found
        // in the file at the end is the work of the exit.
        QVERIFY(bookmarks().delayedSave()->isPending());
        main().findChild<QAction *>("mnuFileExit")->trigger();
        QVERIFY(!bookmarks().isVisible());
        QVERIFY(!bookmarks().delayedSave()->isPending());
        QVERIFY(decodeWindows1252(m_data->readFile("bookmarks")).contains("\r\nBüEx 1:1þ\r\n"));
    }

    void historyEntriesDropOntoTheTree()
    {
        start();
        main().ShowVerse(2, 2, 5);
        auto *history = main().findChild<ReferenceList *>("lstHistory");
        QMimeData data;
        data.setText("Ex 2:5"); // what the list's drag carries
        // The handler is called directly with the list as the source, so no mouse drag is played.
        // The drop makes a child of B whose name is the passage and whose data is the passage
        // followed by þ, with no comment.
        bookmarks().tvBM_DragDrop(bookmarks().model()->indexOf(node("Bookmarks\\B")), &data, history);
        QVERIFY(node("Bookmarks\\B\\Ex 2:5"));
        QCOMPARE(node("Bookmarks\\B\\Ex 2:5")->data, QStringLiteral("Ex 2:5þ"));
        auto *results = main().findChild<ReferenceList *>("lstResults");
        data.setText("Gn 3:4");
        bookmarks().tvBM_DragDrop(bookmarks().model()->indexOf(node("Bookmarks\\B")), &data, results);
        QVERIFY(node("Bookmarks\\B\\Gn 3:4"));
    }

    void followingAPassageShowsIt()
    {
        start();
        select("Bookmarks\\A\\A1");
        auto *txtRef = bookmarks().findChild<QLineEdit *>("txtRef");
        // In Ex 2:5 ; Gn 3:2 the second passage starts at position 9, so 11 lies inside it and
        // Genesis 3:2 is followed, not the first passage.
        txtRef->setCursorPosition(11);
        bookmarks().FollowPassage();
        QCOMPARE(selectedPassage(), QStringLiteral("Genesis 3:2"));
        QCOMPARE(txtRef->selectedText(), QStringLiteral("Gn 3:2"));

        // A chapter outside the book is the reading window's message; the
        // passage is still highlighted.
        txtRef->setText("Ex 9:1");
        txtRef->setCursorPosition(0);
        bookmarks().FollowPassage();
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown[0].text, QStringLiteral("Exodus only has 2 chapters."));
        QCOMPARE(txtRef->selectedText(), QStringLiteral("Ex 9:1"));
        QCOMPARE(selectedPassage(), QStringLiteral("Genesis 3:2"));
    }

    void theDialogListsTheBooksAndStartsAtTheReadingPlace()
    {
        start();
        main().ShowVerse(2, 2, 5);
        select("Bookmarks\\B");
        frmLookup &lookup = m_windows->lookup();
        auto *books = lookup.findChild<QComboBox *>("cmbBook");
        QCOMPARE(books->count(), 73);
        QCOMPARE(books->itemText(0), QStringLiteral("Gn"));
        QCOMPARE(books->itemText(72), bookAbbrev(73));
        bool checked = false;
        // The click below does not return until the dialog is closed, so the checks are queued
        // first and run inside the dialog's event loop. A failed check returns from the lambda
        // only: the guard then rejects the dialog, which would otherwise stay open and block the
        // test, and checked stays false.
        QTimer::singleShot(0, this, [&] {
            const auto close = qScopeGuard([&] {
                if (lookup.isVisible())
                    lookup.reject();
            });
            QTRY_VERIFY(QApplication::activeModalWidget() == &lookup);
            QCOMPARE(lookup.bookAbbrev(), QStringLiteral("Ex"));
            QCOMPARE(lookup.findChild<QComboBox *>("cmbChapter")->count(), 2); // from the catalogue
            // Positions count from 0, so 1 is chapter 2, the one ShowVerse() opened.
            QCOMPARE(lookup.chapterPosition(), 1);
            lookup.setVerse("5-7");
            lookup.findChild<QPushButton *>("cmdOK")->click();
            checked = true;
        });
        bookmarks().findChild<QPushButton *>("cmdLookup")->click();
        QVERIFY(checked);
        // B was selected when the dialog opened, so the passage goes there: Ex and chapter 2 as
        // offered, with the verses 5-7 typed in.
        QCOMPARE(node("Bookmarks\\B")->data, QStringLiteral("Ex 2:5-7þ"));
    }
};

// Widgets are shown and activated here, so the test needs a full QApplication.
QTEST_MAIN(TestBookmarksWindow)
#include "tst_bookmarkswindow.moc"
