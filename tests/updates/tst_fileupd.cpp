#include "DialogRecorder.h"
#include "Fixture.h"
#include "ReadingWindowTest.h"
#include "reader/FrmMain.h"
#include "reader/SettingsStore.h"
#include "store/Book.h"
#include "store/Catalogue.h"

#include <QAction>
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
    QString filter;
    QString openFileName(const QString &caption, const QString &dir, const QString &filter) override
    {
        this->filter = filter;
        return DialogRecorder::openFileName(caption, dir, filter);
    }
};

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
    std::unique_ptr<UpdateDialogs> m_dialogs;

    QAction *action(const char *name) { return m_window->findChild<QAction *>(QLatin1String(name)); }
    QString latinPane() { return m_window->findChild<QPlainTextEdit *>(QStringLiteral("txtLatin"))->toPlainText(); }

    // Chooses the menu item with the update file given as the dialog's answer.
    void installThroughTheMenu(const QStringList &update)
    {
        m_data->writeFile(QStringLiteral("update.txt"), crlfFile(update));
        m_dialogs->queueFileName(m_data->filePath(QStringLiteral("update.txt")));
        action("fileUpd")->trigger();
    }

private Q_SLOTS:
    void init()
    {
        m_data = std::make_unique<DataDirFixture>();
        m_data->writeGeneratedBook(QStringLiteral("Gn"), {3, 2});
        m_data->writeGeneratedBook(QStringLiteral("Ex"), {2});
        m_config = std::make_unique<QTemporaryDir>();
        m_dialogs = std::make_unique<UpdateDialogs>();
        start();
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
        QSignalSpy updated(m_window.get(), &frmMain::textsUpdated);
        const QByteArray before = m_data->readFile(QStringLiteral("text/Gn.lat"));
        action("fileUpd")->trigger();
        QCOMPARE(m_dialogs->shown.size(), 1); // the file dialog alone
        QCOMPARE(m_dialogs->shown[0].title, QStringLiteral("Install downloaded update"));
        QCOMPARE(m_dialogs->filter, QStringLiteral("Update files (*.txt)"));
        QCOMPARE(m_data->readFile(QStringLiteral("text/Gn.lat")), before);
        QCOMPARE(updated.count(), 0);
    }

    // The files change at once; the books already read show their old text
    // until the next start, books read afterwards the new one.
    void installed()
    {
        QSignalSpy updated(m_window.get(), &frmMain::textsUpdated);
        const QString shownBefore = latinPane();
        installThroughTheMenu({"*lat", "@Gn", "1:2 Nova Genesis.", "@Ex", "1:1 Nova Exodus.", "@"});

        QCOMPARE(m_dialogs->shown.size(), 2);
        QCOMPARE(m_dialogs->shown[1].title, QStringLiteral("Quillmere 3.2"));
        QCOMPARE(m_dialogs->shown[1].text, QStringLiteral("Texts updated!"));
        QCOMPARE(m_dialogs->shown[1].icon, Dialogs::Icon::Warning);
        QCOMPARE(updated.count(), 1);
        QVERIFY(m_data->readFile(QStringLiteral("text/Gn.lat")).contains("\r\n1:2 Nova Genesis.\r\n"));

        m_window->ShowVerse(1, 1, 1);
        QCOMPARE(latinPane(), shownBefore);
        m_window->ShowVerse(2, 1, 1);
        QVERIFY2(latinPane().startsWith(QStringLiteral("1 Nova Exodus.")), qPrintable(latinPane()));
        Catalogue fresh(m_data->path());
        fresh.book(1).ReadChapters();
        QVERIFY(fresh.book(1).chapters().Item(1).Latin().contains(QStringLiteral("2 Nova Genesis.")));
    }

    void nothingChangedSendsNoSignal()
    {
        QSignalSpy updated(m_window.get(), &frmMain::textsUpdated);
        installThroughTheMenu({"# no corrections", "*lat", "@Gn", "1:9 X", "@"});
        QCOMPARE(m_dialogs->shown.last().text, QStringLiteral("Texts updated!"));
        QCOMPARE(updated.count(), 0);
    }

    void skippedSectionsAreNamed()
    {
        installThroughTheMenu({"*lat", "@../Gn", "1:1 Out.", "@Lv", "1:1 None.", "@"});
        QCOMPARE(m_dialogs->shown.last().title, QStringLiteral("Quillmere 3.2"));
        QCOMPARE(m_dialogs->shown.last().text,
            QStringLiteral("Texts updated!\n\nNot installed:\n"
                           "skipped the section at line 2 (../Gn.lat): \"../Gn\" is not a plain file name\n"
                           "skipped the section at line 4 (Lv.lat): there is no such file in the text directory"));
    }

    // The earlier section stays installed, so the indexes are stale all the same.
    void errorMessage()
    {
        QSignalSpy updated(m_window.get(), &frmMain::textsUpdated);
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

QTEST_MAIN(TestFileUpd)
#include "tst_fileupd.moc"
