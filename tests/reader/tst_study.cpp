/*
 * Drives the reading window with keys, clicks and pointer events, and reads the outcome off the
 * extra selections on the two text panes. The selections carry their kind as a property, so the
 * helpers can filter by kind and turn the covered text back into verse numbers; this relies on
 * generated texts that spell out chapter and verse. init() writes the data before each test, the
 * test sets any stored options and only then starts the window, and cleanup() closes it. The two
 * colour tests need no reading window: one calls the contrast formula, the other builds its own
 * pane.
 */
#include "DialogRecorder.h"
#include "Fixture.h"
#include "ReadingWindowTest.h"
#include "reader/FrmMain.h"
#include "reader/PaneMarks.h"
#include "reader/PaneTheme.h"
#include "reader/PaneVerses.h"
#include "settings/Themes.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

// Reading for study: the panes' colour themes, the learner's mode that hides
// the English, and the verse under the pointer marked in the other pane.
class TestStudy : public ReadingWindowTest
{
    Q_OBJECT

private:
    QPlainTextEdit *latin() { return child<QPlainTextEdit>("txtLatin"); }
    QPlainTextEdit *english() { return child<QPlainTextEdit>("txtEnglish"); }

    // A pane has a single list of extra selections for marks of different kinds, so the kind is
    // read from the property stored in each format.
    static QList<QTextEdit::ExtraSelection> marks(QPlainTextEdit *pane, PaneMarks::Kind kind)
    {
        QList<QTextEdit::ExtraSelection> found;
        for (const QTextEdit::ExtraSelection &s : pane->extraSelections()) {
            if (s.format.property(PaneMarks::kKindProperty).toInt() == kind)
                found << s;
        }
        return found;
    }

    // The verses whose words a pane's marks of the kind cover, read off the
    // generated text ("English c:v word", "Latin c:v verbum").
    static QList<int> markedVerses(QPlainTextEdit *pane, PaneMarks::Kind kind)
    {
        // The capture is the number after the colon: "English 1:7 word" gives 7. Marked text
        // without such a number gives an empty capture and so 0, which no expected list contains,
        // so a mark on the wrong words fails the comparison.
        static const QRegularExpression number(QStringLiteral("\\d+:(\\d+)"));
        QList<int> verses;
        for (const QTextEdit::ExtraSelection &s : marks(pane, kind))
            verses << number.match(s.cursor.selectedText()).captured(1).toInt();
        // Sorting makes the result independent of the order in which the marks were added, and
        // lets it compare directly with allBut(). Duplicates stay, so a verse marked twice is
        // noticed.
        std::sort(verses.begin(), verses.end());
        return verses;
    }

    // Where the words of the verse are drawn in the pane's viewport.
    static QPoint pointOn(QPlainTextEdit *pane, int verse)
    {
        const QString text = pane->toPlainText();
        // The space and word after the number keep verse 1 from matching "1:12 word". The verse
        // must be in the pane's current text.
        const qsizetype at = text.indexOf(QRegularExpression(QStringLiteral("\\d+:%1 (word|verbum)").arg(verse)));
        QTextCursor cursor(pane->document());
        // The match starts at the chapter number. With a one-digit chapter, two characters on is
        // the verse number: in "1:7 word" the cursor stands before the 7.
        cursor.setPosition(static_cast<int>(at) + 2);
        return pane->cursorRect(cursor).center();
    }

    // The event goes to the viewport, which is where a scroll area gets its mouse events, and at
    // is in viewport coordinates as pointOn() returns them. sendEvent() returns after the handlers
    // have run, so a test can compare the marks at once. The real pointer does not move.
    static void moveOver(QPlainTextEdit *pane, const QPoint &at)
    {
        QMouseEvent move(
            QEvent::MouseMove, at, pane->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pane->viewport(), &move);
    }

    // Because moveOver() leaves the real pointer where it is, no Leave event would follow from it;
    // it has to be sent by hand.
    static void leave(QPlainTextEdit *pane)
    {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(pane->viewport(), &leave);
    }

    // The verses expected to be still hidden in a chapter of count verses: allBut(12, {5}) is 1 to
    // 4 and 6 to 12, and allBut(12, {}) is the whole chapter.
    static QList<int> allBut(int count, const QList<int> &shown)
    {
        QList<int> verses;
        for (int v = 1; v <= count; ++v) {
            if (!shown.contains(v))
                verses << v;
        }
        return verses;
    }

    QAction *action(const char *name) { return child<QAction>(name); }

private Q_SLOTS:
    void init()
    {
        makeFixture();
        // Twelve verses in chapter 1 and eight in chapter 2: the different lengths show which
        // chapter's verses are hidden after moving on.
        m_data->writeGeneratedBook(QStringLiteral("Gn"), {12, 8});
    }

    void cleanup()
    {
        closeWindow();
        // Checked after closing, so a dialog shown while the window closes counts too. No test in
        // this class expects one.
        QVERIFY(m_dialogs->shown.isEmpty());
        m_dialogs.reset();
    }

    void contrastFormula()
    {
        // Black on white is the top of the scale, (1 + 0.05) / (0 + 0.05) = 21, and a colour on
        // itself the bottom, 1.
        QCOMPARE(Themes::contrast(0x000000, 0xffffff), 21.0);
        QCOMPARE(Themes::contrast(0x777777, 0x777777), 1.0);
        // #767676 on white is the well-known 4.54:1.
        QVERIFY(qAbs(Themes::contrast(0x767676, 0xffffff) - 4.54) < 0.01);
    }

    // The text stays legible on the page and on every mark drawn over it.
    void themeColoursAreLegible_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::newRow("Paper") << Themes::kPaper;
        QTest::newRow("Night") << Themes::kNight;
    }

    void themeColoursAreLegible()
    {
        QFETCH(QString, theme);
        QPlainTextEdit pane;
        pane.setPlainText(QStringLiteral("1 In principio creavit Deus caelum et terram.\n2 Terra autem erat inanis."));
        PaneTheme::apply(&pane, theme);
        PaneVerses verses(&pane);
        PaneMarks paneMarks(verses);
        // One mark of each kind, at different places, so that all three appear among the
        // selections below. In the text above, "principio" starts at offset 5 and has nine
        // letters.
        paneMarks.markVerse(1);
        paneMarks.markHover(2);
        paneMarks.markFound({{5, 9}});

        const QColor text = pane.palette().color(QPalette::Text);
        const QColor base = pane.palette().color(QPalette::Base);
        // rgb() has the alpha value in its top byte, while the theme's colours are plain 0xRRGGBB
        // numbers. The mask removes the alpha here and before each call to contrast().
        QCOMPARE(text.rgb() & 0xffffff, Themes::colours(theme)->text);
        QCOMPARE(base.rgb() & 0xffffff, Themes::colours(theme)->background);
        // The reading text is held to a ratio of 7 on the page and on each mark; selected text
        // only has to reach 4.5.
        QVERIFY(Themes::contrast(text.rgb() & 0xffffff, base.rgb() & 0xffffff) >= 7);
        const QColor selected = pane.palette().color(QPalette::HighlightedText);
        const QColor highlight = pane.palette().color(QPalette::Highlight);
        QVERIFY2(Themes::contrast(selected.rgb() & 0xffffff, highlight.rgb() & 0xffffff) >= 4.5, "selected text");

        QSet<int> kinds;
        for (const QTextEdit::ExtraSelection &s : pane.extraSelections()) {
            const QColor mark = s.format.background().color();
            const double ratio = Themes::contrast(text.rgb() & 0xffffff, mark.rgb() & 0xffffff);
            QVERIFY2(ratio >= 7, qPrintable(QStringLiteral("%1 on %2: %3").arg(text.name(), mark.name()).arg(ratio)));
            // A mark in the page's own colour would pass the contrast check and yet be invisible.
            QVERIFY(mark != base);
            kinds.insert(s.format.property(PaneMarks::kKindProperty).toInt());
        }
        // Without this the loop would also pass on an empty list. The set must hold exactly these
        // three kinds.
        QCOMPARE(kinds, (QSet<int> {PaneMarks::VerseMark, PaneMarks::HoverMark, PaneMarks::FoundWord}));
    }

    void themeIsStoredAndApplied_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("theme");
        QTest::newRow("Night") << "Night"
                               << "Night";
        QTest::newRow("Paper") << "Paper"
                               << "Paper";
        // A stored name that is no theme is read as "Desktop".
        QTest::newRow("no such theme") << "Neon"
                                       << "Desktop";
    }

    void themeIsStoredAndApplied()
    {
        QFETCH(QString, written);
        QFETCH(QString, theme);
        // Written before the start, because the window takes its options from the store when it
        // starts.
        setOption(QStringLiteral("Theme"), written);
        startShown();
        QCOMPARE(m_window->options().Theme, theme);
        const QColor desktop = QApplication::palette().color(QPalette::Base);
        for (QPlainTextEdit *pane : {latin(), english()}) {
            const QColor base = pane->palette().color(QPalette::Base);
            // Where the theme has no colours of its own, as in the Desktop row, the pane must show
            // the application's palette.
            if (const auto colours = Themes::colours(theme))
                QCOMPARE(base.rgb() & 0xffffff, colours->background);
            else
                QCOMPARE(base, desktop);
        }
        // Back to the desktop's palette.
        m_window->options().Theme = Themes::kDesktop;
        // Changing the field alone does not repaint the open panes; UpdateOpts() applies it.
        m_window->UpdateOpts();
        QCOMPARE(latin()->palette().color(QPalette::Base), desktop);
        QCOMPARE(english()->palette().color(QPalette::Text), QApplication::palette().color(QPalette::Text));
        // Puts the row's theme back so that exit() has something other than the desktop to store.
        // In the "Neon" row the stored name ends up as "Desktop", so the unknown name is replaced.
        m_window->options().Theme = theme;
        exit();
        QCOMPARE(stored(QStringLiteral("Theme")), theme);
    }

    void hideEnglishMenuAndKey()
    {
        startShown();
        QAction *hide = action("mnuHideEnglish");
        QCOMPARE(hide->text(), QStringLiteral("Hide the &English"));
        QCOMPARE(hide->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
        QVERIFY(child<QMenu>("mnuOpt")->actions().contains(hide));
        QVERIFY(child<QMenu>("mnuOpt")->actions().contains(action("mnuShowAll")));
        QCOMPARE(action("mnuShowAll")->text(), QStringLiteral("Show &all"));
        // While nothing is hidden there is nothing to show, so the action is disabled until Ctrl+E
        // turns the mode on.
        QVERIFY(!action("mnuShowAll")->isEnabled());
        QVERIFY(markedVerses(english(), PaneMarks::Veil).isEmpty());

        QTest::keySequence(m_window, QKeySequence(QStringLiteral("Ctrl+E")));
        QVERIFY(hide->isChecked());
        QVERIFY(action("mnuShowAll")->isEnabled());
        QCOMPARE(markedVerses(english(), PaneMarks::Veil), allBut(12, {}));
        // The Latin and the verse numbers stay.
        QVERIFY(marks(latin(), PaneMarks::Veil).isEmpty());
        // The veil begins at the word "English", after the verse number. It hides by drawing the
        // letters fully transparent, so the text stays in the document and selectedText() can
        // still read it.
        for (const QTextEdit::ExtraSelection &s : marks(english(), PaneMarks::Veil)) {
            QVERIFY(s.cursor.selectedText().startsWith(QLatin1String("English")));
            QCOMPARE(s.format.foreground().color().alpha(), 0);
        }

        // Leaving stores the mode, and the second start must veil the chapter without a key press.
        // Ctrl+E then works as a toggle and takes the veil off.
        exit();
        QCOMPARE(stored(QStringLiteral("HideEnglish")), QStringLiteral("True"));
        startShown();
        QVERIFY(action("mnuHideEnglish")->isChecked());
        QCOMPARE(markedVerses(english(), PaneMarks::Veil), allBut(12, {}));
        QTest::keySequence(m_window, QKeySequence(QStringLiteral("Ctrl+E")));
        QVERIFY(markedVerses(english(), PaneMarks::Veil).isEmpty());
    }

    void versesAreRevealed_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QList<int>>("shown");
        // Space acts on the verse selected below, 5. The pointer rows use 7, which is not
        // selected, so they show that the verse under the pointer counts and not the selection.
        QTest::newRow("Space on the selected verse") << "Space" << QList<int> {5};
        QTest::newRow("click on the English") << "click English" << QList<int> {7};
        QTest::newRow("click on the Latin") << "click Latin" << QList<int> {7};
        QTest::newRow("pointer over the English") << "hover" << QList<int> {7};
        QTest::newRow("Show all") << "Show all" << QList<int> {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    }

    void versesAreRevealed()
    {
        QFETCH(QString, how);
        QFETCH(QList<int>, shown);
        setOption(QStringLiteral("HideEnglish"), QStringLiteral("True"));
        startShown();
        m_window->ShowVerse(1, 1, 5);
        if (how == QLatin1String("Space")) {
            latin()->setFocus();
            // The key goes to the Latin pane, although the verse is revealed in the English one.
            QTest::keyClick(latin(), Qt::Key_Space);
        } else if (how.startsWith(QLatin1String("click"))) {
            QPlainTextEdit *pane = how.endsWith(QLatin1String("Latin")) ? latin() : english();
            QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier, pointOn(pane, 7));
        } else if (how == QLatin1String("hover")) {
            moveOver(english(), pointOn(english(), 7));
        } else {
            action("mnuShowAll")->trigger();
        }
        QCOMPARE(markedVerses(english(), PaneMarks::Veil), allBut(12, shown));

        // Revealing by pointer ends when the pointer leaves, while a verse revealed by key, click
        // or menu stays until the chapter changes.
        if (how == QLatin1String("hover")) {
            // Only while the pointer is there.
            leave(english());
            QCOMPARE(markedVerses(english(), PaneMarks::Veil), allBut(12, {}));
        } else {
            // Another verse of the chapter keeps what was revealed, the next chapter is hidden again.
            m_window->ShowVerse(1, 1, 9);
            QCOMPARE(markedVerses(english(), PaneMarks::Veil), allBut(12, shown));
            // Moves on to chapter 2, where all eight verses must be veiled, even after "Show all"
            // in chapter 1.
            child<QAction>("actForward")->trigger();
            QCOMPARE(markedVerses(english(), PaneMarks::Veil), allBut(8, {}));
        }
    }

    // Without the learner's mode Space is the pane's own.
    void spaceRevealsNothingWhenShown()
    {
        startShown();
        latin()->setFocus();
        QTest::keyClick(latin(), Qt::Key_Space);
        QVERIFY(markedVerses(english(), PaneMarks::Veil).isEmpty());
    }

    void pointerMarksTheVerseInTheOtherPane_data()
    {
        QTest::addColumn<QString>("over");
        QTest::newRow("over the Latin") << "latin";
        QTest::newRow("over the English") << "english";
    }

    void pointerMarksTheVerseInTheOtherPane()
    {
        QFETCH(QString, over);
        startShown();
        // Verse 2 is selected so that its mark can be compared with the pointer's mark on other
        // verses.
        m_window->ShowVerse(1, 1, 2);
        QPlainTextEdit *pane = over == QLatin1String("latin") ? latin() : english();
        QPlainTextEdit *other = pane == latin() ? english() : latin();

        moveOver(pane, pointOn(pane, 6));
        QCOMPARE(markedVerses(other, PaneMarks::HoverMark), QList<int> {6});
        QVERIFY(marks(pane, PaneMarks::HoverMark).isEmpty());
        // Lighter than the selected verse's mark, and another colour.
        const QColor base = other->palette().color(QPalette::Base);
        // first() needs a non-empty list; the comparison above has already found the hover mark on
        // verse 6.
        const QColor hover = marks(other, PaneMarks::HoverMark).first().format.background().color();
        const QColor selected = marks(other, PaneMarks::VerseMark).first().format.background().color();
        QVERIFY(hover != base && hover != selected);
        // The distance from the page's lightness is compared, not the lightness itself, so the
        // check holds on light and dark pages alike. On a page of 255, a hover mark of 240 (15
        // away) passes beside a selected mark of 210 (45 away).
        QVERIFY(std::abs(hover.lightness() - base.lightness()) < std::abs(selected.lightness() - base.lightness()));

        // The list must be exactly {9}, so the mark on verse 6 has to go when the pointer moves
        // on.
        moveOver(pane, pointOn(pane, 9));
        QCOMPARE(markedVerses(other, PaneMarks::HoverMark), QList<int> {9});
        // The selected verse keeps its own mark.
        moveOver(pane, pointOn(pane, 2));
        QVERIFY(marks(other, PaneMarks::HoverMark).isEmpty());
        QCOMPARE(markedVerses(other, PaneMarks::VerseMark), QList<int> {2});
        // Verse 4 is not selected, so there is a pointer mark again for the Leave event to remove.
        moveOver(pane, pointOn(pane, 4));
        leave(pane);
        QVERIFY(marks(other, PaneMarks::HoverMark).isEmpty());
    }
};

// The .moc file is included below because a class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_MAIN(TestStudy)
#include "tst_study.moc"
