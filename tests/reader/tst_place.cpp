/*
 * Drives a real reading window through a table of changes and compares the top verse of both panes
 * before and after. init() writes the psalm and stores verse 40 as the last-read place; a test
 * then starts the window, scrolls off that verse and acts through the same actions, options and
 * dialog a reader uses. The verse number noted before the change is the only measure, since line
 * numbers and pane widths are expected to differ afterwards. cleanup() closes the window and fails
 * the test if a dialog was recorded.
 */
#include "DialogRecorder.h"
#include "Fixture.h"
#include "LongPsalm.h"
#include "ReadingWindowTest.h"
#include "reader/FrmGoTo.h"
#include "reader/FrmMain.h"
#include "settings/Options.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

// The verse at the top of the panes stays there while the window is resized,
// maximized, restored or zoomed and while the font or layout changes; on a
// long psalm whose verses wrap differently in the two panes.
class TestPlace : public ReadingWindowTest
{
    Q_OBJECT

private:
    static constexpr int kPsalms = LongPsalm::kBook;
    static constexpr int kPsalm = LongPsalm::kChapter;
    static constexpr int kVerses = LongPsalm::kVerses;

    QPlainTextEdit *latin() { return child<QPlainTextEdit>("txtLatin"); }
    QPlainTextEdit *english() { return child<QPlainTextEdit>("txtEnglish"); }

    // Scrolls the Latin pane by whole lines; the English follows.
    void scrollLines(int lines)
    {
        // Steps through the scroll bar's own action, so the pane takes the same path as for a
        // reader's click on the arrow and the other pane gets the usual signal to follow.
        QScrollBar *bar = latin()->verticalScrollBar();
        for (int i = 0; i < lines; ++i)
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    }

    // Grows the window by so many twips, or shrinks it when negative, with a third of that in
    // height: 4000 gives about 1333 more in height. The events are handled before returning, so
    // the panes have been resized when the caller measures them or takes the next step.
    void widen(double by)
    {
        const QSizeF outer = m_window->outerSizeTwips();
        m_window->setOuterSizeTwips(outer.width() + by, outer.height() + by / 3);
        QApplication::processEvents();
    }

    // The change is made on the window's own options, not on a copy; UpdateOpts() then brings the
    // panes in line with them.
    void applyOptions(const std::function<void(Options &)> &change)
    {
        change(m_window->options());
        m_window->UpdateOpts();
    }

private Q_SLOTS:
    void init()
    {
        makeFixture();
        LongPsalm::write(*m_data);
        setLastRead(kPsalms, kPsalm, 40);
    }

    void cleanup()
    {
        // Closed before the check, so that a dialog raised while closing counts too.
        closeWindow();
        QVERIFY(m_dialogs->shown.isEmpty());
        m_dialogs.reset();
    }

    void topVerseStaysOnTop_data()
    {
        // Two layouts, eleven changes and two scroll depths make 44 rows.
        QTest::addColumn<bool>("paragraphs");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("scrolled");
        for (const bool paragraphs : {false, true}) {
            for (const char *change : {"wider", "narrower", "dragged wider", "dragged narrower", "maximize", "restore",
                     "zoom in", "zoom out", "layout switch", "font size", "font name"})
                // The top line part-way into a verse or a paragraph.
                for (const int scrolled : {9, 31})
                    QTest::addRow("%s, %s, %d lines down", paragraphs ? "paragraphs" : "lines", change, scrolled)
                        << paragraphs << change << scrolled;
        }
    }

    void topVerseStaysOnTop()
    {
        QFETCH(bool, paragraphs);
        QFETCH(QString, change);
        QFETCH(int, scrolled);
        // Stored before the window starts, so the first layout already has the wanted form and the
        // later change is the only one under test.
        setOption(QStringLiteral("Paragraphs"), paragraphs ? QStringLiteral("True") : QStringLiteral("False"));
        startShown();
        // Matches both "narrower" and "dragged narrower": these need the extra 4000 twips first,
        // to have something to give back.
        if (change.endsWith(QLatin1String("narrower")) || change == QLatin1String("restore"))
            widen(4000);
        if (change == QLatin1String("restore")) {
            m_window->showMaximized();
            QTRY_VERIFY(m_window->isMaximized());
        }
        // Away from the selected verse, and part-way into the chapter.
        m_window->ShowVerse(kPsalms, kPsalm, 40);
        scrollLines(scrolled);
        const int verse = LongPsalm::shownVerse(latin());
        // Being past 40 matters: if the top verse were still the selected one, merely showing the
        // selection again after the change would pass.
        QVERIFY2(verse > 40, qPrintable(QString::number(verse)));
        QCOMPARE(LongPsalm::shownVerse(english()), verse);
        // Both are kept because a change may show in just one of them: a larger font can leave the
        // pane's width alone and still alter the line count.
        const int width = latin()->width();
        const int lines = latin()->document()->lineCount();

        // The dragged rows cover the same 4000 twips as the single jump, but in 40 steps of 100
        // with a layout after each, so a small slip in keeping the verse would add up and show.
        if (change == QLatin1String("wider"))
            widen(4000);
        else if (change == QLatin1String("narrower"))
            widen(-4000);
        else if (change.startsWith(QLatin1String("dragged")))
            for (int step = 0; step < 40; ++step)
                widen(change.endsWith(QLatin1String("wider")) ? 100 : -100);
        else if (change == QLatin1String("maximize"))
            m_window->showMaximized();
        else if (change == QLatin1String("restore"))
            m_window->showNormal();
        else if (change == QLatin1String("zoom in"))
            child<QAction>("actZoomIn")->trigger();
        else if (change == QLatin1String("zoom out"))
            child<QAction>("actZoomOut")->trigger();
        else if (change == QLatin1String("layout switch"))
            applyOptions([](Options &o) { o.Paragraphs = !o.Paragraphs; });
        else if (change == QLatin1String("font size"))
            applyOptions([](Options &o) { o.FontSize += 4; });
        else if (change == QLatin1String("font name"))
            applyOptions([](Options &o) { o.FontName = QStringLiteral("Courier"); });

        // The change did rewrap the text.
        QTRY_VERIFY(latin()->width() != width || latin()->document()->lineCount() != lines);
        // The wait above ends at the first sign of rewrapping; whatever is still queued must run
        // before the top verse is read.
        QApplication::processEvents();
        QCOMPARE(LongPsalm::shownVerse(latin()), verse);
        QCOMPARE(LongPsalm::shownVerse(english()), verse);
    }

    // Typing the passage already shown, after scrolling away, brings it back.
    void typedPassageShownScrollsBack()
    {
        startShown();
        // The scrolling leaves the current passage at verse 40, so the dialog is asked for a place
        // that is no change at all. A shortcut that skips equal places would leave the panes where
        // they are.
        scrollLines(40);
        QVERIFY(LongPsalm::shownVerse(latin()) > 40);
        child<QAction>("mnuGoTo")->trigger();
        // Found after trigger() returns, so the test relies on the Go To dialog being open without
        // blocking the caller.
        auto *dialog = m_window->findChild<frmGoTo *>();
        QVERIFY(dialog);
        dialog->txtPassage()->setText(QStringLiteral("Ps 118:40"));
        dialog->accept();
        QCOMPARE(LongPsalm::shownVerse(latin()), 40);
        QCOMPARE(LongPsalm::shownVerse(english()), 40);
    }
};

QTEST_MAIN(TestPlace)
#include "tst_place.moc"
