/*
 * Opens the options dialog from the reading window's menu, works its controls by object name and
 * checks what reaches the options in memory, the panes, the menus and the stored settings. A test
 * writes the settings it needs before startProgram, then calls open, clicks, and leaves by Apply,
 * OK or Cancel. Questions and font choices are answered from queues that must be filled before the
 * click that asks. The functions ending in _data supply the rows for the test of the same name.
 */
#include "FontChooserRecorder.h"
#include "OptionsDescribe.h"
#include "ReadingWindowTest.h"
#include "lists/ReferenceList.h"
#include "options/FrmOptions.h"
#include "reader/ProgramWindows.h"
#include "settings/SettingsStore.h"
#include "store/BookFiles.h"
#include "xref/FrmXRef.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

// The options dialog opened from the reading window's menu and driven as a
// reader would, on a small fixture text.
class TestFrmOptions : public ReadingWindowTest
{
    Q_OBJECT

private:
    // Answers for the font chooser with the choices queued in it and keeps what the dialog passed
    // in asked. While it is reset, the real chooser opens.
    std::unique_ptr<FontChooserRecorder> m_fonts;

    // Asking is enough to make the dialog: after startProgram there is none yet, but callers here
    // get a hidden one without opening it. A test that counts dialogs must therefore not call this
    // first.
    frmOptions *dialog() { return &m_windows->options(); }

    // Gives null for an unknown name, and callers use the result unchecked.
    QAction *action(const char *name) { return m_window->findChild<QAction *>(QLatin1String(name)); }

    // "&Options..." as the reader chooses it.
    frmOptions &open()
    {
        // The call returns while the dialog is still up, although it is application modal, so the
        // test goes on clicking in the same function.
        action("mnuOptions")->trigger();
        frmOptions *d = dialog();
        // Ends the whole run instead of failing one test, so callers can use the returned
        // reference without a check of their own.
        if (!d || !d->isVisible())
            qFatal("the options dialog did not open");
        return *d;
    }

    // The default type covers push buttons, check boxes and option buttons; labels, combo boxes
    // and the tab widget need their type named. A control of another type counts as not found and
    // ends the run.
    template<typename T = QAbstractButton> T *control(const char *name)
    {
        T *widget = dialog()->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }

    // Works on hidden buttons and on tabs that are not in front, but does nothing on a disabled
    // button. A test that relies on a click must have the control enabled first.
    void click(const char *name) { control(name)->click(); }
    bool checked(const char *name) { return control(name)->isChecked(); }
    // Also false when a parent of the control is disabled.
    bool enabled(const char *name) { return control(name)->isEnabled(); }
    QString label(const char *name) { return control<QLabel>(name)->text(); }
    bool applyEnabled() { return enabled("cmdApply"); }

    QTabWidget *tabs() { return control<QTabWidget>("tabOpts"); }
    QString tabInFront() { return tabs()->tabText(tabs()->currentIndex()); }

    // The bookmarks window comes from the program's windows, the cross references from the
    // children of the reading window. No value is needed at the end, since qFatal does not return.
    QWidget *toolWindow(const QString &name)
    {
        if (name == QLatin1String("frmBookmarks"))
            return &m_windows->bookmarks();
        if (name == QLatin1String("frmXRef"))
            return m_window->findChild<frmXRef *>();
        qFatal("no tool window %s", qPrintable(name));
    }

    QStringList history() { return m_window->findChild<ReferenceList *>(QStringLiteral("lstHistory"))->entries(); }
    QPlainTextEdit *latin() { return m_window->findChild<QPlainTextEdit *>(QStringLiteral("txtLatin")); }
    // A reference to the live options, so a check sees a change as soon as Apply has made it, with
    // no reading of the store.
    Options &options() { return m_window->options(); }

    // Shows Ex 1:5 and empties the history, so a new entry tells that the
    // passage was shown again.
    void showPassageWithEmptyHistory()
    {
        // Showing a passage adds a history entry, so the clearing has to come second.
        m_window->ShowVerse(2, 1, 5);
        m_window->clearHistory();
    }

private Q_SLOTS:
    // Runs before each test and before each of its data rows, so no row sees the files or settings
    // of another.
    void init()
    {
        makeFixture();
        // The first verse carries a j, a v and a ligature. Its opening words therefore show which
        // distinctions the Latin pane keeps.
        m_data->writeBook(QStringLiteral("Gn"),
            {QStringLiteral("1:1 In principio jam vivus c\u00e6lum"), QStringLiteral("1:2 Terra autem"),
                QStringLiteral("2:1 Igitur perfecti sunt")},
            {QStringLiteral("1:1 In the beginning"), QStringLiteral("1:2 And the earth"),
                QStringLiteral("2:1 So the heavens")});
        // Exodus has to reach 1:5 and 2:3, the passages the tests show.
        m_data->writeGeneratedBook(QStringLiteral("Ex"), {30, 12});
        m_fonts = std::make_unique<FontChooserRecorder>();
    }

    // Runs after a failed test too. The window goes first, while the recorders are still there to
    // take anything it asks on closing.
    void cleanup()
    {
        closeWindow();
        m_fonts.reset();
        m_dialogs.reset();
    }

    void dialogAsDesigned()
    {
        startProgram();
        frmOptions *d = dialog();
        QVERIFY(d);
        QVERIFY(!d->isVisible());
        QVERIFY(d->isWindow());
        // windowHandle is null until a widget has a native window, so the dialog must have one
        // before it is first shown; otherwise this line would dereference null.
        QCOMPARE(d->windowHandle()->transientParent(), m_window->windowHandle());

        open();
        QCOMPARE(d->windowTitle(), QStringLiteral("Options"));
        QCOMPARE(d->windowModality(), Qt::ApplicationModal);
        QCOMPARE(QApplication::activeModalWidget(), d);
        QVERIFY(!(d->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // Equal limits mean that the reader cannot resize the dialog.
        QCOMPARE(d->minimumSize(), d->maximumSize());

        // The designed outer rectangle stands in the middle of the screen.
        const double perPixel = 1440.0 / d->logicalDpiX();
        // The designed size is in units of 1440 to the inch. At 96 dots per inch that is 15 units
        // to a pixel, so 6000 units would make 400 pixels.
        const QSize outer(qRound(frmOptions::kOuterWidth / perPixel), qRound(frmOptions::kOuterHeight / perPixel));
        // pos gives the corner of the window frame, so it is paired with the outer size and not
        // with size(), which leaves the frame out.
        const QPoint centre = QRect(d->pos(), outer).center();
        const QPoint screenCentre = d->screen()->availableGeometry().center();
        // Two pixels, across and down together, allow for the rounding of the size and of both
        // centres. A failure prints the centre that was found.
        QVERIFY2((centre - screenCentre).manhattanLength() <= 2,
            qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));

        QCOMPARE(tabs()->count(), 4);
        QCOMPARE(tabs()->tabText(0), QStringLiteral("Formatting"));
        QCOMPARE(tabs()->tabText(1), QStringLiteral("Latin style"));
        QCOMPARE(tabs()->tabText(2), QStringLiteral("Miscellaneous"));
        QCOMPARE(tabs()->tabText(3), QStringLiteral("Layout"));
        // The second tab is in front at first, not the first one.
        QCOMPARE(tabInFront(), QStringLiteral("Latin style"));

        QVERIFY(control<QPushButton>("cmdOK")->isDefault());
        // isHidden tells whether the box itself was hidden, whichever tab is in front. The hidden
        // box still holds its mark and takes clicks, which other tests rely on.
        QVERIFY(control("chkSpell")->isHidden());
        QVERIFY(!control("chkIJ")->isHidden());
        QVERIFY(!applyEnabled());
    }

    // Each control with its caption, in its frame of the control array
    // fraBlah, on its tab; -1 for the buttons below the tabs.
    void controlsAndCaptions_data()
    {
        // Captions are compared with their ampersands, so a moved shortcut letter fails the row as
        // well as a changed word.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("frame");
        QTest::newRow("lblBlah") << "lblBlah"
                                 << "pt" << 0;
        QTest::newRow("cmdChangeFont") << "cmdChangeFont"
                                       << "C&hange..." << 0;
        QTest::newRow("optVerseNew") << "optVerseNew"
                                     << "Display each verse on a &new line" << 1;
        QTest::newRow("optVerseCts") << "optVerseCts"
                                     << "Display verses as &continuous text broken into paragraphs" << 1;
        QTest::newRow("chkPoetry") << "chkPoetry"
                                   << "Break lines of &poetry" << 1;
        QTest::newRow("optMiss") << "optMiss"
                                 << "Similar to &Missals and Breviaries up to the mid 20th century" << 2;
        QTest::newRow("optVulg") << "optVulg"
                                 << "Similar to most &printed Vulgates" << 2;
        QTest::newRow("optClass") << "optClass"
                                  << "Similar to modern scholarly &classical texts" << 2;
        QTest::newRow("optRules") << "optRules"
                                  << "According to the following &rules:" << 2;
        QTest::newRow("chkIJ") << "chkIJ"
                               << "Differentiate between &i and j" << 2;
        QTest::newRow("chkUV") << "chkUV"
                               << "Differentiate between &u and v" << 2;
        QTest::newRow("chkAE") << "chkAE"
                               << QStringLiteral("Differentiate between \u00e6 and &a\u00eb, and \u0153 and o\u00eb")
                               << 2;
        QTest::newRow("chkSpell") << "chkSpell" << QStringLiteral("Use medi\u00e6val &spellings") << 2;
        QTest::newRow("chkSaveHist") << "chkSaveHist"
                                     << "Save &History list when quitting the program" << 3;
        QTest::newRow("cmdClearHist") << "cmdClearHist"
                                      << "Clear History &Now" << 3;
        QTest::newRow("chkSaveLoc") << "chkSaveLoc"
                                    << "Save current &location when quitting the program" << 3;
        QTest::newRow("chkShowBM") << "chkShowBM"
                                   << "Show &bookmarks" << 4;
        QTest::newRow("chkShowXRef") << "chkShowXRef"
                                     << "Show &cross references" << 4;
        QTest::newRow("cmdDelXRef") << "cmdDelXRef"
                                    << "&Delete all cross references" << 4;
        QTest::newRow("lblPsalms") << "lblPsalms"
                                   << "Psalm numbers I type are:" << 5;
        QTest::newRow("optPsalmsVulgate") << "optPsalmsVulgate"
                                          << "&Vulgate" << 5;
        QTest::newRow("optPsalmsHebrew") << "optPsalmsHebrew"
                                         << "H&ebrew (modern Bibles)" << 5;
        QTest::newRow("cmdOK") << "cmdOK"
                               << "OK" << -1;
        QTest::newRow("cmdCancel") << "cmdCancel"
                                   << "Cancel" << -1;
        QTest::newRow("cmdApply") << "cmdApply"
                                  << "Apply" << -1;
    }

    void controlsAndCaptions()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(int, frame);
        startProgram();
        // Looked up directly and not through control, so a missing control fails its own row and
        // leaves the rest of the run going.
        QWidget *w = dialog()->findChild<QWidget *>(name);
        QVERIFY(w);
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            QCOMPARE(button->text(), caption);
        else
            QCOMPARE(qobject_cast<QLabel *>(w)->text(), caption);

        // Climbs from the control to its nearest group box and ends with null when there is none
        // up to the dialog.
        QGroupBox *frameBox = nullptr;
        for (QWidget *p = w->parentWidget(); p && !frameBox; p = p->parentWidget())
            frameBox = qobject_cast<QGroupBox *>(p);
        // A button below the tabs must be outside the tab widget as well as outside every frame.
        if (frame < 0) {
            QVERIFY(!frameBox);
            QVERIFY(!tabs()->isAncestorOf(w));
            return;
        }
        QVERIFY(frameBox);
        // All the frames share one object name, so only the index property tells them apart.
        QCOMPARE(frameBox->objectName(), QStringLiteral("fraBlah"));
        QCOMPARE(frameBox->property("index").toInt(), frame);
    }

    void framesOnTheirTabs_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tab");
        QTest::newRow("0") << 0 << "Font"
                           << "Formatting";
        QTest::newRow("1") << 1 << "Paragraphs"
                           << "Formatting";
        QTest::newRow("2") << 2 << "Latin style"
                           << "Latin style";
        QTest::newRow("3") << 3 << "History"
                           << "Miscellaneous";
        QTest::newRow("4") << 4 << "Bookmarks and cross references"
                           << "Miscellaneous";
        QTest::newRow("5") << 5 << "Psalms"
                           << "Miscellaneous";
    }

    void framesOnTheirTabs()
    {
        QFETCH(int, index);
        QFETCH(QString, caption);
        QFETCH(QString, tab);
        startProgram();
        QGroupBox *frame = nullptr;
        const QList<QGroupBox *> frames = dialog()->findChildren<QGroupBox *>(QStringLiteral("fraBlah"));
        // Six frames match the six rows, so a frame added to the dialog fails here until it has a
        // row of its own.
        QCOMPARE(frames.size(), 6);
        for (QGroupBox *f : frames) {
            if (f->property("index").toInt() == index)
                frame = f;
        }
        QVERIFY(frame);
        QCOMPARE(frame->title(), caption);
        // Stays at -1 if no page holds the frame. isAncestorOf finds the frame at any depth, so
        // layouts or widgets between page and frame do not matter.
        int page = -1;
        for (int i = 0; i < tabs()->count(); ++i) {
            if (tabs()->widget(i)->isAncestorOf(frame))
                page = i;
        }
        QVERIFY(page >= 0);
        QCOMPARE(tabs()->tabText(page), tab);
    }

    // Many of the values differ from what a fresh start shows, such as Tahoma 8, verses on new
    // lines and the missal style, so a control that was never filled stands out.
    void openingFillsTheControlsFromTheOptions()
    {
        setOption("FontName", "Gentium");
        setOption("FontSize", "13");
        setOption("Paragraphs", "True");
        setOption("Poetry", "False");
        setOption("Style", "4");
        setOption("IJ", "False");
        setOption("UV", "True");
        setOption("AE", "False");
        setOption("Spelling", "True");
        setOption("SaveHistory", "False");
        setOption("SaveLoc", "False");
        setOption("ShowBM", "False");
        setOption("ShowXRef", "True");
        startProgram();
        open();
        QCOMPARE(label("lblFontName"), QStringLiteral("Gentium"));
        QCOMPARE(label("lblFontSize"), QStringLiteral("13"));
        QVERIFY(checked("optVerseCts"));
        QVERIFY(!checked("optVerseNew"));
        QVERIFY(!checked("chkPoetry"));
        // The poetry box can be used only with continuous text, which Paragraphs set to True
        // selects.
        QVERIFY(enabled("chkPoetry"));
        QVERIFY(checked("optRules"));
        QVERIFY(!checked("chkIJ"));
        QVERIFY(checked("chkUV"));
        QVERIFY(!checked("chkAE"));
        QVERIFY(checked("chkSpell"));
        // Style 4 stands for the reader's own rules, the one style that leaves these boxes
        // enabled.
        QVERIFY(enabled("chkIJ") && enabled("chkUV") && enabled("chkAE"));
        QVERIFY(!checked("chkSaveHist"));
        QVERIFY(!checked("chkSaveLoc"));
        QVERIFY(!checked("chkShowBM"));
        QVERIFY(checked("chkShowXRef"));
        // Filling the controls must not count as a change by the reader.
        QVERIFY(!applyEnabled());
    }

    void psalmNumbersFilledAndApplied()
    {
        setOption("PsalmNumbers", "Hebrew");
        startProgram();
        open();
        QVERIFY(checked("optPsalmsHebrew"));
        QVERIFY(!checked("optPsalmsVulgate"));
        // Both directions are tried, so an OK that always stored the same value would fail one of
        // them.
        click("optPsalmsVulgate");
        QVERIFY(applyEnabled());
        click("cmdOK");
        QCOMPARE(options().PsalmNumbers, QStringLiteral("Vulgate"));

        open();
        click("optPsalmsHebrew");
        click("cmdOK");
        QCOMPARE(options().PsalmNumbers, QStringLiteral("Hebrew"));
    }

    // A value the store cannot hold reads as the default.
    void unknownPsalmNumbersReadAsVulgate()
    {
        setOption("PsalmNumbers", "Greek");
        startProgram();
        open();
        QVERIFY(checked("optPsalmsVulgate"));
        // The option itself reads Vulgate, not just the button, so the unknown word is already
        // gone before the dialog is filled.
        QCOMPARE(options().PsalmNumbers, QStringLiteral("Vulgate"));
    }

    // A hand-edited store: the dialog shows the stored distinctions, not the
    // style's preset, and OK keeps them.
    void citationFilledAndApplied()
    {
        setOption("CiteAs", "Latin");
        startProgram();
        open();
        auto *cite = control<QComboBox>("cmbCiteAs");
        QCOMPARE(cite->currentText(), QStringLiteral("Joannes 3:16 (the Latin name)"));
        // The buddy is the control that gets the focus from the label's shortcut key.
        QCOMPARE(control<QLabel>("lblCiteAs")->buddy(), cite);
        // setCurrentIndex does not emit activated, so the dialog is not told of a choice by the
        // reader. OK still takes what the box shows.
        cite->setCurrentIndex(1);
        click("cmdOK");
        QCOMPARE(options().CiteAsForm, CiteAs::Douay);
    }

    // The preset of style 2 is i/j off and u/v on, and the store here holds the reverse. Filling
    // the dialog must select optVulg without running what a click on it does, or the stored marks
    // would be lost.
    void handEditedStyleIsKept()
    {
        setOption("Style", "2");
        setOption("IJ", "True");
        setOption("UV", "False");
        startProgram();
        open();
        // Of the four buttons only optVulg may be on; qstrcmp gives 0 for equal names.
        for (const char *name : {"optMiss", "optVulg", "optClass", "optRules"})
            QCOMPARE(checked(name), qstrcmp(name, "optVulg") == 0);
        QVERIFY(checked("chkIJ"));
        QVERIFY(!checked("chkUV"));
        // Disabled boxes still show their stored marks, and OK reads them all the same.
        QVERIFY(!enabled("chkIJ"));
        QVERIFY(!enabled("chkUV"));
        click("cmdOK");
        QVERIFY(!dialog()->isVisible());
        QCOMPARE(options().Style, 2);
        QVERIFY(options().IJ);
        QVERIFY(!options().UV);
    }

    // The style buttons from a state where the marks match no preset.
    void styleButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("IJ");
        QTest::addColumn<bool>("UV");
        QTest::addColumn<bool>("AE");
        QTest::addColumn<bool>("Spelling");
        QTest::addColumn<bool>("boxesEnabled");
        // In the order IJ, UV, AE, Spelling the test starts from off, on, off, on. The missals
        // turn on IJ and AE, the printed Vulgates turn off Spelling, and the classical style turns
        // off UV and Spelling, so each preset changes at least one box.
        QTest::newRow("missals") << "optMiss" << true << true << true << true << false;
        QTest::newRow("printed Vulgates") << "optVulg" << false << true << false << false << false;
        QTest::newRow("classical") << "optClass" << false << false << false << false << false;
        // The expected marks equal the starting ones, because this button enables the boxes and
        // sets none of them.
        QTest::newRow("rules keep the marks") << "optRules" << false << true << false << true << true;
    }

    void styleButtons()
    {
        QFETCH(QString, button);
        QFETCH(bool, IJ);
        QFETCH(bool, UV);
        QFETCH(bool, AE);
        QFETCH(bool, Spelling);
        QFETCH(bool, boxesEnabled);
        setOption("Style", "4");
        setOption("IJ", "False");
        setOption("UV", "True");
        setOption("AE", "False");
        setOption("Spelling", "True");
        startProgram();
        open();
        click(qPrintable(button));
        // The button is checked as well as the boxes, since setting the boxes must not move the
        // choice to another style.
        QVERIFY(checked(qPrintable(button)));
        QCOMPARE(checked("chkIJ"), IJ);
        QCOMPARE(checked("chkUV"), UV);
        QCOMPARE(checked("chkAE"), AE);
        QCOMPARE(checked("chkSpell"), Spelling);
        for (const char *box : {"chkIJ", "chkUV", "chkAE", "chkSpell"})
            QCOMPARE(enabled(box), boxesEnabled);
        // In the row for optRules the button was on already, so the click changes no state. Apply
        // comes on all the same, which ties it to the click and not to a change.
        QVERIFY(applyEnabled());
        // Nothing reaches the options before Apply.
        QCOMPARE(options().Style, 4);
        QVERIFY(!options().IJ);
    }

    void printedVulgatesApplied()
    {
        startProgram();
        // A fresh start uses the missal style, which keeps the j, the v and the ligature as the
        // file has them.
        QVERIFY(latin()->toPlainText().startsWith(QStringLiteral("1 In principio jam vivus c\u00e6lum")));
        open();
        click("optVulg");
        click("cmdApply");
        QCOMPARE(options().Style, 2);
        QVERIFY(!options().IJ);
        QVERIFY(options().UV);
        QVERIFY(!options().AE);
        QVERIFY(!options().Spelling);
        // Apply switches itself off once its changes are in the options, and the dialog stays
        // open.
        QVERIFY(!applyEnabled());
        QVERIFY(dialog()->isVisible());
        // Shown again with the new style at once.
        QVERIFY(latin()->toPlainText().startsWith(QStringLiteral("1 In principio iam vivus caelum")));
        // The dialog never writes the store; the exit does.
        QCOMPARE(stored("Style"), QStringLiteral("<absent>"));
        // The options are written when the reading window closes: the style as a number, the
        // distinctions as the words True and False.
        click("cmdOK");
        m_window->close();
        QCOMPARE(stored("Style"), QStringLiteral("2"));
        QCOMPARE(stored("IJ"), QStringLiteral("False"));
    }

    void coloursChosenOnTheLayoutTab()
    {
        startProgram();
        open();
        auto *colours = control<QComboBox>("cmbTheme");
        QCOMPARE(colours->currentText(), QStringLiteral("Desktop"));
        QCOMPARE(colours->count(), 3);
        QCOMPARE(colours->itemText(1), QStringLiteral("Paper"));
        // Changing the index from code does not emit activated, so the next line emits it as a
        // choice by the reader would. That signal has to turn Apply on.
        colours->setCurrentIndex(2);
        Q_EMIT colours->activated(2);
        QVERIFY(applyEnabled());
        // The choice waits in the combo box; the option and the window keep the old colours until
        // Apply.
        QCOMPARE(options().Theme, QStringLiteral("Desktop"));
        click("cmdApply");
        QCOMPARE(options().Theme, QStringLiteral("Night"));
        // Lightness runs from 0 to 255. A value below 60 asks for a dark background without fixing
        // the exact colour.
        QVERIFY(latin()->palette().color(QPalette::Base).lightness() < 60);
        click("cmdOK");
        m_window->close();
        QCOMPARE(stored("Theme"), QStringLiteral("Night"));
    }

    void versesSideBySideOnTheLayoutTab()
    {
        startProgram();
        open();
        auto *aligned = control<QCheckBox>("chkAligned");
        QCOMPARE(aligned->text(), QStringLiteral("&Verses side by side"));
        QVERIFY(!aligned->isChecked());
        click("chkAligned");
        QVERIFY(applyEnabled());
        QVERIFY(!options().Aligned);
        click("cmdApply");
        QVERIFY(options().Aligned);
        // The side-by-side view takes the place of the Latin pane at once, while the dialog is
        // still open.
        QVERIFY(!latin()->isVisible());
        QVERIFY(m_window->findChild<QWidget *>(QStringLiteral("txtAligned"))->isVisible());
        // The second click turns the setting off again, and OK has to bring the Latin pane back.
        // The exit then writes False, not just leaves the key out.
        click("chkAligned");
        click("cmdOK");
        QVERIFY(latin()->isVisible());
        m_window->close();
        QCOMPARE(stored("Aligned"), QStringLiteral("False"));
    }

    void rulesEnableTheBoxesWithTheirMarks()
    {
        startProgram();
        open();
        // The classical style clears the four boxes, so going on to the rules starts from known
        // marks: enabled and all off.
        click("optClass");
        click("optRules");
        for (const char *box : {"chkIJ", "chkUV", "chkAE", "chkSpell"}) {
            QVERIFY(enabled(box));
            QVERIFY(!checked(box));
        }
        // Gives i/j off, u/v on, and the other two off. These are the marks of the printed
        // Vulgates, so the pane reads the same, but the style stays 4.
        click("chkUV");
        click("cmdApply");
        QCOMPARE(options().Style, 4);
        QVERIFY(!options().IJ);
        QVERIFY(options().UV);
        QVERIFY(!options().AE);
        QVERIFY(!options().Spelling);
        QVERIFY(latin()->toPlainText().startsWith(QStringLiteral("1 In principio iam vivus caelum")));
    }

    // The poetry mark has no effect while verses stand on new lines, but it must survive, so that
    // going back to continuous text finds it as it was.
    void poetryBoxDisabledButKept()
    {
        setOption("Paragraphs", "True");
        setOption("Poetry", "True");
        startProgram();
        open();
        QVERIFY(enabled("chkPoetry"));
        click("optVerseNew");
        QVERIFY(!enabled("chkPoetry"));
        QVERIFY(checked("chkPoetry"));
        QVERIFY(applyEnabled());
        click("cmdApply");
        // The disabled box is applied with its mark: Paragraphs goes off while Poetry stays on.
        QVERIFY(!options().Paragraphs);
        QVERIFY(options().Poetry);
        click("optVerseCts");
        QVERIFY(enabled("chkPoetry"));
        QVERIFY(checked("chkPoetry"));
    }

    // Every check box and option button enables Apply; the two immediate
    // actions do not.
    void touchingEnablesApply_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("enablesApply");
        for (const char *name : {"chkPoetry", "chkIJ", "chkUV", "chkAE", "chkSpell", "chkSaveHist", "chkSaveLoc",
                 "chkShowBM", "chkShowXRef", "optVerseNew", "optVerseCts", "optMiss", "optVulg", "optClass", "optRules",
                 "cmdChangeFont"})
            QTest::newRow(name) << name << true;
        // The other immediate action, cmdDelXRef, has its Apply check in deleteAllCrossReferences.
        QTest::newRow("cmdClearHist") << "cmdClearHist" << false;
    }

    void touchingEnablesApply()
    {
        QFETCH(QString, name);
        QFETCH(bool, enablesApply);
        // Continuous text enables the poetry box. Without this and the style below, clicks on the
        // disabled boxes would do nothing and their rows would fail.
        setOption("Paragraphs", "True");
        setOption("Style", "4"); // every box enabled
        startProgram();
        open();
        QVERIFY(!applyEnabled());
        QVERIFY(enabled(qPrintable(name)));
        // No font and no answer is queued for the rows that open a chooser or a question, since
        // only the state of Apply counts here.
        click(qPrintable(name));
        QCOMPARE(applyEnabled(), enablesApply);
    }

    // Cancel, Escape and the close box leave without applying; the next
    // opening fills the controls from the options again.
    void leavingWithoutApplyingChangesNothing_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("close box") << "close box";
    }

    void leavingWithoutApplyingChangesNothing()
    {
        QFETCH(QString, way);
        startProgram();
        // With the history empty, a single new entry would give away that leaving had shown the
        // passage again.
        showPassageWithEmptyHistory();
        const QString before = describe(options());
        const QFont paneFont = latin()->font();
        frmOptions &d = open();
        // Changes one or more controls on three tabs, so a value applied by mistake shows up in
        // the description of the options.
        click("optClass");
        click("optVerseCts");
        click("chkSaveHist");
        click("chkShowXRef");
        m_fonts->queueChoice(QStringLiteral("Courier"), 14);
        click("cmdChangeFont");
        // Proves that the chosen font had reached the dialog, so that the later checks really test
        // its being dropped.
        QCOMPARE(label("lblFontSize"), QStringLiteral("14"));

        if (way == QLatin1String("Cancel"))
            click("cmdCancel");
        else if (way == QLatin1String("Escape"))
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            d.close();
        QVERIFY(!d.isVisible());
        QCOMPARE(describe(options()), before);
        QVERIFY(history().isEmpty()); // not shown again
        QCOMPARE(latin()->font(), paneFont);

        // The dialog is the same object as before, so its controls still hold the abandoned
        // changes until opening fills them again.
        open();
        QVERIFY(checked("optMiss"));
        QVERIFY(checked("optVerseNew"));
        QVERIFY(checked("chkSaveHist"));
        QVERIFY(checked("chkShowXRef"));
        QCOMPARE(label("lblFontName"), QStringLiteral("Tahoma"));
        QCOMPARE(label("lblFontSize"), QStringLiteral("8"));
        QVERIFY(!applyEnabled());
    }

    void okAppliesAndShowsThePassageAgain()
    {
        startProgram();
        showPassageWithEmptyHistory();
        const QString before = describe(options());
        open();
        // OK applies even when nothing was touched: the options stay equal, but the passage is
        // shown again and enters the history.
        QVERIFY(!applyEnabled());
        click("cmdOK");
        QVERIFY(!dialog()->isVisible());
        QCOMPARE(describe(options()), before);
        QCOMPARE(history(), QStringList {QStringLiteral("Ex 1:5")});

        // Enter takes the default button.
        frmOptions &d = open();
        m_fonts->queueChoice(QStringLiteral("Courier"), 12);
        click("cmdChangeFont");
        // The key goes to the dialog itself, which passes Return on to its default button, cmdOK.
        QTest::keyClick(&d, Qt::Key_Return);
        QVERIFY(!d.isVisible());
        QCOMPARE(options().FontName, QStringLiteral("Courier"));
        QCOMPARE(options().FontSize, 12);
        QCOMPARE(latin()->font().family(), QStringLiteral("Courier"));
        QCOMPARE(latin()->font().pointSize(), 12);
    }

    // The real chooser lists no size the options would not keep.
    void theFontChooserOffersOnlySizesTheOptionsKeep()
    {
        // Without the recorder the click below opens the real font dialog.
        m_fonts.reset();
        startProgram();
        open();
        QList<double> offered;
        bool answered = false;
        // The click blocks until the chooser is closed, so the answer is set up beforehand. The
        // timer fires inside the chooser's own event loop.
        QTimer::singleShot(0, this, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            // If no chooser came up, the active modal widget is the options dialog. Returning here
            // keeps it from being rejected, and answered stays false. The local variable hides the
            // method dialog, hence the longer way to the options dialog.
            if (!dialog || dialog == m_windows->options().window())
                return;
            answered = true;
            // Takes a list only if each of its rows is a number. Sizes 6, 8 and 10 add three
            // values, while a list of styles stops at its first word and adds nothing. The values
            // are collected apart first, so a mixed list leaves no part behind.
            const auto addNumbers = [&](const QAbstractItemModel *model) {
                QList<double> numbers;
                for (int row = 0; row < model->rowCount(); ++row) {
                    bool number = false;
                    const double value = model->index(row, 0).data().toString().toDouble(&number);
                    if (!number)
                        return;
                    numbers << value;
                }
                offered << numbers;
            };
            for (const QComboBox *box : dialog->findChildren<QComboBox *>())
                addNumbers(box->model());
            // A combo box's list may be met again here through its view. Sizes counted twice do
            // not alter the smallest and the largest.
            for (const QAbstractItemView *view : dialog->findChildren<QAbstractItemView *>())
                addNumbers(view->model());
            // Ends the chooser's event loop; without it the click would never return.
            qobject_cast<QDialog *>(dialog)->reject();
        });
        click("cmdChangeFont");
        QVERIFY(answered);
        // Must come before the two lines below, which would dereference the end of an empty list.
        QVERIFY(!offered.isEmpty());
        QCOMPARE(*std::min_element(offered.begin(), offered.end()), 6.0);
        QCOMPARE(*std::max_element(offered.begin(), offered.end()), 24.0);
        QCOMPARE(label("lblFontSize"), QStringLiteral("8"));
    }

    void fontChooser()
    {
        startProgram();
        open();
        m_fonts->queueChoice(QStringLiteral("Gentium"), 10.5);
        click("cmdChangeFont");
        // The chooser starts from the font in the labels and is told the range it may offer.
        QCOMPARE(m_fonts->asked.size(), 1);
        QCOMPARE(m_fonts->asked[0].title, QStringLiteral("Change Font..."));
        QCOMPARE(m_fonts->asked[0].preset.family, QStringLiteral("Tahoma"));
        QCOMPARE(m_fonts->asked[0].preset.pointSize, 8.0);
        QCOMPARE(m_fonts->asked[0].sizes.minimum, 6.0);
        QCOMPARE(m_fonts->asked[0].sizes.maximum, 24.0);
        QCOMPARE(label("lblFontName"), QStringLiteral("Gentium"));
        QCOMPARE(label("lblFontSize"), QStringLiteral("10.5"));
        click("cmdApply");
        // The option holds whole points, and a half goes to the even neighbour: 10.5 becomes 10
        // here and 11.5 becomes 12 further down. Rounding halves up would give 11 here.
        QCOMPARE(options().FontSize, 10);
        QCOMPARE(latin()->font().pointSize(), 10);
        // Apply does not refill the labels, so the dialog keeps the half point that the option has
        // dropped.
        QCOMPARE(label("lblFontSize"), QStringLiteral("10.5"));

        // Cancelling the chooser keeps the labels; Apply is enabled all the same.
        m_fonts->queueCancel();
        click("cmdChangeFont");
        // The chooser is preset from the label, 10.5, and not from the option, which is 10.
        QCOMPARE(m_fonts->asked[1].preset.pointSize, 10.5);
        QCOMPARE(m_fonts->asked[1].preset.family, QStringLiteral("Gentium"));
        QCOMPARE(label("lblFontName"), QStringLiteral("Gentium"));
        QCOMPARE(label("lblFontSize"), QStringLiteral("10.5"));
        // The earlier Apply had switched itself off, so it was the click on cmdChangeFont that
        // turned it on, although the chooser was cancelled.
        QVERIFY(applyEnabled());

        m_fonts->queueChoice(QStringLiteral("Gentium"), 11.5);
        click("cmdChangeFont");
        click("cmdOK");
        QCOMPARE(options().FontSize, 12);

        // Sizes stay within 6 to 24 points.
        open();
        // Opening fills the label from the option, so the 11.5 chosen before now reads 12.
        QCOMPARE(label("lblFontSize"), QStringLiteral("12"));
        // Beyond the range the nearest end is taken: 40 gives 24, and 4 gives 6.
        m_fonts->queueChoice(QStringLiteral("Gentium"), 40);
        click("cmdChangeFont");
        QCOMPARE(label("lblFontSize"), QStringLiteral("24"));
        m_fonts->queueChoice(QStringLiteral("Gentium"), 4);
        click("cmdChangeFont");
        QCOMPARE(label("lblFontSize"), QStringLiteral("6"));
        click("cmdCancel");
    }

    // Made by the first opening, not by the start; from then on the same
    // dialog, which keeps the place the reader moved it to, and fills its
    // controls anew from options changed meanwhile elsewhere.
    void madeWhenFirstOpenedThenKept()
    {
        setOption("SaveHistory", "True");
        startProgram();
        // Counts among the program's top-level widgets, because asking for the dialog through
        // dialog() would make it and spoil the count.
        const auto dialogsMade = [] {
            int n = 0;
            for (QWidget *w : QApplication::topLevelWidgets())
                n += qobject_cast<frmOptions *>(w) != nullptr;
            return n;
        };
        QCOMPARE(dialogsMade(), 0);
        // Tells whether the dialog exists without making it.
        QVERIFY(!m_windows->optionsMade());

        frmOptions *first = &open();
        QCOMPARE(dialogsMade(), 1);
        QCOMPARE(first->windowHandle()->transientParent(), m_window->windowHandle());
        QVERIFY(checked("chkSaveHist"));
        click("chkSaveHist");
        // Any place other than the centre will do; the second opening must leave the dialog there
        // and not centre it again.
        const QPoint movedTo = first->pos() + QPoint(40, 30);
        first->move(movedTo);
        click("cmdCancel");
        QVERIFY(!first->isVisible());

        // Cancel dropped the cleared box, so the option is still True and the menu item turns it
        // to False. Had Cancel applied it, this would turn it back on.
        action("mnuHistorySave")->trigger();
        QVERIFY(!options().SaveHistory);
        frmOptions *second = &open();
        // Comparing the addresses shows that the dialog was kept, not made anew in the same place.
        QCOMPARE(second, first);
        QCOMPARE(dialogsMade(), 1);
        QCOMPARE(second->pos(), movedTo);
        QVERIFY(!checked("chkSaveHist"));
        QVERIFY(!applyEnabled());
        click("cmdCancel");
    }

    void theTabInFrontComesBack()
    {
        startProgram();
        open();
        QCOMPARE(tabInFront(), QStringLiteral("Latin style"));
        // The tab is not an option: it is kept after Cancel here just as after OK below.
        tabs()->setCurrentIndex(2);
        click("cmdCancel");
        open();
        QCOMPARE(tabInFront(), QStringLiteral("Miscellaneous"));
        tabs()->setCurrentIndex(0);
        click("cmdOK");
        open();
        QCOMPARE(tabInFront(), QStringLiteral("Formatting"));
    }

    // The question, No the default, as for the other immediate action; what
    // Yes cleared stays cleared after Cancel.
    void clearHistoryNowAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }

    void clearHistoryNowAsksFirst()
    {
        QFETCH(bool, yes);
        startProgram();
        m_window->ShowVerse(2, 1, 5);
        m_window->ShowVerse(2, 2, 3);
        // The start leaves one entry of its own, and the two passages add theirs.
        QCOMPARE(history().size(), 3);
        open();
        // The question is answered inside the click, so the answer has to be waiting.
        m_dialogs->queueAnswer(yes);
        click("cmdClearHist");
        QCOMPARE(m_dialogs->shown.size(), 1);
        const DialogRecorder::Shown &asked = m_dialogs->shown[0];
        QVERIFY(asked.yesNo);
        QVERIFY(!asked.yesIsDefault);
        QCOMPARE(asked.title, QStringLiteral("Quillmere"));
        QCOMPARE(asked.text, QStringLiteral("Are you sure you want to clear the history list?"));
        // The list is emptied only by Yes; after No the entries are still there.
        QCOMPARE(history().isEmpty(), yes);
        QVERIFY(!applyEnabled());
        click("cmdCancel");
        QCOMPARE(history().isEmpty(), yes);
    }

    // Apply sets the menu's check mark at once; the window itself follows
    // only when the dialog is left, whichever way.
    void toolWindowsFollowWhenTheDialogIsLeft_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("menuItem");
        QTest::addColumn<QString>("window");
        QTest::newRow("bookmarks") << "chkShowBM"
                                   << "mnuShowBM"
                                   << "frmBookmarks";
        QTest::newRow("cross references") << "chkShowXRef"
                                          << "mnuShowXRef"
                                          << "frmXRef";
    }

    void toolWindowsFollowWhenTheDialogIsLeft()
    {
        QFETCH(QString, box);
        QFETCH(QString, menuItem);
        QFETCH(QString, window);
        startProgram();
        QWidget *tool = toolWindow(window);
        QAction *item = action(qPrintable(menuItem));
        // Tool windows may show only after some turns of the event loop, so their state is waited
        // for. Both are up after a fresh start, and the first round turns the chosen one off.
        QTRY_VERIFY(tool->isVisible());
        QVERIFY(item->isChecked());

        open();
        click(qPrintable(box));
        click("cmdApply");
        QVERIFY(!item->isChecked());
        // The option and the check mark have changed, but the window waits for the dialog to be
        // left.
        QVERIFY(tool->isVisible());
        // Cancel drops only what was not applied; the earlier Apply still hides the window.
        click("cmdCancel");
        QTRY_VERIFY(!tool->isVisible());
        QVERIFY(!item->isChecked());

        open();
        QVERIFY(!checked(qPrintable(box)));
        // The way back goes through OK alone, which applies and leaves in one step.
        click(qPrintable(box));
        click("cmdOK");
        QVERIFY(item->isChecked());
        QTRY_VERIFY(tool->isVisible());
    }

    // The question, No the default; Yes deletes at once and Cancel does not
    // bring them back.
    void deleteAllCrossReferences_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }

    void deleteAllCrossReferences()
    {
        QFETCH(bool, yes);
        // Written before the start, so the program finds the file there. It holds one reference,
        // to Gn 1:1 with the text first, in Windows-1252 with CR LF line ends.
        m_data->writeFile(QStringLiteral("Ex.ref"),
            encodeWindows1252(QStringLiteral(" 1 \r\nGn 1:1") + kSeparator + QStringLiteral("first") + kSeparator
                + QStringLiteral("\r\n")));
        startProgram();
        // The list follows the passage shown, so Exodus has to be open before the row is counted.
        m_window->ShowVerse(2, 1, 5);
        auto *xref = m_window->findChild<frmXRef *>();
        QVERIFY(xref);
        QCOMPARE(xref->rows().size(), 1);

        open();
        m_dialogs->queueAnswer(yes);
        click("cmdDelXRef");
        QCOMPARE(m_dialogs->shown.size(), 1);
        const DialogRecorder::Shown &asked = m_dialogs->shown[0];
        QVERIFY(asked.yesNo);
        QVERIFY(!asked.yesIsDefault);
        QCOMPARE(asked.title, QStringLiteral("Quillmere"));
        QCOMPARE(asked.text, QStringLiteral("Are you sure you want to delete all cross references?"));
        QCOMPARE(xref->rows().isEmpty(), yes);
        // Yes removes the file at once, with no Apply and before the program ends.
        QCOMPARE(QFile::exists(m_data->filePath(QStringLiteral("Ex.ref"))), !yes);
        QVERIFY(!applyEnabled());

        click("cmdCancel");
        QCOMPARE(xref->rows().isEmpty(), yes);
        m_window->close();
        // Checked again after the exit, which must neither write the deleted file anew nor remove
        // the one that No kept.
        QCOMPARE(QFile::exists(m_data->filePath(QStringLiteral("Ex.ref"))), !yes);
    }

    void applyingSetsTheMenuCheckMarks()
    {
        startProgram();
        QAction *save = action("mnuHistorySave");
        QVERIFY(save->isChecked());
        open();
        click("chkSaveHist");
        // The click on the box alone leaves the menu as it was; only Apply moves the check mark
        // and the option.
        QVERIFY(save->isChecked());
        click("cmdApply");
        QVERIFY(!save->isChecked());
        QVERIFY(!options().SaveHistory);
        click("cmdCancel");
    }

    void optionsMenuItems()
    {
        startProgram();
        const QMenu *menu = m_window->findChild<QMenu *>(QStringLiteral("mnuOpt"));
        QVERIFY(menu);
        // Separators are actions too and carry names, so the comparison fixes the grouping of the
        // items along with their order.
        QStringList names;
        for (const QAction *a : menu->actions())
            names << a->objectName();
        // The designed items, with the learner's mode and the typed passage jump after them.
        QCOMPARE(names,
            (QStringList {"mnuShowBM", "mnuShowXRef", "mnuSepOpt", "mnuHistorySave", "mnuHistoryClear", "mnuSep1",
                "mnuOptions", "mnuSepLearner", "mnuHideEnglish", "mnuShowAll", "mnuSepGoTo", "mnuGoTo"}));
        QVERIFY(action("mnuSepOpt")->isSeparator());
        QVERIFY(action("mnuSep1")->isSeparator());
        QCOMPARE(action("mnuOptions")->text(), QStringLiteral("&Options..."));
    }
};

// Supplies main with a QApplication, which the widgets need. The include after it brings in the
// code moc generates, because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestFrmOptions)
#include "tst_frmoptions.moc"
