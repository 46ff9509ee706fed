/*
 * Drives the note icons and the note window from a started program and checks that a note agrees
 * wherever it appears: the icon and its tool tip, the catalogue in memory, and the .not file in
 * the data directory. A test first puts in place the files that the program is to find at start,
 * then calls startProgram, moves with ShowVerse and edits mostly through editNote. Files written
 * after the start stand for another window's saves. The messages shown to the reader gather in
 * m_dialogs->shown, so tests count them to prove that nothing was reported too often or too
 * seldom.
 */
#include "ReadingWindowTest.h"
#include "SeparatedText.h"
#include "UnwritableDirectory.h"
#include "WhenModalOpens.h"
#include "bookmarks/BookmarkModel.h"
#include "store/Book.h"
#include "store/BookFiles.h"
#include "ui/SmartNetButton.h"
#include "xref/FrmNote.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>

// The note icons and the note window, driven as the reader would.
class TestNotes : public ReadingWindowTest
{
    Q_OBJECT

    SmartNetButton *icon(int index)
    {
        // Both icons carry the same object name, so only the index tells them apart.
        for (SmartNetButton *b : m_window->findChildren<SmartNetButton *>(QStringLiteral("smtNotes"))) {
            if (b->index() == index)
                return b;
        }
        // Ends the whole run, so callers can use the result without a null check.
        qFatal("no note icon %d", index);
    }

    // 0 or 1 for the one icon shown; -1 when not exactly one is.
    int shownIcon()
    {
        const bool plain = icon(0)->isVisible();
        const bool annotated = icon(1)->isVisible();
        // Equal means both or neither are visible. A hidden parent window also gives -1, because
        // isVisible() takes the ancestors into account.
        if (plain == annotated)
            return -1;
        return annotated ? 1 : 0;
    }

    // What the reader sees of the note tool tip.
    QString toolTipShown()
    {
        // The tool tip is read as HTML and turned back into plain text. A note whose markup had
        // not been escaped would lose its tags here, so comparing with the literal text proves the
        // escaping.
        QTextDocument document;
        document.setHtml(icon(1)->toolTip());
        return document.toPlainText();
    }

    // Clicks the shown icon; `edit` runs in the open note window, which is
    // then closed by its close box. Gives back the title the window showed.
    QString editNote(const std::function<void(QPlainTextEdit *)> &edit)
    {
        QString title;
        // Must stand before the click: a modal window runs while the click is still being handled,
        // so its answer has to be ready by then. The title is taken before the edit and the close,
        // while the label is certain to exist.
        const WhenModalOpens<frmNote> when([&](frmNote *note) {
            title = note->findChild<QLabel *>(QStringLiteral("lblTitle"))->text();
            QCOMPARE(note->windowTitle(), QStringLiteral("Note"));
            edit(note->findChild<QPlainTextEdit *>(QStringLiteral("txtNote")));
            note->close();
        });
        // Needs exactly one visible icon: a -1 from shownIcon() matches no index and ends the run
        // in icon().
        QTest::mouseClick(icon(shownIcon()), Qt::LeftButton);
        // QFAIL contains a bare return, which does not compile in a function that returns a
        // QString, so the function behind it is called directly.
        if (!when.answered())
            QTest::qFail("the note window did not open", __FILE__, __LINE__);
        return title;
    }

    // Presses Return between lines but not after the last, so two lines give one line break and
    // the note has no trailing one.
    static void type(QPlainTextEdit *box, const QStringList &lines)
    {
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClicks(box, lines[i]);
        }
    }

private Q_SLOTS:
    // Runs before each test and leaves the program unstarted, so that a test can still add note
    // files that must be there when the program reads its books.
    void init()
    {
        makeFixture();
        writeSmallTexts();
    }
    void cleanup() { closeWindow(); }

    void iconFollowsTheChapterAndShowsTheNoteLiterally()
    {
        // A chapter's entry is a line with its number between spaces, then a line with the note,
        // in which | stands for a line break.
        m_data->writeFile(QStringLiteral("Gn.not"), bytes(" 2 \r\n<b>bold?</b>|<img src=x>\r\n"));
        startProgram();
        QCOMPARE(shownIcon(), 0);
        // Verse 5 here and verse 1 further down both show the icon, as a note belongs to the
        // chapter. Genesis 1 before it and Exodus 1 between them have no note.
        m_window->ShowVerse(1, 2, 5);
        QCOMPARE(shownIcon(), 1);
        QCOMPARE(toolTipShown(), QStringLiteral("<b>bold?</b>\n<img src=x>"));
        m_window->ShowVerse(2, 1, 1);
        QCOMPARE(shownIcon(), 0);
        m_window->ShowVerse(1, 2, 1);
        QCOMPARE(shownIcon(), 1);
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    void iconColours()
    {
        startProgram();
        QCOMPARE(icon(0)->backcolor(), QColor(243, 243, 218));
        QCOMPARE(icon(0)->backcolorpush(), QColor(230, 237, 143));
        QCOMPARE(icon(0)->backcolorpop(), QColor(243, 243, 218));
        QCOMPARE(icon(1)->backcolor(), QColor(230, 235, 1));
        QCOMPARE(icon(1)->backcolorpush(), QColor(230, 237, 143));
        QCOMPARE(icon(1)->backcolorpop(), QColor(230, 237, 143));
        for (int i : {0, 1}) {
            QCOMPARE(icon(i)->shadowcolor(), QColor(192, 139, 73));
            QVERIFY(!icon(i)->picture().isNull());
            // Both icons take up the same spot, so hiding one and showing the other looks like a
            // single icon that changes.
            QCOMPARE(icon(i)->geometry(), icon(0)->geometry());
        }
        QVERIFY(icon(0)->toolTip().isEmpty());
    }

    // Tab from the English pane reaches the icon, and Space opens the note.
    void theKeyboardOpensTheNote()
    {
        startProgram();
        m_window->ShowVerse(1, 2, 1);
        // Keyboard focus moves only within an active window, so the Tab below depends on this
        // wait.
        QApplication::setActiveWindow(m_window);
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        auto *english = child<QPlainTextEdit>(QStringLiteral("txtEnglish"));
        english->setFocus();
        QTest::keyClick(english, Qt::Key_Tab);
        // The cast gives both sides the same type, which the comparison macro requires.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(icon(0)));
        bool opened = false;
        {
            // The inner block limits the watcher to the one key press that opens the window; the
            // checks come after it has gone.
            const WhenModalOpens<frmNote> when([&](frmNote *note) {
                opened = true;
                QTest::keyClicks(note->findChild<QPlainTextEdit *>(QStringLiteral("txtNote")), QStringLiteral("typed"));
                note->close();
            });
            QTest::keyClick(icon(0), Qt::Key_Space);
        }
        QVERIFY(opened);
        QCOMPARE(shownIcon(), 1);
        QCOMPARE(toolTipShown(), QStringLiteral("typed"));
    }

    void aTwoLineNoteComesBackAfterARestart()
    {
        startProgram();
        m_window->ShowVerse(1, 3, 1);
        const QString title = editNote([](QPlainTextEdit *box) {
            QVERIFY(box->toPlainText().isEmpty());
            type(box, {QStringLiteral("first line"), QStringLiteral("<i>second</i>")});
        });
        QCOMPARE(title, QStringLiteral("Annotating Genesis"));
        QCOMPARE(shownIcon(), 1);
        QCOMPARE(toolTipShown(), QStringLiteral("first line\n<i>second</i>"));
        // Already on disk while the program still runs: closing the note window saves, not only
        // the exit.
        QCOMPARE(m_data->readFile(QStringLiteral("Gn.not")), bytes(" 3 \r\nfirst line|<i>second</i>\r\n"));

        restartProgram();
        QCOMPARE(shownIcon(), 1); // the last location was Gn 3
        editNote(
            [](QPlainTextEdit *box) { QCOMPARE(box->toPlainText(), QStringLiteral("first line\n<i>second</i>")); });
        // The line break has three forms: \n in the edit box, \r\n in the catalogue and | in the
        // file.
        QCOMPARE(
            m_window->catalogue().book(1).chapters().Item(3).Note(), QStringLiteral("first line\r\n<i>second</i>"));
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    // Escape closes the window as its close box does: what was typed is the note.
    void escapeClosesTheWindowAndKeepsTheNote()
    {
        startProgram();
        m_window->ShowVerse(1, 2, 1);
        bool closedByEscape = false;
        {
            // Does not use editNote, which closes the window itself and would hide whether Escape
            // had done so.
            const WhenModalOpens<frmNote> when([&](frmNote *note) {
                auto *box = note->findChild<QPlainTextEdit *>(QStringLiteral("txtNote"));
                QTest::keyClicks(box, QStringLiteral("kept"));
                QTest::keyClick(box, Qt::Key_Escape);
                closedByEscape = !note->isVisible();
                // Never leave the test waiting on a window that stayed open.
                if (!closedByEscape)
                    note->close();
            });
            QTest::mouseClick(icon(shownIcon()), Qt::LeftButton);
            QVERIFY(when.answered());
        }
        QVERIFY(closedByEscape);
        QCOMPARE(shownIcon(), 1);
        QCOMPARE(toolTipShown(), QStringLiteral("kept"));
        QCOMPARE(m_data->readFile(QStringLiteral("Gn.not")), bytes(" 2 \r\nkept\r\n"));
    }

    // A look at a note writes nothing, so it cannot undo what another
    // window saved in the file meanwhile.
    void closingWithoutTypingWritesNothing()
    {
        startProgram();
        m_window->ShowVerse(2, 2, 1);
        editNote([](QPlainTextEdit *) {});
        QCOMPARE(shownIcon(), 0);
        QVERIFY(!QFile::exists(m_data->filePath(QStringLiteral("Ex.not"))));

        // Written behind the running program, which still holds no note for Exodus. If looking at
        // a note, or the exit, saved from memory, this text would be gone.
        m_data->writeFile(QStringLiteral("Ex.not"), bytes(" 1 \r\nfrom the other window\r\n"));
        editNote([](QPlainTextEdit *) {});
        m_window->close();
        QCOMPARE(m_data->readFile(QStringLiteral("Ex.not")), bytes(" 1 \r\nfrom the other window\r\n"));
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    // Emptying the note of chapter 2 removes its number line as well as its text, and the entry of
    // chapter 1 stays as it was.
    void emptyingANoteLeavesItsChapterOut()
    {
        m_data->writeFile(QStringLiteral("Gn.not"), bytes(" 1 \r\nkeep\r\n 2 \r\ngo away\r\n"));
        startProgram();
        m_window->ShowVerse(1, 2, 1);
        QCOMPARE(shownIcon(), 1);
        editNote([](QPlainTextEdit *box) {
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
        });
        QCOMPARE(shownIcon(), 0);
        QCOMPARE(m_data->readFile(QStringLiteral("Gn.not")), bytes(" 1 \r\nkeep\r\n"));
    }

    // Return alone makes a note that is not empty, so it is stored as a single | and must still
    // count as a note when read back. No ShowVerse is needed, as the program starts at Genesis 1.
    void aSingleLineBreakIsANote()
    {
        startProgram();
        editNote([](QPlainTextEdit *box) { QTest::keyClick(box, Qt::Key_Return); });
        QCOMPARE(shownIcon(), 1);
        QCOMPARE(m_data->readFile(QStringLiteral("Gn.not")), bytes(" 1 \r\n|\r\n"));
        restartProgram();
        QCOMPARE(shownIcon(), 1);
    }

    void psalmsAreAnnotatingPsalmi()
    {
        startProgram();
        // Two chapters of the same book give the same title, so it names the book and not the
        // chapter.
        m_window->ShowVerse(21, 22, 1);
        QCOMPARE(editNote([](QPlainTextEdit *) {}), QStringLiteral("Annotating Psalmi"));
        m_window->ShowVerse(21, 1, 1);
        QCOMPARE(editNote([](QPlainTextEdit *) {}), QStringLiteral("Annotating Psalmi"));
    }

    void whatTheNoteFileCannotHoldIsLeftOutWhereItIsTyped()
    {
        startProgram();
        editNote([this](QPlainTextEdit *box) {
            QTest::keyClick(box, Qt::Key_A);
            // The text is passed along with the key because the thorn lies outside ASCII, which
            // the simpler key helpers work with.
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_THORN, QStringLiteral("\u00fe"), Qt::NoModifier);
            QTest::keyClick(box, Qt::Key_B);
            QTRY_COMPARE(m_dialogs->shown.size(), 1);
            QVERIFY(m_dialogs->shown[0].text.contains(QStringLiteral("\"\u00fe\"")));
            // As a paste: the capital thorn is a letter of the code page, lambda is not.
            box->insertPlainText(QStringLiteral("\u00fe\u03bb\u00de"));
            // One message names both refused characters of the paste. The capital thorn stays, so
            // "ab" becomes "ab" plus that letter.
            QTRY_COMPARE(m_dialogs->shown.size(), 2);
            QVERIFY(m_dialogs->shown[1].text.contains(QStringLiteral("\"\u00fe\", \"\u03bb\"")));
        });
        QCOMPARE(m_window->catalogue().book(1).chapters().Item(1).Note(), QStringLiteral("ab\u00de"));
        QCOMPARE(m_data->readFile(QStringLiteral("Gn.not")), bytes(" 1 \r\nab\u00de\r\n"));
    }

    void aNoteThatCannotBeWrittenIsReportedOnceAndKept()
    {
        startProgram();
        // Blocked only after the start, so reading succeeds and just the saves fail.
        UnwritableDirectory blocked(m_data->path());
        editNote([](QPlainTextEdit *box) { QTest::keyClicks(box, QStringLiteral("kept")); });
        QCOMPARE(shownIcon(), 1);
        QCOMPARE(m_dialogs->shown.size(), 1);
        QVERIFY(m_dialogs->shown[0].text.contains(m_data->filePath(QStringLiteral("Gn.not"))));
        editNote([](QPlainTextEdit *box) {
            // The window opens with the kept text "kept"; moving to its end makes the typed " too"
            // give "kept too".
            box->moveCursor(QTextCursor::End);
            QTest::keyClicks(box, QStringLiteral(" too"));
        });
        // Still 1: the second failed save of the same file is not reported again, though the newer
        // text is kept in memory.
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_window->catalogue().book(1).chapters().Item(1).Note(), QStringLiteral("kept too"));

        // Writable again: the exit writes what was kept.
        blocked.release();
        m_window->close();
        QCOMPARE(m_data->readFile(QStringLiteral("Gn.not")), bytes(" 1 \r\nkept too\r\n"));
        QCOMPARE(m_dialogs->shown.size(), 1);
        QVERIFY(!m_window->lostChanges());
    }

    // Saves that keep failing are not lost in silence at exit: one message
    // names each file, why it failed and what is lost, and the run counts as
    // one that lost the reader's changes.
    void theExitListsEveryChangeItCouldNotSave()
    {
        startProgram();
        // Not released before the exit, unlike in the test above, so the last attempt to save
        // fails too.
        UnwritableDirectory blocked(m_data->path());
        editNote([](QPlainTextEdit *box) { QTest::keyClicks(box, QStringLiteral("lost")); });
        QCOMPARE(m_dialogs->shown.size(), 1);
        editNote([](QPlainTextEdit *box) { QTest::keyClicks(box, QStringLiteral(" again")); });
        BookmarkModel *bookmarks = m_windows->bookmarks().model();
        bookmarks->addBookmark(bookmarks->root(), QStringLiteral("New"), QStringLiteral("Gn 1:1\u00fe"));
        // Neither the second edit nor the new bookmark adds a message of its own; the exit's
        // single message covers both files.
        QCOMPARE(m_dialogs->shown.size(), 1);

        m_window->close();
        QCOMPARE(m_dialogs->shown.size(), 2);
        const QString text = m_dialogs->shown[1].text;
        QCOMPARE(m_dialogs->shown[1].icon, Dialogs::Icon::Warning);
        // The reason follows the path and a colon. Only the colon is checked, not the wording of
        // the reason.
        QVERIFY2(text.contains(m_data->filePath(QStringLiteral("Gn.not")) + QStringLiteral(": ")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Lost: the notes of Genesis")), qPrintable(text));
        QVERIFY2(text.contains(m_data->filePath(QStringLiteral("bookmarks")) + QStringLiteral(": ")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Lost: the bookmarks")), qPrintable(text));
        QVERIFY(m_window->lostChanges());
    }

    // Another window saved a note of the same chapter: this window's note is
    // written, the other's file is kept beside it, and the reader is told
    // once where each is. Its note of another chapter is merged.
    void aNoteBothWindowsChangedKeepsTheOtherFile()
    {
        startProgram();
        // Written after the start, so the program does not know of it. Chapter 1 will clash with
        // the edit below, while chapter 2 exists only here.
        m_data->writeFile(QStringLiteral("Gn.not"), bytes(" 1 \r\ntheirs\r\n 2 \r\nalso theirs\r\n"));
        editNote([](QPlainTextEdit *box) { QTest::keyClicks(box, QStringLiteral("ours")); });
        QCOMPARE(m_data->readFile(QStringLiteral("Gn.not")), bytes(" 1 \r\nours\r\n 2 \r\nalso theirs\r\n"));
        // The whole of the other file is kept, including chapter 2, which was merged and did not
        // clash.
        QCOMPARE(m_data->readFile(QStringLiteral("Gn.not.conflict")), bytes(" 1 \r\ntheirs\r\n 2 \r\nalso theirs\r\n"));
        QCOMPARE(m_dialogs->shown.size(), 1);
        const QString text = m_dialogs->shown[0].text;
        QVERIFY2(text.contains(m_data->filePath(QStringLiteral("Gn.not.conflict"))), qPrintable(text));
        QVERIFY2(text.contains(m_data->filePath(QStringLiteral("Gn.not")) + QStringLiteral(" was changed")),
            qPrintable(text));
        // The merged note also reaches the catalogue, not just the file.
        QCOMPARE(m_window->catalogue().book(1).chapters().Item(2).Note(), QStringLiteral("also theirs"));

        m_window->close();
        QCOMPARE(m_dialogs->shown.size(), 1);
        QVERIFY(!m_window->lostChanges());
    }

    void aNoteFileThatCouldNotBeReadIsLeftAlone()
    {
        // The path makes Gn.not a directory, so it can be neither read nor written as a note file.
        m_data->writeFile(QStringLiteral("Gn.not/inside"), "x");
        startProgram();
        QCOMPARE(m_dialogs->shown.size(), 1); // told when the book was read
        // The note is still taken and its icon shown, although its file is left alone. Messages
        // add up to three: at reading, at this save and at the exit.
        editNote([](QPlainTextEdit *box) { QTest::keyClicks(box, QStringLiteral("new")); });
        QCOMPARE(shownIcon(), 1);
        QCOMPARE(m_dialogs->shown.size(), 2);
        QVERIFY(m_dialogs->shown[1].text.contains(m_data->filePath(QStringLiteral("Gn.not"))));
        m_window->close();
        QCOMPARE(m_data->readFile(QStringLiteral("Gn.not/inside")), QByteArray("x"));
        // The exit names the note that is lost.
        QCOMPARE(m_dialogs->shown.size(), 3);
        QVERIFY(m_dialogs->shown[2].text.contains(m_data->filePath(QStringLiteral("Gn.not"))));
        QVERIFY(m_dialogs->shown[2].text.contains(QStringLiteral("the notes of Genesis")));
    }
};

// Supplies main() with a QApplication and runs the private slots as tests. The moc output is
// included after it because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestNotes)
#include "tst_notes.moc"
