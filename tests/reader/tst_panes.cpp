/*
 * Drives the reading window over a long generated psalm and compares its Latin and English panes:
 * the verse shown, the font size and the marked verse. init() writes the psalm and a last-read
 * place, a test then sets its options, and startShown() opens the window; options stored after
 * that would miss the start. Tests act on one pane or through combo boxes, keys and actions, and
 * read the outcome from scroll bars, fonts, extra selections and drawn pixels.
 * LongPsalm::shownVerse() is the common measure of position, and cleanup() demands that no dialog
 * came up.
 */
#include "DialogRecorder.h"
#include "Fixture.h"
#include "LongPsalm.h"
#include "ReadingWindowTest.h"
#include "lists/ReferenceList.h"
#include "reader/FrmMain.h"
#include "reader/PaneMarks.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

// The two panes of the reading window kept on one verse, zoomed as one, and
// the selected verse marked in both; on a long psalm whose verses wrap onto
// different numbers of lines in the two panes.
class TestPanes : public ReadingWindowTest
{
    Q_OBJECT

private:
    // Books, chapters and verses count from 1, as ShowVerse() takes them, while combo box indexes
    // count from 0: index 99 is verse 100.
    static constexpr int kPsalms = LongPsalm::kBook;
    static constexpr int kPsalm = LongPsalm::kChapter;
    static constexpr int kVerses = LongPsalm::kVerses;

    // Looked up at each call instead of kept, so zoom() can go on using the panes after restart().
    QPlainTextEdit *latin() { return child<QPlainTextEdit>("txtLatin"); }
    QPlainTextEdit *english() { return child<QPlainTextEdit>("txtEnglish"); }
    // A name other than "latin" gives the English pane, so a misspelt one is not noticed here.
    QPlainTextEdit *pane(const QString &name) { return name == QLatin1String("latin") ? latin() : english(); }

    // Sends one event per notch, with 120 or -120 as the angle of one wheel step; the sign of
    // notches gives the direction, so -4 becomes four events downwards. Callers pass the viewport,
    // since that is the widget under the pointer in a scroll area.
    static void wheel(QWidget *target, int notches, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        for (int i = 0; i < std::abs(notches); ++i) {
            QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton,
                modifiers, Qt::NoScrollPhase, false);
            QApplication::sendEvent(target, &event);
        }
    }

    // Filters by the kind number kept as a property of the format, so marks of other kinds on the
    // same pane do not count. A selection without the property reads as 0.
    static QList<QTextEdit::ExtraSelection> marks(QPlainTextEdit *pane, PaneMarks::Kind kind)
    {
        QList<QTextEdit::ExtraSelection> found;
        for (const QTextEdit::ExtraSelection &s : pane->extraSelections()) {
            if (s.format.property(PaneMarks::kKindProperty).toInt() == kind)
                found << s;
        }
        return found;
    }

    // The text of the pane's one verse mark, line ends as "\n".
    static QString markedVerse(QPlainTextEdit *pane)
    {
        const QList<QTextEdit::ExtraSelection> verse = marks(pane, PaneMarks::VerseMark);
        // A wrong count comes back as text such as "0 verse marks", so the caller's failing
        // comparison can show what was found and first() is not called on an empty list.
        if (verse.size() != 1)
            return QStringLiteral("%1 verse marks").arg(verse.size());
        // selectedText() separates blocks with U+2029 instead of a newline, which the expected
        // strings could not match.
        return verse.first().cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    }

private Q_SLOTS:
    void init()
    {
        makeFixture();
        LongPsalm::write(*m_data);
        // Several tests rely on the window opening at verse 40, so changing it here means changing
        // their expected texts and numbers.
        setLastRead(kPsalms, kPsalm, 40);
    }

    void cleanup()
    {
        closeWindow();
        // Asked after the window has closed, so a dialog raised by closing counts, and before the
        // recorder is let go.
        QVERIFY(m_dialogs->shown.isEmpty());
        m_dialogs.reset();
    }

    void fixtureWrapsDifferently()
    {
        // The test means something only if the panes' lines differ.
        startShown();
        QCOMPARE(LongPsalm::shownVerse(latin()), 40);
        QCOMPARE(LongPsalm::shownVerse(english()), 40);
        // With equal line counts, a pane that merely copied the other's scroll value could pass
        // the tests below.
        QVERIFY(latin()->document()->lineCount() != english()->document()->lineCount());
        // Blocks are paragraphs and lines are what wrapping makes of them, so more lines than
        // blocks proves that something wraps.
        QVERIFY(latin()->document()->lineCount() > latin()->document()->blockCount());
    }

    // Two layouts, two panes and eight ways of scrolling give 32 rows. The upward ones start at
    // verse 120 to have room above them.
    void scrollingOnePaneMovesTheOther_data()
    {
        QTest::addColumn<bool>("paragraphs");
        QTest::addColumn<QString>("scrolled");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("from");

        for (const bool paragraphs : {false, true}) {
            const char *layout = paragraphs ? "paragraphs" : "lines";
            for (const char *scrolled : {"latin", "english"}) {
                // A const char * streamed into a row is stored as a QString, which is what the
                // text columns hold.
                const auto row = [&](const char *how, int from) {
                    QTest::addRow("%s, %s: %s", layout, scrolled, how) << paragraphs << scrolled << how << from;
                };
                row("wheel down", 40);
                row("wheel up", 120);
                row("scroll bar arrow", 40);
                row("scroll bar page", 40);
                row("scroll bar dragged", 40);
                row("Page Down", 40);
                row("Page Up", 120);
                row("arrow keys", 1);
            }
        }
    }

    void scrollingOnePaneMovesTheOther()
    {
        QFETCH(bool, paragraphs);
        QFETCH(QString, scrolled);
        QFETCH(QString, how);
        QFETCH(int, from);

        setOption(QStringLiteral("Paragraphs"), paragraphs ? QStringLiteral("True") : QStringLiteral("False"));
        startShown();
        // Puts both panes on the starting verse, so a later difference comes from the scrolling
        // alone.
        m_window->ShowVerse(kPsalms, kPsalm, from);
        QPlainTextEdit *leader = pane(scrolled);
        QPlainTextEdit *follower = leader == latin() ? english() : latin();
        // Proves that the option took effect: verse 2 follows the last word of verse 1 after a
        // space in paragraphs, and after a line break otherwise.
        QCOMPARE(paragraphs, latin()->toPlainText().contains(QLatin1String("verbum 2 Latin 118:2")));
        QCOMPARE(LongPsalm::shownVerse(leader), from);
        // Just the leader is scrolled from here on; the follower's move has to come from the
        // window itself.
        QScrollBar *bar = leader->verticalScrollBar();

        if (how == QLatin1String("wheel down"))
            wheel(leader->viewport(), -4);
        else if (how == QLatin1String("wheel up"))
            wheel(leader->viewport(), 4);
        else if (how == QLatin1String("scroll bar arrow"))
            for (int i = 0; i < 7; ++i)
                bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        else if (how == QLatin1String("scroll bar page"))
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        else if (how == QLatin1String("scroll bar dragged"))
            bar->setValue(bar->value() + 37);
        else if (how == QLatin1String("Page Down"))
            QTest::keyClick(leader, Qt::Key_PageDown);
        else if (how == QLatin1String("Page Up"))
            QTest::keyClick(leader, Qt::Key_PageUp);
        else if (how == QLatin1String("arrow keys"))
            for (int i = 0; i < 60; ++i)
                QTest::keyClick(leader, Qt::Key_Down);

        // Keys page on from the verse shown, not from the chapter's start.
        const bool up = how.endsWith(QLatin1String("up"), Qt::CaseInsensitive);
        // "wheel up" and "Page Up" are the names that end in "up" and must reach an earlier verse,
        // the others a later one. The strict comparison also fails a row in which nothing moved.
        QVERIFY2(up ? LongPsalm::shownVerse(leader) < from : LongPsalm::shownVerse(leader) > from,
            qPrintable(QStringLiteral("from %1 to %2").arg(from).arg(LongPsalm::shownVerse(leader))));
        // Retries while events are handled, so the follower may catch up shortly after the input.
        QTRY_COMPARE(LongPsalm::shownVerse(follower), LongPsalm::shownVerse(leader));
    }

    // Scrolling one pane line by line: the other keeps up, verse for verse,
    // and is never pulled back by the one it follows.
    void lineByLineBothWays_data()
    {
        QTest::addColumn<bool>("paragraphs");
        QTest::newRow("lines") << false;
        QTest::newRow("paragraphs") << true;
    }

    void lineByLineBothWays()
    {
        QFETCH(bool, paragraphs);
        setOption(QStringLiteral("Paragraphs"), paragraphs ? QStringLiteral("True") : QStringLiteral("False"));
        startShown();
        // Sets the start for the Latin pane's turn. The English one then leads from wherever that
        // turn ended, which is why last is read again for each leader.
        m_window->ShowVerse(kPsalms, kPsalm, 20);
        for (QPlainTextEdit *leader : {latin(), english()}) {
            QPlainTextEdit *follower = leader == latin() ? english() : latin();
            int last = LongPsalm::shownVerse(leader);
            for (int step = 0; step < 40; ++step) {
                // The bar of a QPlainTextEdit counts lines, so a single step is one line of text.
                const int value = leader->verticalScrollBar()->value();
                leader->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
                // Exactly one line further: a follower that answered by scrolling its leader would
                // show up here as another value.
                QCOMPARE(leader->verticalScrollBar()->value(), value + 1);
                // Compared at once, without retries, so the panes must agree as soon as the step
                // returns.
                QCOMPARE(LongPsalm::shownVerse(follower), LongPsalm::shownVerse(leader));
                // The same verse may stay for several steps, as a wrapped verse takes up several
                // lines; going back is the failure.
                QVERIFY(LongPsalm::shownVerse(leader) >= last);
                last = LongPsalm::shownVerse(leader);
            }
            // Rules out a Latin turn in which the verse stood still at 20 and the comparisons
            // above held for nothing.
            QVERIFY(last > 20);
        }
    }

    // Near the end the shorter pane cannot bring the verse to its top; it
    // goes as far as it can, and the pane scrolled stays where it was put.
    void scrolledPaneIsNotPulledBack()
    {
        // Leads with the Latin pane to its very end, where the English one runs out of lines
        // first, and checks that this limit does not travel back.
        startShown();
        QScrollBar *bar = latin()->verticalScrollBar();
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        QCOMPARE(bar->value(), bar->maximum());
        // Kept for the last line, which asks for the same verse once the follower has reached its
        // limit.
        const int latinVerse = LongPsalm::shownVerse(latin());
        QVERIFY(latinVerse > 150);
        QScrollBar *other = english()->verticalScrollBar();
        QCOMPARE(other->value(), other->maximum());
        // If both panes ended on the same verse there would be no limit to travel back, and the
        // two checks after this would prove nothing.
        QVERIFY2(LongPsalm::shownVerse(english()) < latinVerse,
            "the fixture no longer makes the English pane the shorter one");
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(LongPsalm::shownVerse(latin()), latinVerse);
    }

    void displayPositionsBothPanesItself()
    {
        startShown();
        QComboBox *verse = child<QComboBox>("cmbVerse");
        // Verse 100 is far from the opening verse 40, so both panes have to move.
        verse->setCurrentIndex(99);
        QCOMPARE(LongPsalm::shownVerse(latin()), 100);
        QCOMPARE(LongPsalm::shownVerse(english()), 100);
        // Chapter n has index n - 1, so kPsalm - 2 picks the chapter before the psalm. Both bars
        // must return to 0 although the panes stood at verse 100.
        child<QComboBox>("cmbChapter")->setCurrentIndex(kPsalm - 2);
        QCOMPARE(latin()->verticalScrollBar()->value(), 0);
        QCOMPARE(english()->verticalScrollBar()->value(), 0);
    }

    // The sizes expected start from the 10 points that zoom() stores, at one point a step, so
    // three steps give 13.
    void zoom_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("expected");

        QTest::newRow("Ctrl+plus") << "Ctrl+plus" << 11;
        // On keyboards where plus is the shifted equals key, this is what Ctrl and that key send
        // without Shift.
        QTest::newRow("Ctrl+=") << "Ctrl+=" << 11;
        QTest::newRow("Ctrl+minus") << "Ctrl+minus" << 9;
        QTest::newRow("Ctrl+plus on the keypad") << "Ctrl+keypad plus" << 11;
        QTest::newRow("Ctrl+minus on the keypad") << "Ctrl+keypad minus" << 9;
        QTest::newRow("Ctrl+wheel up over the English") << "Ctrl+wheel up" << 11;
        QTest::newRow("Ctrl+wheel down over the Latin") << "Ctrl+wheel down" << 9;
        QTest::newRow("three steps") << "Ctrl+plus x3" << 13;
        // zoom() first goes up two steps to 12 for this row, so that there is something to return
        // from.
        QTest::newRow("Ctrl+0 after zooming") << "Ctrl+0" << 10;
    }

    void zoom()
    {
        QFETCH(QString, how);
        QFETCH(int, expected);
        setOption(QStringLiteral("FontSize"), QStringLiteral("10"));
        startShown();
        m_window->activateWindow();
        // Shortcuts work in the active window, so keys sent before activation could be lost.
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        m_window->ShowVerse(kPsalms, kPsalm, 60);
        // Taken after ShowVerse(), which may add an entry of its own, so a difference at the end
        // can come from zooming alone.
        const QStringList history = child<ReferenceList>("lstHistory")->entries();
        QCOMPARE(latin()->font().pointSize(), 10);

        // The focus lies outside both panes, so the keys must work for the window as a whole and
        // not just inside a text pane.
        QWidget *focus = child<QComboBox>("cmbVerse");
        focus->setFocus();
        if (how == QLatin1String("Ctrl+plus"))
            QTest::keyClick(focus, Qt::Key_Plus, Qt::ControlModifier);
        else if (how == QLatin1String("Ctrl+="))
            QTest::keyClick(focus, Qt::Key_Equal, Qt::ControlModifier);
        else if (how == QLatin1String("Ctrl+minus"))
            QTest::keyClick(focus, Qt::Key_Minus, Qt::ControlModifier);
        else if (how == QLatin1String("Ctrl+keypad plus"))
            QTest::keyClick(focus, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
        else if (how == QLatin1String("Ctrl+keypad minus"))
            QTest::keyClick(focus, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
        else if (how == QLatin1String("Ctrl+wheel up"))
            wheel(english()->viewport(), 1, Qt::ControlModifier);
        else if (how == QLatin1String("Ctrl+wheel down"))
            wheel(latin()->viewport(), -1, Qt::ControlModifier);
        else if (how == QLatin1String("Ctrl+plus x3"))
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(focus, Qt::Key_Plus, Qt::ControlModifier);
        else if (how == QLatin1String("Ctrl+0")) {
            QTest::keyClick(focus, Qt::Key_Plus, Qt::ControlModifier);
            QTest::keyClick(focus, Qt::Key_Plus, Qt::ControlModifier);
            // Without this check the row would also pass if neither the zoom keys nor Ctrl+0 did
            // anything.
            QCOMPARE(latin()->font().pointSize(), 12);
            QTest::keyClick(focus, Qt::Key_0, Qt::ControlModifier);
        }

        // Both panes and the option must agree, whichever pane the wheel turned over.
        QCOMPARE(latin()->font().pointSize(), expected);
        QCOMPARE(english()->font().pointSize(), expected);
        QCOMPARE(m_window->options().FontSize, expected);
        // The same verse stays at the top, and zooming shows nothing anew.
        QCOMPARE(LongPsalm::shownVerse(latin()), 60);
        QCOMPARE(LongPsalm::shownVerse(english()), 60);
        QCOMPARE(child<ReferenceList>("lstHistory")->entries(), history);

        // The size must survive by way of the stored settings, and latin() below looks the pane up
        // again.
        restart();
        QCOMPARE(stored(QStringLiteral("FontSize")), QString::number(expected));
        QCOMPARE(latin()->font().pointSize(), expected);
    }

    // Positive steps zoom in, negative ones out. From 23, three steps would reach 26 and stop at
    // 24; from 7, three down would reach 4 and stop at 6. From 30, one step in leads down to 24,
    // not up to 31.
    void zoomStaysWithinTheOptionsSizes_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("expected");
        QTest::newRow("up to 24") << 23 << 3 << 24;
        QTest::newRow("down to 6") << 7 << -3 << 6;
        QTest::newRow("a stored size above the range comes into it") << 30 << 1 << 24;
    }

    void zoomStaysWithinTheOptionsSizes()
    {
        QFETCH(int, size);
        QFETCH(int, steps);
        QFETCH(int, expected);
        setOption(QStringLiteral("FontSize"), QString::number(size));
        startShown();
        // Triggering the action directly needs neither focus nor an active window, unlike the keys
        // in zoom().
        QAction *action = child<QAction>(steps > 0 ? "actZoomIn" : "actZoomOut");
        for (int i = 0; i < std::abs(steps); ++i)
            action->trigger();
        QCOMPARE(latin()->font().pointSize(), expected);
        QCOMPARE(english()->font().pointSize(), expected);
        QCOMPARE(m_window->options().FontSize, expected);
    }

    void normalSizeIsTheOptionsSize()
    {
        setOption(QStringLiteral("FontSize"), QStringLiteral("9"));
        startShown();
        child<QAction>("actZoomIn")->trigger();
        // Zooming made the size 10, so a return to 9 shows that the starting size is remembered
        // apart from the current one.
        child<QAction>("actZoomReset")->trigger();
        QCOMPARE(latin()->font().pointSize(), 9);
        // The options dialog applies a size: Ctrl+0 returns to that one.
        m_window->options().FontSize = 14;
        // Must also renew the size that resetting returns to: from 14 one step out gives 13, and
        // resetting gives 14 again, not the earlier 9.
        m_window->UpdateOpts();
        child<QAction>("actZoomOut")->trigger();
        QCOMPARE(english()->font().pointSize(), 13);
        child<QAction>("actZoomReset")->trigger();
        QCOMPARE(english()->font().pointSize(), 14);
        QCOMPARE(m_window->options().FontSize, 14);
    }

    void selectedVerseIsMarkedInBothPanes_data()
    {
        QTest::addColumn<bool>("paragraphs");
        QTest::newRow("lines") << false;
        QTest::newRow("paragraphs") << true;
    }

    void selectedVerseIsMarkedInBothPanes()
    {
        QFETCH(bool, paragraphs);
        setOption(QStringLiteral("Paragraphs"), paragraphs ? QStringLiteral("True") : QStringLiteral("False"));
        startShown();
        // Nothing has been chosen yet, so the opening verse itself must already carry the mark.
        QVERIFY(markedVerse(latin()).startsWith(QLatin1String("40 Latin 118:40 ALEPH.")));
        QVERIFY(markedVerse(english()).startsWith(QLatin1String("40 English 118:40 word")));

        // A paragraph's last verse: its line end, not the blank line after it.
        child<QComboBox>("cmbVerse")->setCurrentIndex(47);
        // Index 47 is verse 48. Its mark has to take in one line end, but neither the blank line
        // nor verse 49.
        const QString latinMark = markedVerse(latin());
        QVERIFY2(latinMark.startsWith(QLatin1String("48 Latin 118:48 ")), qPrintable(latinMark));
        QVERIFY(latinMark.endsWith(QLatin1String("verbum\n")));
        QVERIFY(!latinMark.contains(QLatin1String("49 Latin")));
        QVERIFY(!latinMark.contains(QLatin1String("\n\n")));
        // 48 * 11 is 528, which leaves 22 when divided by 23, and 3 more make 25 words. The
        // formula has to agree with the fixture's text for this verse.
        QCOMPARE(markedVerse(english()),
            QStringLiteral("48 English 118:48") + QStringLiteral(" word").repeated((48 * 11) % 23 + 3) + '\n');

        // A chapter chosen shows its first verse, and that is marked.
        child<QComboBox>("cmbChapter")->setCurrentIndex(kPsalm - 1 - 1);
        // Compared whole, so the mark must cover just the text of this verse, with no line end
        // taken in.
        QCOMPARE(markedVerse(english()), QStringLiteral("1 Blessed is the man."));
        QCOMPARE(markedVerse(latin()), QStringLiteral("1 Beatus vir."));
    }

    // As drawn: a verse on lines of its own is marked to the right edge, one
    // that shares a line only from its number on.
    void verseMarkIsDrawnWhereTheVerseRuns_data()
    {
        QTest::addColumn<bool>("paragraphs");
        QTest::newRow("lines") << false;
        QTest::newRow("paragraphs") << true;
    }

    // Reads colours from a picture of the Latin pane, since the selection's text alone does not
    // tell how far to the right the background is painted.
    void verseMarkIsDrawnWhereTheVerseRuns()
    {
        QFETCH(bool, paragraphs);
        setOption(QStringLiteral("Paragraphs"), paragraphs ? QStringLiteral("True") : QStringLiteral("False"));
        startShown();
        m_window->ShowVerse(kPsalms, kPsalm, 48);
        QPlainTextEdit *pane = latin();
        const QList<QTextEdit::ExtraSelection> verse = marks(pane, PaneMarks::VerseMark);
        QCOMPARE(verse.size(), 1);
        const QColor mark = verse.first().format.background().color();
        const QColor base = pane->palette().color(QPalette::Base);
        // Position of the first digit of the verse number, from which the spaces sampled below are
        // counted.
        const int number = static_cast<int>(pane->toPlainText().indexOf(QLatin1String("48 Latin 118:48")));
        // In paragraphs a space joins this verse to the one before it, and that space is later
        // sampled as unmarked ground.
        QVERIFY(!paragraphs || pane->toPlainText().at(number - 1) == QLatin1Char(' '));

        // Allows each colour channel to be off by up to 9, so slight drawing differences pass: 255
        // and 246 match, 255 and 245 do not.
        const auto near = [](const QColor &a, const QColor &b) {
            return std::abs(a.red() - b.red()) < 10 && std::abs(a.green() - b.green()) < 10
                && std::abs(a.blue() - b.blue()) < 10;
        };
        // The middle of the character at a position: a space has no ink.
        const auto middleOf = [pane](int position) {
            // Halves the way between the cursor's places before and after the character: left
            // edges at 100 and 106 give x 103. Both places must lie on one line, or the middle
            // would fall elsewhere.
            QTextCursor c(pane->document());
            c.setPosition(position);
            const QRect left = pane->cursorRect(c);
            c.setPosition(position + 1);
            return QPoint((left.left() + pane->cursorRect(c).left()) / 2, left.center().y());
        };
        // On its top line, as the display leaves it, and further down.
        for (const bool atTop : {true, false}) {
            // Three lines back on the bar move the verse down by three, which brings the line
            // above it into view for the last check.
            if (!atTop)
                pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->value() - 3);
            const QImage shot = pane->viewport()->grab().toImage();
            // The picture is in device pixels and the points are not: at a ratio of 2, the point
            // 50,10 is the pixel 100,20.
            const qreal scale = shot.devicePixelRatio();
            const auto colourAt = [&](const QPoint &p) { return shot.pixelColor((QPointF(p) * scale).toPoint()); };
            // Two digits on from the start of "48" is the space after the number, where the
            // background shows without ink.
            const QPoint afterNumber = middleOf(number + 2);
            // Three pixels in from the edge, still inside the viewport and far from the number.
            const int rightEdge = pane->viewport()->width() - 3;
            const char *where = atTop ? "at the top" : "further down";

            QVERIFY2(near(colourAt(afterNumber), mark), where);
            if (paragraphs) {
                const QPoint beforeNumber = middleOf(number - 1);
                // Equal heights prove that both spaces are on one line; otherwise the colour of
                // the first would say nothing about a shared line.
                QCOMPARE(beforeNumber.y(), afterNumber.y());
                QVERIFY2(near(colourAt(beforeNumber), base), where); // the verse before shares the line
            } else {
                QVERIFY2(near(colourAt(QPoint(rightEdge, afterNumber.y())), mark), where);
            }
            if (!atTop) {
                // One line spacing higher lies the line before the verse, which must keep the
                // plain background up to the right edge.
                const int lineAbove = afterNumber.y() - pane->fontMetrics().lineSpacing();
                // Makes sure the sampled point is inside the picture and not above it.
                QVERIFY(lineAbove > 0);
                QVERIFY(near(colourAt(QPoint(rightEdge, lineAbove)), base));
            }
        }
    }

    void markColoursFollowThePalette_data()
    {
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QColor>("text");
        QTest::newRow("light") << QColor(255, 255, 255) << QColor(0, 0, 0);
        QTest::newRow("dark") << QColor(30, 30, 34) << QColor(230, 230, 230);
    }

    void markColoursFollowThePalette()
    {
        QFETCH(QColor, base);
        QFETCH(QColor, text);
        startShown();
        QPalette palette = m_window->palette();
        palette.setColor(QPalette::Base, base);
        palette.setColor(QPalette::Text, text);
        // Given a fixed value too, so the test does not depend on the highlight colour of the
        // desktop it runs on.
        palette.setColor(QPalette::Highlight, QColor(48, 140, 198));
        m_window->setPalette(palette); // the marks shown are coloured anew
        for (QPlainTextEdit *pane : {latin(), english()}) {
            const QList<QTextEdit::ExtraSelection> verse = marks(pane, PaneMarks::VerseMark);
            QCOMPARE(verse.size(), 1);
            const QColor mark = verse.first().format.background().color();
            // A mark in the page's own colour would be invisible, yet would pass both lightness
            // checks below.
            QVERIFY(mark != base);
            // A light mark on a light page, a dark one on a dark page: the text stays readable.
            QVERIFY2(std::abs(mark.lightness() - base.lightness()) < 60,
                qPrintable(QStringLiteral("%1 on %2").arg(mark.name(), base.name())));
            // Lightness runs from 0 to 255. In the light row, with page 255 and text 0, the two
            // checks leave marks above 195. In the dark row, with page 32 and text 230, they leave
            // marks below 92.
            QVERIFY(std::abs(mark.lightness() - text.lightness()) > 120);
        }
    }
};

QTEST_MAIN(TestPanes)
#include "tst_panes.moc"
