/*
 * Drives a real bookmarks window with Qt Test and checks what the reader would see, the node data
 * behind it and the bytes of the bookmark file. A test usually writes a bookmark file into the
 * fixture's directory and then calls open(), in that order, because the window reads the file
 * while loading. Mouse, key, menu and drop events follow, and their effects are read back through
 * the model, the boxes, the recorded dialogs, FakePlace and the stored file. Saving is delayed, so
 * a test that looks at the file flushes the delayed save, writes directly or waits for it. init()
 * and cleanup() give each run of a test its own directory, recorder and lookup dialog, and take
 * the window down before them.
 */
#include "BookmarkTestTree.h"
#include "DialogRecorder.h"
#include "Fixture.h"
#include "bookmarks/BookmarkModel.h"
#include "bookmarks/BookmarkTree.h"
#include "bookmarks/FrmBookmarks.h"
#include "bookmarks/FrmLookup.h"
#include "bookmarks/NodeImages.h"
#include "settings/SettingsStore.h"
#include "store/BookFiles.h"
#include "store/Catalogue.h"
#include "store/DelayedSave.h"
#include "ui/DesignFont.h"
#include "ui/ReadingPlace.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <unistd.h>

using namespace BookmarkTestTree;

namespace {

// The reading window as the bookmarks window sees it.
class FakePlace : public ReadingPlace
{
public:
    // Books and chapters count from 1 here, so this place is Ex 3. The lookup dialog counts list
    // positions from 0, which is why lookup() expects chapter position 2 for it.
    int book = 2;
    int chapter = 3;
    // One {book, chapter, verse} entry for each ShowVerse call, in the order of the calls. Tests
    // compare the whole list, so a passage followed twice fails just as a wrong one does.
    QList<QList<int>> shown;

    // A range arrives as its first verse and a passage without a verse as 0: "Ex 3:4-6" is
    // recorded as {2, 3, 4} and "Gn 3" as {1, 3, 0}.
    void ShowVerse(int i, int j, int k) override { shown.append({i, j, k}); }
    int currentBook() const override { return book; }
    int currentChapter() const override { return chapter; }
};

// Root, A (A1 with A1a, A2), B: written by the program's own writer.
QByteArray sampleFile()
{
    BookmarkNode root("Bookmarks", QString());
    // A bookmark's data is its passages, the separator þ and its comment, in one string: here the
    // passages are "Gn 1:1" and the comment is "about A".
    BookmarkNode *a = add(&root, "A", "Gn 1:1þabout A");
    // add() returns the new node, so the inner call makes A1 under A and the outer one puts A1a
    // under A1. A lone þ means no passages and no comment.
    add(add(a, "A1", "Ex 3:14þ"), "A1a", "þ");
    // The line break in the comment is CR LF in the node's data, "\n" in the comment box and a
    // single ý in the file. Several tests use A2 to check these three forms.
    add(a, "A2", "Ps 22þtwo\r\nlines");
    // B has no separator on purpose. Selecting it adds one, which counts as a change and makes a
    // save pending; tests that need a tree left untouched by selecting must not click B.
    add(&root, "B", "");
    return WriteBookmarks(root);
}

} // namespace

// The bookmarks window on its own: the tree's menu, keys, drags and drops,
// the passage and comment boxes, the "..." dialog, following a passage, and
// the bookmark file written behind every change.
class TestFrmBookmarks : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataDirFixture> m_data;
    // Collects the messages the window shows in `shown` and answers its yes/no questions from
    // queueAnswer(), so no test waits for a person. It has to exist before open(), since loading
    // can already report a bad file.
    std::unique_ptr<DialogRecorder> m_dialogs;
    std::unique_ptr<frmLookup> m_lookup;
    std::unique_ptr<frmBookmarks> m_window;
    // Handed to the window by address in open(), so it must outlive the window. init() assigns a
    // fresh value to the same object.
    FakePlace m_place;
    int m_drags = 0;
    QPixmap m_dragIcon;

    // Builds the window from whatever the data directory holds at this moment. A file written
    // after this call is not what the window loaded; anotherWindowsSave() uses that to play a
    // second program saving the same file.
    frmBookmarks &open()
    {
        m_window = std::make_unique<frmBookmarks>(m_data->path());
        m_window->load();
        m_window->setReadingPlace(&m_place);
        m_window->setLookup(m_lookup.get());
        // Counts the drag instead of running it. A real drag would sit in its own event loop until
        // the button is released, so tests start one with mouse events and then deliver the drop
        // by calling tvBM_DragDrop() themselves.
        m_window->setDragStarter([this](frmBookmarks *, const QPixmap &icon) {
            ++m_drags;
            m_dragIcon = icon;
        });
        m_window->show();
        // Mouse positions and node rectangles depend on a window that is laid out and on the
        // screen. qFatal is used because QVERIFY expands to a plain return, which a function
        // returning a reference cannot have.
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qFatal("bookmarks window not exposed");
        return *m_window;
    }

    // Searches by object name and by class, so a control that was renamed or turned into another
    // kind of widget ends the run with its name instead of handing a null pointer to the test.
    template<typename T> T *child(const char *name)
    {
        T *widget = m_window->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no child %s", name);
        return widget;
    }

    BookmarkTreeView *tree() { return m_window->tvBM(); }
    bool editing() { return tree()->isEditingLabel(); }
    BookmarkModel *model() { return m_window->model(); }
    QLineEdit *txtRef() { return child<QLineEdit>("txtRef"); }
    QPlainTextEdit *txtComment() { return child<QPlainTextEdit>("txtComment"); }
    QMenu *popup() { return child<QMenu>("mnuPopup"); }
    QAction *action(const char *name) { return child<QAction>(name); }

    // Finds a node by its full path, such as "Bookmarks\\A\\A1", with upper and lower case told
    // apart. Of two nodes with the same path the one created first is returned. The pointer leads
    // into the live tree, so look the node up again after a change that may have removed or
    // renamed it.
    BookmarkNode *node(const QString &path)
    {
        // The helper hands out const nodes, but they belong to the model's own tree, which the
        // tests may change; that is why the cast below is allowed.
        for (const BookmarkNode *n : nodesInCreationOrder(*model()->root())) {
            if (bookmarkPath(*n) == path)
                return const_cast<BookmarkNode *>(n);
        }
        qFatal("no node %s", qPrintable(path));
    }

    QModelIndex indexOf(const QString &path) { return model()->indexOf(node(path)); }

    // Where a node is drawn, its ancestors opened first.
    QPoint centreOf(const QString &path)
    {
        // Changes the view as well as measuring it: the ancestors are opened because a node in a
        // closed branch has no rectangle to click. A test that needs a closed branch has to close
        // it after the last call of this function.
        const QModelIndex index = indexOf(path);
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
            tree()->expand(up);
        // Scrolling comes before measuring, because visualRect() is in viewport coordinates and
        // moves with the scroll position.
        tree()->scrollTo(index);
        return tree()->visualRect(index).center();
    }

    void click(const QString &path, Qt::MouseButton button = Qt::LeftButton)
    {
        // The event goes to the viewport, which is the widget that receives the mouse in a Qt item
        // view. Clicking a deep node also leaves its ancestors open, through centreOf().
        QTest::mouseClick(tree()->viewport(), button, {}, centreOf(path));
    }

    // Three pixels above the bottom edge of the tree. It hits empty space only while the nodes do
    // not fill the view, as with the six of sampleFile().
    QPoint belowTheLastNode() { return QPoint(20, tree()->viewport()->height() - 3); }

    // The picture number follows the children: 1 for a bookmark that has some, 2 for a leaf. It
    // must change as soon as the first child arrives or the last one goes.
    int image(const QString &path) { return indexOf(path).data(BookmarkModel::ImageRole).toInt(); }

    // Opens the modal "..." dialog and runs `act` while it is up.
    void withLookup(const std::function<void(frmLookup &)> &act)
    {
        bool acted = false;
        // click() below does not return until the modal dialog is closed, so the work on the
        // dialog has to be queued first. The zero timer fires inside the dialog's own event loop.
        QTimer::singleShot(0, this, [&] {
            // Closes the dialog on each way out of this function. Without it a failed check, which
            // returns early, would leave the dialog open and click() would not come back.
            const auto close = qScopeGuard([this] {
                if (m_lookup->isVisible())
                    m_lookup->reject();
            });
            QTRY_VERIFY(QApplication::activeModalWidget() == m_lookup.get());
            act(*m_lookup);
            acted = true;
        });
        child<QPushButton>("cmdLookup")->click();
        // False when the button opened no dialog, or when the dialog did not become the active
        // modal window in time.
        QVERIFY(acted);
    }

    // Types as a keyboard does, letters outside ASCII included.
    static void type(QWidget *widget, const QString &text)
    {
        // QTest::keyClick works from an ASCII character. For other letters the key event is built
        // by hand, with the capital's code as the key and the letter itself as the text: þ is sent
        // as key 0xDE with the text "þ".
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(widget, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
        }
    }

    // The file as text, with its separator bytes turned into letters that can be compared: ü ends
    // a bookmark's name, þ divides passages from comment, ý is a line break inside the comment.
    // Bookmark lines end in CR LF, so a search for "\r\nB" plus ü finds the line of B and not a
    // name that merely ends in B.
    QString storedFile() const { return decodeWindows1252(m_data->readFile("bookmarks")); }

private Q_SLOTS:
    // The windows' designed font, as the program loads it at start.
    void initTestCase()
    {
        // Text widths and control sizes are checked below, so another font would give misleading
        // failures. When this check fails, Qt Test runs none of the test functions.
        QVERIFY2(DesignFont::ensureTahoma(), "no Tahoma: install fonts-wine (scripts/install-deps.sh)");
    }

    void init()
    {
        // Runs before each test function and again before each row of its data, so nothing carries
        // over from one row to the next. The window is not made here, because the test first
        // decides what the file holds.
        m_data = std::make_unique<DataDirFixture>();
        m_dialogs = std::make_unique<DialogRecorder>();
        m_lookup = std::make_unique<frmLookup>();
        QStringList abbreviations;
        // Book numbers start at 1 while list positions start at 0, so Gn is book 1 at position 0
        // and Ex is book 2 at position 1.
        for (int i = 1; i <= kBookCount; ++i)
            abbreviations << bookAbbrev(i);
        m_lookup->setBooks(abbreviations, [](int book) { return book == 2 ? 40 : 50; });
        m_place = FakePlace();
        m_drags = 0;
        m_dragIcon = QPixmap();
    }

    void cleanup()
    {
        // m_window is null when a test ended before open(), as the skipped row of failedSaves()
        // does. A pending save is written now, while the directory and the dialog recorder are
        // still there to take the file or a message.
        if (m_window && m_window->delayedSave()->isPending())
            m_window->delayedSave()->flush();
        // The window goes first because it was given the lookup dialog by address and may still
        // report through the recorder. The data directory goes last, after everything that could
        // write into it.
        m_window.reset();
        m_lookup.reset();
        m_dialogs.reset();
        m_data.reset();
    }

    void windowAndControls_data()
    {
        QTest::addColumn<QString>("control");
        // Rectangles are in twips, 1440 to the inch. An empty control name stands for the window
        // itself.
        QTest::addColumn<QRectF>("designed");
        QTest::newRow("tvBM") << "tvBM" << QRectF(0, 0, 2375, 3735);
        QTest::newRow("txtRef") << "txtRef" << QRectF(0, 3840, 2040, 345);
        QTest::newRow("cmdLookup") << "cmdLookup" << QRectF(2070, 3945, 300, 270);
        QTest::newRow("txtComment") << "txtComment" << QRectF(0, 4200, 2375, 1695);
        // The comment box reaches 4200 + 1695 = 5895 twips and the window ends at 5880, so the box
        // passes the lower edge by 15 twips, one pixel at 96 dpi. The figures are meant to differ.
        QTest::newRow("window") << "" << QRectF(0, 0, 2370, 5880);
    }

    void windowAndControls()
    {
        QFETCH(QString, control);
        QFETCH(QRectF, designed);
        open();
        const QWidget *w = control.isEmpty() ? m_window.get() : m_window->findChild<QWidget *>(control);
        QVERIFY(w);
        // Twips in one pixel of this screen: 15 at 96 dpi, where the tree's designed width of 2375
        // twips is 158.3 pixels.
        const double perPixel = 1440.0 / w->logicalDpiX();
        // The window's designed size is its client area, below the menu bar.
        const int menuBar = child<QMenuBar>("mnuBar")->height();
        const QRect g = control.isEmpty() ? QRect(0, 0, w->width(), w->height() - menuBar) : w->geometry();
        // Widgets sit on whole pixels, so a designed size can be hit only to within a pixel. The
        // allowance is one pixel's worth of twips and grows on a screen with a lower resolution.
        const auto near = [&](double a, double b) { return std::abs(a - b) <= perPixel; };
        QVERIFY2(near(g.x() * perPixel, designed.x()) && near(g.y() * perPixel, designed.y())
                && near(g.width() * perPixel, designed.width()) && near(g.height() * perPixel, designed.height()),
            qPrintable(QStringLiteral("%1 %2 %3 %4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Bookmarks"));
        QVERIFY(m_window->windowFlags() & Qt::Tool);
        QVERIFY(!(m_window->windowFlags() & Qt::WindowMinMaxButtonsHint));
        QCOMPARE(m_window->font().family(), QStringLiteral("Tahoma"));
        QVERIFY(txtRef()->font().bold());
        QCOMPARE(child<QPushButton>("cmdLookup")->text(), QStringLiteral("..."));
        QCOMPARE(txtComment()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    void timersAndPopup()
    {
        open();
        auto *drag = child<QTimer>("tmrDragNode");
        auto *over = child<QTimer>("tmrDragOver");
        // 250 ms is how long the button is held on a bookmark before a drag starts, and 1000 ms
        // how long a drag rests over a closed bookmark before it opens. Both timers must be idle
        // until a press or a drag starts them.
        QCOMPARE(drag->interval(), 250);
        QCOMPARE(over->interval(), 1000);
        QVERIFY(!drag->isActive() && !over->isActive());
        QCOMPARE(popup()->title(), QStringLiteral("Popup"));
        const QList<QAction *> items = popup()->actions();
        // The positions are fixed by this count: Add, separator, Rename, Delete, separator,
        // Export. A new menu item shifts the indexes used below.
        QCOMPARE(items.size(), 6);
        QCOMPARE(items[0]->objectName(), QStringLiteral("mnuAdd"));
        QCOMPARE(items[0]->text(), QStringLiteral("&Add a bookmark"));
        QCOMPARE(items[1]->objectName(), QStringLiteral("mnuSep"));
        QVERIFY(items[1]->isSeparator());
        QCOMPARE(items[2]->text(), QStringLiteral("&Rename"));
        QCOMPARE(items[3]->text(), QStringLiteral("&Delete bookmark"));
        QVERIFY(items[4]->isSeparator());
        QCOMPARE(items[5]->objectName(), QStringLiteral("mnuExport"));
        QCOMPARE(items[5]->text(), QStringLiteral("&Export..."));
    }

    void nodeImages()
    {
        m_data->writeFile("bookmarks", sampleFile());
        open();
        const NodeImageList &images = m_window->images();
        QCOMPARE(m_window->findChild<QObject *>("imgTV"), &images);
        for (NodeImage i : {NodeImage::OpenBook, NodeImage::NoteSheet, NodeImage::BookStack}) {
            QCOMPARE(images.picture(i).size(), QSize(16, 16));
            // The image numbers run from 1 to 3, and this pairs each with the next one round: 1
            // with 2, 2 with 3, 3 with 1. Three different pictures are therefore compared in each
            // pairing.
            QVERIFY(images.picture(i).toImage() != images.picture(NodeImage(int(i) % 3 + 1)).toImage());
        }
        // Compares pixels, since the icon coming out of the model and the picture in the list are
        // separate objects with no identity in common.
        const auto shows = [&](const QString &path, NodeImage i) {
            const QIcon icon = indexOf(path).data(Qt::DecorationRole).value<QIcon>();
            return icon.pixmap(16, 16).toImage() == images.picture(i).toImage();
        };
        QVERIFY(shows("Bookmarks", NodeImage::BookStack));
        QVERIFY(shows("Bookmarks\\A", NodeImage::OpenBook));
        QVERIFY(shows("Bookmarks\\A\\A2", NodeImage::NoteSheet));
        // The note sheet is yellow.
        const QColor middle = images.picture(NodeImage::NoteSheet).toImage().pixelColor(7, 9);
        QVERIFY2(middle.red() > 200 && middle.green() > 180 && middle.blue() < 120, qPrintable(middle.name()));
    }

    void popupItems_data()
    {
        QTest::addColumn<QString>("path"); // empty: below the last node
        QTest::addColumn<bool>("opens");
        // False for the root, which offers Add but neither Rename, Delete nor the separator above
        // them.
        QTest::addColumn<bool>("allItems");
        QTest::newRow("root") << "Bookmarks" << true << false;
        QTest::newRow("bookmark") << "Bookmarks\\A" << true << true;
        QTest::newRow("no node") << "" << false << false;
    }

    void popupItems()
    {
        QFETCH(QString, path);
        QFETCH(bool, opens);
        QFETCH(bool, allItems);
        m_data->writeFile("bookmarks", sampleFile());
        open();
        // Another node is selected first. The rows with a node then show that the right click
        // moves the selection, and the row without one shows that it clears it.
        tree()->setCurrentIndex(indexOf("Bookmarks\\B"));
        const QPoint at = path.isEmpty() ? belowTheLastNode() : centreOf(path);
        QTest::mouseClick(tree()->viewport(), Qt::RightButton, {}, at);
        if (!opens) {
            // That something does not appear cannot be waited for, so the event loop gets a short
            // time in which a popup could have opened.
            QTest::qWait(50);
            QVERIFY(!popup()->isVisible());
            QVERIFY(!m_window->selectedNode());
            QCOMPARE(txtRef()->text(), QString());
            QVERIFY(txtRef()->isReadOnly());
            return;
        }
        // Waits, because the popup need not be up when the click returns. It is closed before the
        // checks; the actions keep the visibility they were given for the clicked node.
        QTRY_VERIFY(popup()->isVisible());
        popup()->close();
        QCOMPARE(m_window->selectedNode(), node(path));
        QVERIFY(action("mnuAdd")->isVisible());
        QCOMPARE(action("mnuSep")->isVisible(), allItems);
        QCOMPARE(action("mnuRename")->isVisible(), allItems);
        QCOMPARE(action("mnuDelete")->isVisible(), allItems);
    }

    // The export itself needs the texts, which the reading window has.
    void exportAsksForTheSelectedBookmark()
    {
        m_data->writeFile("bookmarks", sampleFile());
        open();
        tree()->setCurrentIndex(indexOf("Bookmarks\\A"));
        QSignalSpy asked(m_window.get(), &frmBookmarks::exportRequested);
        action("mnuExport")->trigger();
        QCOMPARE(asked.size(), 1);
        // The signal carries a pointer to the node in the live tree, not a copy, so the two
        // pointers must be equal.
        QCOMPARE(asked.first().first().value<const BookmarkNode *>(), node("Bookmarks\\A"));
    }

    void showingABookmark()
    {
        m_data->writeFile("bookmarks", sampleFile());
        open();
        QVERIFY(txtRef()->isReadOnly()); // nothing selected yet
        click("Bookmarks\\A\\A2");
        QCOMPARE(txtRef()->text(), QStringLiteral("Ps 22"));
        QCOMPARE(txtComment()->toPlainText(), QStringLiteral("two\nlines"));
        QVERIFY(!txtRef()->isReadOnly() && !txtComment()->isReadOnly());
        QVERIFY(child<QPushButton>("cmdLookup")->isEnabled());
        QVERIFY(!m_window->delayedSave()->isPending()); // showing changes nothing

        // A node read with empty data is given the separator alone.
        click("Bookmarks\\B");
        QCOMPARE(node("Bookmarks\\B")->data, QStringLiteral("þ"));
        QCOMPARE(txtRef()->text(), QString());
        // The separator just added is a change like any other: flush() writes it, and the line of
        // B goes from "Bü" to "Büþ".
        QVERIFY(m_window->delayedSave()->flush());
        QVERIFY(storedFile().contains("\r\nBüþ\r\n"));

        // The root's boxes are read-only and "..." does nothing there.
        click("Bookmarks");
        QVERIFY(txtRef()->isReadOnly() && txtComment()->isReadOnly());
        QVERIFY(!child<QPushButton>("cmdLookup")->isEnabled());
        // Called directly because the disabled button cannot be clicked. It must return without
        // opening the dialog; nothing here would close one.
        m_window->AppendPassage();
        QVERIFY(!m_lookup->isVisible());

        // The keyboard moves the selection too.
        tree()->setFocus();
        QTest::keyClick(tree(), Qt::Key_Down);
        QCOMPARE(m_window->selectedNode(), node("Bookmarks\\A"));
        QCOMPARE(txtComment()->toPlainText(), QStringLiteral("about A"));
    }

    void editingTheBoxesStoresIntoTheSelectedNode()
    {
        m_data->writeFile("bookmarks", sampleFile());
        open();
        click("Bookmarks\\A\\A2");
        txtRef()->setFocus();
        // Moves the caret without selecting. With a selection left in the box, the typed text
        // would replace "Ps 22" instead of following it.
        txtRef()->end(false);
        QTest::keyClicks(txtRef(), " ; Mt 5:3");
        QCOMPARE(node("Bookmarks\\A\\A2")->data, QStringLiteral("Ps 22 ; Mt 5:3þtwo\r\nlines"));
        txtComment()->moveCursor(QTextCursor::End);
        // Return puts "\n" into the box, and the node must receive CR LF for it, so the break
        // typed here is stored in the same form as the one read from the file.
        QTest::keyClick(txtComment(), Qt::Key_Return);
        QTest::keyClicks(txtComment(), "three");
        QCOMPARE(node("Bookmarks\\A\\A2")->data, QStringLiteral("Ps 22 ; Mt 5:3þtwo\r\nlines\r\nthree"));
        // Another node shows its own data; the edited one keeps what was typed.
        click("Bookmarks\\A");
        QCOMPARE(txtRef()->text(), QStringLiteral("Gn 1:1"));
        click("Bookmarks\\A\\A2");
        QCOMPARE(txtComment()->toPlainText(), QStringLiteral("two\nlines\nthree"));
    }

    // What is refused depends on the place, because each place has its own reserved letter: þ
    // would end the passages too early, ý would be read back as a line break in the comment, and ü
    // would end the name. Ж has no code in Windows-1252 and cannot be written at all.
    void refusedCharacters()
    {
        m_data->writeFile("bookmarks", sampleFile());
        open();
        click("Bookmarks\\A\\A2");
        txtRef()->setFocus();
        txtRef()->setCursorPosition(2);
        type(txtRef(), "þ");
        QCOMPARE(txtRef()->text(), QStringLiteral("Ps 22"));
        QCOMPARE(txtRef()->cursorPosition(), 2);
        // The message comes after the keystroke has been handled, hence the wait. The box is
        // already right before it: text unchanged and caret still at 2.
        QTRY_COMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown[0].text,
            QStringLiteral("The bookmark file cannot hold \"þ\" in a bookmark's passages, so it was left out."));

        txtRef()->insert("ü ok"); // 0xFC in the passages comes back as it is
        QCOMPARE(txtRef()->text(), QStringLiteral("Psü ok 22"));

        txtComment()->moveCursor(QTextCursor::End);
        // Pasted text is filtered character by character and the rest is kept: " aýb Ж für"
        // becomes " ab  für", with two spaces where Ж stood between them. The two refused letters
        // share one message.
        txtComment()->insertPlainText(QStringLiteral(" aýb Ж für"));
        QCOMPARE(txtComment()->toPlainText(), QStringLiteral("two\nlines ab  für"));
        QTRY_COMPARE(m_dialogs->shown.size(), 2);
        QCOMPARE(m_dialogs->shown[1].text,
            QStringLiteral("The bookmark file cannot hold \"ý\", \"Ж\" in a bookmark's "
                           "comment, so they were left out."));
        QCOMPARE(node("Bookmarks\\A\\A2")->data, QStringLiteral("Psü ok 22þtwo\r\nlines ab  für"));

        // The name edited in place.
        tree()->setFocus();
        QTest::keyClick(tree(), Qt::Key_F2);
        QTRY_VERIFY(editing());
        auto *editor = tree()->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->selectAll();
        // The in-place editor obeys the name's rule while typing: "Mü" leaves "M", and the message
        // names the bookmark's name as the place.
        type(editor, "Mü");
        QCOMPARE(editor->text(), QStringLiteral("M"));
        QTRY_COMPARE(m_dialogs->shown.size(), 3);
        QVERIFY(m_dialogs->shown[2].text.contains("\"ü\" in a bookmark's name"));
    }

    void renaming()
    {
        m_data->writeFile("bookmarks", sampleFile());
        open();
        click("Bookmarks");
        tree()->setFocus();
        QTest::keyClick(tree(), Qt::Key_F2);
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown[0].text, QStringLiteral("You can't rename the root bookmark."));
        QVERIFY(!editing());

        click("Bookmarks\\A\\A1");
        QTest::keyClick(tree(), Qt::Key_F2);
        QTRY_VERIFY(editing());
        auto *editor = tree()->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, "Burning bush");
        QTest::keyClick(editor, Qt::Key_Return);
        // The node is reached through the selection, since its old path no longer finds it.
        // Renaming must leave its data and its place under A as they were.
        QTRY_COMPARE(m_window->selectedNode()->text, QStringLiteral("Burning bush"));
        QCOMPARE(bookmarkPath(*m_window->selectedNode()), QStringLiteral("Bookmarks\\A\\Burning bush"));
        QCOMPARE(m_window->selectedNode()->data, QStringLiteral("Ex 3:14þ"));

        // An empty name is not taken.
        action("mnuRename")->trigger();
        QTRY_VERIFY(editing());
        // The view makes a new editor for each edit, so the pointer from the first rename must not
        // be used again.
        editor = tree()->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->clear();
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!editing());
        QCOMPARE(m_window->selectedNode()->text, QStringLiteral("Burning bush"));
        // Still the one message about the root: an empty name is dropped without a word and the
        // old name stays.
        QCOMPARE(m_dialogs->shown.size(), 1);
    }

    void addingUnderALeaf()
    {
        m_data->writeFile("bookmarks", sampleFile());
        open();
        click("Bookmarks\\A\\A2");
        QCOMPARE(image("Bookmarks\\A\\A2"), 2);
        // Add works on the selected node. The new child gets a name, a lone þ as data, the
        // selection and an open name editor, while its parent is expanded and changes from picture
        // 2 to picture 1.
        action("mnuAdd")->trigger();
        BookmarkNode *added = m_window->selectedNode();
        QCOMPARE(bookmarkPath(*added), QStringLiteral("Bookmarks\\A\\A2\\New bookmark"));
        QCOMPARE(added->data, QStringLiteral("þ"));
        QCOMPARE(image("Bookmarks\\A\\A2"), 1);
        QVERIFY(tree()->isExpanded(indexOf("Bookmarks\\A\\A2")));
        QVERIFY(editing());
        QCOMPARE(txtRef()->text(), QString());
        QCOMPARE(txtComment()->toPlainText(), QString());
        QVERIFY(!txtRef()->isReadOnly());
    }

    void failuresOfAddAndDelete()
    {
        open();
        // clear() drops the current index along with the selection, so neither action finds a node
        // to work on. Both must report that and leave the tree as it is.
        tree()->selectionModel()->clear();
        action("mnuAdd")->trigger();
        action("mnuDelete")->trigger();
        QCOMPARE(m_dialogs->shown.size(), 2);
        QCOMPARE(m_dialogs->shown[0].text, QStringLiteral("error mnuadd_click"));
        QCOMPARE(m_dialogs->shown[1].text, QStringLiteral("error mnudelete_click"));
        QCOMPARE(model()->root()->childCount(), 0);
    }

    void deleting_data()
    {
        QTest::addColumn<QString>("path");
        // The question is asked only for a bookmark that has others below it. A leaf goes at once,
        // by menu or by key.
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<bool>("byKey"); // the Delete key instead of the menu
        QTest::newRow("leaf: no question") << "Bookmarks\\A\\A2" << false << false << true << false;
        QTest::newRow("subtree, No") << "Bookmarks\\A" << true << false << false << false;
        QTest::newRow("subtree, Yes") << "Bookmarks\\A" << true << true << true << false;
        // A1 loses its last child here, so its picture must go back from 1 to 2; the check on an
        // empty parent further down is for this row.
        QTest::newRow("only child") << "Bookmarks\\A\\A1\\A1a" << false << false << true << false;
        QTest::newRow("Delete key: leaf") << "Bookmarks\\A\\A2" << false << false << true << true;
        QTest::newRow("Delete key: subtree, No") << "Bookmarks\\A" << true << false << false << true;
        QTest::newRow("Delete key: subtree, Yes") << "Bookmarks\\A" << true << true << true << true;
    }

    void deleting()
    {
        QFETCH(QString, path);
        QFETCH(bool, asked);
        QFETCH(bool, answer);
        QFETCH(bool, deleted);
        QFETCH(bool, byKey);
        m_data->writeFile("bookmarks", sampleFile());
        open();
        // Taken before the deletion, because afterwards node(path) would find nothing and end the
        // run.
        BookmarkNode *parent = node(path)->parent();
        const int before = parent->childCount();
        click(path);
        // Queued in each row, though a leaf asks nothing. There the queued answer is No, so a leaf
        // that is gone afterwards was deleted without its being used.
        m_dialogs->queueAnswer(answer);
        if (byKey) {
            tree()->setFocus();
            QTest::keyClick(tree(), Qt::Key_Delete);
        } else {
            action("mnuDelete")->trigger();
        }
        QCOMPARE(m_dialogs->shown.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(m_dialogs->shown[0].text, QStringLiteral("Are you sure you want to delete all these bookmarks?"));
            QVERIFY(m_dialogs->shown[0].yesNo);
            // No is the default, so a hasty Enter does not delete a whole branch.
            QVERIFY(!m_dialogs->shown[0].yesIsDefault);
        }
        QCOMPARE(parent->childCount(), deleted ? before - 1 : before);
        if (!deleted)
            return;
        // The boxes show whichever node is selected next; a parent left
        // without children is a note sheet again.
        BookmarkNode *next = m_window->selectedNode();
        QVERIFY(next);
        QCOMPARE(txtRef()->text(), bookmarkPassages(next->data));
        if (parent->childCount() == 0)
            QCOMPARE(model()->indexOf(parent).data(BookmarkModel::ImageRole).toInt(), 2);
        QVERIFY(m_window->delayedSave()->flush());
        // The name is searched for between a line start and its ü, so deleting A is not confused
        // with lines such as those of A1 and A2.
        QVERIFY(!storedFile().contains("\r\n" + path.section('\\', -1) + "ü"));
    }

    void editMenu()
    {
        open();
        QCOMPARE(child<QMenuBar>("mnuBar")->actions().size(), 1);
        QMenu *edit = child<QMenu>("mnuEditMenu");
        QCOMPARE(edit->title(), QStringLiteral("&Edit"));
        QCOMPARE(edit->actions(), QList<QAction *> {action("mnuUndo")});
        QCOMPARE(action("mnuUndo")->text(), QStringLiteral("&Undo"));
        QCOMPARE(action("mnuUndo")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        // Nothing has been changed yet, so there is nothing to undo.
        QVERIFY(!action("mnuUndo")->isEnabled());
    }

    // Each change of the tree goes back with Edit > Undo or Ctrl+Z: the tree,
    // the node shown and the saved file are as before it.
    void undoTakesBackTheChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("path");
        // True sends Ctrl+Z to the tree, false triggers the menu action. Both must lead to the
        // same result.
        QTest::addColumn<bool>("byKey");
        QTest::newRow("delete a leaf") << "delete"
                                       << "Bookmarks\\A\\A2" << true;
        QTest::newRow("delete a subtree") << "delete"
                                          << "Bookmarks\\A" << false;
        QTest::newRow("move") << "move"
                              << "Bookmarks\\A\\A1" << true;
        QTest::newRow("rename") << "rename"
                                << "Bookmarks\\A\\A1" << true;
        QTest::newRow("passages typed") << "passages"
                                        << "Bookmarks\\A\\A2" << false;
        QTest::newRow("comment typed") << "comment"
                                       << "Bookmarks\\A\\A2" << false;
        QTest::newRow("add") << "add"
                             << "Bookmarks\\A\\A2" << true;
    }

    void undoTakesBackTheChange()
    {
        QFETCH(QString, change);
        QFETCH(QString, path);
        QFETCH(bool, byKey);
        // Every bookmark has its separator, so selecting one changes nothing.
        BookmarkNode root("Bookmarks", QString());
        BookmarkNode *a = add(&root, "A", "Gn 1:1þabout A");
        add(add(a, "A1", "Ex 3:14þ"), "A1a", "þ");
        add(a, "A2", "Ps 22þtwo\r\nlines");
        add(&root, "B", "þ");
        m_data->writeFile("bookmarks", WriteBookmarks(root));
        open();
        // Selected before the snapshots are taken, so that the comparison after the undo covers
        // the change alone.
        click(path);
        QVERIFY(m_window->delayedSave()->flush());
        const QStringList before = dump(*model()->root());
        const QByteArray fileBefore = m_data->readFile("bookmarks");
        // Kept across the change and compared again after the undo. A deleted bookmark has to come
        // back as the same object, not as a copy, so its node must stay alive while the deletion
        // can still be undone.
        const BookmarkNode *changed = node(path);

        if (change == "delete") {
            // The answer is needed by the subtree row; the leaf row asks nothing and leaves it
            // unused.
            m_dialogs->queueAnswer(true);
            action("mnuDelete")->trigger();
        } else if (change == "move") {
            // Begins the move without mouse events: the tree's signal makes the bookmark selected
            // above the dragged one, and the drop is then delivered with the tree as its source.
            Q_EMIT tree()->dragWanted();
            QMimeData data;
            data.setData(frmBookmarks::bookmarkMimeType(), {});
            m_window->tvBM_DragDrop(indexOf("Bookmarks\\B"), &data, tree());
        } else if (change == "rename") {
            action("mnuRename")->trigger();
            QTRY_VERIFY(editing());
            auto *editor = tree()->viewport()->findChild<QLineEdit *>();
            QVERIFY(editor);
            editor->selectAll();
            QTest::keyClicks(editor, "Burning bush");
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_VERIFY(!editing());
        } else if (change == "passages") {
            txtRef()->setFocus();
            txtRef()->end(false);
            QTest::keyClicks(txtRef(), " ; Mt 5:3");
        } else if (change == "comment") {
            txtComment()->moveCursor(QTextCursor::End);
            QTest::keyClick(txtComment(), Qt::Key_Return);
            QTest::keyClicks(txtComment(), "three");
        } else if (change == "add") {
            action("mnuAdd")->trigger();
            QTRY_VERIFY(editing());
            tree()->setFocus(); // the name stays "New bookmark"
        }
        // Makes sure that something did change, in the tree and then in the file. Otherwise the
        // comparisons after the undo would pass for a change that did nothing.
        QVERIFY(dump(*model()->root()) != before);
        QVERIFY(m_window->delayedSave()->flush());
        QVERIFY(m_data->readFile("bookmarks") != fileBefore);
        QVERIFY(action("mnuUndo")->isEnabled());

        if (byKey) {
            // Qt matches a shortcut only in the active window, so Ctrl+Z would go nowhere if the
            // window were not activated first.
            QApplication::setActiveWindow(m_window.get());
            QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
            tree()->setFocus();
            QTest::keyClick(tree(), Qt::Key_Z, Qt::ControlModifier);
        } else {
            action("mnuUndo")->trigger();
        }
        QCOMPARE(dump(*model()->root()), before);
        QCOMPARE(m_window->selectedNode(), changed);
        QCOMPARE(txtRef()->text(), bookmarkPassages(changed->data));
        // The node holds CR LF and the box shows "\n", so the stored comment is converted before
        // the two are compared.
        QCOMPARE(txtComment()->toPlainText(), bookmarkComment(changed->data).replace("\r\n", "\n"));
        // One change is one step back, even for the nine characters typed into the passage box,
        // and the undo itself does not count as a change to take back.
        QVERIFY(!action("mnuUndo")->isEnabled());
        // Saved like any edit, shortly after.
        QVERIFY(m_window->delayedSave()->isPending());
        QVERIFY(m_window->delayedSave()->flush());
        QCOMPARE(m_data->readFile("bookmarks"), fileBefore);
        // The one message allowed is the question asked before a subtree is deleted.
        QVERIFY(m_dialogs->shown.size() <= 1);
    }

    // Typing into one box is one change; the other box, a passage from the
    // dialog and another bookmark each begin the next.
    void typingGoesBackOneBoxAtATime()
    {
        m_data->writeFile("bookmarks", sampleFile());
        open();
        click("Bookmarks\\A\\A2");
        const QString start = node("Bookmarks\\A\\A2")->data;
        txtRef()->setFocus();
        txtRef()->end(false);
        QTest::keyClicks(txtRef(), " ; Mt 5:3");
        const QString typedPassages = node("Bookmarks\\A\\A2")->data;
        txtComment()->moveCursor(QTextCursor::End);
        QTest::keyClicks(txtComment(), " more");
        const QString typedComment = node("Bookmarks\\A\\A2")->data;
        // The dialog opens at the reading window's place, Ex 3, so entering verse 7 appends " ; Ex
        // 3:7" to the passages.
        withLookup([](frmLookup &dialog) {
            dialog.setVerse("7");
            dialog.findChild<QPushButton *>("cmdOK")->click();
        });
        QCOMPARE(txtRef()->text(), QStringLiteral("Ps 22 ; Mt 5:3 ; Ex 3:7"));
        const QString appended = node("Bookmarks\\A\\A2")->data;
        click("Bookmarks\\A");
        txtRef()->setFocus();
        txtRef()->end(false);
        QTest::keyClicks(txtRef(), " ; Gn 2:1");

        // Four changes, four steps. The first undo takes back what was typed into A, so A2 still
        // equals `appended` and A is the node selected. The next three take back the dialog's
        // passage, the comment and the typed passages, and select A2 each time.
        for (const QString &expected : {appended, typedComment, typedPassages, start}) {
            action("mnuUndo")->trigger();
            QCOMPARE(node("Bookmarks\\A")->data, QStringLiteral("Gn 1:1þabout A"));
            QCOMPARE(node("Bookmarks\\A\\A2")->data, expected);
            QCOMPARE(m_window->selectedNode(), node(expected == appended ? "Bookmarks\\A" : "Bookmarks\\A\\A2"));
        }
        QCOMPARE(txtRef()->text(), QStringLiteral("Ps 22"));
        QVERIFY(!action("mnuUndo")->isEnabled());
    }

    // Twenty-five deletions in a row all go back, newest first.
    void manyDeletionsGoBack()
    {
        BookmarkNode root("Bookmarks", QString());
        // Each bookmark already has its þ, so clicking it before the deletion adds no further
        // change to undo.
        for (int i = 1; i <= 25; ++i)
            add(&root, QStringLiteral("N%1").arg(i), QStringLiteral("Gn %1:1þ").arg(i));
        m_data->writeFile("bookmarks", WriteBookmarks(root));
        open();
        click("Bookmarks"); // the root as it is when the last one is gone
        QVERIFY(m_window->delayedSave()->flush());
        const QStringList before = dump(*model()->root());
        const QByteArray fileBefore = m_data->readFile("bookmarks");
        tree()->setFocus();
        for (int i = 1; i <= 25; ++i) {
            click(QStringLiteral("Bookmarks\\N%1").arg(i));
            QTest::keyClick(tree(), Qt::Key_Delete);
        }
        QCOMPARE(model()->root()->childCount(), 0);
        QVERIFY(m_window->delayedSave()->flush());
        // The steps come back in the opposite order, N25 first and N1 last, and each one selects
        // the bookmark it brought back. The dump compared afterwards also checks that the siblings
        // stand in their old order.
        for (int i = 25; i >= 1; --i) {
            action("mnuUndo")->trigger();
            QCOMPARE(bookmarkPath(*m_window->selectedNode()), QStringLiteral("Bookmarks\\N%1").arg(i));
        }
        QCOMPARE(dump(*model()->root()), before);
        QVERIFY(m_dialogs->shown.isEmpty());
        QVERIFY(m_window->delayedSave()->flush());
        QCOMPARE(m_data->readFile("bookmarks"), fileBefore);
    }

    void deletingTheRootIsRefused()
    {
        open();
        click("Bookmarks");
        action("mnuDelete")->trigger();
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown[0].text, QStringLiteral("You can't delete the root bookmark."));
        // The root is the model's single top-level row, so a count of 1 means it is still there.
        // The menu and the Delete key have to refuse alike.
        QCOMPARE(model()->rowCount(), 1);
        tree()->setFocus();
        QTest::keyClick(tree(), Qt::Key_Delete);
        QCOMPARE(m_dialogs->shown.size(), 2);
        QCOMPARE(m_dialogs->shown[1].text, QStringLiteral("You can't delete the root bookmark."));
        QCOMPARE(model()->rowCount(), 1);
    }

    void keysWhileRenamingAreTheEditors()
    {
        m_data->writeFile("bookmarks", sampleFile());
        open();
        click("Bookmarks\\A\\A2");
        tree()->setFocus();
        QTest::keyClick(tree(), Qt::Key_F2);
        QTRY_VERIFY(editing());
        auto *editor = tree()->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        // From here the keys belong to the editor. Delete removes the "A" of "A2" and leaves "2"
        // instead of deleting the bookmark, and Return ends the editing instead of following a
        // passage.
        editor->setFocus();
        editor->setCursorPosition(0);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!editing());
        QCOMPARE(node("Bookmarks\\A\\2")->data, QStringLiteral("Ps 22þtwo\r\nlines"));
        QVERIFY(m_place.shown.isEmpty()); // the editor's Enter followed nothing
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    void enterOnANode_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("passages"); // typed into the box first unless null
        QTest::addColumn<QList<int>>("shown"); // empty: nothing followed
        QTest::addColumn<QString>("highlighted");
        // The typed text replaces what the file gave A. Its first passage is Ex 3:4-6, so book 2,
        // chapter 3 and verse 4 are shown and the whole passage is highlighted, although the caret
        // stands in the last one.
        QTest::newRow("the first of its passages") << "Bookmarks\\A"
                                                   << "Ex 3:4-6 ; Gn 1:1" << QList<int> {2, 3, 4} << "Ex 3:4-6";
        QTest::newRow("no passages") << "Bookmarks\\B"
                                     << "" << QList<int> {} << "";
        QTest::newRow("spaces only") << "Bookmarks\\B"
                                     << "   " << QList<int> {} << "";
        QTest::newRow("root") << "Bookmarks" << QString() << QList<int> {} << "";
    }

    void enterOnANode()
    {
        QFETCH(QString, path);
        QFETCH(QString, passages);
        QFETCH(QList<int>, shown);
        QFETCH(QString, highlighted);
        m_data->writeFile("bookmarks", sampleFile());
        open();
        click(path);
        if (!passages.isNull())
            txtRef()->setText(passages);
        txtRef()->setCursorPosition(txtRef()->text().size()); // not where Enter on the node looks
        tree()->setFocus();
        QTest::keyClick(tree(), Qt::Key_Return);
        // Enter on a node without passages is silent. FollowPassage() on an empty box does report
        // an invalid reference, as follow_data() shows, so the empty case has to be caught before
        // it is reached.
        QVERIFY(m_dialogs->shown.isEmpty());
        QVERIFY(!editing());
        QCOMPARE(m_window->selectedNode(), node(path));
        if (shown.isEmpty()) {
            QVERIFY(m_place.shown.isEmpty());
            return;
        }
        QCOMPARE(m_place.shown, QList<QList<int>> {shown});
        QCOMPARE(txtRef()->selectedText(), highlighted);
    }

    void enterInThePassageBoxFollowsTheCaret()
    {
        m_data->writeFile("bookmarks", sampleFile());
        open();
        click("Bookmarks\\B");
        txtRef()->setText("Gn 1:1 ; Ex 3:4-6");
        txtRef()->setFocus();
        // Position 10 lies between the "E" and the "x" of the second passage, which starts at 9.
        txtRef()->setCursorPosition(10);
        QTest::keyClick(txtRef(), Qt::Key_Return);
        QCOMPARE(m_place.shown, (QList<QList<int>> {{2, 3, 4}}));
        QCOMPARE(txtRef()->selectedText(), QStringLiteral("Ex 3:4-6"));
        // An empty box has nothing to follow, and says nothing.
        txtRef()->clear();
        QTest::keyClick(txtRef(), Qt::Key_Return);
        // Still the one call from before: Enter in the empty box showed no further verse.
        QCOMPARE(m_place.shown.size(), 1);
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    void popupKeys_data()
    {
        QTest::addColumn<QString>("path"); // empty: no node selected
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("allItems");
        QTest::newRow("Menu key on a bookmark") << "Bookmarks\\A\\A2" << int(Qt::Key_Menu) << 0 << true;
        QTest::newRow("Shift+F10 on a bookmark")
            << "Bookmarks\\A\\A2" << int(Qt::Key_F10) << int(Qt::ShiftModifier) << true;
        QTest::newRow("Menu key on the root") << "Bookmarks" << int(Qt::Key_Menu) << 0 << false;
        QTest::newRow("no node selected") << "" << int(Qt::Key_Menu) << 0 << false;
    }

    void popupKeys()
    {
        QFETCH(QString, path);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, allItems);
        m_data->writeFile("bookmarks", sampleFile());
        open();
        // A click on the empty space below the nodes clears the selection, which leaves the key
        // without a node to open the menu for.
        if (path.isEmpty())
            QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, belowTheLastNode());
        else
            click(path);
        tree()->setFocus();
        QTest::keyClick(tree(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        if (path.isEmpty()) {
            QTest::qWait(50);
            QVERIFY(!popup()->isVisible());
            return;
        }
        QTRY_VERIFY(popup()->isVisible());
        const QModelIndex at = indexOf(path);
        // With the keyboard there is no pointer to open the popup at, so it must appear on the
        // selected node. The rectangle is moved to screen coordinates because the position of a
        // popup window is given in them.
        const QRect nodeRect(
            tree()->viewport()->mapToGlobal(tree()->visualRect(at).topLeft()), tree()->visualRect(at).size());
        QVERIFY(nodeRect.contains(popup()->pos()));
        popup()->close();
        QCOMPARE(m_window->selectedNode(), node(path));
        QCOMPARE(action("mnuRename")->isVisible(), allItems);
        QCOMPARE(action("mnuDelete")->isVisible(), allItems);
    }

    void dragStart()
    {
        m_data->writeFile("bookmarks", sampleFile());
        open();
        // Held on a bookmark: the drag starts after a quarter second.
        QElapsedTimer held;
        // The button goes down and nothing moves, so the hold timer alone can start this drag.
        QTest::mousePress(tree()->viewport(), Qt::LeftButton, {}, centreOf("Bookmarks\\A\\A2"));
        held.start();
        QTRY_COMPARE(m_drags, 1);
        QVERIFY2(held.elapsed() >= 250, qPrintable(QString::number(held.elapsed())));
        QCOMPARE(m_window->nodX(), node("Bookmarks\\A\\A2"));
        // The drag shows the picture of the bookmark being dragged: the note sheet for the leaf
        // A2, and the open book for A, which has children.
        QCOMPARE(m_dragIcon.toImage(), m_window->images().picture(NodeImage::NoteSheet).toImage());
        QTest::mouseRelease(tree()->viewport(), Qt::LeftButton, {}, centreOf("Bookmarks\\A\\A2"));

        // Moved with the button held: at once, with the open book.
        QTest::mousePress(tree()->viewport(), Qt::LeftButton, {}, centreOf("Bookmarks\\A"));
        // Moving by exactly the platform's drag distance is enough. The drag must start within
        // this event, without the quarter second, so the count is compared at once and not waited
        // for.
        QTest::mouseMove(tree()->viewport(), centreOf("Bookmarks\\A") + QPoint(QApplication::startDragDistance(), 0));
        QCOMPARE(m_drags, 2);
        QCOMPARE(m_window->nodX(), node("Bookmarks\\A"));
        QCOMPARE(m_dragIcon.toImage(), m_window->images().picture(NodeImage::OpenBook).toImage());
        QTest::mouseRelease(tree()->viewport(), Qt::LeftButton, {}, centreOf("Bookmarks\\A"));

        // Released at once: selected, not dragged.
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, centreOf("Bookmarks\\B"));
        // The release has to stop the hold timer, or a plain click would turn into a drag a
        // quarter second later.
        QVERIFY(!child<QTimer>("tmrDragNode")->isActive());
        QCOMPARE(m_window->selectedNode(), node("Bookmarks\\B"));

        // The root is never dragged.
        QTest::mousePress(tree()->viewport(), Qt::LeftButton, {}, centreOf("Bookmarks"));
        QTest::mouseMove(tree()->viewport(), centreOf("Bookmarks") + QPoint(QApplication::startDragDistance(), 0));
        // Longer than the 250 ms of the hold timer, so a timer started by the press on the root
        // would have fired by now.
        QTest::qWait(400);
        QTest::mouseRelease(tree()->viewport(), Qt::LeftButton, {}, centreOf("Bookmarks"));
        QCOMPARE(m_drags, 2);
        // nodX still names the last bookmark that was dragged; pressing on the root does not touch
        // it.
        QCOMPARE(m_window->nodX(), node("Bookmarks\\A"));
    }

    void moving_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("onto");
        // The expected tree as dump() prints it: two spaces for each level, then the name, "|" and
        // the data, with a line break written out as \r\n.
        QTest::addColumn<QStringList>("tree");
        // Dropping A on the parent it already has is a real move: it goes behind B, so the order
        // changes from A, B to B, A.
        QTest::newRow("onto its own parent: to the end")
            << "Bookmarks\\A"
            << "Bookmarks"
            << QStringList {"Bookmarks|", "  B|", "  A|Gn 1:1þabout A", "    A1|Ex 3:14þ", "      A1a|þ",
                   "    A2|Ps 22þtwo\\r\\nlines"};
        QTest::newRow("a subtree onto a leaf")
            << "Bookmarks\\A\\A1"
            << "Bookmarks\\B"
            << QStringList {"Bookmarks|", "  A|Gn 1:1þabout A", "    A2|Ps 22þtwo\\r\\nlines", "  B|",
                   "    A1|Ex 3:14þ", "      A1a|þ"};
    }

    void moving()
    {
        QFETCH(QString, dragged);
        QFETCH(QString, onto);
        // This local name hides the member function tree(), hence the this-> in the calls below.
        QFETCH(QStringList, tree);
        m_data->writeFile("bookmarks", sampleFile());
        open();
        // Press, move and release make the window note the dragged bookmark in nodX. Without them
        // the drop below would have no bookmark to move.
        QTest::mousePress(this->tree()->viewport(), Qt::LeftButton, {}, centreOf(dragged));
        QTest::mouseMove(this->tree()->viewport(), centreOf(dragged) + QPoint(QApplication::startDragDistance(), 0));
        QTest::mouseRelease(this->tree()->viewport(), Qt::LeftButton, {}, centreOf(dragged));
        QCOMPARE(m_drags, 1);
        QMimeData data;
        // The bookmark type is set with no bytes in it. Which bookmark moves is known from nodX,
        // not from the dropped data.
        data.setData(frmBookmarks::bookmarkMimeType(), {});
        m_window->tvBM_DragDrop(indexOf(onto), &data, this->tree());
        QCOMPARE(dump(*model()->root()), tree);
        QVERIFY(m_dialogs->shown.isEmpty());
        // B turns into an open book (1) only in the row where it receives the subtree; otherwise
        // it stays a leaf (2).
        QCOMPARE(image("Bookmarks\\B"), onto == "Bookmarks\\B" ? 1 : 2);
        QCOMPARE(bookmarkPath(*m_window->nodX()), onto + "\\" + dragged.section('\\', -1));
        QCOMPARE(m_window->selectedNode(), m_window->nodX());
        QVERIFY(m_window->delayedSave()->isPending());
    }

    void refusedMoves_data()
    {
        QTest::addColumn<QString>("onto");
        QTest::addColumn<bool>("told");
        // Let go where it was picked up: a click, nothing to tell.
        QTest::newRow("onto itself") << "Bookmarks\\A" << false;
        // Putting A below one of its own descendants would cut the whole branch off from the root,
        // so it is refused at each depth, and the reader is told.
        QTest::newRow("onto a child") << "Bookmarks\\A\\A1" << true;
        QTest::newRow("onto a grandchild") << "Bookmarks\\A\\A1\\A1a" << true;
    }

    void refusedMoves()
    {
        QFETCH(QString, onto);
        QFETCH(bool, told);
        m_data->writeFile("bookmarks", sampleFile());
        open();
        const QStringList before = dump(*model()->root());
        click("Bookmarks\\A");
        m_window->tvBM()->setFocus();
        QTest::mousePress(tree()->viewport(), Qt::LeftButton, {}, centreOf("Bookmarks\\A"));
        QTest::mouseMove(tree()->viewport(), centreOf("Bookmarks\\A") + QPoint(QApplication::startDragDistance(), 0));
        QTest::mouseRelease(tree()->viewport(), Qt::LeftButton, {}, centreOf("Bookmarks\\A"));
        QMimeData data;
        m_window->tvBM_DragDrop(indexOf(onto), &data, tree());
        QCOMPARE(dump(*model()->root()), before);
        QCOMPARE(m_dialogs->shown.size(), told ? 1 : 0);
        if (!told)
            return;
        QCOMPARE(m_dialogs->shown[0].text,
            QStringLiteral("A bookmark can't be moved into itself or into one of its own bookmarks."));
        QCOMPARE(m_dialogs->shown[0].icon, Dialogs::Icon::Warning);
        // A refused drop also has to take the highlight away and must not start a save.
        QVERIFY(!tree()->dropHighlight().isValid());
        QVERIFY(!m_window->delayedSave()->isPending());
    }

    void drops_data()
    {
        QTest::addColumn<QString>("onto"); // empty: below the last node
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("comment");
        // Whether the source was announced with acceptPassagesFrom(). A drop from a source that
        // was not is ignored.
        QTest::addColumn<bool>("registered");
        QTest::addColumn<QString>("added"); // "name|data", empty when nothing is added
        QTest::newRow("history entry onto a leaf") << "Bookmarks\\B"
                                                   << "Gn 1:1"
                                                   << "" << true << "Gn 1:1|Gn 1:1þ";
        QTest::newRow("cross reference with its comment") << "Bookmarks\\A"
                                                          << "Ex 3:14"
                                                          << "I am who am" << true << "Ex 3:14|Ex 3:14þI am who am";
        QTest::newRow("below the last node") << ""
                                             << "Gn 1:1"
                                             << "" << true << "";
        QTest::newRow("nothing selected in the list") << "Bookmarks\\B"
                                                      << ""
                                                      << "" << true << "";
        QTest::newRow("another source") << "Bookmarks\\B"
                                        << "Gn 1:1"
                                        << "" << false << "";
    }

    void drops()
    {
        QFETCH(QString, onto);
        QFETCH(QString, text);
        QFETCH(QString, comment);
        QFETCH(bool, registered);
        QFETCH(QString, added);
        m_data->writeFile("bookmarks", sampleFile());
        open();
        QObject list;
        if (registered) {
            // The window calls this function at the drop to get passages and comment. The comment
            // comes from the source and is not in the dropped data, which holds the text alone.
            m_window->acceptPassagesFrom(&list, [comment](const QMimeData *data) {
                return frmBookmarks::DroppedPassage {data->text(), comment};
            });
        }
        const QStringList before = dump(*model()->root());
        QMimeData data;
        data.setText(text);
        const QModelIndex target = onto.isEmpty() ? tree()->indexAt(belowTheLastNode()) : indexOf(onto);
        // Guards the row itself: with no target named the index must be invalid, and with one it
        // must be valid. A point that hit a node by accident would fail here.
        QVERIFY(onto.isEmpty() != target.isValid());
        m_window->tvBM_DragDrop(target, &data, &list);
        if (added.isEmpty()) {
            QCOMPARE(dump(*model()->root()), before);
            QVERIFY(!m_window->delayedSave()->isPending());
            return;
        }
        BookmarkNode *parent = node(onto);
        // A dropped passage becomes the last child of its target.
        BookmarkNode *bookmark = parent->child(parent->childCount() - 1);
        QCOMPARE(bookmark->text + "|" + bookmark->data, added);
        QCOMPARE(m_window->selectedNode(), bookmark);
        QCOMPARE(model()->indexOf(parent).data(BookmarkModel::ImageRole).toInt(), 1);
        QVERIFY(tree()->isExpanded(model()->indexOf(parent)));
        QVERIFY(editing());
        QCOMPARE(txtRef()->text(), text);
        QCOMPARE(txtComment()->toPlainText(), comment);
    }

    void dropsFromASourceThatIsGone()
    {
        open();
        auto list = std::make_unique<QObject>();
        // Kept only as an address to compare with; it must not be dereferenced once the list is
        // gone.
        const QObject *gone = list.get();
        m_window->acceptPassagesFrom(list.get(), [](const QMimeData *) {
            return frmBookmarks::DroppedPassage {"Gn 1:1", {}};
        });
        // The registration must end with the object, because a later object could be given the
        // same address. The target below is a valid node, so the source alone is the reason for
        // the refusal.
        list.reset();
        QMimeData data;
        m_window->tvBM_DragDrop(indexOf("Bookmarks"), &data, gone);
        QCOMPARE(model()->root()->childCount(), 0);
    }

    void draggingOverOpensTheHighlightedNode()
    {
        m_data->writeFile("bookmarks", sampleFile());
        open();
        BookmarkTreeView *view = tree();
        // Closed after the last use of a helper that opens branches, so the timer is what opens A
        // again.
        tree()->collapse(indexOf("Bookmarks\\A"));
        view->setDropHighlight(indexOf("Bookmarks\\A"));
        child<QTimer>("tmrDragOver")->start();
        // The timer needs a full second, which the default waiting time of QTRY_VERIFY covers.
        QTRY_VERIFY(tree()->isExpanded(indexOf("Bookmarks\\A")));
        QVERIFY(!child<QTimer>("tmrDragOver")->isActive());
        // A leaf has nothing to open.
        view->setDropHighlight(indexOf("Bookmarks\\B"));
        // Called directly instead of waiting another second for the timer.
        view->expandDropHighlight();
        QVERIFY(!tree()->isExpanded(indexOf("Bookmarks\\B")));
    }

    void lastBookmark_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("restored"); // empty: nothing selected
        QTest::newRow("exact") << "Bookmarks\\A\\A1\\A1a"
                               << "Bookmarks\\A\\A1\\A1a";
        // The stored path is compared with case, so "a" does not find A and nothing is selected,
        // rather than a near match.
        QTest::newRow("case differs") << "Bookmarks\\a\\A1"
                                      << "";
        QTest::newRow("absent") << ""
                                << "";
    }

    void lastBookmark()
    {
        QFETCH(QString, stored);
        QFETCH(QString, restored);
        m_data->writeFile("bookmarks", sampleFile());
        QTemporaryDir config;
        SettingsStore store(config.filePath("Quillmere.ini"));
        if (!stored.isEmpty())
            store.setText("Options", "BMLast", stored);
        open();
        // With the branches closed, restoring has to open the ancestors itself; the check that A1
        // is expanded relies on this.
        tree()->collapseAll();
        m_window->RestoreLastBookmark(store);
        if (restored.isEmpty()) {
            QVERIFY(!m_window->selectedNode());
            QVERIFY(txtRef()->isReadOnly());
            // With nothing selected, saving must leave the setting alone: an unmatched path stays
            // as stored and an absent key is not created, which the "<absent>" default shows.
            m_window->SaveLastBookmark(store);
            QCOMPARE(store.text("Options", "BMLast", "<absent>"), stored.isEmpty() ? "<absent>" : stored);
            return;
        }
        QCOMPARE(m_window->selectedNode(), node(restored));
        QVERIFY(tree()->isExpanded(indexOf("Bookmarks\\A\\A1")));
        QCOMPARE(txtRef()->text(), QString());
        QCOMPARE(node(restored)->data, QStringLiteral("þ"));

        click("Bookmarks\\A\\A2");
        m_window->SaveLastBookmark(store);
        QCOMPARE(store.text("Options", "BMLast", QString()), QStringLiteral("Bookmarks\\A\\A2"));
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("passages");
        // Positions count from 0, so 1 and 2 below mean Ex, chapter 3.
        QTest::addColumn<int>("book"); // list positions; -1 keeps what the dialog was given
        QTest::addColumn<int>("chapter");
        QTest::addColumn<QString>("verse");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty box") << "" << 0 << 0 << "1" << true << "Gn 1:1";
        // The box holds "Gn 1:1"; Ex 3 with verse "4-6" is added behind " ; ", giving "Gn 1:1 ; Ex
        // 3:4-6". Into an empty box the passage goes without the " ; ".
        QTest::newRow("appended") << "Gn 1:1" << 1 << 2 << "4-6" << true << "Gn 1:1 ; Ex 3:4-6";
        // A verse box that is empty, not a number or 0 counts as verse 1. Book and chapter are
        // left alone here, so the result names the reading window's Ex 3.
        QTest::newRow("empty verse") << "Gn 1:1" << -1 << -1 << "" << true << "Gn 1:1 ; Ex 3:1";
        QTest::newRow("verse abc") << "" << -1 << -1 << "abc" << true << "Ex 3:1";
        QTest::newRow("verse 0") << "" << -1 << -1 << "0" << true << "Ex 3:1";
        QTest::newRow("cancelled") << "Gn 1:1" << 1 << 2 << "4-6" << false << "Gn 1:1";
        // The letter the file cannot hold is dropped and the rest of the verse is used: "4ý" gives
        // 4.
        QTest::newRow("unstorable verse") << "" << -1 << -1 << "4ý" << true << "Ex 3:4";
    }

    void lookup()
    {
        QFETCH(QString, passages);
        QFETCH(int, book);
        QFETCH(int, chapter);
        QFETCH(QString, verse);
        QFETCH(bool, confirm);
        QFETCH(QString, expected);
        m_data->writeFile("bookmarks", sampleFile());
        open();
        click("Bookmarks\\B");
        txtRef()->setText(passages);
        // The dialog is one object used again and again, so a verse left from last time has to be
        // cleared on opening; the empty verse box is checked below.
        m_lookup->setVerse("left from before");
        withLookup([&](frmLookup &dialog) {
            QCOMPARE(dialog.dialogLayout(), frmLookup::Layout::ReferenceOnly);
            // The reading window's place (Ex 3), and an empty verse box.
            QCOMPARE(dialog.bookAbbrev(), QStringLiteral("Ex"));
            QCOMPARE(dialog.chapterPosition(), 2);
            QCOMPARE(dialog.verse(), QString());
            if (book >= 0) {
                dialog.setBook(book);
                dialog.setChapter(chapter);
            }
            dialog.setVerse(verse);
            dialog.findChild<QPushButton *>(confirm ? "cmdOK" : "cmdCancel")->click();
        });
        QCOMPARE(txtRef()->text(), expected);
        // The passage must reach the node's data as well as the box, and a cancelled dialog must
        // leave both alone.
        QCOMPARE(bookmarkPassages(node("Bookmarks\\B")->data), expected);
    }

    void follow_data()
    {
        QTest::addColumn<QString>("passages");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QList<int>>("shown"); // empty: the message instead
        // Holds the highlighted passage when one is followed and the message's text when none is.
        QTest::addColumn<QString>("highlighted"); // or the message's text
        // The ";" is character 7 of the box. Caret 8 is just behind it and belongs to the second
        // passage; caret 7 is just before it and still belongs to the first.
        QTest::newRow("after ;") << "Gn 1:1 ; Ex 3:4-6" << 8 << QList<int> {2, 3, 4} << "Ex 3:4-6";
        QTest::newRow("before ;") << "Gn 1:1 ; Ex 3:4-6" << 7 << QList<int> {1, 1, 1} << "Gn 1:1";
        QTest::newRow("empty box") << "" << 0 << QList<int> {} << "The reference \n\nis not valid.";
        // The message names the first verse only: "Xy 3:4-6" is reported as "Xy 3:4".
        QTest::newRow("unknown book") << "Xy 3:4-6" << 3 << QList<int> {} << "The reference \nXy 3:4\nis not valid.";
        QTest::newRow("no verse") << "Gn 3" << 2 << QList<int> {1, 3, 0} << "Gn 3";
        // Abbreviations are matched with case, so "gn" is not Gn.
        QTest::newRow("case counts") << "gn 3:1" << 2 << QList<int> {} << "The reference \ngn 3:1\nis not valid.";
    }

    void follow()
    {
        QFETCH(QString, passages);
        QFETCH(int, caret);
        QFETCH(QList<int>, shown);
        QFETCH(QString, highlighted);
        m_data->writeFile("bookmarks", sampleFile());
        open();
        click("Bookmarks\\B");
        txtRef()->setText(passages);
        // Set after the text, because setText() moves the caret to the end.
        txtRef()->setCursorPosition(caret);
        const QString before = node("Bookmarks\\B")->data;
        m_window->FollowPassage();
        // Following a passage only reads the box; the bookmark's data must be the same before and
        // after.
        QCOMPARE(node("Bookmarks\\B")->data, before);
        if (shown.isEmpty()) {
            QVERIFY(m_place.shown.isEmpty());
            QCOMPARE(m_dialogs->shown.size(), 1);
            QCOMPARE(m_dialogs->shown[0].text, highlighted);
            return;
        }
        QCOMPARE(m_place.shown, QList<QList<int>> {shown});
        QCOMPARE(txtRef()->selectedText(), highlighted);
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    void doubleClickFollowsThePassageUnderThePointer()
    {
        m_data->writeFile("bookmarks", sampleFile());
        open();
        click("Bookmarks\\B");
        txtRef()->setText("Gn 1:1 ; Ex 3:4-6");
        // A point just behind the "3" of "Ex 3", well inside the second passage. The double click
        // must highlight the whole passage and not the single word that a line edit selects by
        // itself.
        const int x = txtRef()->fontMetrics().horizontalAdvance("Gn 1:1 ; Ex 3") + 4;
        QTest::mouseDClick(txtRef(), Qt::LeftButton, {}, QPoint(x, txtRef()->height() / 2));
        QCOMPARE(m_place.shown, (QList<QList<int>> {{2, 3, 4}}));
        QCOMPARE(txtRef()->selectedText(), QStringLiteral("Ex 3:4-6"));
    }

    void closeBoxOnlyHides()
    {
        m_data->writeFile("bookmarks", sampleFile());
        open();
        click("Bookmarks\\A\\A2");
        QSignalSpy closed(m_window.get(), &frmBookmarks::closedByUser);
        // close() returns false because the window turns the close event down. It hides itself and
        // sends closedByUser instead, so the tree and the selection are still there when it is
        // shown again.
        QVERIFY(!m_window->close());
        QVERIFY(!m_window->isVisible());
        QCOMPARE(closed.count(), 1);
        m_window->show();
        QCOMPARE(m_window->selectedNode(), node("Bookmarks\\A\\A2"));
        QCOMPARE(txtRef()->text(), QStringLiteral("Ps 22"));
        QVERIFY(!QFileInfo(m_data->filePath("bookmarks.bak")).exists());
    }

    void changesReachTheFileShortlyAfter()
    {
        m_data->writeFile("bookmarks", sampleFile());
        open();
        QCOMPARE(m_window->delayedSave()->delayMs(), DelayedSave::kDefaultDelayMs);
        // Shortened after the default has been checked, so the test need not wait that long for
        // its save.
        m_window->delayedSave()->setDelayMs(200);
        click("Bookmarks\\A\\A2");
        txtRef()->setFocus();
        txtRef()->end(false);
        QTest::keyClicks(txtRef(), " ; Jo 3:16");
        QCOMPARE(m_data->readFile("bookmarks"), sampleFile()); // not on every keystroke
        // Waits for the bytes the program's own writer gives for the current tree, so a partly
        // written or older file does not count.
        QTRY_COMPARE_WITH_TIMEOUT(m_data->readFile("bookmarks"), WriteBookmarks(*model()->root()), 10000);
        QVERIFY(storedFile().contains("A2üPs 22 ; Jo 3:16þtwoýlines"));
        const QByteArray autosaved = m_data->readFile("bookmarks");

        // The exit write is the same writer: the same bytes.
        m_window->unload();
        QVERIFY(!m_window->isVisible());
        QCOMPARE(m_data->readFile("bookmarks"), autosaved);
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    // Another window saved the file meanwhile: the bookmarks it added show
    // in this tree once this one saves; any other change of its is kept in
    // a file beside, and the reader is told where.
    void anotherWindowsSave()
    {
        m_data->writeFile("bookmarks", sampleFile());
        open();
        m_window->delayedSave()->setDelayMs(50);
        // A second tree read from the same bytes as this window's, so the two differ by exactly
        // what is changed below.
        BookmarkTree theirs = ReadBookmarks(sampleFile());
        add(theirs.root->child(0), "Theirs", "Ex 1:1þ");
        m_data->writeFile("bookmarks", WriteBookmarks(*theirs.root));

        // The change made here starts the delayed save, and that save is what notices the other
        // window's file and brings its new bookmark into this tree.
        model()->addBookmark(model()->root(), "Ours", "Gn 2:2þ");
        QTRY_VERIFY(storedFile().contains("\r\nOursüGn 2:2þ\r\n"));
        QCOMPARE(node("Bookmarks\\A\\Theirs")->data, QStringLiteral("Ex 1:1þ"));
        QVERIFY(storedFile().contains("\r\nTheirsüEx 1:1þ\r\n"));
        QVERIFY(m_dialogs->shown.isEmpty());

        // A rename over there cannot be merged.
        theirs.root->child(1)->text = "B renamed";
        // This tree also lacks "Ours", because the other window read the file before that bookmark
        // was saved.
        const QByteArray renamed = WriteBookmarks(*theirs.root);
        m_data->writeFile("bookmarks", renamed);
        model()->setText(node("Bookmarks\\Ours"), "Ours again");
        QTRY_COMPARE(m_dialogs->shown.size(), 1);
        const QString message = m_dialogs->shown[0].text;
        QVERIFY2(message.contains(m_data->filePath("bookmarks.conflict")), qPrintable(message));
        QVERIFY2(message.contains(m_data->filePath("bookmarks") + "."), qPrintable(message));
        // The other window's file is kept byte for byte beside, while the bookmark file itself
        // gets this window's tree.
        QCOMPARE(m_data->readFile("bookmarks.conflict"), renamed);
        QCOMPARE(m_data->readFile("bookmarks"), WriteBookmarks(*model()->root()));
        QVERIFY(storedFile().contains("\r\nOurs againüGn 2:2þ\r\n"));
    }

    void failedSaves_data()
    {
        QTest::addColumn<bool>("readOnly"); // else the directory is gone
        QTest::newRow("read-only data directory") << true;
        QTest::newRow("data directory gone") << false;
    }

    void failedSaves()
    {
        QFETCH(bool, readOnly);
        if (readOnly && ::geteuid() == 0)
            QSKIP("root writes into read-only directories");
        m_data->writeFile("bookmarks", sampleFile());
        open();
        m_window->delayedSave()->setDelayMs(50);
        const QString dir = m_data->path();
        const QFileDevice::Permissions permissions = QFile::permissions(dir);
        // Undoes either row: mkpath() brings back a removed directory, and the permissions repair
        // one that was made read-only.
        const auto makeWritable = [&] {
            QDir().mkpath(dir);
            QFile::setPermissions(dir, permissions);
        };
        // Runs when a check fails and returns early, so the fixture is not left with a directory
        // it cannot clean up.
        auto restore = qScopeGuard(makeWritable);
        if (readOnly)
            QVERIFY(QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        else
            QVERIFY(QDir(dir).removeRecursively());

        click("Bookmarks\\A");
        action("mnuAdd")->trigger();
        QTRY_COMPARE(m_dialogs->shown.size(), 1);
        const QString message = m_dialogs->shown[0].text;
        QVERIFY2(message.contains(dir + "/bookmarks: "), qPrintable(message));
        QCOMPARE(m_dialogs->shown[0].icon, Dialogs::Icon::Warning);
        // A failed save stays pending, so a later attempt can still write the edits.
        QVERIFY(m_window->delayedSave()->isPending());

        // Once is enough; the tree keeps every edit.
        txtRef()->setText("Gn 2:2");
        // Several times the 50 ms delay, long enough for further failed attempts that must not
        // bring up the message again.
        QTest::qWait(300);
        QVERIFY(!m_window->delayedSave()->flush());
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(node("Bookmarks\\A\\New bookmark")->data, QStringLiteral("Gn 2:2þ"));

        // Writable again: the next write saves everything.
        restore.dismiss();
        // Called by hand after the guard has been dismissed, because the directory must be usable
        // now and not at the end of the test.
        makeWritable();
        txtComment()->setPlainText("back");
        QTRY_VERIFY(!m_window->delayedSave()->isPending());
        QVERIFY(storedFile().contains("New bookmarküGn 2:2þback"));
    }

    void unreadableFileIsReportedOnceAndKept()
    {
        // A directory where the file should be makes the reading fail for each user, whatever the
        // permissions.
        QVERIFY(QDir(m_data->path()).mkdir("bookmarks"));
        open();
        QCOMPARE(m_dialogs->shown.size(), 1);
        QVERIFY2(m_dialogs->shown[0].text.contains(m_data->filePath("bookmarks") + ": "),
            qPrintable(m_dialogs->shown[0].text));
        click("Bookmarks");
        action("mnuAdd")->trigger();
        // What could not be read is not replaced: the write reports success, leaving says nothing
        // more, and the directory is still there at the end.
        QVERIFY(m_window->WriteBookmarks());
        m_window->unload();
        QCOMPARE(m_dialogs->shown.size(), 1);
        QVERIFY(QFileInfo(m_data->filePath("bookmarks")).isDir());
    }

    // A file whose lines end otherwise than in CR LF reads as an empty tree
    // or a tree of a few odd nodes: the reader is told when it opens, and the
    // file is kept before the first save replaces it.
    void fileWithOtherLineEndsIsReportedAtOpen_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // FC ends the name and FE divides passages from comment. A hex escape in C++ takes in each
        // hex digit that follows, so a letter from a to f right behind one of these would become
        // part of the byte.
        const QByteArray crlf = "Bookmarks\xfc\r\nCHILDREN 1\r\nGenesis\xfcGn 1:1\xfe\r\nEND CHILDREN 1\r\n\r\n";
        // Copies, because replace() changes the array it is called on and `crlf` is needed for
        // both rows.
        QByteArray cr = crlf;
        QByteArray lf = crlf;
        QTest::newRow("CR only") << cr.replace("\r\n", "\r");
        QTest::newRow("LF only") << lf.replace("\r\n", "\n");
    }

    void fileWithOtherLineEndsIsReportedAtOpen()
    {
        QFETCH(QByteArray, bytes);
        m_data->writeFile("bookmarks", bytes);
        open();
        QCOMPARE(m_dialogs->shown.size(), 1);
        const QString message = m_dialogs->shown[0].text;
        QVERIFY2(message.contains("Part of the bookmark file " + m_data->filePath("bookmarks") + " could not be read"),
            qPrintable(message));
        QCOMPARE(m_dialogs->shown[0].icon, Dialogs::Icon::Warning);
        click("Bookmarks");
        action("mnuAdd")->trigger();
        QVERIFY(m_window->WriteBookmarks());
        // The copy is made by the first save and holds the old bytes unchanged, so nothing is lost
        // although the tree read from them is incomplete.
        QCOMPARE(m_data->readFile("bookmarks.bak"), bytes);
    }

    void wellFormedFileOpensWithoutAMessage()
    {
        // The same content as in the rows above but with CR LF, which shows that the message there
        // comes from the line ends alone.
        m_data->writeFile(
            "bookmarks", "Bookmarks\xfc\r\nCHILDREN 1\r\nGenesis\xfcGn 1:1\xfe\r\nEND CHILDREN 1\r\n\r\n");
        open();
        QVERIFY(m_dialogs->shown.isEmpty());
        QCOMPARE(dump(*model()->root()), (QStringList {"Bookmarks|", "  Genesis|Gn 1:1þ"}));
    }

    // The damage is told when the file is read, naming the copy, and only then.
    void damagedFileIsKeptBesideTheNewOne()
    {
        // The block opened by CHILDREN 1 is not closed and "stray" has no ü. Both lines still
        // become nodes, as the dump below shows, so reading goes on past damage.
        const QByteArray damaged = "Bookmarks\xfc\r\nCHILDREN 1\r\nA\xfc\r\nstray\r\n";
        m_data->writeFile("bookmarks", damaged);
        open();
        QCOMPARE(m_dialogs->shown.size(), 1);
        QVERIFY(m_dialogs->shown[0].text.contains(m_data->filePath("bookmarks") + " could not be read"));
        QVERIFY(m_dialogs->shown[0].text.contains(m_data->filePath("bookmarks.bak")));
        // Opening alone writes nothing; the copy appears with the first save, just before the
        // damaged file is replaced.
        QVERIFY(!QFileInfo::exists(m_data->filePath("bookmarks.bak")));
        QCOMPARE(dump(*model()->root()), (QStringList {"Bookmarks|", "  stray|", "  A|"}));
        QVERIFY(m_window->WriteBookmarks());
        QCOMPARE(m_data->readFile("bookmarks.bak"), damaged);
        QCOMPARE(m_data->readFile("bookmarks"), WriteBookmarks(*model()->root()));
        m_window->unload();
        QCOMPARE(m_dialogs->shown.size(), 1);
        // Exactly the bookmark file and its one copy: the second write on leaving must add no
        // further file.
        QCOMPARE(QDir(m_data->path()).entryList({"bookmarks*"}, QDir::Files).size(), 2);
    }

    // A file never edited in the run: told at the start, nothing at exit.
    void damageOfAnUneditedFileIsToldAtTheStart()
    {
        m_data->writeFile("bookmarks", "Bookmarks\xfc\r\nCHILDREN 1\r\nA\xfc\r\nstray\r\n");
        open();
        QCOMPARE(m_dialogs->shown.size(), 1);
        m_window->unload();
        QCOMPARE(m_dialogs->shown.size(), 1);
    }

    // The stored root line is never used: data on it is no damage.
    void rootLineHoldingDataIsReadSilently()
    {
        m_data->writeFile(
            "bookmarks", "Bookmarks\xfcGn 1:1\xfeold\r\nCHILDREN 1\r\nA\xfc\xfe\r\nEND CHILDREN 1\r\n\r\n");
        open();
        QVERIFY(m_dialogs->shown.isEmpty());
        QCOMPARE(dump(*model()->root()), (QStringList {"Bookmarks|", "  A|\u00fe"}));
        click("Bookmarks\\A");
        // An edit makes the write below a real save, which would have left a copy had the root
        // line counted as damage.
        action("mnuAdd")->trigger();
        QVERIFY(m_window->WriteBookmarks());
        m_window->unload();
        // value(0) gives an empty entry when nothing was shown, where [0] would be out of range;
        // the text may be evaluated even when the check passes.
        QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->shown.value(0).text));
        QVERIFY(!QFileInfo::exists(m_data->filePath("bookmarks.bak")));
    }
};

// Makes the application object and runs the private slots as tests, taking the rows from the slots
// ending in _data. The .moc is included below because the Q_OBJECT class is declared in a source
// file.
QTEST_MAIN(TestFrmBookmarks)
#include "tst_frmbookmarks.moc"
