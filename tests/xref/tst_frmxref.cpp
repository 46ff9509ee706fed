/*
 * Drives the cross-reference list of the reading window through menus, keys, mouse and drops, and
 * checks what becomes of the references. Tests put .ref files in the data directory, start the
 * program, act on the list, and compare three places that must agree: the rows shown, the chapter
 * values the catalogue holds, and the files on disk. Saves run after a delay, so checks of files
 * wait with QTRY macros or close the window first. A reference has two ends, and many tests look
 * at both the chapter shown and the chapter referred to. Files meant to be found at start have to
 * be written before startProgram().
 */
#include "ReadingWindowTest.h"
#include "SeparatedText.h"
#include "UnwritableDirectory.h"
#include "WhenModalOpens.h"
#include "bookmarks/BookmarkModel.h"
#include "bookmarks/BookmarkNode.h"
#include "bookmarks/BookmarkTree.h"
#include "bookmarks/FrmBookmarks.h"
#include "bookmarks/FrmLookup.h"
#include "lists/ReferenceList.h"
#include "store/Book.h"
#include "store/BookFiles.h"
#include "ui/Twips.h"
#include "xref/BookSaves.h"
#include "xref/FrmXRef.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTextDocument>
#include <QTreeWidget>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A cross-reference value as a book's chapter holds it.
struct XRefAt
{
    // Counted from 1, as clsBook numbers go in xrefOf(): 1 is Genesis, 2 is Exodus.
    int book;
    // Counted from 1 as well, unlike the chapter positions that the lookup dialog takes.
    int chapter;
    // The whole value of the chapter, both texts and comments, so an entry too many fails the
    // comparison just as a missing one does.
    QString value;
};

} // namespace

// Lets QList<XRefAt> be a test data column, as editingThroughTheDialog_data() needs. The macro has
// to stand at global scope, hence outside the unnamed namespace.
Q_DECLARE_METATYPE(XRefAt)

// The cross-reference window in the reading window, driven as the reader would.
class TestFrmXRef : public ReadingWindowTest
{
    Q_OBJECT

    int m_drags = 0;
    // Started by the test that measures the hold, right before its mouse press, and read when the
    // drag starts.
    QElapsedTimer m_sincePress;
    // Milliseconds from the press to the latest drag; -1 until a drag has started, so a drag that
    // did not happen cannot pass a minimum check.
    qint64 m_dragAfterMs = -1;

    // Looked up by object name on each call and not kept as a pointer, so tests can go on using it
    // after restartProgram().
    frmXRef *xref() { return child<frmXRef>(QStringLiteral("frmXRef")); }
    QTreeWidget *lstRef() { return xref()->lstRef(); }
    QWidget *viewport() { return lstRef()->viewport(); }
    // Searches the main window and its descendants by object name. An unknown name gives null,
    // which the callers do not test for before they trigger the action.
    QAction *action(const char *name) { return m_window->findChild<QAction *>(QLatin1String(name)); }
    // Reads the value held in memory, not the file, so it shows a change before the delayed save.
    // A reciprocal entry carries a star after its reference, as in "Gn 1:1*".
    QString xrefOf(int book, int chapter)
    {
        // ReadChapters() comes first because the book asked for may not have been visited yet,
        // such as Exodus while Genesis is shown.
        clsBook &b = m_window->catalogue().book(book);
        b.ReadChapters();
        return b.chapters().Item(chapter).XRef();
    }

    // "[text/comment/tag]" for each row.
    QString shownRows()
    {
        QStringList out;
        for (const XRefRow &r : xref()->rows())
            out << QStringLiteral("[%1/%2/%3]").arg(r.text, r.comment, r.tag);
        return out.join(QLatin1Char(' '));
    }

    // In viewport coordinates, which is why the mouse events go to viewport() and not to the list
    // itself. The row must exist, since a missing item would be passed on as null.
    QPoint centreOf(int row) { return lstRef()->visualItemRect(lstRef()->topLevelItem(row)).center(); }
    // Five pixels above the lower edge. It misses the rows as long as the list is short enough to
    // leave that strip empty.
    QPoint belowTheRows() { return QPoint(10, viewport()->height() - 5); }

    frmMain &startWithDrags()
    {
        // The program has to run first, since the drag starter is set on a window that exists only
        // then. The starter given here merely counts and takes the time, so no drag operation runs
        // during the test.
        startProgram();
        xref()->setDragStarter([this](frmXRef *) {
            ++m_drags;
            m_dragAfterMs = m_sincePress.elapsed();
        });
        return *m_window;
    }

    // The history list with `entry` selected, as the reader drags it.
    ReferenceList *historyWith(const QString &entry)
    {
        auto *history = child<ReferenceList>(QStringLiteral("lstHistory"));
        // The new entry is put in front of whatever navigation has already recorded, so row 0 is
        // the wanted one however long the history is. Making it current matters because the drop
        // takes the current row of its source.
        QStringList entries = history->entries();
        entries.prepend(entry);
        history->setEntries(entries);
        history->setCurrentRow(0);
        return history;
    }

    // Runs `answer` in the create-reference dialog once it is open; false
    // when it never opened.
    bool withLookup(const std::function<void()> &open, const std::function<void(frmLookup *)> &answer)
    {
        // Must exist before open() runs: the dialog is modal, so open() returns only once the
        // dialog is closed. For the same reason `answer` has to close it, by confirm(), cancel()
        // or a key.
        const WhenModalOpens<frmLookup> when(answer);
        open();
        return when.answered();
    }

    static QLineEdit *box(frmLookup *lookup, const char *name)
    {
        // Null for a name the dialog lacks. The tests use txtVerse and txtCommSL, the fields for
        // the verse and the comment.
        return lookup->findChild<QLineEdit *>(QLatin1String(name));
    }

    static QString layoutOf(frmLookup *lookup)
    {
        // Gives for example "Ex 1:4-6 [old] with comment"; an empty verse leaves nothing after the
        // colon, as in "Gn 1: [] with comment". The position counts from 0, hence the + 1. Verse
        // and comment are filled in by the last call, so a percent sign typed in them is not taken
        // for a placeholder.
        return QStringLiteral("%1 %2:%3 [%4] %5")
            .arg(lookup->bookAbbrev())
            .arg(lookup->chapterPosition() + 1)
            .arg(lookup->verse(), lookup->comment(),
                lookup->dialogLayout() == frmLookup::Layout::WithComment ? QStringLiteral("with comment")
                                                                         : QStringLiteral("reference only"));
    }

    static void confirm(frmLookup *lookup)
    {
        // A click on the button rather than a call to accept(), so that whatever the dialog does
        // on OK runs too.
        QTest::mouseClick(lookup->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    }

    static void cancel(frmLookup *lookup)
    {
        // Also handed to WhenModalOpens as it is, to close a dialog that should not have opened.
        QTest::mouseClick(lookup->findChild<QPushButton *>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    }

    frmBookmarks &bookmarks() { return m_windows->bookmarks(); }

    // The bookmark of that name under the root, dragged as the reader drags it.
    void dragBookmark(const QString &name)
    {
        // The empty starter returns at once, so the press, move and release below run straight
        // through. What the tree remembers of the dragged bookmark is then there for the drop that
        // the caller makes.
        bookmarks().setDragStarter([](frmBookmarks *, const QPixmap &) {});
        // Only direct children of the root are searched, and the first with the name is taken. If
        // there is none, nothing is dragged and the caller's own checks have to notice.
        BookmarkNode *root = bookmarks().model()->root();
        for (int i = 0; i < root->childCount(); ++i) {
            if (root->child(i)->text != name)
                continue;
            const QModelIndex index = bookmarks().model()->indexOf(root->child(i));
            // Scrolled into view first, because the rectangle of a row outside the viewport would
            // put the mouse events where no row is shown.
            bookmarks().tvBM()->scrollTo(index);
            const QPoint at = bookmarks().tvBM()->visualRect(index).center();
            QTest::mousePress(bookmarks().tvBM()->viewport(), Qt::LeftButton, {}, at);
            // A move by the start drag distance is what separates a drag from a click; a shorter
            // one could be taken for a shaky hand.
            QTest::mouseMove(bookmarks().tvBM()->viewport(), at + QPoint(QApplication::startDragDistance(), 0));
            QTest::mouseRelease(bookmarks().tvBM()->viewport(), Qt::LeftButton, {}, at);
            return;
        }
    }

private Q_SLOTS:
    // Another window saved cross references of the chapter shown: once this
    // window's save has merged them, the list shows them, so that the
    // reader's next edit of the list does not drop them.
    void anotherWindowsReferencesJoinTheList()
    {
        startProgram();
        m_window->ShowVerse(1, 1, 1);
        // A short delay, so that the two saves below come soon after UpdateRefs().
        m_window->bookSaves()->setRefsDelayMs(20);
        // Written after the program has started and read the chapter, so the window's own copy
        // does not know this entry until its save meets it in the file.
        m_data->writeFile(QStringLiteral("Gn.ref"), bytes(" 1 \r\nEx 2:2|theirs|\r\n"));

        // The list replaces its rows with "ours" alone. The save must put that first and append
        // "theirs", and the list must grow from one row to two.
        xref()->setRows({{QStringLiteral("Lv 1:1"), QStringLiteral("ours"), QString()}});
        m_window->UpdateRefs();
        QTRY_COMPARE(m_data->readFile(QStringLiteral("Gn.ref")), bytes(" 1 \r\nLv 1:1|ours|Ex 2:2|theirs|\r\n"));
        QCOMPARE(xref()->rows().size(), 2);
        QCOMPARE(xref()->rows()[1].comment, QStringLiteral("theirs"));

        // Now the reader keeps only the merged row. The file loses Lv 1:1, which shows that a row
        // taken out of the list is really deleted and not merged back in from the previous save.
        xref()->setRows({xref()->rows()[1]});
        m_window->UpdateRefs();
        QTRY_COMPARE(m_data->readFile(QStringLiteral("Gn.ref")), bytes(" 1 \r\nEx 2:2|theirs|\r\n"));
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    // QTest calls this before each test function and again for each of its data rows, so every run
    // begins with fresh files. The same object serves all of them, which is why the drag counters
    // are set back by hand.
    void init()
    {
        makeFixture();
        writeSmallTexts();
        m_drags = 0;
        m_dragAfterMs = -1;
    }
    // Runs even when a failed comparison has left the test function early, so the window is closed
    // before the next fixture is made.
    void cleanup() { closeWindow(); }

    void windowListAndPopup()
    {
        startProgram();
        QCOMPARE(xref()->windowTitle(), QStringLiteral("Cross References"));
        QVERIFY(xref()->isVisible());
        QVERIFY(xref()->windowFlags() & Qt::Tool);
        // A tool window with neither button: it goes away with its close box or together with the
        // main window, as later tests check.
        QVERIFY(!(xref()->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(lstRef()->columnCount(), 2);
        QCOMPARE(lstRef()->headerItem()->text(0), QStringLiteral("Ref."));
        QCOMPARE(lstRef()->headerItem()->text(1), QStringLiteral("Comment"));
        QCOMPARE(xref()->dragTimer()->objectName(), QStringLiteral("tmrDrag"));
        // The quarter second that the button must be held on a row before a drag starts.
        QCOMPARE(xref()->dragTimer()->interval(), 250);
        QVERIFY(!xref()->dragTimer()->isActive());
        QCOMPARE(xref()->popupMenu()->objectName(), QStringLiteral("mnuPopup"));
        // Name and text are joined, so one comparison covers the order, the names and the
        // accelerators.
        QStringList items;
        for (const QAction *a : xref()->popupMenu()->actions())
            items << a->objectName() + QLatin1Char('=') + a->text();
        QCOMPARE(items,
            (QStringList {"mnuAdd=&Add reference...", "mnuEdit=&Edit reference", "mnuDelete=&Delete reference"}));
        QStringList options;
        // Separators become "-", which makes it possible to check that one follows mnuShowXRef
        // directly.
        for (const QAction *a : child<QMenu>(QStringLiteral("mnuOpt"))->actions())
            options << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        QVERIFY2(options.indexOf("mnuShowXRef") >= 0 && options.at(options.indexOf("mnuShowXRef") + 1) == "-",
            qPrintable(options.join(' ')));
        QVERIFY(action("mnuShowXRef")->isChecked());
        QCOMPARE(action("mnuShowXRef")->text(), QStringLiteral("Show &cross references"));
    }

    void rowsFollowTheChapter()
    {
        // In the file a chapter number line is followed by one line with the references of that
        // chapter, each a text and a comment. Chapter 2 has no such pair and must come up empty.
        m_data->writeFile(QStringLiteral("Gn.ref"), bytes(" 1 \r\nIs 7:14|sign|Mt 1:1*||\r\n 3 \r\nEx 2:1||\r\n"));
        startProgram();
        QCOMPARE(shownRows(), QStringLiteral("[Is 7:14/sign/] [Mt 1:1//*]"));
        // The star marks a reciprocal entry in the data but is not shown to the reader.
        QCOMPARE(lstRef()->topLevelItem(1)->text(0), QStringLiteral("Mt 1:1"));
        m_window->ShowVerse(1, 2, 1);
        QCOMPARE(shownRows(), QString());
        m_window->ShowVerse(1, 3, 4);
        QCOMPARE(shownRows(), QStringLiteral("[Ex 2:1//]"));
        // Hidden, the list still follows the passage.
        xref()->close();
        m_window->ShowVerse(1, 1, 1);
        QCOMPARE(shownRows(), QStringLiteral("[Is 7:14/sign/] [Mt 1:1//*]"));
    }

    void deletingARowLeavesTheOtherEndAlone()
    {
        // Genesis 1 holds an ordinary entry and a reciprocal one, and Exodus holds the matching
        // other ends, so both directions are deleted from the same side.
        m_data->writeFile(QStringLiteral("Gn.ref"), bytes(" 1 \r\nEx 2:3|c|Ex 1:1*|r|\r\n"));
        m_data->writeFile(QStringLiteral("Ex.ref"), bytes(" 1 \r\nGn 1:1||\r\n 2 \r\nGn 1:1*|c|\r\n"));
        startProgram();
        // The lower row goes first, so the other one is still row 0 afterwards.
        xref()->selectRow(1);
        action("mnuDelete")->trigger();
        QCOMPARE(shownRows(), QStringLiteral("[Ex 2:3/c/]"));
        // This takes the last reference out of Genesis, so its file has to disappear instead of
        // being written empty. The Exodus entries stay, since deleting a row changes just the
        // chapter shown.
        xref()->selectRow(0);
        action("mnuDelete")->trigger();
        QCOMPARE(shownRows(), QString());
        QCOMPARE(xrefOf(1, 1), QString());
        QCOMPARE(xrefOf(2, 1), value("Gn 1:1||"));
        QCOMPARE(xrefOf(2, 2), value("Gn 1:1*|c|"));
        // Within the delay, without waiting for the exit.
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(m_data->filePath(QStringLiteral("Gn.ref"))), 5000);
        QCOMPARE(m_data->readFile(QStringLiteral("Ex.ref")), bytes(" 1 \r\nGn 1:1||\r\n 2 \r\nGn 1:1*|c|\r\n"));
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    void editMenu()
    {
        startProgram();
        // Searched from the cross-reference window, since the main window has a menu bar of its
        // own.
        auto *bar = xref()->findChild<QMenuBar *>(QStringLiteral("mnuBar"));
        QVERIFY(bar);
        QCOMPARE(bar->actions().size(), 1);
        auto *edit = xref()->findChild<QMenu *>(QStringLiteral("mnuEditMenu"));
        QVERIFY(edit);
        QCOMPARE(edit->title(), QStringLiteral("&Edit"));
        auto *undo = xref()->findChild<QAction *>(QStringLiteral("mnuUndo"));
        QCOMPARE(edit->actions(), QList<QAction *> {undo});
        QCOMPARE(undo->text(), QStringLiteral("&Undo"));
        QCOMPARE(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        // Nothing has been changed yet, so there is nothing to take back.
        QVERIFY(!undo->isEnabled());
        // The list keeps the designed client area below the menu bar.
        QCOMPARE(lstRef()->y(), bar->height());
    }

    // A change of the rows goes back with Edit > Undo or Ctrl+Z, at both ends
    // of every link it touched: the rows and both books' files are as before.
    void undoTakesBackBothEnds_data()
    {
        QTest::addColumn<QString>("change");
        // Whether to undo with Ctrl+Z or by the menu action; the rows of the table mix both.
        QTest::addColumn<bool>("byKey");
        QTest::newRow("delete") << "delete" << true;
        QTest::newRow("add") << "add" << false;
        QTest::newRow("edit towards another chapter") << "edit" << true;
        QTest::newRow("drop a history entry") << "drop" << false;
    }

    void undoTakesBackBothEnds()
    {
        QFETCH(QString, change);
        QFETCH(bool, byKey);
        // The two ends of one link, with the star on the Exodus side. Both are kept as bytes,
        // because at the end the files must match them exactly.
        const QByteArray gn = bytes(" 1 \r\nEx 2:3|c|\r\n");
        const QByteArray ex = bytes(" 2 \r\nGn 1:1*|c|\r\n");
        m_data->writeFile(QStringLiteral("Gn.ref"), gn);
        m_data->writeFile(QStringLiteral("Ex.ref"), ex);
        startProgram();
        const QString rowsBefore = shownRows();
        auto *undo = xref()->findChild<QAction *>(QStringLiteral("mnuUndo"));

        if (change == "delete") {
            xref()->selectRow(0);
            action("mnuDelete")->trigger();
        } else if (change == "add" || change == "edit") {
            if (change == "edit")
                xref()->selectRow(0);
            QVERIFY(withLookup([&] { action(change == "add" ? "mnuAdd" : "mnuEdit")->trigger(); },
                [](frmLookup *lookup) {
                    // Book 1 and chapter 0 are positions counted from 0, so this is Exodus 1. With
                    // the verse below the new reference is Ex 1:9, a chapter that had no entry
                    // before.
                    lookup->setBook(1);
                    lookup->setChapter(0);
                    box(lookup, "txtVerse")->setText(QStringLiteral("9"));
                    box(lookup, "txtCommSL")->setText(QStringLiteral("new"));
                    confirm(lookup);
                }));
            // The other end of the new reference, in Exodus 1, carries the same comment. It must
            // be gone again after the undo.
            QCOMPARE(xrefOf(2, 1), value("Gn 1:1*|new|"));
        } else if (change == "drop") {
            // A dropped entry has no comment, so its reciprocal has none either.
            xref()->lstRef_DragDrop(historyWith(QStringLiteral("Ex 1:2")));
            QCOMPARE(xrefOf(2, 1), value("Gn 1:1*||"));
        }
        // Makes sure the change really took place; otherwise the comparisons after the undo would
        // pass without testing it.
        QVERIFY(shownRows() != rowsBefore);
        QVERIFY(undo->isEnabled());
        // Waits until the change is on disk. Without this the later comparison could be met by the
        // file as first written, before any save had run.
        QTRY_VERIFY_WITH_TIMEOUT(m_data->readFile(QStringLiteral("Gn.ref")) != gn, 5000);

        if (byKey) {
            // Ctrl+Z is the shortcut of an action, and Qt delivers shortcuts only in the active
            // window, so the window is activated and the list given the focus before the key is
            // sent.
            QApplication::setActiveWindow(xref());
            QVERIFY(QTest::qWaitForWindowActive(xref()));
            lstRef()->setFocus();
            QTest::keyClick(lstRef(), Qt::Key_Z, Qt::ControlModifier);
        } else {
            undo->trigger();
        }
        QCOMPARE(shownRows(), rowsBefore);
        QCOMPARE(xrefOf(1, 1), value("Ex 2:3|c|"));
        QCOMPARE(xrefOf(2, 1), QString());
        QCOMPARE(xrefOf(2, 2), value("Gn 1:1*|c|"));
        // One undo was enough for the rows and for both books: a change with two ends is a single
        // step.
        QVERIFY(!undo->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(m_data->readFile(QStringLiteral("Gn.ref")), gn, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_data->readFile(QStringLiteral("Ex.ref")), ex, 5000);
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    // Many changes go back one by one, newest first; one made in another
    // chapter is shown there as it goes back.
    void manyChangesGoBackInTheirChapters()
    {
        startProgram();
        // Each drop is an undo step of its own. They all refer to Exodus 1, so the entries to undo
        // pile up for the same pair of chapters.
        for (int i = 1; i <= 25; ++i)
            xref()->lstRef_DragDrop(historyWith(QStringLiteral("Ex 1:%1").arg(i)));
        QCOMPARE(xref()->rows().size(), 25);
        for (int i = 0; i < 3; ++i) {
            // Row 0 is deleted three times, so 22 of the 25 rows remain and there are 28 steps to
            // undo. The deletion in Exodus below makes it 29.
            xref()->selectRow(0);
            action("mnuDelete")->trigger();
        }
        // The deletions in Genesis left the entry in Exodus 1 alone, so there is a row here to
        // delete.
        m_window->ShowVerse(2, 1, 1); // the reciprocal entry's chapter
        const QString exodus = shownRows();
        xref()->selectRow(0);
        action("mnuDelete")->trigger();
        // Moves to a chapter that none of the changes touched, so the undo itself has to go back
        // to the right one.
        m_window->ShowVerse(1, 2, 1);

        auto *undo = xref()->findChild<QAction *>(QStringLiteral("mnuUndo"));
        // The newest change was made in Exodus 1, so the window must turn to that chapter and show
        // the row again.
        undo->trigger();
        QCOMPARE(m_window->currentBook(), 2);
        QCOMPARE(m_window->currentChapter(), 1);
        QCOMPARE(shownRows(), exodus);
        // The three deletions come back next, which returns the window to Genesis 1 with its 25
        // rows.
        for (int i = 0; i < 3; ++i)
            undo->trigger();
        QCOMPARE(m_window->currentBook(), 1);
        QCOMPARE(m_window->currentChapter(), 1);
        QCOMPARE(xref()->rows().size(), 25);
        // Takes back the drops, the last one first. At i = 25 the list goes from 25 rows to 24,
        // and at i = 1 it becomes empty.
        for (int i = 25; i >= 1; --i) {
            QVERIFY(undo->isEnabled());
            undo->trigger();
            QCOMPARE(xref()->rows().size(), i - 1);
        }
        QVERIFY(!undo->isEnabled());
        QCOMPARE(xrefOf(1, 1), QString());
        QCOMPARE(xrefOf(2, 1), QString());
        // The exit save must not leave files behind either: both books are without references
        // again.
        m_window->close();
        QVERIFY(!QFile::exists(m_data->filePath(QStringLiteral("Gn.ref"))));
        QVERIFY(!QFile::exists(m_data->filePath(QStringLiteral("Ex.ref"))));
    }

    void followingARow_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("shown"); // book, chapter and verse selected afterwards
        QTest::addColumn<QString>("message");

        QTest::newRow("verse") << "Ex 2:3"
                               << "Exodus 2:3"
                               << "";
        // For a range the first verse is selected: "5-7" goes to verse 5.
        QTest::newRow("range") << "Ex 2:5-7"
                               << "Exodus 2:5"
                               << "";
        QTest::newRow("reciprocal") << "Gn 3:1"
                                    << "Genesis 3:1"
                                    << "";
        QTest::newRow("no verse") << "Ex 2"
                                  << "Exodus 2:1"
                                  << "";
        // The chapter exists, so it is opened, but verse 99 does not and verse 1 is selected
        // instead, with no message.
        QTest::newRow("verse past the end") << "Ex 2:99"
                                            << "Exodus 2:1"
                                            << "";
        // Here the passage stays where it was and the reader is told why, unlike the missing verse
        // above.
        QTest::newRow("chapter the book lacks") << "Ex 9:1"
                                                << "Genesis 1:1"
                                                << "Exodus only has 2 chapters.";
        QTest::newRow("unknown book") << "Xy 1:1"
                                      << "Genesis 1:1"
                                      << "\"Xy 1:1\" names no book of the Bible.";
        // The blank between book and chapter is required; without it the whole text counts as a
        // book that is not known.
        QTest::newRow("no blank") << "Ex2:3"
                                  << "Genesis 1:1"
                                  << "\"Ex2:3\" names no book of the Bible.";
    }

    void followingARow()
    {
        QFETCH(QString, row);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        // The two separators close the reference and an empty comment. The text is encoded here
        // because it comes from the data row.
        m_data->writeFile(
            QStringLiteral("Gn.ref"), " 1 \r\n" + encodeWindows1252(row + kSeparator + kSeparator) + "\r\n");
        startProgram();
        QTest::mouseDClick(viewport(), Qt::LeftButton, {}, centreOf(0));
        const auto selected = QStringLiteral("%1 %2:%3")
                                  .arg(child<QComboBox>(QStringLiteral("cmbBook"))->currentText(),
                                      child<QComboBox>(QStringLiteral("cmbChapter"))->currentText(),
                                      child<QComboBox>(QStringLiteral("cmbVerse"))->currentText());
        QCOMPARE(selected, shown);
        // Either no dialog or exactly one, so a row that can be followed must be followed
        // silently.
        QCOMPARE(m_dialogs->shown.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QCOMPARE(m_dialogs->shown[0].text, message);
    }

    void doubleClickBelowTheRowsDoesNothing()
    {
        m_data->writeFile(QStringLiteral("Gn.ref"), bytes(" 1 \r\nEx 2:3||\r\n"));
        startProgram();
        // Without this a selected row could be followed, and the test would not show whether the
        // place of the click counts.
        lstRef()->clearSelection();
        QTest::mouseDClick(viewport(), Qt::LeftButton, {}, belowTheRows());
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Gn 1 - Quillmere"));
    }

    void droppingAHistoryEntry_data()
    {
        QTest::addColumn<QByteArray>("genesis3"); // Gn.ref's pair for chapter 3, if any
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("genesis3After");

        QTest::newRow("reciprocal made") << QByteArray() << "Gn 3:5"
                                         << "[Gn 3:5//]" << value("Gn 1:1*||");
        // Genesis 3 already refers to Genesis 1, if by another verse and with a comment. That
        // entry stays as it is and no reciprocal entry is added to it.
        QTest::newRow("already referred to") << bytes(" 3 \r\nGn 1:4|x|\r\n") << "Gn 3:5"
                                             << "[Gn 3:5//]" << value("Gn 1:4|x|");
        // A reference within the chapter shown needs no second end, so the row alone is made.
        QTest::newRow("to the chapter itself") << QByteArray() << "Gn 1:5"
                                               << "[Gn 1:5//]" << QString();
        // The book is known, so the row is accepted, but there is no chapter 7 that could hold a
        // reciprocal entry.
        QTest::newRow("chapter the book lacks") << QByteArray() << "Gn 7:1"
                                                << "[Gn 7:1//]" << QString();
        // A text that names no book makes no row, and says nothing about it.
        QTest::newRow("unknown book") << QByteArray() << "Xy 3:5"
                                      << "" << QString();
        QTest::newRow("empty entry") << QByteArray() << ""
                                     << "" << QString();
    }

    void droppingAHistoryEntry()
    {
        QFETCH(QByteArray, genesis3);
        QFETCH(QString, dropped);
        QFETCH(QString, rows);
        m_data->writeFile(QStringLiteral("Gn.ref"), genesis3);
        startProgram();
        xref()->lstRef_DragDrop(historyWith(dropped));
        QCOMPARE(shownRows(), rows);
        // A row that was added is also selected; here it is the first, so 0. Nothing added leaves
        // no selection.
        QCOMPARE(xref()->selectedRow(), rows.isEmpty() ? -1 : 0);
        QCOMPARE(xrefOf(1, 1), rows.isEmpty() ? QString() : value("%1||").arg(dropped));
        QTEST(xrefOf(1, 3), "genesis3After");
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    void droppingAResultAfterTheRows()
    {
        m_data->writeFile(QStringLiteral("Gn.ref"), bytes(" 1 \r\nEx 1:1|a|\r\n"));
        startProgram();
        auto *results = child<ReferenceList>(QStringLiteral("lstResults"));
        results->setEntries({QStringLiteral("Ps 22:2"), QStringLiteral("Ex 2:4")});
        // The second entry is the current one, so Ex 2:4 must be added and Ps 22:2 must not.
        results->setCurrentRow(1);
        xref()->lstRef_DragDrop(results);
        QCOMPARE(shownRows(), QStringLiteral("[Ex 1:1/a/] [Ex 2:4//]"));
        QCOMPARE(xref()->selectedRow(), 1);
        QCOMPARE(xrefOf(2, 2), value("Gn 1:1*||"));
        // The list's own rows dropped on it change nothing.
        xref()->lstRef_DragDrop(lstRef());
        xref()->lstRef_DragDrop(xref());
        QCOMPARE(shownRows(), QStringLiteral("[Ex 1:1/a/] [Ex 2:4//]"));
    }

    void anUnwritableDataDirectoryGivesOneMessageAndKeepsTheRows()
    {
        startProgram();
        // Blocked only after the start, so that the program comes up normally and just its saving
        // fails.
        UnwritableDirectory blocked(m_data->path());
        xref()->lstRef_DragDrop(historyWith(QStringLiteral("Gn 3:5")));
        QTRY_COMPARE_WITH_TIMEOUT(m_dialogs->shown.size(), 1, 5000);
        QVERIFY2(m_dialogs->shown[0].text.contains(m_data->filePath(QStringLiteral("Gn.ref"))),
            qPrintable(m_dialogs->shown[0].text));
        QCOMPARE(m_dialogs->shown[0].icon, Dialogs::Icon::Warning);
        xref()->lstRef_DragDrop(historyWith(QStringLiteral("Gn 2:4")));
        // Twenty times the longest delay gives the second save ample time to fail, so a repeated
        // message would have been seen.
        QTest::qWait(20 * ShortSaveDelays::kLongestDelayMs); // past the delay: tried again, not told again
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(shownRows(), QStringLiteral("[Gn 3:5//] [Gn 2:4//]"));
        // The failed saves took nothing away: the chapters in memory still hold both ends of both
        // references.
        QCOMPARE(xrefOf(1, 1), value("Gn 3:5||Gn 2:4||"));
        QCOMPARE(xrefOf(1, 3), value("Gn 1:1*||"));

        // Writable again: the exit writes everything kept.
        blocked.release();
        m_window->close();
        // The chapters stand in ascending order whatever the order of the changes: 3 was dropped
        // on before 2.
        QCOMPARE(m_data->readFile(QStringLiteral("Gn.ref")),
            bytes(" 1 \r\nGn 3:5||Gn 2:4||\r\n 2 \r\nGn 1:1*||\r\n 3 \r\nGn 1:1*||\r\n"));
        QCOMPARE(m_dialogs->shown.size(), 1);
    }

    // When one end's .ref file cannot take the save, neither end is made,
    // and one message says why; the files are left as they were.
    void aReferenceWithAnEndThatCannotBeSavedIsNotMade_data()
    {
        QTest::addColumn<QString>("file"); // the end that cannot be saved
        QTest::addColumn<QString>("kind");
        // Two files times three kinds of obstacle give six rows, named for example "Ex.ref fifo".
        for (const QString &file : {QStringLiteral("Ex.ref"), QStringLiteral("Gn.ref")}) {
            for (const QString &kind : {QStringLiteral("folder"), QStringLiteral("fifo"), QStringLiteral("unreadable")})
                QTest::newRow(qPrintable(file + QLatin1Char(' ') + kind)) << file << kind;
        }
    }

    void aReferenceWithAnEndThatCannotBeSavedIsNotMade()
    {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        // Permission bits do not hold root back, so under root this obstacle cannot be made.
        if (kind == QLatin1String("unreadable") && ::geteuid() == 0)
            QSKIP("root reads every file");
        const QString path = m_data->filePath(file);
        const QByteArray unreadable = bytes(" 1 \r\nPs 1:1|kept|\r\n");
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == QLatin1String("fifo")) {
            // Opening a fifo normally waits for a partner at the other end. Nobody opens it here,
            // so this row would hang if the program simply opened the file.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            m_data->writeFile(file, unreadable);
            // All permissions are taken away, after the content has been written and before the
            // program starts.
            QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        }
        startProgram();
        // Reading Genesis told of its file already.
        const qsizetype before = m_dialogs->shown.size();
        // Genesis is shown at the start, so an obstacle at Gn.ref has been met and reported by
        // now. Exodus has not been read yet, so one at Ex.ref is still unknown.
        QCOMPARE(before, file == QLatin1String("Gn.ref") ? 1 : 0);

        // Goes from Genesis 1 to Exodus 2 and so needs both files, whichever of them is blocked.
        xref()->lstRef_DragDrop(historyWith(QStringLiteral("Ex 2:4")));
        QCOMPARE(m_dialogs->shown.size(), before + 1);
        const QString message = m_dialogs->shown.last().text;
        QVERIFY2(message.startsWith(QLatin1String("The cross reference was not made")), qPrintable(message));
        // The path is followed by a colon and the reason, so the reader learns which of the two
        // files is at fault.
        QVERIFY2(message.contains(path + QStringLiteral(": ")), qPrintable(message));
        QVERIFY2(message.contains(QLatin1String("neither chapter was changed")), qPrintable(message));
        QCOMPARE(m_dialogs->shown.last().icon, Dialogs::Icon::Warning);
        QCOMPARE(shownRows(), QString());
        // Checked in memory as well: an end kept there would be written by a later save.
        QCOMPARE(xrefOf(1, 1), QString());
        QCOMPARE(xrefOf(2, 2), QString());

        // Nothing is written at exit either, and nothing more is said.
        m_window->close();
        QCOMPARE(m_dialogs->shown.size(), before + 1);
        // The end that could have been saved must not have been written alone, so its file does
        // not exist.
        const QString other = m_data->filePath(file == QLatin1String("Gn.ref") ? "Ex.ref" : "Gn.ref");
        QVERIFY(!QFileInfo::exists(other));
        const QFileInfo left(path);
        if (kind == QLatin1String("folder")) {
            QVERIFY(left.isDir());
        } else if (kind == QLatin1String("fifo")) {
            struct stat st;
            // stat() looks at the entry without opening it, so it cannot block on the fifo.
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
            QVERIFY(S_ISFIFO(st.st_mode));
        } else {
            // Reading is allowed again just to compare the content, which must not have been
            // replaced.
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            QCOMPARE(m_data->readFile(file), unreadable);
        }
    }

    // The dialog's Add and Edit are refused the same way, and an edited row
    // stays as it was.
    void theDialogMakesNoReferenceWithAnEndThatCannotBeSaved()
    {
        m_data->writeFile(QStringLiteral("Gn.ref"), bytes(" 1 \r\nPs 1:1|old|\r\n"));
        QVERIFY(QDir().mkdir(m_data->filePath(QStringLiteral("Ex.ref"))));
        startProgram();
        // Shared by Add and Edit. Positions count from 0, so book 1 and chapter 1 mean Exodus 2,
        // whose file is a folder here.
        const auto towardsExodus2 = [](frmLookup *lookup) {
            lookup->setBook(1);
            lookup->setChapter(1);
            QTest::keyClicks(box(lookup, "txtCommSL"), QStringLiteral("c"));
            confirm(lookup);
        };
        QVERIFY(withLookup([this] { action("mnuAdd")->trigger(); }, towardsExodus2));
        QCOMPARE(m_dialogs->shown.size(), 1);
        QVERIFY(m_dialogs->shown[0].text.startsWith(QLatin1String("The cross reference was not made")));
        QCOMPARE(shownRows(), QStringLiteral("[Ps 1:1/old/]"));

        // The row to edit refers to a psalm. Editing it towards Exodus 2 would need the blocked
        // file, so the old text and comment must stay.
        xref()->selectRow(0);
        QVERIFY(withLookup([this] { action("mnuEdit")->trigger(); }, towardsExodus2));
        QCOMPARE(m_dialogs->shown.size(), 2);
        QVERIFY(m_dialogs->shown[1].text.contains(m_data->filePath(QStringLiteral("Ex.ref")) + ": "));
        QCOMPARE(shownRows(), QStringLiteral("[Ps 1:1/old/]"));
        QCOMPARE(xrefOf(1, 1), value("Ps 1:1|old|"));
        QCOMPARE(xrefOf(2, 2), QString());
    }

    // Adding a row and editing one, through the lookup dialog: what it shows
    // on opening, the rows after, and both ends as the books hold them.
    void editingThroughTheDialog_data()
    {
        QTest::addColumn<QByteArray>("gnRef");
        QTest::addColumn<QByteArray>("exRef");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("selectedBefore");
        QTest::addColumn<int>("book"); // -1: as the dialog opens
        QTest::addColumn<int>("chapter");
        QTest::addColumn<QString>("verse"); // empty: as the dialog opens
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<int>("selectedAfter");
        // The chapters to look at afterwards with the value each must hold. Values are compared
        // whole, so the column also proves that nothing was added to them.
        QTest::addColumn<QList<XRefAt>>("ends");
        QTest::newRow("adding makes the reciprocal entry")
            << QByteArray() << QByteArray() << QStringLiteral("mnuAdd") << -1 << 1 << 1 << QStringLiteral("3")
            << QStringLiteral("c") << QStringLiteral("Gn 1: [] with comment") << QStringLiteral("[Ex 2:3/c/]") << 0
            << QList<XRefAt> {{1, 1, value("Ex 2:3|c|")}, {2, 2, value("Gn 1:1*|c|")}};
        // The dialog is confirmed without a change. Still the row loses its star, since the reader
        // has now made it their own, and Exodus 2 gets a reciprocal entry in return.
        QTest::newRow("editing a reciprocal row makes it ordinary")
            << bytes(" 1 \r\nIs 7:14|sign|Ex 2:1*|r|\r\n") << QByteArray() << QStringLiteral("mnuEdit") << 1 << -1 << -1
            << QString() << QString() << QStringLiteral("Ex 2:1 [r] with comment")
            << QStringLiteral("[Is 7:14/sign/] [Ex 2:1/r/]") << 1
            << QList<XRefAt> {{1, 1, value("Is 7:14|sign|Ex 2:1|r|")}, {2, 2, value("Gn 1:1*|r|")}};
        // Book -1 keeps Exodus and chapter position 1 is Exodus 2, so "Ex 1:4-6" becomes "Ex 2:9".
        // Exodus 2 gets a new entry with the new comment.
        QTest::newRow("editing a row towards another chapter")
            << bytes(" 1 \r\nEx 1:4-6|old|\r\n") << bytes(" 1 \r\nGn 1:1*|old|\r\n") << QStringLiteral("mnuEdit") << 0
            << -1 << 1 << QStringLiteral("9") << QStringLiteral("new") << QStringLiteral("Ex 1:4-6 [old] with comment")
            << QStringLiteral("[Ex 2:9/new/]") << 0
            << QList<XRefAt> {{2, 1, value("Gn 1:1*|old|")}, // the earlier one's stays
                   {2, 2, value("Gn 1:1*|new|")}};
    }

    void editingThroughTheDialog()
    {
        QFETCH(QByteArray, gnRef);
        QFETCH(QByteArray, exRef);
        QFETCH(QString, menu);
        QFETCH(int, selectedBefore);
        QFETCH(int, book);
        QFETCH(int, chapter);
        QFETCH(QString, verse);
        QFETCH(QString, comment);
        QFETCH(QString, shown);
        QFETCH(QString, rows);
        QFETCH(int, selectedAfter);
        QFETCH(QList<XRefAt>, ends);
        // No file is written for an empty value, so such a row starts without the file rather than
        // with an empty one.
        if (!gnRef.isEmpty())
            m_data->writeFile(QStringLiteral("Gn.ref"), gnRef);
        if (!exRef.isEmpty())
            m_data->writeFile(QStringLiteral("Ex.ref"), exRef);
        startProgram();
        if (selectedBefore >= 0)
            xref()->selectRow(selectedBefore);
        // Taken before the fields are changed but compared after the dialog has closed. A failing
        // QCOMPARE inside the callback would return from the callback alone and leave the dialog
        // open.
        QString layout;
        QVERIFY(withLookup([&] { action(qPrintable(menu))->trigger(); },
            [&](frmLookup *lookup) {
                layout = layoutOf(lookup);
                if (book >= 0)
                    lookup->setBook(book);
                if (chapter >= 0)
                    lookup->setChapter(chapter);
                for (const auto &[name, typed] : {std::pair {"txtVerse", verse}, std::pair {"txtCommSL", comment}}) {
                    if (typed.isEmpty())
                        continue;
                    // Selected first so that the typing replaces the old text: "9" over "4-6"
                    // gives "9" and not "4-69".
                    box(lookup, name)->selectAll();
                    QTest::keyClicks(box(lookup, name), typed);
                }
                confirm(lookup);
            }));
        QCOMPARE(layout, shown);
        QCOMPARE(shownRows(), rows);
        QCOMPARE(xref()->selectedRow(), selectedAfter);
        for (const XRefAt &end : ends)
            QCOMPARE(xrefOf(end.book, end.chapter), end.value);
    }

    // Made again with another comment: one reciprocal entry, the new comment.
    void addingAgainKeepsOneReciprocalEntry()
    {
        m_data->writeFile(QStringLiteral("Gn.ref"), bytes(" 1 \r\nEx 2:3|c|\r\n"));
        m_data->writeFile(QStringLiteral("Ex.ref"), bytes(" 2 \r\nGn 1:1*|c|\r\n"));
        startProgram();
        m_window->ShowVerse(1, 1, 1);
        QVERIFY(withLookup([this] { action("mnuAdd")->trigger(); },
            [](frmLookup *lookup) {
                // The same chapter, Exodus 2, that the existing row refers to. The verse is left
                // empty.
                lookup->setBook(1);
                lookup->setChapter(1);
                QTest::keyClicks(box(lookup, "txtCommSL"), QStringLiteral("d"));
                confirm(lookup);
            }));
        QCOMPARE(shownRows(), QStringLiteral("[Ex 2:3/c/] [Ex 2:1/d/]")); // an empty verse is 1
        // The starred entry is found again and takes the new comment, so Exodus 2 does not list
        // Genesis 1 twice, although Genesis 1 now has two rows.
        QCOMPARE(xrefOf(2, 2), value("Gn 1:1*|d|"));
        QTRY_COMPARE_WITH_TIMEOUT(m_data->readFile(QStringLiteral("Ex.ref")), bytes(" 2 \r\nGn 1:1*|d|\r\n"), 5000);
    }

    void addingFromTheChapterItselfKeepsOnlyTheRow()
    {
        startProgram();
        // Genesis 2 and not the chapter shown at the start, so the dialog must open at the current
        // one. Only the verse is typed below.
        m_window->ShowVerse(1, 2, 1);
        QVERIFY(withLookup([this] { action("mnuAdd")->trigger(); },
            [](frmLookup *lookup) {
                QTest::keyClicks(box(lookup, "txtVerse"), QStringLiteral("7"));
                confirm(lookup);
            }));
        QCOMPARE(shownRows(), QStringLiteral("[Gn 2:7//]"));
        QCOMPARE(xrefOf(1, 2), value("Gn 2:7||"));
    }

    void cancellingTheDialogChangesNothing()
    {
        m_data->writeFile(QStringLiteral("Gn.ref"), bytes(" 1 \r\nEx 1:1*|r|\r\n"));
        startProgram();
        // Leaves the dialog by its button after changing the book and the verse; the edit below
        // leaves it with Escape.
        QVERIFY(withLookup([this] { action("mnuAdd")->trigger(); },
            [](frmLookup *lookup) {
                lookup->setBook(1);
                QTest::keyClicks(box(lookup, "txtVerse"), QStringLiteral("3"));
                cancel(lookup);
            }));
        xref()->selectRow(0);
        QVERIFY(withLookup([this] { action("mnuEdit")->trigger(); },
            [](frmLookup *lookup) {
                QTest::keyClicks(box(lookup, "txtCommSL"), QStringLiteral("x"));
                QTest::keyClick(lookup, Qt::Key_Escape);
            }));
        // The star is still there. Confirming the edit would have removed it, so this also shows
        // that opening the dialog alone does not touch the row.
        QCOMPARE(shownRows(), QStringLiteral("[Ex 1:1/r/*]"));
        QCOMPARE(xrefOf(1, 1), value("Ex 1:1*|r|"));
        QCOMPARE(xrefOf(2, 1), QString());
        QCOMPARE(xref()->selectedRow(), 0);
    }

    void rowsThatCannotBeEditedSaySo_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown book") << "Xy 1:1"
                                      << "\"Xy 1:1\" names no book of the Bible.";
        QTest::newRow("no blank") << "Ex1:1"
                                  << "\"Ex1:1\" names no book of the Bible.";
        QTest::newRow("chapter the book lacks") << "Ex 3:1"
                                                << "Exodus only has 2 chapters.";
        // Chapter 0 is out of range just like chapter 3 and gets the same message.
        QTest::newRow("chapter 0") << "Ex 0:1"
                                   << "Exodus only has 2 chapters.";
    }

    void rowsThatCannotBeEditedSaySo()
    {
        QFETCH(QString, row);
        QFETCH(QString, message);
        m_data->writeFile(
            QStringLiteral("Gn.ref"), " 1 \r\n" + encodeWindows1252(row + kSeparator + kSeparator) + "\r\n");
        startProgram();
        xref()->selectRow(0);
        // Ready to close the dialog if it does open, so that a mistake fails the test instead of
        // leaving it stuck in a modal window.
        const WhenModalOpens<frmLookup> when(&cancel);
        action("mnuEdit")->trigger();
        // Lets events run for a moment, in case the dialog were opened late.
        QTest::qWait(50);
        QVERIFY(!when.answered());
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown[0].text, message);
        QCOMPARE(shownRows(), QStringLiteral("[%1//]").arg(row));
    }

    void aRowWithoutColonIsEditedAtItsChapter()
    {
        m_data->writeFile(QStringLiteral("Gn.ref"), bytes(" 1 \r\nEx 2|x|\r\n"));
        startProgram();
        xref()->selectRow(0);
        QString shown;
        QVERIFY(withLookup([this] { action("mnuEdit")->trigger(); },
            [&](frmLookup *lookup) {
                shown = layoutOf(lookup);
                // Confirmed with the verse still empty. An empty verse is stored as 1, so "Ex 2"
                // turns into "Ex 2:1".
                confirm(lookup);
            }));
        QCOMPARE(shown, QStringLiteral("Ex 2: [x] with comment"));
        QCOMPARE(shownRows(), QStringLiteral("[Ex 2:1/x/]"));
    }

    void whatTheFileCannotHoldIsLeftOutWhereItIsTyped()
    {
        startProgram();
        QVERIFY(withLookup([this] { action("mnuAdd")->trigger(); },
            [this](frmLookup *lookup) {
                lookup->setBook(1);
                QTest::keyClicks(box(lookup, "txtVerse"), QStringLiteral("3"));
                // Sent with its text, since the character is not one that keyClicks() could be
                // relied on to type. It falls between "3" and "-4", and the verse must come out as
                // "3-4".
                QTest::sendKeyEvent(
                    QTest::Click, box(lookup, "txtVerse"), Qt::Key_THORN, QStringLiteral("\u00fe"), Qt::NoModifier);
                QTest::keyClicks(box(lookup, "txtVerse"), QStringLiteral("-4"));
                // The message follows shortly after the key, so it is awaited here while the
                // dialog is still open.
                QTRY_COMPARE(m_dialogs->shown.size(), 1);
                // insert() brings in the whole text at once, as pasting does. Both characters are
                // dropped and named in one message, and "ab " with its blank remains.
                box(lookup, "txtCommSL")->insert(QStringLiteral("a\u00feb \u03bb"));
                QTRY_COMPARE(m_dialogs->shown.size(), 2);
                confirm(lookup);
            }));
        QCOMPARE(m_dialogs->shown[0].text,
            QStringLiteral("A cross reference cannot hold \"\u00fe\" in its verse or comment, so it was left out."));
        QVERIFY(m_dialogs->shown[1].text.contains(QStringLiteral("\"\u00fe\", \"\u03bb\"")));
        QCOMPARE(shownRows(), QStringLiteral("[Ex 1:3-4/ab /]"));
        QCOMPARE(xrefOf(1, 1), value("Ex 1:3-4|ab |"));

        // The rules were for that showing only.
        frmLookup &lookup = m_windows->lookup();
        // The same dialog object, shown without the cross-reference window. The character refused
        // above must now be accepted.
        QVERIFY(withLookup([&] { lookup.showModal(m_window); },
            [](frmLookup *open) {
                QTest::sendKeyEvent(
                    QTest::Click, box(open, "txtCommSL"), Qt::Key_THORN, QStringLiteral("\u00fe"), Qt::NoModifier);
                // Gives a message time to appear, so that the count of two at the end means
                // something.
                QTest::qWait(20);
                confirm(open);
            }));
        QVERIFY2(lookup.comment().contains(QChar(0xfe)), qPrintable(lookup.comment()));
        QCOMPARE(m_dialogs->shown.size(), 2);
    }

    void droppingABookmark()
    {
        // Seven entries make Isaiah long enough to have the chapter 7 that the bookmark names.
        // Luke needs no more than one.
        m_data->writeGeneratedBook(QStringLiteral("Is"), QList<int>(7, 3));
        m_data->writeGeneratedBook(QStringLiteral("Lc"), {3});
        // The passages stand before the bar, separated by semicolons, and the comment after it.
        // The second bookmark has a comment but no passage, and the first has no data whatever.
        m_data->writeFile(QStringLiteral("bookmarks"),
            bytes("Bookmarks\u00fc\r\nCHILDREN 1\r\nEmpty\u00fc\r\nNo passages\u00fc|just a comment\r\n"
                  "Virgin\u00fcIs 7:10-15 ; Xy 1:1 ; Lc 1:26-38|  Ecce virgo\u00fdconcipiet \r\n"
                  "END CHILDREN 1\r\n\r\n"));
        startProgram();
        dragBookmark(QStringLiteral("Virgin"));
        xref()->lstRef_DragDrop(bookmarks().tvBM());
        QCOMPARE(shownRows(), QStringLiteral("[Is 7:10-15/Ecce virgo concipiet/] [Lc 1:26-38/Ecce virgo concipiet/]"));
        // After several rows were added, the last of them is selected.
        QCOMPARE(xref()->selectedRow(), 1);
        QCOMPARE(xrefOf(1, 1), value("Is 7:10-15|Ecce virgo concipiet|Lc 1:26-38|Ecce virgo concipiet|"));
        QCOMPARE(xrefOf(27, 7), value("Gn 1:1*|Ecce virgo concipiet|"));
        QCOMPARE(xrefOf(49, 1), value("Gn 1:1*|Ecce virgo concipiet|"));

        // Neither a comment without passages nor an empty bookmark may add a row or raise a
        // message.
        dragBookmark(QStringLiteral("No passages"));
        xref()->lstRef_DragDrop(bookmarks().tvBM());
        dragBookmark(QStringLiteral("Empty"));
        xref()->lstRef_DragDrop(bookmarks().tvBM());
        QCOMPARE(shownRows(), QStringLiteral("[Is 7:10-15/Ecce virgo concipiet/] [Lc 1:26-38/Ecce virgo concipiet/]"));
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    void aRowDroppedOnTheBookmarkTree()
    {
        m_data->writeFile(QStringLiteral("Gn.ref"), bytes(" 1 \r\nEx 1:1|a|Ex 2:4-6|<b>b</b>|\r\n"));
        startProgram();
        BookmarkNode *root = bookmarks().model()->root();
        QMimeData dragged;
        xref()->lstRef()->clearSelection();
        // The MIME data is empty, so the drop has to get its row from the list given as source.
        // With no row selected no bookmark may be made.
        bookmarks().tvBM_DragDrop(bookmarks().model()->indexOf(root), &dragged, xref()->lstRef());
        QCOMPARE(root->childCount(), 0);
        xref()->selectRow(1);
        bookmarks().tvBM_DragDrop(bookmarks().model()->indexOf(root), &dragged, xref()->lstRef());
        QCOMPARE(root->childCount(), 1);
        QCOMPARE(root->child(0)->text, QStringLiteral("Ex 2:4-6"));
        // Reference and comment are joined by one separator with none at the end, unlike in a
        // chapter value. The markup is kept as typed.
        QCOMPARE(root->child(0)->data, value("Ex 2:4-6|<b>b</b>"));
    }

    void deletingAllCrossReferences()
    {
        // A file for every book, so the deletion must also reach books that the program has not
        // read.
        for (int b = 1; b <= kBookCount; ++b)
            m_data->writeFile(bookAbbrev(b) + QStringLiteral(".ref"), bytes(" 1 \r\nGn 2:1||\r\n"));
        startProgram();
        QCOMPARE(shownRows(), QStringLiteral("[Gn 2:1//]"));
        m_window->DeleteRefs();
        QCOMPARE(shownRows(), QString());
        QVERIFY(QDir(m_data->path()).entryList({QStringLiteral("*.ref")}, QDir::Files).isEmpty());
        // Closing saves what is in memory. Files that came back now would mean that the references
        // had been deleted on disk only.
        m_window->close();
        QVERIFY(QDir(m_data->path()).entryList({QStringLiteral("*.ref")}, QDir::Files).isEmpty());
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    void deletingAllCrossReferencesNamesWhatItKept()
    {
        m_data->writeFile(QStringLiteral("Gn.ref"), bytes(" 1 \r\nGn 2:1||\r\n"));
        // Makes Ex.ref a folder with something in it, which cannot be removed like a file.
        m_data->writeFile(QStringLiteral("Ex.ref/inside"), "x");
        startProgram();
        m_window->DeleteRefs();
        QCOMPARE(m_dialogs->shown.size(), 1);
        QVERIFY2(m_dialogs->shown[0].text.contains(m_data->filePath(QStringLiteral("Ex.ref"))),
            qPrintable(m_dialogs->shown[0].text));
        // One file that cannot be deleted does not stop the others from being deleted.
        QVERIFY(!QFile::exists(m_data->filePath(QStringLiteral("Gn.ref"))));
        QCOMPARE(m_data->readFile(QStringLiteral("Ex.ref/inside")), QByteArray("x"));
        QCOMPARE(shownRows(), QString());
    }

    void popupWithoutASelectedRow()
    {
        m_data->writeFile(QStringLiteral("Gn.ref"), bytes(" 1 \r\nEx 1:1|a|\r\n"));
        startProgram();
        lstRef()->clearSelection();
        QTest::mouseClick(viewport(), Qt::RightButton, {}, belowTheRows());
        QTRY_VERIFY(xref()->popupMenu()->isVisible());
        // The items stay enabled even without a selected row, so Edit and Delete must themselves
        // cope with having nothing to act on, as tried below.
        for (const QAction *a : xref()->popupMenu()->actions())
            QVERIFY(a->isVisible() && a->isEnabled());
        // Closed first, because an open popup takes the mouse and keyboard input.
        xref()->popupMenu()->hide();
        QCOMPARE(xref()->selectedRow(), -1);
        action("mnuEdit")->trigger();
        action("mnuDelete")->trigger();
        QCOMPARE(shownRows(), QStringLiteral("[Ex 1:1/a/]"));
        QCOMPARE(xrefOf(1, 1), value("Ex 1:1|a|"));
    }

    void keysOnTheList_data()
    {
        QTest::addColumn<int>("row"); // -1: none selected
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("shown"); // the caption afterwards
        QTest::addColumn<QString>("rows"); // the list afterwards
        QTest::addColumn<QString>("genesis1"); // Genesis 1's cross references afterwards
        QTest::addColumn<bool>("opensPopup");
        const QString both = QStringLiteral("[Ex 1:1/a/] [Ex 2:3/b/]");
        const QString stored = QStringLiteral("Ex 1:1|a|Ex 2:3|b|");
        const QString gn1 = QStringLiteral("Gn 1 - Quillmere");
        // Exodus 2 has no cross references of its own.
        QTest::newRow("Enter follows") << 1 << int(Qt::Key_Return) << 0 << "Ex 2 - Quillmere"
                                       << "" << stored << false;
        // Works on row 0 to show that the other row, with its comment, stays both in the list and
        // in the chapter value.
        QTest::newRow("Delete deletes, asking nothing") << 0 << int(Qt::Key_Delete) << 0 << gn1 << "[Ex 2:3/b/]"
                                                        << "Ex 2:3|b|" << false;
        QTest::newRow("Menu key") << 1 << int(Qt::Key_Menu) << 0 << gn1 << both << stored << true;
        QTest::newRow("Shift+F10") << 0 << int(Qt::Key_F10) << int(Qt::ShiftModifier) << gn1 << both << stored << true;
        // The popup opens without a row too, since adding a reference needs none.
        QTest::newRow("Menu key, no row") << -1 << int(Qt::Key_Menu) << 0 << gn1 << both << stored << true;
        QTest::newRow("Enter, no row") << -1 << int(Qt::Key_Return) << 0 << gn1 << both << stored << false;
        QTest::newRow("Delete, no row") << -1 << int(Qt::Key_Delete) << 0 << gn1 << both << stored << false;
    }

    void keysOnTheList()
    {
        QFETCH(int, row);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, shown);
        QFETCH(QString, rows);
        QFETCH(QString, genesis1);
        QFETCH(bool, opensPopup);
        m_data->writeFile(QStringLiteral("Gn.ref"), bytes(" 1 \r\nEx 1:1|a|Ex 2:3|b|\r\n"));
        startProgram();
        if (row >= 0)
            xref()->selectRow(row);
        else
            lstRef()->clearSelection();
        lstRef()->setFocus();
        QTest::keyClick(lstRef(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The caption shows whether the key moved the passage; of the keys here only Enter on a
        // row may do so.
        QCOMPARE(m_window->windowTitle(), shown);
        // Read from Genesis 1 even when Enter has moved on to Exodus 2: following a row must not
        // change the chapter that was left.
        QCOMPARE(xrefOf(1, 1), value(qPrintable(genesis1)));
        QVERIFY(m_dialogs->shown.isEmpty());
        if (!opensPopup) {
            // A popup could open a little later, so its absence is checked after a pause.
            QTest::qWait(50);
            QVERIFY(!xref()->popupMenu()->isVisible());
            QCOMPARE(shownRows(), rows);
            return;
        }
        QTRY_VERIFY(xref()->popupMenu()->isVisible());
        // Opened by key, the popup belongs at the selected row and not at the mouse pointer.
        // Without a row, somewhere inside the list will do.
        const QRect at = row >= 0 ? lstRef()->visualItemRect(lstRef()->topLevelItem(row)) : viewport()->rect();
        QVERIFY(QRect(viewport()->mapToGlobal(at.topLeft()), at.size()).contains(xref()->popupMenu()->pos()));
        xref()->popupMenu()->hide();
        QCOMPARE(shownRows(), rows);
    }

    void holdingTheButtonStartsTheDragAfterAQuarterSecond()
    {
        m_data->writeFile(QStringLiteral("Gn.ref"), bytes(" 1 \r\nEx 1:1|a|Ex 2:1|b|\r\n"));
        startWithDrags();
        // Started before the press, so the time measured can be a little longer than the real hold
        // but not shorter.
        m_sincePress.start();
        QTest::mousePress(viewport(), Qt::LeftButton, {}, centreOf(1));
        QCOMPARE(xref()->selectedRow(), 1);
        QVERIFY(xref()->dragTimer()->isActive());
        QTRY_COMPARE_WITH_TIMEOUT(m_drags, 1, 2000);
        // Slightly below the interval of 250, because a Qt timer may fire a little early. A drag
        // begun at the press itself would still fail.
        QVERIFY2(m_dragAfterMs >= 240, qPrintable(QString::number(m_dragAfterMs)));
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, centreOf(1));
        // The drag must not have disturbed the selection, since a drop takes the selected row.
        QCOMPARE(xref()->selectedRowData()->text, QStringLiteral("Ex 2:1"));
        QCOMPARE(xref()->selectedRowData()->comment, QStringLiteral("b"));
    }

    void movingWithTheButtonHeldStartsTheDragAtOnce()
    {
        m_data->writeFile(QStringLiteral("Gn.ref"), bytes(" 1 \r\nEx 1:1|a|Ex 2:1|b|\r\n"));
        startWithDrags();
        QTest::mousePress(viewport(), Qt::LeftButton, {}, centreOf(0));
        // Built by hand so that it reports the left button as held during the move. The distance
        // is one pixel beyond the start drag distance, counted along both axes.
        QMouseEvent move(QEvent::MouseMove, centreOf(0) + QPoint(QApplication::startDragDistance(), 1),
            viewport()->mapToGlobal(centreOf(0)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &move);
        // sendEvent() returns after the event has been handled, so the drag must have started
        // already, with no waiting for the timer.
        QCOMPARE(m_drags, 1);
        // A timer still running would start a second drag for the same press.
        QVERIFY(!xref()->dragTimer()->isActive());
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, centreOf(0));
    }

    void releasingEarlierOrPressingNowhereStartsNoDrag()
    {
        m_data->writeFile(QStringLiteral("Gn.ref"), bytes(" 1 \r\nEx 1:1|a|\r\n"));
        startWithDrags();
        // Released at once, so a loaded machine cannot let the quarter second pass first.
        QTest::mousePress(viewport(), Qt::LeftButton, {}, centreOf(0));
        QVERIFY(xref()->dragTimer()->isActive());
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, centreOf(0));
        QVERIFY(!xref()->dragTimer()->isActive());
        lstRef()->clearSelection();
        // A press where no row is must not start the timer at all, so holding the button there
        // drags nothing.
        QTest::mousePress(viewport(), Qt::LeftButton, {}, belowTheRows());
        QVERIFY(!xref()->dragTimer()->isActive());
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, belowTheRows());
        // Longer than the 250 ms of the timer, so a drag left over from either press would have
        // been counted.
        QTest::qWait(300);
        QCOMPARE(m_drags, 0);
    }

    void hoverShowsTheCommentAsTyped()
    {
        m_data->writeFile(QStringLiteral("Gn.ref"), bytes(" 1 \r\nEx 1:1|<b>not bold</b> & <img src=x>|Ex 2:1||\r\n"));
        startProgram();
        QTest::mouseMove(viewport(), centreOf(0));
        QTRY_VERIFY(!lstRef()->toolTip().isEmpty());
        // The tool tip is read as HTML, as Qt would show it. If the comment had been put in
        // unescaped, the tags would vanish from the plain text.
        QTextDocument shown;
        shown.setHtml(lstRef()->toolTip());
        QCOMPARE(shown.toPlainText(), QStringLiteral("<b>not bold</b> & <img src=x>"));
        QTest::mouseMove(viewport(), belowTheRows());
        QTRY_VERIFY(lstRef()->toolTip().isEmpty());
        // A row without a comment shows no tip, rather than that of another row.
        QTest::mouseMove(viewport(), centreOf(1));
        QTRY_VERIFY(lstRef()->toolTip().isEmpty());
    }

    void closeBoxHidesAndTheMenuShowsItAgain()
    {
        m_data->writeFile(QStringLiteral("Gn.ref"), bytes(" 1 \r\nEx 1:1|a|\r\n"));
        startProgram();
        xref()->selectRow(0);
        // close() returns false because the window refuses the close event and hides itself
        // instead; rows and selection therefore survive, as checked below.
        QVERIFY(!xref()->close());
        QVERIFY(!xref()->isVisible());
        QVERIFY(!action("mnuShowXRef")->isChecked());
        QVERIFY(!m_window->options().ShowXRef);
        // A layout pass keeps it hidden.
        m_window->setOuterSizeTwips(10000, 8000);
        QCoreApplication::processEvents();
        QVERIFY(!xref()->isVisible());

        action("mnuShowXRef")->trigger();
        QVERIFY(xref()->isVisible());
        QVERIFY(action("mnuShowXRef")->isChecked());
        QCOMPARE(shownRows(), QStringLiteral("[Ex 1:1/a/]"));
        QCOMPARE(xref()->selectedRow(), 0);

        xref()->close();
        // Hidden at exit, so hidden at the next start, with the menu item unchecked to match.
        restartProgram();
        QVERIFY(!xref()->isVisible());
        QVERIFY(!action("mnuShowXRef")->isChecked());
        QCOMPARE(SettingsStore(m_store->path()).text("Options", "ShowXRef", QString()), QStringLiteral("False"));
    }

    void hiddenWhileTheMainWindowIsMinimized()
    {
        startProgram();
        QVERIFY(xref()->isVisible());
        m_window->showMinimized();
        QTRY_VERIFY(m_window->isMinimized());
        QTRY_VERIFY(!xref()->isVisible());
        m_window->showNormal();
        QTRY_VERIFY(xref()->isVisible());

        // Switched off by the reader this time, not by minimizing. Restoring the main window must
        // not undo that choice.
        action("mnuShowXRef")->trigger();
        m_window->showMinimized();
        QTRY_VERIFY(m_window->isMinimized());
        m_window->showNormal();
        QTRY_VERIFY(!m_window->isMinimized());
        // Handles what is still queued after the restore, so a window shown late would be noticed.
        QCoreApplication::processEvents();
        QVERIFY(!xref()->isVisible());
    }

    void placeAtStartAndExit()
    {
        {
            // In a block of its own, so that the store is closed before the program opens the same
            // settings.
            SettingsStore store(iniPath());
            store.setText("Options", "XRefLeft", "3000");
            // Above the upper edge of the screen. The window is expected at 0 instead, while the
            // valid left position is used as stored.
            store.setText("Options", "XRefTop", "-15");
            store.sync();
        }
        startProgram();
        QCOMPARE(xref()->pos(), QPoint(Twips::toPixelsX(xref(), 3000), 0));
        // A twip is 1/1440 inch, so at 96 dots per inch 1500 twips are 100 pixels and 750 are 50.
        // Such whole numbers come back unchanged when the position is stored in twips again.
        xref()->move(Twips::toPixelsX(xref(), 1500), Twips::toPixelsY(xref(), 750));
        restartProgram();
        SettingsStore stored(m_store->path());
        QCOMPARE(stored.text("Options", "XRefLeft", QString()), QStringLiteral("1500"));
        QCOMPARE(stored.text("Options", "XRefTop", QString()), QStringLiteral("750"));
        QCOMPARE(xref()->pos(), QPoint(Twips::toPixelsX(xref(), 1500), Twips::toPixelsY(xref(), 750)));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because a class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TestFrmXRef)
#include "tst_frmxref.moc"
