/*
 * Drives the complete main window through Qt Test cases and judges it by what a reader could see
 * or what is left in the settings. Every case begins with freshly written books, may preset
 * options, opens the window, and then works its selectors, buttons, menus and keys. Results are
 * read back from the widgets, from the dialogs caught by the recorder, and from the stored
 * settings. Options have to be set before the window starts, and most stored values are read only
 * after it has closed or been restarted, because that is when they are saved.
 */
#include "DialogRecorder.h"
#include "Fixture.h"
#include "ReadingWindowTest.h"
#include "lists/ReferenceList.h"
#include "reader/FrmMain.h"
#include "search/SearchFrame.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

// The reading window driven as a reader would, on a small fixture text.
class TestFrmMain : public ReadingWindowTest
{
    Q_OBJECT

private:
    // These accessors look the control up by object name at each call and keep no pointer, so a
    // test can go on using them after restart().
    QComboBox *book() { return child<QComboBox>("cmbBook"); }
    QComboBox *chapter() { return child<QComboBox>("cmbChapter"); }
    QComboBox *verse() { return child<QComboBox>("cmbVerse"); }
    QPlainTextEdit *latin() { return child<QPlainTextEdit>("txtLatin"); }
    QPlainTextEdit *english() { return child<QPlainTextEdit>("txtEnglish"); }
    // The newest entry comes first. Entries use the short book names, such as "Ex 1:5", while the
    // selectors show the full ones.
    QStringList history() { return child<ReferenceList>("lstHistory")->entries(); }
    QString title() { return child<QLabel>("lblTitle")->text(); }

    // "Ex 1:5"-style state of the selectors.
    QString selected()
    {
        // Built from the texts on show rather than from indexes, so it also proves that the
        // selectors were filled with the right names and numbers.
        return QStringLiteral("%1 %2:%3").arg(book()->currentText(), chapter()->currentText(), verse()->currentText());
    }

    // Number of the verse whose line stands at the top of the pane.
    static int topVerse(QPlainTextEdit *pane)
    {
        // cursorForPosition() takes viewport coordinates, so a point four pixels in from the
        // corner falls on the first visible line.
        const QTextCursor top = pane->cursorForPosition(QPoint(4, 4));
        // The first word of the block is read as the number: "5 Latin 1:5 verbum" gives 5, and a
        // text that does not begin with a number gives 0. It is the start of the block that
        // counts, not the start of the visible line.
        return top.block().text().section(QLatin1Char(' '), 0, 0).toInt();
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // files or settings left by another.
    void init()
    {
        makeFixture();
        // Twenty-two psalms of 4 verses each, except that index 21, psalm 22, gets 60 so that its
        // text is long enough to scroll.
        QList<int> psalms(22, 4);
        psalms[21] = 60;
        // Each number is the verse count of one chapter: Genesis has 3 chapters and Exodus has 2.
        // The tests depend on these sizes, for instance on Exodus 1 having 30 verses, on 13 being
        // too large for Exodus 2, and on chapter 3 being the last of Genesis.
        m_data->writeGeneratedBook(QStringLiteral("Gn"), {40, 25, 6});
        m_data->writeGeneratedBook(QStringLiteral("Ex"), {30, 12});
        m_data->writeGeneratedBook(QStringLiteral("Ps"), psalms);
    }

    // Runs after a failed test too. The window is closed first, so the dialog recorder still
    // exists while the window shuts down.
    void cleanup()
    {
        closeWindow();
        m_dialogs.reset();
    }

    // No option is set here, so everything checked below is a default.
    void firstRunOnEmptyStore()
    {
        frmMain &w = start();
        QCOMPARE(selected(), QStringLiteral("Genesis 1:1"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Gn 1 - Quillmere"));
        QCOMPARE(title(), QStringLiteral("Genesis 1"));
        QCOMPARE(history(), QStringList {"Gn 1:1"});
        QVERIFY(latin()->toPlainText().startsWith("1 Latin 1:1 verbum\n2 Latin 1:2"));
        QVERIFY(english()->toPlainText().startsWith("1 English 1:1 word"));
        // The size in twips of a window with no stored place. It is also the smallest size that
        // resizeRule() accepts.
        QCOMPARE(w.outerSizeTwips(), QSizeF(9570, 7290));
        // Read through a separate store on the same file and with an empty fallback, so the text
        // can only come from what the window has written.
        QCOMPARE(SettingsStore(iniPath()).text("Version", "LastUpdate", QString()), QStringLiteral("April 5, 2003"));
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    void choosingBookChapterAndVerse()
    {
        start();
        // The selector counts from 0 while ShowVerse() counts books from 1, so index 1 here is
        // book 2 there.
        book()->setCurrentIndex(1); // Exodus
        QCOMPARE(selected(), QStringLiteral("Exodus 1:1"));
        QCOMPARE(title(), QStringLiteral("Exodus 1"));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Ex 1 - Quillmere"));
        QCOMPARE(chapter()->count(), 2);
        QCOMPARE(verse()->count(), 30);
        QVERIFY(!child<QPushButton>("cmdBack")->isEnabled());
        QVERIFY(child<QPushButton>("cmdForward")->isEnabled());
        // Choosing a book shows its first chapter but records nothing. The history grows only once
        // a verse is chosen.
        QCOMPARE(history(), QStringList {"Gn 1:1"});

        // Index 4 is verse 5. This choice is recorded, and it scrolls both panes, not just one.
        verse()->setCurrentIndex(4);
        QCOMPARE(history(), (QStringList {"Ex 1:5", "Gn 1:1"}));
        QCOMPARE(topVerse(latin()), 5);
        QCOMPARE(topVerse(english()), 5);

        // Changing the chapter sets the verse back to 1 and leaves the history alone. Exodus ends
        // with chapter 2, so Back and Forward swap their states.
        chapter()->setCurrentIndex(1);
        QCOMPARE(selected(), QStringLiteral("Exodus 2:1"));
        QCOMPARE(topVerse(latin()), 1);
        QVERIFY(child<QPushButton>("cmdBack")->isEnabled());
        QVERIFY(!child<QPushButton>("cmdForward")->isEnabled());
        QCOMPARE(history(), (QStringList {"Ex 1:5", "Gn 1:1"}));
    }

    void backForwardAndGo()
    {
        start();
        auto *back = child<QPushButton>("cmdBack");
        auto *forward = child<QPushButton>("cmdForward");
        auto *go = child<QPushButton>("cmdGo");
        QVERIFY(!back->isEnabled());
        QTest::mouseClick(forward, Qt::LeftButton);
        QCOMPARE(selected(), QStringLiteral("Genesis 2:1"));
        QTest::mouseClick(forward, Qt::LeftButton);
        QCOMPARE(selected(), QStringLiteral("Genesis 3:1"));
        QVERIFY(!forward->isEnabled());
        // Genesis ends with chapter 3, so the button is disabled by now. A click on a disabled
        // button has no effect and the passage must stay.
        QTest::mouseClick(forward, Qt::LeftButton);
        QCOMPARE(selected(), QStringLiteral("Genesis 3:1"));
        QTest::mouseClick(back, Qt::LeftButton);
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(selected(), QStringLiteral("Genesis 1:1"));
        QVERIFY(!back->isEnabled());
        // Four chapter changes have gone by without an entry: Back and Forward do not record, just
        // like the chapter selector.
        QCOMPARE(history(), QStringList {"Gn 1:1"});

        verse()->setCurrentIndex(9);
        QCOMPARE(history().first(), QStringLiteral("Gn 1:10"));
        QTest::mouseClick(back, Qt::LeftButton); // disabled on chapter 1
        // Go! on the passage already at the top of the history must not enter it twice.
        QTest::mouseClick(go, Qt::LeftButton);
        QCOMPARE(history(), (QStringList {"Gn 1:10", "Gn 1:1"}));
        QCOMPARE(topVerse(latin()), 10);

        // Enter presses Go! while the focus is on the selectors.
        m_window->ShowVerse(1, 1, 2);
        m_window->activateWindow();
        chapter()->setFocus();
        QTest::keyClick(chapter(), Qt::Key_Return);
        QCOMPARE(history().first(), QStringLiteral("Gn 1:2"));
    }

    void enterFollowsTheFocus()
    {
        start();
        m_window->activateWindow();
        // Keyboard focus only takes effect in an active window, and activation can arrive late, so
        // the test waits before it moves the focus.
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        auto *go = child<QPushButton>("cmdGo");
        auto *search = child<QPushButton>("cmdSearch");
        auto *query = child<QLineEdit>("txtSearch");
        QVERIFY(go->isDefault());
        query->setFocus();
        // Polled, because the default button changes in response to the focus and that may need a
        // turn of the event loop.
        QTRY_VERIFY(search->isDefault());
        QVERIFY(!go->isDefault());
        // cmdSearch is disabled while the query is empty: Enter does nothing then.
        const QStringList before = history();
        QTest::keyClick(query, Qt::Key_Return);
        QCOMPARE(history(), before);
        verse()->setFocus();
        QTRY_VERIFY(go->isDefault());
        QTest::keyClick(verse(), Qt::Key_Return);
        QCOMPARE(history().first(), QStringLiteral("Gn 1:1"));
        // A focused button takes Enter itself.
        m_window->ShowVerse(1, 2, 1);
        auto *back = child<QPushButton>("cmdBack");
        back->setFocus();
        // Chapter 2 is open, so Back leads to Genesis 1:1. Had Go! taken the key as default
        // button, the selectors would still read Genesis 2:1.
        QTest::keyClick(back, Qt::Key_Return);
        QCOMPARE(selected(), QStringLiteral("Genesis 1:1"));
    }

    // The designed captions, as the menus and buttons show them.
    void designedCaptions_data()
    {
        // The control column holds an object name, which the test looks up in the window. Renaming
        // a control therefore breaks its row even if the caption is right.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("caption");
        // The ampersand marks the access key and belongs to the expected text: B for Back, and W
        // for Forward in the next row.
        QTest::newRow("Back") << "cmdBack"
                              << "<<   &Back";
        QTest::newRow("Forward") << "cmdForward"
                                 << "For&ward >>";
        QTest::newRow("Go!") << "cmdGo"
                             << "Go!";
        QTest::newRow("search frame") << "fraSearch"
                                      << "Search";
        QTest::newRow("File") << "mnuFile"
                              << "&File";
        QTest::newRow("updates") << "fileUpd"
                                 << "&Install downloaded updates...";
        QTest::newRow("Exit") << "mnuFileExit"
                              << "E&xit";
        QTest::newRow("Options") << "mnuOpt"
                                 << "&Options";
        QTest::newRow("Show bookmarks") << "mnuShowBM"
                                        << "Show &bookmarks";
        QTest::newRow("Save history") << "mnuHistorySave"
                                      << "&Save history on exit";
        QTest::newRow("Clear history") << "mnuHistoryClear"
                                       << "&Clear history now";
        QTest::newRow("Help menu") << "mnuHelp"
                                   << "&Help";
        QTest::newRow("Help") << "mnuHelpHelp"
                              << "&Help";
        QTest::newRow("Help with Quillmere") << "mnuHelpQuillmere"
                                             << "Help with &Quillmere";
        QTest::newRow("About") << "mnuHelpAbout"
                               << "&About Quillmere...";
        QTest::newRow("history popup") << "mnuGoHist"
                                       << "Go to this reference";
        QTest::newRow("results popup") << "mnuGoRes"
                                       << "Go to this reference";
    }

    void designedCaptions()
    {
        QFETCH(QString, control);
        QFETCH(QString, caption);
        start();
        const QObject *object = m_window->findChild<QObject *>(control);
        // Ends the row with a clear failure if no object has that name, rather than with a
        // comparison against an empty caption.
        QVERIFY(object);
        QString shown;
        // Each kind of object keeps its caption under another property: buttons and actions have a
        // text, group boxes and menus a title. An object of some other kind leaves the string
        // empty and fails the comparison. Add a branch here when a row needs a new kind.
        if (const auto *button = qobject_cast<const QAbstractButton *>(object))
            shown = button->text();
        else if (const auto *frame = qobject_cast<const QGroupBox *>(object))
            shown = frame->title();
        else if (const auto *menu = qobject_cast<const QMenu *>(object))
            shown = menu->title();
        else if (const auto *action = qobject_cast<const QAction *>(object))
            shown = action->text();
        QCOMPARE(shown, caption);
    }

    void backAndForwardKeys_data()
    {
        QTest::addColumn<QString>("focus"); // the control that has the focus
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("fromChapter");
        QTest::addColumn<int>("toChapter");
        // The rows spread the focus over panes, selectors, the history and the search box, since
        // several of these use the arrow keys themselves and could swallow them. The last two rows
        // press at either end of Genesis, where the chapter must not change.
        QTest::newRow("Alt+Right in the Latin pane") << "txtLatin" << int(Qt::Key_Right) << 1 << 2;
        QTest::newRow("Alt+Right on the book selector") << "cmbBook" << int(Qt::Key_Right) << 2 << 3;
        QTest::newRow("Alt+Left in the history") << "lstHistory" << int(Qt::Key_Left) << 2 << 1;
        QTest::newRow("Alt+Left in the search box") << "txtSearch" << int(Qt::Key_Left) << 3 << 2;
        QTest::newRow("Alt+Left on chapter 1") << "cmbVerse" << int(Qt::Key_Left) << 1 << 1;
        QTest::newRow("Alt+Right on the last chapter") << "txtEnglish" << int(Qt::Key_Right) << 3 << 3;
    }

    void backAndForwardKeys()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, fromChapter);
        QFETCH(int, toChapter);
        start();
        m_window->ShowVerse(1, fromChapter, 1);
        // Taken after ShowVerse(), which makes an entry of its own. Taken earlier, the comparison
        // at the end would fail for that reason alone.
        const QStringList before = history();
        QApplication::setActiveWindow(m_window);
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        auto *control = m_window->findChild<QWidget *>(focus);
        QVERIFY(control);
        control->setFocus();
        // The key goes to the focused control, not to the window, so the row fails if that control
        // keeps the key for itself.
        QTest::keyClick(control, Qt::Key(key), Qt::AltModifier);
        QCOMPARE(selected(), QStringLiteral("Genesis %1:1").arg(toChapter));
        QCOMPARE(title(), QStringLiteral("Genesis %1").arg(toChapter));
        QCOMPARE(history(), before); // as the buttons, the keys record nothing
    }

    void ctrlFPutsTheCaretInTheSearchBox()
    {
        start();
        QApplication::setActiveWindow(m_window);
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        auto *query = child<QLineEdit>("txtSearch");
        query->setText(QStringLiteral("lux mundi"));
        // Clears any selection first, so that the selected text found below can only be the work
        // of Ctrl+F.
        query->deselect();
        latin()->setFocus();
        QTest::keyClick(latin(), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(query->hasFocus());
        QCOMPARE(query->selectedText(), QStringLiteral("lux mundi")); // typing replaces the last query
        // The focus arrived by a key here and not by setFocus() on the box, and Enter must still
        // move over to the search button.
        QTRY_VERIFY(child<QPushButton>("cmdSearch")->isDefault());
    }

    void ctrlQExits()
    {
        start();
        m_window->ShowVerse(2, 1, 3);
        QApplication::setActiveWindow(m_window);
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        child<QComboBox>("cmbVerse")->setFocus();
        QTest::keyClick(verse(), Qt::Key_Q, Qt::ControlModifier);
        // Polled because the window need not be gone by the time keyClick() returns.
        QTRY_VERIFY(!m_window->isVisible());
        // Leaving by the key has to save the place and the history just as the menu entry does in
        // exitRunsTheExitSequenceOnce().
        QCOMPARE(stored("LB"), QStringLiteral("2"));
        QCOMPARE(stored("Bookmark1"), QStringLiteral("Ex 1:3"));
    }

    void showVerseRefusesChapterOutsideBook_data()
    {
        QTest::addColumn<int>("chapterNumber");
        // Exodus has chapters 1 and 2, so 0 and 3 are the nearest wrong numbers on either side.
        QTest::newRow("chapter 0") << 0;
        QTest::newRow("one past the end") << 3;
    }

    void showVerseRefusesChapterOutsideBook()
    {
        QFETCH(int, chapterNumber);
        start();
        // Starts from a chapter and a verse other than 1, so a refusal that reset even one of the
        // selectors would show.
        m_window->ShowVerse(1, 2, 7);
        const QString before = latin()->toPlainText();
        const QStringList historyBefore = history();

        m_window->ShowVerse(2, chapterNumber, 1);
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown[0].title, QStringLiteral("Quillmere"));
        // The message names the book that was asked for, not the one on show, and takes its count
        // from the fixture.
        QCOMPARE(m_dialogs->shown[0].text, QStringLiteral("Exodus only has 2 chapters."));
        QCOMPARE(m_dialogs->shown[0].icon, Dialogs::Icon::Warning);
        QCOMPARE(selected(), QStringLiteral("Genesis 2:7"));
        QCOMPARE(latin()->toPlainText(), before);
        QCOMPARE(history(), historyBefore);
    }

    void showVerseVerseOutsideChapterIsVerseOne_data()
    {
        QTest::addColumn<int>("verseNumber");
        QTest::newRow("verse 0") << 0;
        // Exodus 2 has 12 verses, so 13 is the first number past its end.
        QTest::newRow("too large") << 13;
    }

    void showVerseVerseOutsideChapterIsVerseOne()
    {
        QFETCH(int, verseNumber);
        start();
        m_window->ShowVerse(2, 2, verseNumber);
        QCOMPARE(selected(), QStringLiteral("Exodus 2:1"));
        // The history gets the corrected verse, not the number passed in. Unlike a wrong chapter,
        // a wrong verse is put right without a dialog.
        QCOMPARE(history().first(), QStringLiteral("Ex 2:1"));
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    void showVerseOfTheSelectedPassage()
    {
        start();
        m_window->ShowVerse(2, 1, 5);
        m_window->ShowVerse(1, 2, 3);
        // The newest comes first. Gn 1:1 at the end is the passage shown at start, which counts as
        // an entry as well.
        QCOMPARE(history(), (QStringList {"Gn 2:3", "Ex 1:5", "Gn 1:1"}));
        m_window->ShowVerse(1, 2, 3); // same passage, verse other than 1: nothing happens
        QCOMPARE(history(), (QStringList {"Gn 2:3", "Ex 1:5", "Gn 1:1"}));
        m_window->ShowVerse(1, 1, 1); // verse 1 is shown again and moves to the top
        m_window->ShowVerse(2, 1, 5);
        m_window->ShowVerse(2, 1, 1);
        m_window->ShowVerse(1, 1, 1);
        // Step by step: Gn 1:1 moves up to give Gn 1:1, Gn 2:3, Ex 1:5. Then Ex 1:5 moves above
        // them. Ex 1:1 is new and goes on top, and last Gn 1:1 moves up again. A passage thus
        // never stands in the list twice, and two verses of one chapter are separate entries.
        QCOMPARE(history(), (QStringList {"Gn 1:1", "Ex 1:1", "Ex 1:5", "Gn 2:3"}));
    }

    // Both numberings where the Hebrew numbers the psalm otherwise.
    void psalmTitle_data()
    {
        QTest::addColumn<int>("psalm");
        QTest::addColumn<QString>("latin");
        QTest::addColumn<QString>("english");
        // The Latin form goes into the title and the English one into its tool tip, and they word
        // the second number differently. Psalm 9 needs a range, written with an en dash.
        QTest::newRow("22") << 22 << QStringLiteral("Psalmus 22 (23)") << QStringLiteral("Psalm 22 (Hebrew 23)");
        QTest::newRow("9, two Hebrew psalms")
            << 9 << QStringLiteral("Psalmus 9 (9\u201310)") << QStringLiteral("Psalm 9 (Hebrew 9\u201310)");
        QTest::newRow("numbered alike") << 5 << QStringLiteral("Psalmus 5") << QStringLiteral("Psalm 5");
    }

    void psalmTitle()
    {
        QFETCH(int, psalm);
        // This local hides the method of the same name, which is why the pane is reached through
        // this->latin() below.
        QFETCH(QString, latin);
        QFETCH(QString, english);
        start();
        m_window->ShowVerse(21, psalm, 3);
        QCOMPARE(title(), latin);
        QCOMPARE(child<QLabel>("lblTitle")->toolTip(), english);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Ps %1 - Quillmere").arg(psalm));
        // The other psalms in the table have 4 verses and fit the pane whole, so there verse 3
        // cannot be scrolled to the top.
        if (psalm == 22) // long enough to scroll
            QCOMPARE(topVerse(this->latin()), 3);

        // Another book has no psalm tool tip.
        m_window->ShowVerse(1, 1, 1);
        QCOMPARE(title(), QStringLiteral("Genesis 1"));
        QCOMPARE(child<QLabel>("lblTitle")->toolTip(), QString());
    }

    void paragraphLayoutScrollsToTheVerseLine()
    {
        // Two hundred verses leave plenty of text below verse 20. With a short chapter the scroll
        // bar would reach its end before that line got to the top.
        m_data->writeGeneratedBook("Lv", {200});
        setOption("Paragraphs", "True");
        start();
        m_window->ShowVerse(3, 1, 20);
        QPlainTextEdit *pane = latin();
        QCOMPARE(pane->document()->blockCount(), 1); // the whole chapter runs on
        // With a single block, an offset into the whole text is also a position within the block,
        // so it can be compared with the line bounds below.
        const int at = static_cast<int>(pane->toPlainText().indexOf("20 Latin 1:20"));
        QVERIFY(pane->verticalScrollBar()->value() > 0);
        const QTextCursor top = pane->cursorForPosition(QPoint(4, 4));
        // A block wraps into many visual lines here, so the layout is asked for the one line that
        // holds the top position.
        const QTextLine line = top.block().layout()->lineForTextPosition(top.positionInBlock());
        QVERIFY(line.isValid());
        // The verse number has to begin on the top line, though it may stand anywhere along it. A
        // line starting at 100 with length 80 accepts offsets 100 to 179.
        QVERIFY2(at >= line.textStart() && at < line.textStart() + line.textLength(),
            qPrintable(pane->toPlainText().mid(line.textStart(), line.textLength())));
        QCOMPARE(topVerse(english()), 20);
    }

    void exitRunsTheExitSequenceOnce()
    {
        start();
        m_window->ShowVerse(2, 1, 3);
        m_window->findChild<QAction *>("mnuFileExit")->trigger();
        QVERIFY(!m_window->isVisible());
        QCOMPARE(stored("LB"), QStringLiteral("2"));
        QCOMPARE(stored("Bookmark1"), QStringLiteral("Ex 1:3"));
        setOption("LB", "7"); // a second close must not write again
        m_window->close();
        // Had the second close saved again, the 7 put in by hand would have been overwritten with
        // 2.
        QCOMPARE(stored("LB"), QStringLiteral("7"));
    }

    void missingBookTextIsReported()
    {
        start();
        m_window->ShowVerse(2, 1, 4);
        // Index 49 is book 50, the same book that ShowVerse() is given further down, so both ways
        // of reaching a book without text are covered.
        book()->setCurrentIndex(49); // Joannes: no files in the fixture
        QCOMPARE(m_dialogs->shown.size(), 1);
        QVERIFY(m_dialogs->shown[0].text.contains(QStringLiteral("Joannes")));
        QVERIFY(m_dialogs->shown[0].text.contains(QStringLiteral("Jo.lat")));
        // The selector had already moved to the missing book, so it has to be set back, together
        // with the chapter and the verse.
        QCOMPARE(selected(), QStringLiteral("Exodus 1:4"));
        m_window->ShowVerse(50, 3, 16);
        // The recorder keeps counting, so 2 means one more dialog for this attempt.
        QCOMPARE(m_dialogs->shown.size(), 2);
        QCOMPARE(selected(), QStringLiteral("Exodus 1:4"));
    }

    void optionsAppliedAndKeptAcrossRuns()
    {
        setOption("Paragraphs", "True");
        setOption("FontSize", "13");
        start();
        QCOMPARE(latin()->font().pointSize(), 13);
        QVERIFY(latin()->toPlainText().startsWith("1 Latin 1:1 verbum 2 Latin 1:2"));
        m_window->options().Paragraphs = false;
        m_window->options().FontSize = 10;
        // The assignments above only change the values. This call brings them to the panes: the
        // new font, and the verses back on lines of their own.
        m_window->UpdateOpts();
        QCOMPARE(english()->font().pointSize(), 10);
        QVERIFY(latin()->toPlainText().startsWith("1 Latin 1:1 verbum\n2"));
        restart();
        QCOMPARE(latin()->font().pointSize(), 10);
        // The store holds text, so a truth value is kept as "True" or "False" and a number as its
        // digits.
        QCOMPARE(stored("Paragraphs"), QStringLiteral("False"));
        QCOMPARE(stored("FontSize"), QStringLiteral("10"));
    }

    void locationAndHistoryRoundTrip()
    {
        start();
        m_window->ShowVerse(2, 2, 7);
        m_window->ShowVerse(21, 22, 30);
        restart();
        QCOMPARE(selected(), QStringLiteral("Psalmi 22:30"));
        // The passage opened at start is already at the top of the restored list and is not
        // entered a second time.
        QCOMPARE(history(), (QStringList {"Ps 22:30", "Ex 2:7", "Gn 1:1"}));
        QCOMPARE(topVerse(latin()), 30);
        // LB, LC and LV hold the book, chapter and verse, counted from 1 as in ShowVerse().
        QCOMPARE(stored("LB"), QStringLiteral("21"));
        QCOMPARE(stored("LC"), QStringLiteral("22"));
        QCOMPARE(stored("LV"), QStringLiteral("30"));
        QCOMPARE(stored("Bookmark2"), QStringLiteral("Ex 2:7"));
        // Three entries fill Bookmark1 to Bookmark3, with the newest in Bookmark1, so there is
        // nothing under the fourth key.
        QCOMPARE(stored("Bookmark4"), QString());
    }

    void saveLocOffOpensGenesis()
    {
        setOption("SaveLoc", "False");
        start();
        m_window->ShowVerse(2, 2, 7);
        restart();
        QCOMPARE(selected(), QStringLiteral("Genesis 1:1"));
        // With the option off, book 1 is stored although Exodus was open, so the next start finds
        // Genesis.
        QCOMPARE(stored("LB"), QStringLiteral("1"));
        QCOMPARE(stored("SaveLoc"), QStringLiteral("False"));
    }

    void saveHistoryOffKeepsOnlyTheStartPassage()
    {
        start();
        m_window->ShowVerse(2, 2, 7);
        auto *save = m_window->findChild<QAction *>("mnuHistorySave");
        QVERIFY(save->isChecked());
        save->trigger();
        // The menu entry changes the option at once, with no call to UpdateOpts() by the test.
        QVERIFY(!m_window->options().SaveHistory);
        restart();
        // The location is still saved, so Exodus 2:7 opens again and makes this entry itself. Gn
        // 1:1 from the first run is gone.
        QCOMPARE(history(), QStringList {"Ex 2:7"});
        QCOMPARE(stored("Bookmark1"), QString());
        QCOMPARE(stored("SaveHistory"), QStringLiteral("False"));
        QVERIFY(!m_window->findChild<QAction *>("mnuHistorySave")->isChecked());
    }

    void clearHistoryNow()
    {
        start();
        m_window->ShowVerse(2, 2, 7);
        m_window->findChild<QAction *>("mnuHistoryClear")->trigger();
        // Even the passage still on show is dropped from the list.
        QVERIFY(history().isEmpty());
    }

    void storedChapterOutsideBookOpensItsFirstChapter()
    {
        setOption("LB", "2");
        setOption("LC", "9");
        setOption("LV", "4");
        start();
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown[0].text, QStringLiteral("Exodus only has 2 chapters."));
        // A refused ShowVerse() normally keeps the former passage, but at start there is none. The
        // stored book is kept and opened at its beginning, and the stored verse 4 is dropped along
        // with the chapter.
        QCOMPARE(selected(), QStringLiteral("Exodus 1:1"));
        QCOMPARE(title(), QStringLiteral("Exodus 1"));
    }

    void windowPlacesRoundTrip()
    {
        setOption("FormWidth", "11000");
        setOption("FormHeight", "8000");
        setOption("MainLeft", "1500");
        setOption("MainTop", "900");
        setOption("BMTop", "0");
        setOption("XRefLeft", "3000");
        start();
        const QSizeF restored = m_window->outerSizeTwips(); // whole pixels
        // A twip is 1/1440 inch, so at 96 dpi a pixel is 15 twips. A width of 11000 is 733.3
        // pixels and becomes 733, or 10995 twips, which is why less than one pixel of difference
        // is allowed.
        QVERIFY(std::abs(restored.width() - 11000) < 15 && std::abs(restored.height() - 8000) < 15);
        restart();
        QCOMPARE(m_window->outerSizeTwips(), restored);
        // The exact figure has to come back, not the rounded 10995. Otherwise a window that nobody
        // resized could change its stored size from run to run.
        QCOMPARE(stored("FormWidth"), QStringLiteral("11000"));
        QCOMPARE(stored("FormHeight"), QStringLiteral("8000"));
        QCOMPARE(stored("MainLeft"), QStringLiteral("1500"));
        QCOMPARE(stored("MainTop"), QStringLiteral("900"));
        QCOMPARE(stored("FormState"), QStringLiteral("0"));
        // The 0 put in above does not survive: 2490 is stored in its place, while the 3000 given
        // for XRefLeft is kept.
        QCOMPARE(stored("BMTop"), QStringLiteral("2490"));
        QCOMPARE(stored("XRefLeft"), QStringLiteral("3000"));
    }

    void maximizedWindowKeepsItsNormalPlace()
    {
        setOption("FormWidth", "10500");
        setOption("MainLeft", "1500");
        start();
        m_window->showMaximized();
        // The window system may apply the new state late, so it is polled. Restarting too early
        // could save the state from before.
        QTRY_VERIFY(m_window->isMaximized());
        restart();
        QCOMPARE(stored("FormState"), QStringLiteral("2"));
        // FormState 2 stands for maximized. The width beside it must remain that of the normal
        // window, or restoring it later would give a window as wide as the screen.
        QCOMPARE(stored("FormWidth"), QStringLiteral("10500"));
        QCOMPARE(stored("MainLeft"), QStringLiteral("1500"));
        QTRY_VERIFY(m_window->isMaximized());
    }

    void minimizedWindowStartsNormal()
    {
        setOption("FormWidth", "10500");
        start();
        m_window->showMinimized();
        QTRY_VERIFY(m_window->isMinimized());
        restart();
        QCOMPARE(stored("FormWidth"), QStringLiteral("10500"));
        // A minimized window is saved as normal, state 0, so the next run does not start out of
        // sight.
        QCOMPARE(stored("FormState"), QStringLiteral("0"));
        QVERIFY(!m_window->isMinimized());
    }

    void resizeRule_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRectF>("expected"); // left, top, width, height in twips; < 0 not checked
        // This window is 2000 twips wider than the minimum of 9570. The two panes share the gain,
        // so each grows by 1000 from 4455 to 5455 and the English one also moves right by 1000,
        // from 4920 to 5920. The preview takes all 2000, and the results and the search frame move
        // right by 2000.
        QTest::newRow("wide: Latin pane") << 11570.0 << 7290.0 << "txtLatin" << QRectF(120, 510, 5455, 3825);
        QTest::newRow("wide: English pane") << 11570.0 << 7290.0 << "txtEnglish" << QRectF(5920, 510, 5455, 3825);
        QTest::newRow("wide: preview") << 11570.0 << 7290.0 << "txtPreview" << QRectF(120, 4350, 11255, 570);
        QTest::newRow("wide: results") << 11570.0 << 7290.0 << "lstResults" << QRectF(10160, 4950, 1215, 1425);
        QTest::newRow("wide: search") << 11570.0 << 7290.0 << "fraSearch" << QRectF(7040, 5160, 2895, 1215);
        QTest::newRow("wide: title") << 11570.0 << 7290.0 << "lblTitle" << QRectF(240, 120, 11015, 255);
        QTest::newRow("wide: history stays") << 11570.0 << 7290.0 << "lstHistory" << QRectF(120, 4950, 1215, 1425);
        // At 1000 twips above the minimum height of 7290, the panes take all the growth, from 3825
        // to 4825. Everything below them moves down by 1000 and keeps its size, as the history
        // does from 4950 to 5950.
        QTest::newRow("tall: Latin pane") << 9570.0 << 8290.0 << "txtLatin" << QRectF(120, 510, 4455, 4825);
        QTest::newRow("tall: English pane") << 9570.0 << 8290.0 << "txtEnglish" << QRectF(4920, 510, 4455, 4825);
        QTest::newRow("tall: preview") << 9570.0 << 8290.0 << "txtPreview" << QRectF(120, 5350, 9255, 570);
        QTest::newRow("tall: history") << 9570.0 << 8290.0 << "lstHistory" << QRectF(120, 5950, 1215, 1425);
        QTest::newRow("tall: results") << 9570.0 << 8290.0 << "lstResults" << QRectF(8160, 5950, 1215, 1425);
        QTest::newRow("tall: book") << 9570.0 << 8290.0 << "cmbBook" << QRectF(1440, 7060, 1575, 315);
        QTest::newRow("tall: chapter") << 9570.0 << 8290.0 << "cmbChapter" << QRectF(3120, 7060, 735, 315);
        QTest::newRow("tall: verse") << 9570.0 << 8290.0 << "cmbVerse" << QRectF(3960, 7060, 735, 315);
        QTest::newRow("tall: Go!") << 9570.0 << 8290.0 << "cmdGo" << QRectF(3720, 6640, 855, 375);
        QTest::newRow("tall: Back") << 9570.0 << 8290.0 << "cmdBack" << QRectF(2400, 6040, 1095, 375);
        // Both measures lie below 9570 by 7290, so the window goes back to that size and its
        // controls to their places there.
        QTest::newRow("small: back to minimum") << 9000.0 << 7000.0 << "txtLatin" << QRectF(120, 510, 4455, 3825);
        QTest::newRow("small: search frame") << 9000.0 << 7000.0 << "fraSearch" << QRectF(5040, 5160, 2895, 1215);
    }

    void resizeRule()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(QString, control);
        QFETCH(QRectF, expected);
        start();
        m_window->setOuterSizeTwips(width, height);
        // Lets the resize reach the window and its controls before anything is measured.
        QCoreApplication::processEvents();
        const QSizeF outer = m_window->outerSizeTwips();
        // Sizes below the minimum are expected to be raised to it. The 15 twips allow for one
        // pixel of rounding at 96 dpi.
        QVERIFY2(std::abs(outer.width() - std::max(width, 9570.0)) <= 15, qPrintable(QString::number(outer.width())));
        QVERIFY2(
            std::abs(outer.height() - std::max(height, 7290.0)) <= 15, qPrintable(QString::number(outer.height())));

        const QWidget *w = m_window->findChild<QWidget *>(control);
        QVERIFY(w);
        // Widgets are measured in pixels and the table is in twips. At 96 dpi the factor is 15, so
        // a left edge at pixel 8 is 120 twips.
        const double perPixel = 1440.0 / w->logicalDpiX();
        const QRect g = w->geometry();
        const QRectF actual(g.x() * perPixel, g.y() * perPixel, g.width() * perPixel, g.height() * perPixel);
        // At 96 dpi this comes to 22.5 twips, so a control may be one pixel off but not two.
        const double tolerance = 1.5 * perPixel; // rounding of the window and of the control
        const auto near = [&](double a, double b) { return std::abs(a - b) <= tolerance; };
        QVERIFY2(near(actual.left(), expected.left()) && near(actual.top(), expected.top())
                && near(actual.width(), expected.width()) && near(actual.height(), expected.height()),
            qPrintable(QStringLiteral("%1: %2,%3 %4x%5")
                           .arg(control)
                           .arg(actual.left())
                           .arg(actual.top())
                           .arg(actual.width())
                           .arg(actual.height())));
    }

    void startShowsThePassageOnce_data()
    {
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("chapter");
        QTest::addColumn<QString>("storedVerse");
        QTest::addColumn<QString>("shown");

        // An empty book tells the test to store nothing, which leaves the window with its own
        // defaults.
        QTest::newRow("first run") << QString() << QString() << QString() << QStringLiteral("Genesis 1:1");
        QTest::newRow("verse 1 of another book") << "2"
                                                 << "2"
                                                 << "1" << QStringLiteral("Exodus 2:1");
        QTest::newRow("a verse further down") << "21"
                                              << "22"
                                              << "30" << QStringLiteral("Psalmi 22:30");
        // The warning and the fall back to chapter 1 must not cost a second display either.
        QTest::newRow("chapter beyond the book") << "2"
                                                 << "9"
                                                 << "4" << QStringLiteral("Exodus 1:1");
    }

    // Selecting the stored passage, then applying the options, shows it
    // once: one text for each pane, scrolled, and one history entry.
    void startShowsThePassageOnce()
    {
        QFETCH(QString, book);
        QFETCH(QString, chapter);
        QFETCH(QString, storedVerse);
        QFETCH(QString, shown);
        if (!book.isEmpty()) {
            setOption("LB", book);
            setOption("LC", chapter);
            setOption("LV", storedVerse);
        }
        // Only builds the window, unlike start(). The counters have to be connected before load(),
        // or the texts set during loading would go uncounted.
        makeWindow();
        int latinTexts = 0;
        int englishTexts = 0;
        connect(latin(), &QPlainTextEdit::textChanged, this, [&] { ++latinTexts; });
        connect(english(), &QPlainTextEdit::textChanged, this, [&] { ++englishTexts; });

        m_window->load();

        QCOMPARE(selected(), shown);
        // Exactly one: 0 would mean an empty pane, and 2 that the text was set again by the
        // selectors or by applying the options.
        QCOMPARE(latinTexts, 1);
        QCOMPARE(englishTexts, 1);
        // The part after the colon is the verse, so "Psalmi 22:30" gives 30.
        QCOMPARE(topVerse(latin()), shown.section(QLatin1Char(':'), 1).toInt());
        QCOMPARE(history().size(), 1);
    }

    // At start, and whenever told the texts changed, the search frame says
    // whether the indexes match the texts.
    void indexesCheckedAtStartAndOnRequest()
    {
        start();
        auto *notice = child<QLabel>("lblIndexes");
        QVERIFY(notice->isVisible());
        // The fixture has books but no index files, so the check at start has something to report.
        QCOMPARE(notice->text(), QStringLiteral("No index"));

        // Indexes newer than the texts (their content is not read by the check).
        for (const char *name : {"l.idx", "l.idx.prop", "e.idx", "e.idx.prop"})
            m_data->writeFile(QLatin1String(name), "index");
        // New files alone do not change the notice; the window has to be told to look again.
        m_window->checkIndexes();
        QVERIFY(!notice->isVisible());
        QVERIFY(!child<QPushButton>("cmdRebuild")->isVisible());

        // An installed update rewrote a verse file after the index was built.
        QFile index(m_data->filePath("e.idx"));
        // A file time can only be set while the file is open.
        QVERIFY(index.open(QIODevice::ReadWrite));
        // Dates the index a minute before the text instead of touching the text, so the result
        // does not hang on how finely the file system records times.
        QVERIFY(index.setFileTime(
            QFileInfo(m_data->filePath("text/Ex.eng")).lastModified().addSecs(-60), QFileDevice::FileModificationTime));
        // Sends the signal rather than calling checkIndexes() directly, which also proves that the
        // two are connected.
        Q_EMIT m_window->textsUpdated();
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), QStringLiteral("Index is old"));
        // Only the English index was made older, so the tool tip has to name that language.
        QVERIFY(notice->toolTip().contains(QLatin1String("The English search index is older than the texts")));
    }

    // While the indexes are rebuilt the window reads on; only searching waits.
    void readingWhileTheIndexesAreRebuilt()
    {
        // An indexer that takes its time.
        m_data->writeFile("slow-engine", "#!/bin/sh\nexec sleep 60\n");
        // The script must be readable and executable to be started as a program. Its exec turns
        // the shell itself into the sleep, so stopping that one process leaves no child running.
        QFile::setPermissions(m_data->filePath("slow-engine"), QFile::ReadOwner | QFile::ExeOwner);
        start();
        SearchFrame *frame = m_window->searchFrame();
        frame->setEngineProgram(m_data->filePath("slow-engine"));
        // Search is disabled while the box is empty. With a query typed in first, its being
        // disabled later can only come from the rebuild.
        QTest::keyClicks(frame->txtSearch(), "verbum");
        QVERIFY(frame->cmdSearch()->isEnabled());
        QTest::mouseClick(child<QPushButton>("cmdRebuild"), Qt::LeftButton);
        QVERIFY(frame->isRebuilding());
        QVERIFY(child<QProgressBar>("prgRebuild")->isVisible());
        QVERIFY(!frame->cmdSearch()->isEnabled());

        QTest::mouseClick(child<QPushButton>("cmdForward"), Qt::LeftButton);
        QCOMPARE(title(), QStringLiteral("Genesis 2"));
        verse()->setCurrentIndex(2);
        QCOMPARE(history().first(), QStringLiteral("Gn 2:3"));
        // Gives the event loop time to deliver an early end of the indexer, which would show in
        // the two checks that follow. The sleep of 60 seconds far outlasts this wait.
        QTest::qWait(100);
        QVERIFY(frame->isRebuilding());
        QVERIFY(!frame->cmdSearch()->isEnabled());
        // Closing the window stops the indexer and leaves nothing of the build.
        endWindow();
        // Hidden files are listed as well. A name containing ".idx" or starting with a tilde
        // counts as a remnant of the build, and the failing name is printed.
        for (const QString &name : QDir(m_data->path()).entryList(QDir::Files | QDir::Hidden))
            QVERIFY2(!name.contains(QLatin1String(".idx")) && !name.startsWith(QLatin1Char('~')), qPrintable(name));
    }
};

// Supplies main() with an application object and runs the private slots as tests. The moc output
// is included after it because a class with Q_OBJECT is declared in a source file here, not in a
// header.
QTEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
