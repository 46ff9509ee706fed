/*
 * Enters passages in the Ctrl+L dialog and checks where the reading window goes. Before each test,
 * init writes five small generated books and starts the window; pressCtrlL then opens the dialog,
 * and type() fills it and presses Return. The outcome is read from the window's three combo boxes,
 * its history list, the recorded message boxes and the dialog's status line and suggestion list.
 * References are bound by the chapter and verse counts set in init, so a new row may need larger
 * ones. The dialog object is reused, so a second opening brings back its last text.
 */
#include "DialogRecorder.h"
#include "Fixture.h"
#include "ReadingWindowTest.h"
#include "lists/ReferenceList.h"
#include "reader/FrmGoTo.h"
#include "reader/FrmMain.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <algorithm>

// The typed passage jump of the reading window, driven from the keyboard.
class TestFrmGoTo : public ReadingWindowTest
{
    Q_OBJECT

private:
    // A missing child ends the whole test program through qFatal, so callers use the result
    // without a null check.
    template<typename T> T *child(QObject *parent, const char *name)
    {
        T *object = parent->findChild<T *>(QLatin1String(name));
        if (!object)
            qFatal("no child %s", name);
        return object;
    }

    // The combo boxes show Latin book names, so a typed "Psalm 22:30" is expected back as "Psalmi
    // 22:30".
    QString selected()
    {
        return QStringLiteral("%1 %2:%3")
            .arg(child<QComboBox>(m_window, "cmbBook")->currentText(),
                child<QComboBox>(m_window, "cmbChapter")->currentText(),
                child<QComboBox>(m_window, "cmbVerse")->currentText());
    }

    // The newest entry comes first; the tests read first() for the passage just shown.
    QStringList history() { return child<ReferenceList>(m_window, "lstHistory")->entries(); }

    // Ctrl+L on the active window; the dialog it opens.
    frmGoTo *pressCtrlL()
    {
        // The shortcut needs an active window. If it does not become active, the result is null,
        // and callers check for that before using the dialog.
        m_window->activateWindow();
        if (!QTest::qWaitForWindowActive(m_window))
            return nullptr;
        QTest::keyClick(m_window, Qt::Key_L, Qt::ControlModifier);
        // The dialog stays a child of the window after it closes, so finding it is not enough: a
        // hidden one means that the key did not open it.
        auto *dialog = m_window->findChild<frmGoTo *>(QStringLiteral("frmGoTo"));
        return dialog && dialog->isVisible() ? dialog : nullptr;
    }

    void type(frmGoTo *dialog, const QString &text)
    {
        QLineEdit *line = dialog->txtPassage();
        // Typing then replaces the old text. An empty text types nothing, so it leaves the line as
        // it was and suits only a dialog whose line is still empty.
        line->selectAll();
        // The test keyboard has no keys beyond ASCII, such as the en dash.
        const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
        if (ascii)
            QTest::keyClicks(line, text);
        else
            line->insert(text);
        // An open list of book names could take the Return for itself, so it is hidden before the
        // key is sent.
        dialog->completer()->popup()->hide();
        QTest::keyClick(line, Qt::Key_Return);
    }

private Q_SLOTS:
    void init()
    {
        makeFixture();
        // The index is the psalm number less one. Psalm 22, at index 21, gets 32 verses so that
        // 22:30 exists; the others keep 4, apart from the ninth.
        QList<int> psalms(22, 4);
        psalms[21] = 32;
        psalms[8] = 39; // the Vulgate's 9 holds two Hebrew psalms
        m_data->writeGeneratedBook(QStringLiteral("Gn"), {40, 25, 6});
        // Two chapters, which makes "Exodus 3" a passage outside the book.
        m_data->writeGeneratedBook(QStringLiteral("Ex"), {30, 12});
        m_data->writeGeneratedBook(QStringLiteral("Ps"), psalms);
        m_data->writeGeneratedBook(QStringLiteral("3Rg"), {4, 5, 6});
        m_data->writeGeneratedBook(QStringLiteral("Jo"), {4, 4, 20});
        // The option must be stored before the window starts, so init picks the test by name.
        // Renaming that test means changing the name here too, or it would run with the Vulgate
        // numbers.
        if (QByteArray(QTest::currentTestFunction()) == "hebrewPsalmNumbers")
            setOption(QStringLiteral("PsalmNumbers"), QStringLiteral("Hebrew"));
        start();
    }

    // The recorded messages are not checked here, because some of these tests provoke one on
    // purpose.
    void cleanup()
    {
        closeWindow();
        m_dialogs.reset();
    }

    void menuItemAfterTheOptionsItems()
    {
        auto *item = child<QAction>(m_window, "mnuGoTo");
        QCOMPARE(item->text(), QStringLiteral("&Go to passage..."));
        // The same shortcut that pressCtrlL sends.
        QCOMPARE(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
        const QList<QAction *> items = child<QMenu>(m_window, "mnuOpt")->actions();
        QCOMPARE(items.last(), item);
    }

    void typedFormsShowThePassage_data()
    {
        // One passage is written in three ways: as typed, with the full Latin name in the combo
        // boxes, and with the abbreviation in the history. A chapter given alone stands for its
        // first verse, so "ex 2" gives "Exodus 2:1" and "Ex 2:1".
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("recorded");
        QTest::newRow("Latin name") << QStringLiteral("exodus 1:5") << QStringLiteral("Exodus 1:5")
                                    << QStringLiteral("Ex 1:5");
        QTest::newRow("abbreviation, chapter alone")
            << QStringLiteral("ex 2") << QStringLiteral("Exodus 2:1") << QStringLiteral("Ex 2:1");
        QTest::newRow("Douay name") << QStringLiteral("Psalm 22:30") << QStringLiteral("Psalmi 22:30")
                                    << QStringLiteral("Ps 22:30");
        // The escape takes exactly four digits, so the text is "2,7", an en dash and "9". Not
        // being ASCII, it is inserted rather than typed, and the range goes to its first verse,
        // 2:7.
        QTest::newRow("comma and en dash range")
            << QStringLiteral("Genesis 2,7\u20139") << QStringLiteral("Genesis 2:7") << QStringLiteral("Gn 2:7");
        QTest::newRow("start of a name") << QStringLiteral("Gen 3") << QStringLiteral("Genesis 3:1")
                                         << QStringLiteral("Gn 3:1");
        QTest::newRow("short form with a comma")
            << QStringLiteral("Jn 3,16") << QStringLiteral("Joannes 3:16") << QStringLiteral("Jo 3:16");
        QTest::newRow("whole book: its first verse")
            << QStringLiteral("Ex") << QStringLiteral("Exodus 1:1") << QStringLiteral("Ex 1:1");
        QTest::newRow("chapters: the first verse")
            << QStringLiteral("Gn 2-3") << QStringLiteral("Genesis 2:1") << QStringLiteral("Gn 2:1");
        // A range may cross chapters within one book, unlike one that crosses into another book,
        // which is refused.
        QTest::newRow("across chapters: the first verse")
            << QStringLiteral("Gn 1:26-2:3") << QStringLiteral("Genesis 1:26") << QStringLiteral("Gn 1:26");
        QTest::newRow("list: the first passage")
            << QStringLiteral("Ps 22:5; Ps 21") << QStringLiteral("Psalmi 22:5") << QStringLiteral("Ps 22:5");
        // Without the Hebrew option the number is taken as typed; hebrewPsalmNumbers covers the
        // other case.
        QTest::newRow("Vulgate psalm numbers")
            << QStringLiteral("Ps 22:3") << QStringLiteral("Psalmi 22:3") << QStringLiteral("Ps 22:3");
    }

    void typedFormsShowThePassage()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, recorded);
        frmGoTo *dialog = pressCtrlL();
        QVERIFY(dialog);
        type(dialog, typed);
        // The dialog has to close without a message, so a passage that was shown along with a
        // warning would fail too.
        QVERIFY(!dialog->isVisible());
        QCOMPARE(selected(), shown);
        QCOMPARE(history().first(), recorded);
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    void referenceNotUnderstoodKeepsTheDialogOpen_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("across books")
            << QStringLiteral("Gn 3-Ex 1")
            << QStringLiteral("\"Gn 3-Ex 1\" runs into another book: give a passage within one book, or a list such "
                              "as \"Gn 50; Ex 1\".");
        // This works because the dialog opens for the first time with an empty line, and typing
        // nothing leaves it so.
        QTest::newRow("empty") << QString() << QStringLiteral("Type a passage, such as \"John 3:16\" or \"Jo 3:16\".");
    }

    void referenceNotUnderstoodKeepsTheDialogOpen()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        // Taken before the attempt, because a refused reference must not add an entry.
        const QStringList before = history();
        frmGoTo *dialog = pressCtrlL();
        QVERIFY(dialog);
        type(dialog, typed);
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown[0].text, message);
        QCOMPARE(m_dialogs->shown[0].icon, Dialogs::Icon::Warning);
        QVERIFY(dialog->isVisible());
        // The refused text stays selected so that the next typing replaces it. For the empty row
        // both sides are empty.
        QCOMPARE(dialog->txtPassage()->selectedText(), typed);
        QCOMPARE(history(), before);

        // Corrected, it goes.
        type(dialog, QStringLiteral("Exodus 2:3"));
        QVERIFY(!dialog->isVisible());
        QCOMPARE(selected(), QStringLiteral("Exodus 2:3"));
    }

    // A message offering books lets the reader pick one from a list: the
    // picked name takes the place of the typed one, the numbers stay.
    void suggestionsArePicked_data()
    {
        // The picked column is a row of the offered list. With -1 nothing is picked, the test
        // types over the text instead, and the shown column is unused.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<int>("picked");
        QTest::addColumn<QString>("shown");
        // The first passage is clear, but the doubtful book in the second one still holds back the
        // whole list.
        QTest::newRow("ambiguous") << QStringLiteral("Ex 1; Phil 1")
                                   << QStringLiteral("\"Phil\" could be more than one book: Philippians or Philemon.")
                                   << QStringList {"Philippians", "Philemon"} << -1 << QString();
        QTest::newRow("unknown") << QStringLiteral("Exodos 2:5")
                                 << QStringLiteral("\"Exodos\" is not the name of a book. Did you mean Exodus?")
                                 << QStringList {"Exodus"} << 0 << QStringLiteral("Exodus 2:5");
        // Row 1 is Exodus. Its name replaces "Gx", the 2 stays, and a chapter alone goes to verse
        // 1, hence "Exodus 2:1".
        QTest::newRow("second of two") << QStringLiteral("Gx 2")
                                       << QStringLiteral("\"Gx\" is not the name of a book. "
                                                         "Did you mean Genesis or Exodus?")
                                       << QStringList {"Genesis", "Exodus"} << 1 << QStringLiteral("Exodus 2:1");
    }

    void suggestionsArePicked()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QStringList, offered);
        QFETCH(int, picked);
        QFETCH(QString, shown);
        frmGoTo *dialog = pressCtrlL();
        QVERIFY(dialog);
        type(dialog, typed);
        // Where books can be offered, the message goes to the status line in the dialog and no
        // message box appears.
        QVERIFY(m_dialogs->shown.isEmpty());
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->lblStatus()->isVisible());
        QCOMPARE(dialog->lblStatus()->text(), message);
        QListWidget *list = dialog->lstSuggestions();
        QVERIFY(list->isVisible());
        QStringList names;
        for (int row = 0; row < list->count(); ++row)
            names << list->item(row)->text();
        // The order counts too, since the picked row refers to it.
        QCOMPARE(names, offered);
        if (picked < 0) {
            // Typed over, the books offered for the old name go.
            QTest::keyClicks(dialog->txtPassage(), QStringLiteral("Exodus 1"));
            QVERIFY(!list->isVisible());
            QVERIFY(!dialog->lblStatus()->isVisible());
            return;
        }
        // Down the list from the keyboard, Enter to pick.
        list->setFocus();
        // A fixed start, so that pressing Down as often as picked says ends on that very row: once
        // for "second of two", not at all for "unknown".
        list->setCurrentRow(0);
        for (int i = 0; i < picked; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(selected(), shown);
        // The history uses the abbreviation, so "Exodus 2:5" becomes "Ex 2:5". This works because
        // every row that picks a book picks Exodus; a row for another book would need its own
        // replacement. The text is copied first, as replace changes the string it is called on.
        QCOMPARE(history().first(), QString(shown).replace(QStringLiteral("Exodus"), QStringLiteral("Ex")));
    }

    // A modern name for a book the Douay calls otherwise goes there, and the
    // status line says so while it is typed, until the reader has gone there.
    void modernNameIsPointedOutOnce()
    {
        frmGoTo *dialog = pressCtrlL();
        QVERIFY(dialog);
        // Typed by hand instead of through type(), because the status line must be read before
        // Return closes the dialog.
        QTest::keyClicks(dialog->txtPassage(), QStringLiteral("1 Kgs 2:5"));
        dialog->completer()->popup()->hide();
        QVERIFY(dialog->lblStatus()->isVisible());
        QCOMPARE(dialog->lblStatus()->text(), QStringLiteral("1 Kgs is 3 Kings in the Douay-Rheims"));
        QTest::keyClick(dialog->txtPassage(), Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
        // The Latin name of 3 Kings is "Regum III", so the modern first book of Kings lands on the
        // third here.
        QCOMPARE(selected(), QStringLiteral("Regum III 2:5"));
        QVERIFY(m_dialogs->shown.isEmpty());

        // The same object as before. That the name was already pointed out has to outlast the
        // closing of the dialog.
        QCOMPARE(pressCtrlL(), dialog);
        QTest::keyClicks(dialog->txtPassage(), QStringLiteral("1 Kgs 3"));
        dialog->completer()->popup()->hide();
        // Another chapter of the same book: the notice depends on the name already used and not on
        // the whole reference.
        QVERIFY(!dialog->lblStatus()->isVisible());
        QTest::keyClick(dialog->txtPassage(), Qt::Key_Return);
        QCOMPARE(selected(), QStringLiteral("Regum III 3:1"));

        // The Douay's own name says nothing.
        QCOMPARE(pressCtrlL(), dialog);
        QTest::keyClicks(dialog->txtPassage(), QStringLiteral("3 Kings 1"));
        QVERIFY(!dialog->lblStatus()->isVisible());
    }

    void hebrewPsalmNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("23 is the Vulgate's 22") << QStringLiteral("Psalm 23") << QStringLiteral("Psalmi 22:1");
        QTest::newRow("verse") << QStringLiteral("Ps 23:4") << QStringLiteral("Psalmi 22:4");
        // Psalm 10 has no chapter of its own in the Vulgate numbering. It begins at verse 22 of
        // psalm 9, which is why init gives that psalm 39 verses.
        QTest::newRow("10 is the second half of 9") << QStringLiteral("Ps 10") << QStringLiteral("Psalmi 9:22");
        // The option shifts psalm numbers and must leave the chapters of other books alone.
        QTest::newRow("other books as typed") << QStringLiteral("Gn 2:3") << QStringLiteral("Genesis 2:3");
    }

    void hebrewPsalmNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        frmGoTo *dialog = pressCtrlL();
        // By now init has stored the Hebrew option, chosen by the name of this test.
        QVERIFY(dialog);
        type(dialog, typed);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(selected(), shown);
    }

    void chapterOutsideTheBookIsRefusedByTheWindow()
    {
        frmGoTo *dialog = pressCtrlL();
        QVERIFY(dialog);
        // The text itself is understood. The refusal comes from the chapter count, 2 for the
        // generated Exodus, and the window stays at the passage it started with.
        type(dialog, QStringLiteral("Exodus 3"));
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown[0].text, QStringLiteral("Exodus only has 2 chapters."));
        QCOMPARE(selected(), QStringLiteral("Genesis 1:1"));
    }

    void cancelChangesNothing()
    {
        frmGoTo *dialog = pressCtrlL();
        QVERIFY(dialog);
        QTest::keyClicks(dialog->txtPassage(), QStringLiteral("Exodus 2"));
        // Escape closes the dialog without going to the passage, although the text typed is a
        // valid one.
        QTest::keyClick(dialog->txtPassage(), Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(selected(), QStringLiteral("Genesis 1:1"));
        // Opened again, the last text is selected to be typed over.
        QCOMPARE(pressCtrlL(), dialog);
        QCOMPARE(dialog->txtPassage()->selectedText(), QStringLiteral("Exodus 2"));
    }

    void completerOffersBookNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");
        // Latin and English names stand in one alphabetical list, and the case of the typed
        // letters does not matter. Books that init did not write, such as Job, are offered as
        // well.
        QTest::newRow("lower case") << QStringLiteral("jo")
                                    << QStringList {"Joannes", "Joannis I", "Joannis II", "Joannis III", "Job", "Joel",
                                           "John", "Jonah", "Jonas", "Joshua", "Josue"};
        // The number is part of the name, so "2 k" leaves a single match.
        QTest::newRow("numbered") << QStringLiteral("2 k") << QStringList {"2 Kings"};
        QTest::newRow("Latin") << QStringLiteral("Regum")
                               << QStringList {"Regum I", "Regum II", "Regum III", "Regum IV"};
    }

    void completerOffersBookNames()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, offered);
        frmGoTo *dialog = pressCtrlL();
        QVERIFY(dialog);
        QTest::keyClicks(dialog->txtPassage(), typed);
        QCompleter *completer = dialog->completer();
        QStringList names;
        // The completer gives one completion at a time, so each row is made current and then read.
        // The order is compared along with the names.
        for (int row = 0; row < completer->completionCount(); ++row) {
            completer->setCurrentRow(row);
            names << completer->currentCompletion();
        }
        QCOMPARE(names, offered);
        // The list may open a moment after the last key, so the test waits for it.
        QTRY_VERIFY(completer->popup()->isVisible());
    }
};

QTEST_MAIN(TestFrmGoTo)
#include "tst_frmgoto.moc"
