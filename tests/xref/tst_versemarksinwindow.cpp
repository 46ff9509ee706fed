/*
 * Starts the reading window on small generated texts, drives it with synthetic clicks, help events
 * and triggered actions, and reads back the marks layer, tool tip, clipboard, place and files. A
 * test puts its reference files in place before calling start(), which opens the window, sets the
 * layout and goes to Gn 1:1. Tests with an "aligned" column run once for each layout, and views()
 * hands them the matching widgets. Marks are checked at once after a change, but the files are
 * polled, as they may be written later.
 */
#include "ReadingWindowTest.h"
#include "SeparatedText.h"
#include "UnwritableDirectory.h"
#include "WhenModalOpens.h"
#include "bookmarks/FrmLookup.h"
#include "reader/AlignedView.h"
#include "reader/XRefMarksLayer.h"
#include "ui/PlainText.h"
#include "xref/FrmXRef.h"
#include "xref/XRefVerses.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextTable>
#include <QToolTip>

// The marks after the numbers of the verses that have cross references, in
// both layouts: where they stand, what their tool tip says, where a click
// goes, and that a new reference is marked at the verse it was made from.
class TestVerseMarksInWindow : public ReadingWindowTest
{
    Q_OBJECT

    QAction *action(const char *name) { return m_window->findChild<QAction *>(QLatin1String(name)); }
    frmXRef *xref() { return child<frmXRef>(QStringLiteral("frmXRef")); }

    // Gn 1 refers to Ex 2:3 from its verse 5, Ex 2 holds the reciprocal entry.
    void writeOneReference(const char *gnRef = "Ex 2:3|c|", const char *verses = "Gn|1|5|Ex 2:3|c\r\n")
    {
        // A chapter's value follows a line with its number between blanks. The Ex entry carries
        // the star of a reciprocal entry and names verse 1, whatever verse the reference was made
        // from.
        m_data->writeFile(QStringLiteral("Gn.ref"), " 1 \r\n" + bytes(gnRef) + "\r\n");
        m_data->writeFile(QStringLiteral("Ex.ref"), " 2 \r\n" + bytes("Gn 1:1*|c|") + "\r\n");
        // The fields are book, chapter, verse, reference and comment. The last two repeat the
        // entry in Gn.ref, so a test that passes another entry passes matching records too.
        m_data->writeFile(QLatin1String(XRefVerses::kFileName), bytes(verses));
    }

    // Returns the window at Gn 1:1 in the wanted layout. It ends the run with qFatal if the window
    // does not appear, since QVERIFY has a bare return and cannot be used in a function with a
    // result.
    frmMain &start(bool aligned)
    {
        startProgram();
        frmMain &w = *m_window;
        // Mark rectangles and grabbed pixels depend on a window that is laid out and shown.
        if (!QTest::qWaitForWindowExposed(&w))
            qFatal("the window was not shown");
        w.options().Aligned = aligned;
        // The option was set directly on the options object, so the window has to be told to apply
        // it.
        w.UpdateOpts();
        w.ShowVerse(1, 1, 1);
        return w;
    }

    // The views the layout shows.
    QList<QAbstractScrollArea *> views(bool aligned)
    {
        // The order matters to callers: first() is the Latin pane and last() the English one,
        // while side by side both give the single aligned view.
        if (aligned)
            return {child<AlignedView>(QStringLiteral("txtAligned"))};
        return {child<QPlainTextEdit>(QStringLiteral("txtLatin")), child<QPlainTextEdit>(QStringLiteral("txtEnglish"))};
    }

    // Finds the layer among the view's descendants. A view without one stops the run, so callers
    // can use the result without testing it.
    static XRefMarksLayer *layerOf(QAbstractScrollArea *view)
    {
        auto *layer = view->findChild<XRefMarksLayer *>();
        if (!layer)
            qFatal("no marks on %s", qPrintable(view->objectName()));
        return layer;
    }

    // The rectangle is in viewport coordinates, so the click goes to the viewport and not to the
    // view. The verse needs a mark that is in view, as markRect() is empty otherwise.
    static void click(QAbstractScrollArea *view, int verse)
    {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, layerOf(view)->markRect(verse).center());
    }

    // Gives the place in numbers: Ex 2:3 reads "2 2:3", as Ex is book 2.
    QString place() const
    {
        return QStringLiteral("%1 %2:%3")
            .arg(m_window->currentBook())
            .arg(m_window->currentChapter())
            .arg(m_window->currentVerse());
    }

    // A file that cannot be opened gives "(none)", which tells a missing file from an empty one.
    QByteArray versesFile() const
    {
        QFile file(m_data->filePath(QLatin1String(XRefVerses::kFileName)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }

    // Adds a reference to Ex 1 in the list, through the dialog.
    bool addReference(const QString &verse, const QString &comment)
    {
        // Has to exist before the action is triggered, because the dialog opens during trigger()
        // and is filled in and confirmed from this callback.
        const WhenModalOpens<frmLookup> add([&](frmLookup *lookup) {
            // The dialog counts books and chapters from zero, unlike ShowVerse(): 1 and 0 here
            // give Ex 1.
            lookup->setBook(1);
            lookup->setChapter(0);
            lookup->findChild<QLineEdit *>(QStringLiteral("txtVerse"))->setText(verse);
            lookup->findChild<QLineEdit *>(QStringLiteral("txtCommSL"))->setText(comment);
            QTest::mouseClick(lookup->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        action("mnuAdd")->trigger();
        return add.answered();
    }

    // Whether anything but the page's colour is drawn in the rectangle.
    static bool drawnIn(QAbstractScrollArea *view, const QRect &rect)
    {
        // The grab takes in what is painted over the page. One pixel of another colour than the
        // palette's base is enough to return true.
        const QImage page = view->viewport()->grab().toImage();
        const QColor base = view->viewport()->palette().color(QPalette::Base);
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                // A rectangle may reach past the viewport, and QImage::pixel() must not be asked
                // for a point outside the image.
                if (page.rect().contains(x, y) && QColor(page.pixel(x, y)) != base)
                    return true;
            }
        }
        return false;
    }

private Q_SLOTS:
    // Qt Test calls this before each data row too, so one row's edits and files do not reach the
    // next.
    void init()
    {
        makeFixture();
        writeSmallTexts();
    }
    void cleanup() { closeWindow(); }

    void layouts_data()
    {
        QTest::addColumn<bool>("aligned");
        QTest::newRow("two panes") << false;
        QTest::newRow("verses side by side") << true;
    }

    void theMarkStandsAfterTheNumber_data() { layouts_data(); }
    void theMarkStandsAfterTheNumber()
    {
        QFETCH(bool, aligned);
        writeOneReference();
        start(aligned);
        for (QAbstractScrollArea *view : views(aligned)) {
            XRefMarksLayer *layer = layerOf(view);
            QCOMPARE(layer->marks().keys(), QList<int> {5});
            // A verse without a mark has an empty rectangle, not one of zero width beside its
            // number.
            QVERIFY(layer->markRect(4).isEmpty());
            const QRect mark = layer->markRect(5);
            QVERIFY(!mark.isEmpty());
            // On the number's line, right of the number, left of the words.
            QRect number;
            QRect words;
            if (aligned) {
                auto *table = static_cast<AlignedView *>(view)->table();
                // The side by side layout is a table with the number in column 0 and the text in
                // column 1, so the mark's limits come from two cells of the verse's row.
                const int row = static_cast<AlignedView *>(view)->rowOf(5);
                number = static_cast<AlignedView *>(view)->cursorRect(table->cellAt(row, 0).lastCursorPosition());
                words = static_cast<AlignedView *>(view)->cursorRect(table->cellAt(row, 1).firstCursorPosition());
            } else {
                auto *pane = static_cast<QPlainTextEdit *>(view);
                // The number, a blank and the words share one line of text. Position start + 1
                // lies behind the digit and start + 2 behind the blank, where the words begin.
                const int start = static_cast<int>(pane->toPlainText().indexOf(QStringLiteral("5 ")));
                QTextCursor cursor(pane->document());
                cursor.setPosition(start + 1);
                number = pane->cursorRect(cursor);
                cursor.setPosition(start + 2);
                words = pane->cursorRect(cursor);
                // The blank after the number is widened to hold the mark.
                QVERIFY(mark.width() >= 2 * pane->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
            }
            QCOMPARE(mark.top(), number.top());
            // cursorRect() gives the caret's narrow rectangle, so number.left() is where the
            // number ends, not where it starts.
            QVERIFY2(mark.left() >= number.left() && mark.right() < words.left(),
                qPrintable(QStringLiteral("mark %1-%2, number ends %3, words start %4")
                               .arg(mark.left())
                               .arg(mark.right())
                               .arg(number.left())
                               .arg(words.left())));
            QVERIFY(drawnIn(view, mark));
        }
        // The text itself is as it was: nothing of the mark in it, nor in a copy.
        for (QAbstractScrollArea *view : views(false)) {
            auto *pane = static_cast<QPlainTextEdit *>(view);
            QVERIFY(!pane->toPlainText().contains(QString::fromUtf16(XRefMarksLayer::kMark)));
            // A verse still starts its line with the number and one plain blank: the extra room is
            // a matter of layout, not of added characters.
            QVERIFY(pane->toPlainText().contains(QStringLiteral("\n5 ")));
            pane->selectAll();
            pane->copy();
            QCOMPARE(QGuiApplication::clipboard()->text(), pane->toPlainText());
        }
        if (aligned) {
            auto *view = static_cast<AlignedView *>(views(true).first());
            view->selectAll();
            view->copy();
            QVERIFY(!QGuiApplication::clipboard()->text().contains(QString::fromUtf16(XRefMarksLayer::kMark)));
            // Without this, a copy that put nothing on the clipboard would pass the check above
            // it.
            QVERIFY(!QGuiApplication::clipboard()->text().isEmpty());
        }
    }

    // A verse below the first page gets its room once it is scrolled to.
    void aMarkFurtherDownHasItsRoomWhenShown()
    {
        // Verse 38 lies far enough down to be outside the first page, while its mark is already
        // known to the layer.
        writeOneReference("Ex 2:3|c|", "Gn|1|38|Ex 2:3|c\r\n");
        start(false);
        auto *pane = static_cast<QPlainTextEdit *>(views(false).first());
        XRefMarksLayer *layer = layerOf(pane);
        QCOMPARE(layer->marks().keys(), QList<int> {38});
        QVERIFY(layer->markRect(38).isEmpty()); // not in view
        pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
        // Lets the pending scroll and paint events run. The rectangle is then asked for again,
        // since the one from before the scroll was empty.
        QCoreApplication::processEvents();
        const QRect mark = layer->markRect(38);
        QVERIFY(!mark.isEmpty());
        QVERIFY(mark.width() >= 2 * pane->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
        QVERIFY(drawnIn(pane, mark));
    }

    void hoverShowsTheReferences_data() { layouts_data(); }
    void hoverShowsTheReferences()
    {
        QFETCH(bool, aligned);
        // The comment holds markup, to show that the tool tip prints the tags as characters
        // instead of making the letter bold.
        writeOneReference("Ex 2:3|<b>c</b>|", "Gn|1|5|Ex 2:3|<b>c</b>\r\n");
        start(aligned);
        QAbstractScrollArea *view = views(aligned).first();
        const QPoint at = layerOf(view)->markRect(5).center();
        // The event takes the point twice, relative to the viewport and to the screen. Sending it
        // directly spares the wait for a real hover.
        QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(view->viewport(), &help);
        QTRY_COMPARE(QToolTip::text(), plainToolTip(QStringLiteral("Ex 2:3 \u2013 <b>c</b>")));
        // The tool tip is shared by the whole application, so it is taken down before the next row
        // looks at its text.
        QToolTip::hideText();
    }

    void aClickFollowsTheReference_data() { layouts_data(); }
    void aClickFollowsTheReference()
    {
        QFETCH(bool, aligned);
        writeOneReference();
        start(aligned);
        // With one reference at the verse, a click follows it straight away, without a menu.
        click(views(aligned).first(), 5);
        QCOMPARE(place(), QStringLiteral("2 2:3"));
        // Ex 2 is marked at the verse the reference names, and leads back.
        XRefMarksLayer *layer = layerOf(views(aligned).first());
        // The stored entry in Ex 2 says Gn 1:1*, yet the mark stands at verse 3 and names Gn 1:5:
        // both come from the record of where the reference was made.
        QCOMPARE(layer->marks().keys(), QList<int> {3});
        QCOMPARE(layer->toolTipOf(3), QStringLiteral("Gn 1:5 \u2013 c"));
        click(views(aligned).first(), 3);
        QCOMPARE(place(), QStringLiteral("1 1:5"));
    }

    void severalReferencesOpenAMenu_data() { layouts_data(); }
    void severalReferencesOpenAMenu()
    {
        QFETCH(bool, aligned);
        writeOneReference("Ex 2:3|c|Ex 1:4|d & e|", "Gn|1|5|Ex 2:3|c\r\nGn|1|5|Ex 1:4|d & e\r\n");
        start(aligned);
        // Takes the last view, so in two panes the English one is clicked here, where the other
        // tests click the Latin one.
        QAbstractScrollArea *view = views(aligned).last();
        click(view, 5);
        // Nothing is followed before one is chosen.
        QCOMPARE(place(), QStringLiteral("1 1:1"));
        QMenu *menu = layerOf(view)->menu();
        QTRY_VERIFY(menu->isVisible());
        QStringList texts;
        for (QAction *item : menu->actions())
            texts << item->text();
        // Qt reads a single & in a menu text as the mark of a shortcut letter, so the comment's &
        // has to be doubled to be shown.
        QCOMPARE(texts, QStringList({QStringLiteral("Ex 2:3 \u2013 c"), QStringLiteral("Ex 1:4 \u2013 d && e")}));
        menu->actions().at(1)->trigger();
        // Triggering an action from code does not close the menu as a real choice would.
        menu->hide();
        QCOMPARE(place(), QStringLiteral("2 1:4"));
    }

    // A reference made in the list is marked at the verse the selectors
    // showed; an edit keeps it there, a deletion takes the mark away, and
    // taking the deletion back brings it back.
    void aNewReferenceIsMarkedAtTheSelectedVerse()
    {
        start(false);
        // The selected verse is the one the new reference is recorded from, so it is set to 7 and
        // not left at the 1 of start().
        m_window->ShowVerse(1, 1, 7);
        XRefMarksLayer *layer = layerOf(views(false).first());
        QVERIFY(layer->marks().isEmpty());

        QVERIFY(addReference(QStringLiteral("4"), QStringLiteral("d")));
        QCOMPARE(layer->marks().keys(), QList<int> {7});
        QCOMPARE(layer->toolTipOf(7), QStringLiteral("Ex 1:4 \u2013 d"));
        // The record follows the list entry: same reference, same comment, with verse 7 from the
        // selectors.
        QTRY_COMPARE(versesFile(), bytes("Gn|1|7|Ex 1:4|d\r\n"));

        // Edited while another verse is selected: still made from verse 7.
        m_window->ShowVerse(1, 1, 9);
        // The edit works on the selected row, and the new reference is the only one in the list.
        xref()->selectRow(0);
        const WhenModalOpens<frmLookup> edit([](frmLookup *lookup) {
            lookup->findChild<QLineEdit *>(QStringLiteral("txtCommSL"))->setText(QStringLiteral("e"));
            QTest::mouseClick(lookup->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        action("mnuEdit")->trigger();
        QVERIFY(edit.answered());
        QCOMPARE(layer->marks().keys(), QList<int> {7});
        QCOMPARE(layer->toolTipOf(7), QStringLiteral("Ex 1:4 \u2013 e"));
        // The record takes the new comment with the entry and keeps verse 7. With the old comment
        // it would no longer match the entry in the list.
        QTRY_COMPARE(versesFile(), bytes("Gn|1|7|Ex 1:4|e\r\n"));

        xref()->selectRow(0);
        action("mnuDelete")->trigger();
        QVERIFY(layer->marks().isEmpty());
        // With its last record gone, the file can no longer be opened, rather than staying behind
        // empty.
        QTRY_COMPARE(versesFile(), QByteArray("(none)"));

        // Undo has to restore both the list entry and its record: without the record the mark
        // could not return to verse 7.
        m_window->undoXRef();
        QCOMPARE(layer->toolTipOf(7), QStringLiteral("Ex 1:4 \u2013 e"));
        QTRY_COMPARE(versesFile(), bytes("Gn|1|7|Ex 1:4|e\r\n"));
        // The other end: Ex 1:4 leads back to Gn 1:7.
        m_window->ShowVerse(2, 1, 1);
        // The same layer now shows Ex 1, with the mark at verse 4, which the reference names.
        QCOMPARE(layer->toolTipOf(4), QStringLiteral("Gn 1:7 \u2013 e"));
    }

    // The verses' file alone cannot be written: the reader is told once, with
    // its path; the reference is saved, and marked in this run.
    void aVersesFileThatCannotBeWrittenIsTold()
    {
        // A directory under the file's name makes the write fail without touching permissions, so
        // the rest of the data directory stays writable.
        QVERIFY(QDir(m_data->path()).mkdir(QLatin1String(XRefVerses::kFileName)));
        start(false);
        m_window->ShowVerse(1, 1, 7);
        QVERIFY(addReference(QStringLiteral("4"), QStringLiteral("d")));
        QCOMPARE(layerOf(views(false).first())->marks().keys(), QList<int> {7});
        // The message may come after the mark, so it is waited for. The count has to be exactly
        // one.
        QTRY_COMPARE_WITH_TIMEOUT(m_dialogs->shown.size(), 1, 5000);
        const QString path = m_data->filePath(QLatin1String(XRefVerses::kFileName));
        QVERIFY2(m_dialogs->shown[0].text.contains(path), qPrintable(m_dialogs->shown[0].text));
        QTRY_VERIFY(m_data->readFile(QStringLiteral("Gn.ref")).contains("Ex 1:4"));
        // The failed save must not have removed or replaced what stood at that path.
        QVERIFY(QFileInfo(path).isDir());
    }
};

QTEST_MAIN(TestVerseMarksInWindow)
#include "tst_versemarksinwindow.moc"
