/*
 * Drives the reading window's update command through its menu action and compares the book files,
 * the Latin pane, the history list, the recorded dialogs and the textsUpdated signal with what is
 * expected. Before each test init() builds a new data directory and new scripted dialogs and then
 * opens the window; cleanup() closes the window before it lets go of the dialogs. A test queues
 * the file dialog's answer first and triggers the action second. Dialogs from start-up are
 * dropped, so shown[0] is the first one the test itself causes.
 */
#include "DialogRecorder.h"
#include "Fixture.h"
#include "ReadingWindowTest.h"
#include "lists/ReferenceList.h"
#include "reader/FrmMain.h"
#include "settings/SettingsStore.h"
#include "store/Book.h"
#include "store/Catalogue.h"
#include "updates/UpdateInstaller.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// Records the file dialog's filter as well.
class UpdateDialogs : public DialogRecorder
{
public:
    // Holds the filter of the latest call only, and is empty until there has been one.
    QString filter;
    // The parameter hides the member of the same name, hence this-> in the assignment. Delegating
    // to the base class keeps its recording and its queued answers working.
    QString openFileName(const QString &caption, const QString &dir, const QString &filter) override
    {
        this->filter = filter;
        return DialogRecorder::openFileName(caption, dir, filter);
    }
};

// Gives one string per action in menu order, "name text", or "name -" for a separator, so one
// comparison covers order, object names, captions and the & mnemonics.
QStringList menuItems(const QMenu *menu)
{
    QStringList items;
    for (const QAction *action : menu->actions())
        items << (action->isSeparator() ? action->objectName() + QStringLiteral(" -")
                                        : action->objectName() + QLatin1Char(' ') + action->text());
    return items;
}

} // namespace

// "&Install downloaded updates..." in the reading window.
class TestFileUpd : public ReadingWindowTest
{
    Q_OBJECT

private:
    // Owned by the test and released in cleanup() after the window has closed.
    std::unique_ptr<UpdateDialogs> m_dialogs;

    // Looks the action up by object name. findChild() gives null for an unknown name and the
    // callers dereference the result at once, so renaming an action means changing it here too.
    QAction *action(const char *name) { return m_window->findChild<QAction *>(QLatin1String(name)); }
    // Copies the entries out in list order, so that a list taken before an update can be compared
    // with one taken after it.
    QStringList historyEntries()
    {
        QStringList entries;
        const auto *list = m_window->findChild<ReferenceList *>(QStringLiteral("lstHistory"));
        for (int i = 0; i < list->count(); ++i)
            entries << list->entry(i);
        return entries;
    }
    QString latinPane() { return m_window->findChild<QPlainTextEdit *>(QStringLiteral("txtLatin"))->toPlainText(); }

    // Chooses the menu item with the update file given as the dialog's answer.
    void installThroughTheMenu(const QStringList &update)
    {
        // The file has to exist and its path has to be queued before the trigger: the tests read
        // the outcome as soon as trigger() returns.
        m_data->writeFile(QStringLiteral("update.txt"), crlfFile(update));
        m_dialogs->queueFileName(m_data->filePath(QStringLiteral("update.txt")));
        action("fileUpd")->trigger();
    }

private Q_SLOTS:
    void init()
    {
        m_data = std::make_unique<DataDirFixture>();
        // The tests below address Gn as book 1 and Ex as book 2, and need a verse 1:2 in Gn and
        // 1:1 in both.
        m_data->writeGeneratedBook(QStringLiteral("Gn"), {3, 2});
        m_data->writeGeneratedBook(QStringLiteral("Ex"), {2});
        m_config = std::make_unique<QTemporaryDir>();
        m_dialogs = std::make_unique<UpdateDialogs>();
        start();
        // Anything shown while the window opened would shift the indexes the tests use.
        m_dialogs->shown.clear();
    }

    void cleanup()
    {
        closeWindow();
        m_dialogs.reset();
    }

    // The bar's menus as built here; the bookmarks, cross-reference and
    // options items are added by their own windows between these.
    void menus()
    {
        QStringList bar;
        // Every entry of the bar must carry a menu, since menu() is dereferenced without a check.
        for (const QAction *a : m_window->menuBar()->actions())
            bar << a->menu()->objectName() + QLatin1Char(' ') + a->text();
        QCOMPARE(bar, (QStringList {"mnuFile &File", "mnuOpt &Options", "mnuEdit E&dit", "mnuHelp &Help"}));
        QCOMPARE(menuItems(m_window->findChild<QMenu *>(QStringLiteral("mnuFile"))),
            (QStringList {"fileUpd &Install downloaded updates...", "mnuPrint &Print...",
                "mnuExportPdf Export as P&DF...", "mnuExport &Export...", "mnuSepExport -", "fileSep -",
                "mnuFileExit E&xit"}));
        QCOMPARE(menuItems(m_window->findChild<QMenu *>(QStringLiteral("mnuHelp"))),
            (QStringList {"mnuHelpHelp &Help", "mnuHelpQuillmere Help with &Quillmere", "mnuSep3 -",
                "mnuHelpAbout &About Quillmere..."}));
        QCOMPARE(action("mnuHelpHelp")->shortcut(), QKeySequence(Qt::Key_F1));
    }

    void cancelledDialogDoesNothing()
    {
        // The spy counts from its construction on, so it has to exist before the action is
        // triggered.
        QSignalSpy updated(m_window, &frmMain::textsUpdated);
        const QByteArray before = m_data->readFile(QStringLiteral("text/Gn.lat"));
        // No file name has been queued, which stands for the user cancelling.
        action("fileUpd")->trigger();
        QCOMPARE(m_dialogs->shown.size(), 1); // the file dialog alone
        QCOMPARE(m_dialogs->shown[0].title, QStringLiteral("Install downloaded update"));
        QCOMPARE(m_dialogs->filter, QStringLiteral("Update files (*.txt)"));
        QCOMPARE(m_data->readFile(QStringLiteral("text/Gn.lat")), before);
        QCOMPARE(updated.count(), 0);
    }

    // The files change at once, and the book on screen shows the corrected
    // verse at once, where the reader was, with no new history entry; the
    // message lists what changed.
    void installed()
    {
        QSignalSpy updated(m_window, &frmMain::textsUpdated);
        m_window->ShowVerse(1, 1, 2);
        // Taken after the move to Gn 1:2, so an entry made by that move is in both lists and only
        // the update could cause a difference.
        const QStringList history = historyEntries();
        // Gn is on screen and Ex is not, so one update covers both the immediate refresh and a
        // book opened later.
        installThroughTheMenu({"*lat", "@Gn", "1:2 Nova Genesis.", "@Ex", "1:1 Nova Exodus.", "@"});

        // Index 0 is the file dialog, index 1 the message.
        QCOMPARE(m_dialogs->shown.size(), 2);
        QCOMPARE(m_dialogs->shown[1].title, QStringLiteral("Quillmere 3.2"));
        QCOMPARE(m_dialogs->shown[1].text,
            QStringLiteral("Texts updated!\n\nGn.lat: replaced 1:2\nEx.lat: replaced 1:1\n"
                           "book files changed: 2; verses replaced: 2, inserted: 0, deleted: 0"));
        QCOMPARE(m_dialogs->shown[1].icon, Dialogs::Icon::Warning);
        QCOMPARE(updated.count(), 1);
        // The line ends on both sides show that the verse is a whole line of its own with CR LF
        // kept.
        QVERIFY(m_data->readFile(QStringLiteral("text/Gn.lat")).contains("\r\n1:2 Nova Genesis.\r\n"));

        QVERIFY2(latinPane().contains(QStringLiteral("2 Nova Genesis.")), qPrintable(latinPane()));
        QCOMPARE(m_window->findChild<QComboBox *>(QStringLiteral("cmbVerse"))->currentText(), QStringLiteral("2"));
        QCOMPARE(historyEntries(), history);
        // Ex was changed while another book was shown; opening it now must give the new text, not
        // one loaded earlier.
        m_window->ShowVerse(2, 1, 1);
        QVERIFY2(latinPane().startsWith(QStringLiteral("1 Nova Exodus.")), qPrintable(latinPane()));
    }

    // A note made before the update stays with its chapter.
    void reloadKeepsNotes()
    {
        // The reference is taken before the update and used after it, so the update has to keep
        // the same catalogue object.
        Catalogue &catalogue = m_window->catalogue();
        catalogue.book(1).chapters().Item(1).setNote(QStringLiteral("kept"));
        installThroughTheMenu({"*eng", "@Gn", "1:1 New English.", "@"});
        QCOMPARE(catalogue.book(1).chapters().Item(1).Note(), QStringLiteral("kept"));
        // Checked beside the note, because a note kept by not reloading the chapter at all would
        // pass the line above.
        QVERIFY(catalogue.book(1).chapters().Item(1).English().startsWith(QStringLiteral("1 New English.")));
    }

    // The command run beside the open window: the book on screen shows the
    // new text without a restart.
    void updateBesideTheWindowIsShown()
    {
        m_data->writeFile(QStringLiteral("update.txt"), crlfFile({"*lat", "@Gn", "1:1 Lux nova.", "@"}));
        // Calls the installer directly, so the window is not told. Checking that a file changed
        // keeps a failed installation from looking like a missed refresh.
        QVERIFY(installUpdate(m_data->path(), m_data->filePath(QStringLiteral("update.txt"))).changedAnyFile());
        // Polls with the event loop running for up to 10 seconds, as the window picks up the
        // change in its own time.
        QTRY_VERIFY_WITH_TIMEOUT(latinPane().startsWith(QStringLiteral("1 Lux nova.")), 10000);
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    void nothingChangedSendsNoSignal()
    {
        QSignalSpy updated(m_window, &frmMain::textsUpdated);
        // Verse 1:9 is not in the book, so deleting it leaves Gn.lat as it was; the section is
        // still reported, as unchanged.
        installThroughTheMenu({"# no corrections", "*lat", "@Gn", "1:9 X", "@"});
        QCOMPARE(m_dialogs->shown.last().text,
            QStringLiteral("No text was changed\n\nGn.lat: unchanged\n"
                           "book files changed: 0; verses replaced: 0, inserted: 0, deleted: 0"));
        QCOMPARE(updated.count(), 0);
    }

    // A byte-order mark is no reason to skip anything, and UTF-8 verse
    // text is stored as the book files store it.
    void utf8WithByteOrderMark()
    {
        m_data->writeFile(QStringLiteral("update.txt"),
            QStringLiteral("\uFEFF*lat\r\n@Gn\r\n1:2 C\u00e6lum nov\u00e6.\r\n@\r\n").toUtf8());
        m_dialogs->queueFileName(m_data->filePath(QStringLiteral("update.txt")));
        action("fileUpd")->trigger();
        QCOMPARE(m_dialogs->shown.last().text,
            QStringLiteral("Texts updated!\n\nthe update file was read as UTF-8\nGn.lat: replaced 1:2\n"
                           "book files changed: 1; verses replaced: 1, inserted: 0, deleted: 0"));
        // The same letter must be the single byte E6 in the book file.
        QVERIFY(m_data->readFile(QStringLiteral("text/Gn.lat")).contains("\r\n1:2 C\xe6lum nov\xe6.\r\n"));
    }

    void skippedSectionsAreNamed()
    {
        installThroughTheMenu({"*lat", "@../Gn", "1:1 Out.", "@Lv", "1:1 None.", "@"});
        QCOMPARE(m_dialogs->shown.last().title, QStringLiteral("Quillmere 3.2"));
        QCOMPARE(m_dialogs->shown.last().text,
            QStringLiteral("No text was changed\n\n"
                           "skipped the section at line 2 (../Gn.lat): \"../Gn\" is not a plain file name\n"
                           "skipped the section at line 4 (Lv.lat): there is no such file in the text directory\n"
                           "book files changed: 0; verses replaced: 0, inserted: 0, deleted: 0"));
    }

    // The earlier section stays installed, so the indexes are stale all the same.
    void errorMessage()
    {
        QSignalSpy updated(m_window, &frmMain::textsUpdated);
        installThroughTheMenu({"*lat", "@Ex", "1:1 Nova.", "@Gn", "1:1 Nova."});
        QCOMPARE(m_dialogs->shown.size(), 2);
        QCOMPARE(m_dialogs->shown[1].title, QStringLiteral("Quillmere"));
        QCOMPARE(m_dialogs->shown[1].text,
            QStringLiteral("An error has occurred: 2 The update file ends before its closing \"@\" line; the section "
                           "for Gn.lat (line 4) was not installed.\nInstalled before the error: Ex.lat"));
        QCOMPARE(m_dialogs->shown[1].icon, Dialogs::Icon::Warning);
        QCOMPARE(updated.count(), 1);
    }
};

// The window needs a GUI application object, which this main() creates. The moc file is included
// below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestFileUpd)
#include "tst_fileupd.moc"
