/*
 * Clicks, types and opens menus in a real reading window and checks what the word panel shows
 * afterwards. init() writes a small book and a table of word forms before each test, and the test
 * then calls start(), so the window opens on data that is already complete. Lookups run through
 * the installed dictionary program, so the expected texts depend on its output as well as on the
 * table. cleanup() closes the window after each test, passed or failed.
 */
#include "DialogRecorder.h"
#include "ReadingWindowTest.h"

#include "words/FormsTable.h"
#include "words/FrmWord.h"
#include "words/PaneWordLookup.h"

#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolTip>

// The word panel opened from the Latin pane, with the real whitakers-words.
class TestWordPanel : public ReadingWindowTest
{
    Q_OBJECT

private:
    QPlainTextEdit *latin() { return child<QPlainTextEdit>("txtLatin"); }
    frmWord *panel() { return child<frmWord>("frmWord"); }
    PaneWordLookup *lookup() { return m_window->findChild<PaneWordLookup *>(); }

    // A point of the Latin pane's viewport on the word.
    QPoint pointOn(const QString &word)
    {
        // The search starts at the top of the text and gives the first match. A missing word ends
        // the whole run, because a click at a made-up point would only fail later and less
        // clearly.
        const QTextCursor found = latin()->document()->find(word);
        if (found.isNull())
            qFatal("%s is not in the pane", qPrintable(word));
        QTextCursor middle(found);
        // Moving the position without keeping the anchor drops the selection, leaving a bare caret
        // two letters in: di|lexit. The centre of its rectangle is then well inside the word and
        // already in viewport coordinates, as the mouse events need.
        middle.setPosition(found.selectionStart() + 2);
        return latin()->cursorRect(middle).center();
    }

private Q_SLOTS:
    void init()
    {
        makeFixture();
        m_data->writeBook(QStringLiteral("Gn"),
            {QStringLiteral("1:1 Sic enim Deus dilexit mundum,"), QStringLiteral("1:2 et diligebat lucem.")},
            {QStringLiteral("1:1 For God so loved the world;"), QStringLiteral("1:2 and loved the light.")});
        // The table leads from a form in the text to its headwords. It has no entry for lucem, yet
        // popupItemOpensThePanel() expects lux, lucis for that word, so the headwords shown do not
        // depend on the table alone.
        FormsTable table;
        table.insert(QStringLiteral("dilexit"), {QStringLiteral("diligo")});
        table.insert(QStringLiteral("diligebat"), {QStringLiteral("diligo")});
        table.insert(QStringLiteral("mundum"), {QStringLiteral("mundus")});
        QString error;
        QVERIFY(table.save(FormsTable::pathIn(m_data->path()), &error));
    }

    void cleanup()
    {
        // The window goes first, so that the recorder is still there while it closes.
        closeWindow();
        m_dialogs.reset();
    }

    void ctrlClickOpensThePanel()
    {
        start();
        m_window->show();
        QVERIFY(!panel()->isVisible());
        // A plain click only places the caret.
        QTest::mouseClick(latin()->viewport(), Qt::LeftButton, Qt::NoModifier, pointOn(QStringLiteral("dilexit")));
        QVERIFY(!panel()->isVisible());
        QTest::mouseClick(latin()->viewport(), Qt::LeftButton, Qt::ControlModifier, pointOn(QStringLiteral("dilexit")));
        QVERIFY(panel()->isVisible());
        QCOMPARE(panel()->word(), QStringLiteral("dilexit"));
        const QString text = panel()->text();
        QVERIFY2(text.contains(QLatin1String("dilex.it  V 3rd conj. perfect active indicative, 3rd person singular")),
            qPrintable(text));
        QVERIFY2(
            text.contains(QLatin1String("diligo, diligere, dilexi, dilectus\n  love, hold dear")), qPrintable(text));
        // The count joins the forms that init() lists under diligo: dilexit in 1:1 and diligebat
        // in 1:2 make 2, both in Gn.
        QVERIFY2(text.contains(QLatin1String("diligo in the Bible: 2 times\nGn 2")), qPrintable(text));

        // It follows the next word.
        QTest::mouseClick(latin()->viewport(), Qt::LeftButton, Qt::ControlModifier, pointOn(QStringLiteral("mundum")));
        QCOMPARE(panel()->word(), QStringLiteral("mundum"));
        QVERIFY(panel()->text().contains(QLatin1String("mundus")));
    }

    void popupItemOpensThePanel()
    {
        start();
        m_window->show();
        // The test owns the menu, and the item found in it lives only as long as the menu. The
        // menu is never shown: trigger() runs the item directly, so no popup waits for input.
        std::unique_ptr<QMenu> menu(lookup()->popupMenu(pointOn(QStringLiteral("lucem"))));
        QAction *item = menu->findChild<QAction *>(QStringLiteral("mnuLookUpWord"));
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("Look up lucem"));
        QCOMPARE(menu->actions().first(), item);
        item->trigger();
        QCOMPARE(panel()->word(), QStringLiteral("lucem"));
        QVERIFY(panel()->text().contains(QLatin1String("lux, lucis")));
    }

    void ctrlDTakesTheWordAtTheCaret()
    {
        start();
        m_window->show();
        // A widget gets the keyboard focus only in an active window, so the test waits for
        // activation before it sets the focus and sends the key.
        QApplication::setActiveWindow(m_window);
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        latin()->setFocus();
        QTextCursor caret = latin()->document()->find(QStringLiteral("diligebat"));
        // Leaves a bare caret inside the word, dil|igebat, so the word has to come from the
        // caret's place and not from a selection.
        caret.setPosition(caret.selectionStart() + 3);
        latin()->setTextCursor(caret);
        QTest::keyClick(latin(), Qt::Key_D, Qt::ControlModifier);
        QVERIFY(panel()->isVisible());
        QCOMPARE(panel()->word(), QStringLiteral("diligebat"));
        QVERIFY(panel()->text().contains(QLatin1String("diligo, diligere")));
    }

    void placeAndShowingAreStored()
    {
        start();
        m_window->show();
        QTest::mouseClick(latin()->viewport(), Qt::LeftButton, Qt::ControlModifier, pointOn(QStringLiteral("dilexit")));
        panel()->move(300, 200);
        // The place is read back instead of assumed to be 300, 200, since the window system may
        // adjust it. The second run has to come up at this same point.
        const QPoint moved = panel()->pos();
        exit();
        closeWindow();
        QCOMPARE(stored(QStringLiteral("ShowWord")), QStringLiteral("True"));
        QVERIFY(stored(QStringLiteral("WordLeft")).toInt() > 0);
        QVERIFY(stored(QStringLiteral("WordTop")).toInt() > 0);

        start();
        m_window->show();
        QVERIFY(panel()->isVisible());
        QCOMPARE(panel()->pos(), moved);
        panel()->close();
        exit();
        closeWindow();
        QCOMPARE(stored(QStringLiteral("ShowWord")), QStringLiteral("False"));
    }

    void missingEngineSaysSoOnce()
    {
        const QByteArray path = qgetenv("PATH");
        QTemporaryDir empty;
        // With an empty directory as the whole search path, the dictionary program cannot be
        // found.
        qputenv("PATH", empty.path().toLocal8Bit());
        start();
        m_window->show();
        QTest::mouseClick(latin()->viewport(), Qt::LeftButton, Qt::ControlModifier, pointOn(QStringLiteral("dilexit")));
        // Restored before the first check: a failing check returns from the function at once and
        // would leave the later tests without their PATH.
        qputenv("PATH", path);
        QCOMPARE(panel()->text(),
            QStringLiteral("The Latin dictionary cannot be started: install the package whitakers-words."));
        QVERIFY(m_dialogs->shown.isEmpty());
        // The window works on, and the next word starts the engine again.
        QVERIFY(latin()->toPlainText().startsWith(QLatin1String("1 Sic enim")));
        QTest::mouseClick(latin()->viewport(), Qt::LeftButton, Qt::ControlModifier, pointOn(QStringLiteral("mundum")));
        QVERIFY(panel()->text().contains(QLatin1String("mundus")));
    }

    void toolTipWithCtrlHeld()
    {
        start();
        m_window->show();
        const QPoint at = pointOn(QStringLiteral("dilexit"));
        // Sends the help event straight to the viewport, so no hover delay has to pass. An empty
        // string means that no tip came up.
        const auto toolTipAt = [&] {
            QToolTip::hideText();
            QHelpEvent help(QEvent::ToolTip, at, latin()->viewport()->mapToGlobal(at));
            QApplication::sendEvent(latin()->viewport(), &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QTest::keyRelease(latin(), Qt::Key_Control);
        // Without Ctrl the pane keeps its own tool tip.
        QVERIFY(!toolTipAt().contains(QLatin1String("diligo")));
        QTest::keyPress(latin(), Qt::Key_Control, Qt::ControlModifier);
        const QString tip = toolTipAt();
        // Released before the checks, so that a failing one does not leave Ctrl held for the tests
        // that follow.
        QTest::keyRelease(latin(), Qt::Key_Control);
        QVERIFY2(tip.contains(QLatin1String("diligo, diligere, dilexi, dilectus - love, hold dear")), qPrintable(tip));
        // Plain text: shown as written, whatever it holds.
        QVERIFY(tip.startsWith(QLatin1String("<p style=\"white-space:pre-wrap\">")));
        QVERIFY(!panel()->isVisible());
    }

    void badSelectionGivesAShortMessage()
    {
        start();
        m_window->show();
        QTextCursor caret(latin()->document());
        // Past the full stop of the last verse the caret touches no word, so the request carries
        // nothing to look up.
        caret.movePosition(QTextCursor::End);
        latin()->setTextCursor(caret);
        lookup()->lookUpRequested(lookup()->wordAtCaret());
        QCOMPARE(panel()->text(), QStringLiteral("Give a Latin word."));
    }
};

QTEST_MAIN(TestWordPanel)
#include "tst_wordpanel.moc"
