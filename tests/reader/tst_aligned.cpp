/*
 * Drives the reading window with its single table of verse number, Latin and English, and measures
 * where rows and marks end up on screen. Options that must hold from the start are stored with
 * setOption before startShown; later changes go through applyOptions, as from the options dialog.
 * The tests then move with ShowVerse, keys, mouse or actions and read back the top verse, the cell
 * positions and the extra selections that carry the marks. Table rows count from 0 and verses from
 * 1, so in these chapters verse 40 is row 39. Several tests compare with the two panes, which must
 * keep the same place and the same revealed verses.
 */
#include "DialogRecorder.h"
#include "Fixture.h"
#include "LongPsalm.h"
#include "ReadingWindowTest.h"
#include "reader/AlignedView.h"
#include "reader/FrmMain.h"
#include "reader/PaneMarks.h"
#include "reader/PaneVerses.h"
#include "settings/Options.h"
#include "store/Book.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextTable>

// The verses side by side in one view: each verse's Latin and English start
// on the same line, and the view is read, marked, zoomed and kept in place
// as the two panes are.
class TestAligned : public ReadingWindowTest
{
    Q_OBJECT

private:
    // Taken from the class that writes the psalm, so the expected row counts follow the generated
    // text.
    static constexpr int kPsalms = LongPsalm::kBook;
    static constexpr int kPsalm = LongPsalm::kChapter;
    static constexpr int kVerses = LongPsalm::kVerses;

    // Genesis 1 of 31 plain verses; Psalm 118 with a heading in every verse,
    // a line of poetry in each and a paragraph end every eighth verse.
    void writeTexts()
    {
        // The second chapter gives the forward action somewhere to go from Genesis 1.
        m_data->writeGeneratedBook(QStringLiteral("Gn"), {31, 25});
        LongPsalm::write(*m_data, LongPsalm::Heading::First);
    }

    AlignedView *view() { return child<AlignedView>("txtAligned"); }
    QPlainTextEdit *latin() { return child<QPlainTextEdit>("txtLatin"); }

    // Measured in the viewport, so the result changes with scrolling and is negative for a cell
    // above the visible part. Compare two results only if nothing scrolled between them.
    int cellTop(int row, int column)
    {
        return view()->cursorRect(view()->table()->cellAt(row, column).firstCursorPosition()).top();
    }

    // The kind is read from a property of the selection's format. A selection without that
    // property reads as 0.
    QList<QTextEdit::ExtraSelection> marks(PaneMarks::Kind kind)
    {
        QList<QTextEdit::ExtraSelection> found;
        for (const QTextEdit::ExtraSelection &s : view()->extraSelections()) {
            if (s.format.property(PaneMarks::kKindProperty).toInt() == kind)
                found << s;
        }
        return found;
    }

    // The verses whose rows hold a mark of the kind.
    QList<int> markedRows(PaneMarks::Kind kind)
    {
        // A verse marked in several columns is listed once; use marks() to count the single marks.
        QList<int> verses;
        for (const QTextEdit::ExtraSelection &s : marks(kind)) {
            // The start of the selection leads to its cell, the cell to its row, and the view's
            // own row list to the verse.
            const int verse = view()->rows().value(view()->table()->cellAt(s.cursor.selectionStart()).row()).verse;
            if (!verses.contains(verse))
                verses << verse;
        }
        // Sorted so that a comparison with a list of verses does not depend on the order in which
        // the view set its selections.
        std::sort(verses.begin(), verses.end());
        return verses;
    }

    // The change is made on the window's own options, and UpdateOpts then makes the window act on
    // them. Both steps are needed, in this order.
    void applyOptions(const std::function<void(Options &)> &change)
    {
        change(m_window->options());
        m_window->UpdateOpts();
    }

    // The amount is in twips, 1440 to the inch, and a negative one shrinks the window. With 4000
    // the width grows by about 2.8 inches and the height by a third of that. The events are
    // processed so that the views have their new size before anything is measured.
    void widen(double by)
    {
        const QSizeF outer = m_window->outerSizeTwips();
        m_window->setOuterSizeTwips(outer.width() + by, outer.height() + by / 3);
        QApplication::processEvents();
    }

private Q_SLOTS:
    // The texts are written through the fixture's m_data, so the fixture is made first. A test may
    // still override the stored Aligned value as long as it does so before startShown.
    void init()
    {
        makeFixture();
        writeTexts();
        setOption(QStringLiteral("Aligned"), QStringLiteral("True"));
    }

    // The window is closed before the check, so a message shown while closing also fails the test.
    // A test that expects a message has to clear the list itself.
    void cleanup()
    {
        closeWindow();
        QVERIFY(m_dialogs->shown.isEmpty());
        m_dialogs.reset();
    }

    void oneViewInsteadOfThePanes()
    {
        startShown();
        QVERIFY(view()->isVisible());
        QVERIFY(!latin()->isVisible());
        QVERIFY(!child<QPlainTextEdit>("txtEnglish")->isVisible());
        // Where the two panes stand, edge to edge.
        QCOMPARE(view()->geometry().left(), latin()->geometry().left());
        QCOMPARE(view()->geometry().right(), child<QPlainTextEdit>("txtEnglish")->geometry().right());
        QCOMPARE(view()->table()->rows(), 31);
        // Column 0 is the verse number, 1 the Latin and 2 the English; the other tests rely on
        // these positions.
        QCOMPARE(view()->table()->columns(), 3);
        applyOptions([](Options &o) { o.Aligned = false; });
        QVERIFY(!view()->isVisible());
        QVERIFY(latin()->isVisible());
        // The store is read after closing, by which time the changed option must have been saved.
        m_window->close();
        QCOMPARE(stored(QStringLiteral("Aligned")), QStringLiteral("False"));
    }

    void rowsStartTogether_data()
    {
        QTest::addColumn<int>("book");
        QTest::addColumn<int>("chapter");
        QTest::addColumn<bool>("poetry");
        QTest::newRow("Gn 1") << 1 << 1 << true;
        QTest::newRow("Ps 118 with poetry and headings") << kPsalms << kPsalm << true;
        QTest::newRow("Ps 118 without poetry") << kPsalms << kPsalm << false;
    }

    void rowsStartTogether()
    {
        QFETCH(int, book);
        QFETCH(int, chapter);
        QFETCH(bool, poetry);
        // Stored before the window starts, so the chapter is laid out with this setting from its
        // first display.
        setOption(QStringLiteral("Poetry"), poetry ? QStringLiteral("True") : QStringLiteral("False"));
        startShown();
        m_window->ShowVerse(book, chapter, 1);
        QTextTable *table = view()->table();
        const int rows = table->rows();
        QCOMPARE(rows, book == 1 ? 31 : kVerses);
        // With -1 the first row passes when its top is at 0 or lower down, that is, when verse 1
        // is not scrolled out at the top.
        int above = -1;
        for (int r = 0; r < rows; ++r) {
            const int number = cellTop(r, 0);
            // All three cells must begin at the same height even when one language takes more
            // lines than the other, and the next check has every row begin below the one before.
            QCOMPARE(cellTop(r, 1), number);
            QCOMPARE(cellTop(r, 2), number);
            QVERIFY(number > above);
            above = number;
            QCOMPARE(table->cellAt(r, 0).firstCursorPosition().block().text(), QString::number(r + 1));
        }
        // Genesis has neither headings nor poetry here. In the psalm, row 39 is verse 40.
        if (book == kPsalms) {
            // The Latin in its style: the heading in capitals, the poetry line broken inside its cell.
            const QTextBlock cell = table->cellAt(39, 1).firstCursorPosition().block();
            QVERIFY2(cell.text().startsWith(QLatin1String("ALEPH.")), qPrintable(cell.text()));
            QVERIFY(cell.text().contains(QLatin1String("Latin 118:40 verbum")));
            // The line break follows the Poetry option, but the slash must be gone from the cell
            // with either setting.
            QCOMPARE(cell.text().contains(QChar::LineSeparator), poetry);
            QVERIFY(!cell.text().contains(QLatin1Char('/')));
            // A paragraph's first verse stands a line below the verse before.
            const int line = view()->fontMetrics().lineSpacing();
            // The row above ends where its longest cell ends, so the lowest bottom of the three
            // columns counts. Both heights are taken at the same scroll position, which cancels
            // out in the difference. The row must be at least 1, as it looks at the one before.
            const auto gapAbove = [&](int row) {
                int bottom = 0;
                for (int c = 0; c < 3; ++c)
                    bottom
                        = std::max(bottom, view()->cursorRect(table->cellAt(row - 1, c).lastCursorPosition()).bottom());
                return cellTop(row, 0) - bottom;
            };
            // Verse 8 ends a paragraph, so row 8, verse 9, starts the next and has the gap. Row 7
            // is verse 8, still inside the paragraph, and must stand closer.
            QVERIFY2(gapAbove(8) >= line, qPrintable(QString::number(gapAbove(8))));
            QVERIFY2(gapAbove(7) < line, qPrintable(QString::number(gapAbove(7))));
        }
    }

    // The shipped chapters: plain verses, the acrostic psalm with its
    // headings and poetry, and a chapter of headings.
    void shippedChaptersStartTogether_data()
    {
        QTest::addColumn<int>("book");
        QTest::addColumn<int>("chapter");
        QTest::newRow("Gn 1") << 1 << 1;
        QTest::newRow("Ps 118") << kPsalms << kPsalm;
        QTest::newRow("Lam 1") << 29 << 1;
    }

    void shippedChaptersStartTogether()
    {
        QFETCH(int, book);
        QFETCH(int, chapter);
        const QString texts = shippedTextsDir();
        if (texts.isEmpty())
            QSKIP("The shipped texts are not beside this checkout (set QUILLMERE_SHIPPED_TEXTS)");
        QTemporaryDir dataDir;
        // A link puts the texts under the temporary data folder without copying them.
        QVERIFY(QFile::link(texts, dataDir.filePath(QStringLiteral("text"))));
        startShown(dataDir.path());
        m_dialogs->shown.clear(); // the indexes are not built here
        m_window->ShowVerse(book, chapter, 1);
        QTextTable *table = view()->table();
        QCOMPARE(table->rows(), m_window->catalogue().book(book).chapters().Item(chapter).NumVerses());
        int above = -1;
        // One broken cell anywhere in the chapter is enough, as not every verse need be poetry.
        bool broken = false;
        for (int r = 0; r < table->rows(); ++r) {
            const int number = cellTop(r, 0);
            QCOMPARE(cellTop(r, 1), number);
            QCOMPARE(cellTop(r, 2), number);
            QVERIFY(number > above);
            above = number;
            broken = broken || table->cellAt(r, 1).firstCursorPosition().block().text().contains(QChar::LineSeparator);
        }
        // The poetry of the psalm and of the lament is broken inside its cells.
        QCOMPARE(broken, book != 1);
        // Closed here because the temporary folder is removed when this function returns, which is
        // before cleanup runs.
        closeWindow();
    }

    void selectedVerseAtTheTopAndMarked()
    {
        startShown();
        m_window->ShowVerse(kPsalms, kPsalm, 40);
        QCOMPARE(view()->topVerse(), 40);
        // The verse need not start at exactly 0: its number may stand less than one line below the
        // top edge, but not above it.
        QCOMPARE(cellTop(39, 0) >= 0 && cellTop(39, 0) < view()->fontMetrics().lineSpacing(), true);
        QCOMPARE(markedRows(PaneMarks::VerseMark), QList<int> {40});
        // One verse, but three marks: one for each column of its row.
        QCOMPARE(marks(PaneMarks::VerseMark).size(), 3);
        // A chapter chosen shows from its first verse.
        m_window->ShowVerse(1, 1, 30);
        // Starting from verse 30 gives the check meaning, since a bar that was at the top already
        // would prove nothing.
        child<QAction>("actForward")->trigger();
        QCOMPARE(view()->verticalScrollBar()->value(), 0);
    }

    void foundWordsInTheSearchedLanguage()
    {
        startShown();
        m_window->ShowVerse(kPsalms, kPsalm, 3);
        view()->markFound(QStringLiteral("verbum"), SearchLanguage::Latin);
        const QList<QTextEdit::ExtraSelection> found = marks(PaneMarks::FoundWord);
        // More marks than verses means that at least one verse has several, so marking just the
        // first hit in a verse would fail.
        QVERIFY(found.size() > kVerses);
        for (const QTextEdit::ExtraSelection &s : found) {
            QCOMPARE(s.cursor.selectedText(), QStringLiteral("verbum"));
            QCOMPARE(view()->table()->cellAt(s.cursor.selectionStart()).column(), 1);
        }
        // The next display drops them.
        m_window->ShowVerse(kPsalms, kPsalm, 5);
        QVERIFY(marks(PaneMarks::FoundWord).isEmpty());
    }

    void keyboardAndCopying()
    {
        startShown();
        m_window->ShowVerse(kPsalms, kPsalm, 10);
        view()->setFocus();
        QTest::keyClick(view(), Qt::Key_PageDown);
        QVERIFY(view()->topVerse() > 10);
        // Selecting everything reaches beyond the visible part, so the copy must hold the psalm's
        // last verse in both languages.
        QTest::keyClick(view(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(view(), Qt::Key_C, Qt::ControlModifier);
        const QString copied = QApplication::clipboard()->text();
        QVERIFY(copied.contains(QLatin1String("English 118:176")));
        QVERIFY(copied.contains(QLatin1String("Latin 118:176")));
    }

    void hideTheEnglish()
    {
        startShown();
        m_window->ShowVerse(kPsalms, kPsalm, 4);
        QTest::keySequence(m_window, QKeySequence(QStringLiteral("Ctrl+E")));
        // The selected verse 4 is hidden like the rest until it is revealed.
        QCOMPARE(markedRows(PaneMarks::Veil).size(), kVerses);
        for (const QTextEdit::ExtraSelection &s : marks(PaneMarks::Veil))
            QCOMPARE(view()->table()->cellAt(s.cursor.selectionStart()).column(), 2);
        view()->setFocus();
        // Space reveals the selected verse, and the count shows that it revealed no other.
        QTest::keyClick(view(), Qt::Key_Space);
        QVERIFY(!markedRows(PaneMarks::Veil).contains(4));
        QCOMPARE(markedRows(PaneMarks::Veil).size(), kVerses - 1);
        // Row 5 is verse 6. The cursor rectangle is in viewport coordinates, which is why the
        // click goes to the viewport and not to the view.
        const QPoint on = view()->cursorRect(view()->table()->cellAt(5, 2).firstCursorPosition()).center();
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, on);
        QVERIFY(!markedRows(PaneMarks::Veil).contains(6));
        child<QAction>("mnuShowAll")->trigger();
        QVERIFY(marks(PaneMarks::Veil).isEmpty());
    }

    // The learner reads with the English hidden, reveals a verse with Space,
    // turns to the verses side by side in the night colours and maximizes
    // the window: the same verse at the top, the same verse revealed.
    void learnerSwitchesLayoutAndMaximizes()
    {
        // Overrides what init stored, so the window starts with the two panes.
        setOption(QStringLiteral("Aligned"), QStringLiteral("False"));
        setOption(QStringLiteral("HideEnglish"), QStringLiteral("True"));
        startShown();
        m_window->ShowVerse(kPsalms, kPsalm, 30);
        latin()->setFocus();
        QTest::keyClick(latin(), Qt::Key_Space);
        const int top = PaneVerses(latin()).topVerse();
        QCOMPARE(top, 30);
        applyOptions([](Options &o) {
            o.Aligned = true;
            o.Theme = QStringLiteral("Night");
        });
        QVERIFY(view()->isVisible());
        // Lightness runs from 0 to 255, so a value below 60 means a dark background without tying
        // the test to one colour.
        QVERIFY(view()->palette().color(QPalette::Base).lightness() < 60);
        QCOMPARE(view()->topVerse(), top);
        // The function is called on the spot and lists every verse but 30. Verse 30 was revealed
        // in the pane, and the table has to take that over.
        QCOMPARE(markedRows(PaneMarks::Veil), [] {
            QList<int> hidden;
            for (int v = 1; v <= kVerses; ++v) {
                if (v != 30)
                    hidden << v;
            }
            return hidden;
        }());
        m_window->showMaximized();
        // Maximizing may take effect later than the call, so the test waits for it, then lets the
        // remaining events run before reading the top verse.
        QTRY_VERIFY(m_window->isMaximized());
        QApplication::processEvents();
        QCOMPARE(view()->topVerse(), top);
        // And back to the two panes, still there.
        applyOptions([](Options &o) { o.Aligned = false; });
        QCOMPARE(PaneVerses(latin()).topVerse(), top);
        QCOMPARE(PaneVerses(child<QPlainTextEdit>("txtEnglish")).topVerse(), top);
    }

    void placeIsKept_data()
    {
        // The row name is also the value that placeIsKept acts on. A new name needs its own branch
        // there, because an unknown one falls through to the last else and switches Aligned.
        QTest::addColumn<QString>("change");
        for (const char *change :
            {"wider", "narrower", "maximize", "zoom in", "zoom out", "font size", "to two panes", "from two panes"})
            QTest::newRow(change) << change;
    }

    void placeIsKept()
    {
        QFETCH(QString, change);
        const bool fromPanes = change == QLatin1String("from two panes");
        if (fromPanes)
            setOption(QStringLiteral("Aligned"), QStringLiteral("False"));
        startShown();
        // Widened before the verse is shown, so that taking the width away later starts from a
        // larger window and the place is measured after this first resize.
        if (change == QLatin1String("narrower"))
            widen(4000);
        m_window->ShowVerse(kPsalms, kPsalm, 40);
        QScrollBar *bar = fromPanes ? latin()->verticalScrollBar() : view()->verticalScrollBar();
        // The pane's bar counts lines of text and the view's counts pixels, hence the different
        // number of steps. Scrolling on past verse 40 separates the verse at the top from the
        // selected one.
        for (int i = 0; i < (fromPanes ? 23 : 9); ++i)
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        const int verse = fromPanes ? PaneVerses(latin()).topVerse() : view()->topVerse();
        // If the top were still verse 40, a window that simply jumped back to the selected verse
        // would pass.
        QVERIFY2(verse > 40, qPrintable(QString::number(verse)));

        if (change == QLatin1String("wider"))
            widen(4000);
        else if (change == QLatin1String("narrower"))
            widen(-4000);
        else if (change == QLatin1String("maximize"))
            m_window->showMaximized();
        else if (change == QLatin1String("zoom in"))
            child<QAction>("actZoomIn")->trigger();
        else if (change == QLatin1String("zoom out"))
            child<QAction>("actZoomOut")->trigger();
        else if (change == QLatin1String("font size"))
            applyOptions([](Options &o) { o.FontSize += 4; });
        else
            applyOptions([](Options &o) { o.Aligned = !o.Aligned; });
        QApplication::processEvents();

        // The place is read from whichever layout is now visible; both panes must show the same
        // verse.
        if (change == QLatin1String("to two panes")) {
            QCOMPARE(PaneVerses(latin()).topVerse(), verse);
            QCOMPARE(PaneVerses(child<QPlainTextEdit>("txtEnglish")).topVerse(), verse);
        } else {
            QCOMPARE(view()->topVerse(), verse);
            // The row's top stands at the view's top.
            const int top = cellTop(view()->rowOf(verse), 0);
            // The row may start a little below the edge, by less than a line and 4 pixels, but its
            // beginning must not be cut off.
            QVERIFY2(top >= 0 && top < view()->fontMetrics().lineSpacing() + 4, qPrintable(QString::number(top)));
        }
    }
};

QTEST_MAIN(TestAligned)
#include "tst_aligned.moc"
