/*
 * Opens the help window by menu item and by F1 and checks the tab it starts on, its texts, its
 * links and the search for a README. init gives each test a fresh reading window on a generated
 * one-book data folder, and cleanup closes it again. openHelp catches the modal window that a menu
 * item or key brings up, while the tests of texts and links construct frmHelp1 directly. The link
 * opener is set on the HyperlinkLabel class and not on one label, so cleanup puts it back after
 * every test.
 */
#include "DialogRecorder.h"
#include "Fixture.h"
#include "ReadingWindowTest.h"
#include "help/FrmHelp1.h"
#include "reader/FrmMain.h"
#include "settings/SettingsStore.h"
#include "ui/HyperlinkLabel.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The help window opened from the reading window's Help menu.
class TestFrmHelp1 : public ReadingWindowTest
{
    Q_OBJECT

private:
    // What the help showed, copied out because the window may be destroyed before the test
    // compares it. The defaults stand for no help window found: tab -1 matches no expected index.
    struct Seen
    {
        QString title;
        bool modal = false;
        int tab = -1;
        QString tabText;
    };

    // Opens the help by `open` and, while it is up, notes what it shows,
    // switches to `switchTo` (unless -1) and presses OK. Returns after the
    // window has closed; `gone` says whether it was destroyed by then.
    Seen openHelp(const std::function<void()> &open, int switchTo, bool *gone)
    {
        Seen seen;
        // Turns null by itself when the window is destroyed, which is how `gone` is found out.
        QPointer<frmHelp1> help;
        // open() does not return while the modal window is up, so this look at it is queued
        // beforehand and runs in the window's own event loop. If no help window is active it
        // leaves `help` null, and `gone` then comes out true as well; callers therefore also
        // compare something in Seen.
        QTimer::singleShot(0, this, [&] {
            help = qobject_cast<frmHelp1 *>(QApplication::activeModalWidget());
            if (!help)
                return;
            seen.title = help->windowTitle();
            seen.modal = help->isModal();
            seen.tab = help->tabTabs()->currentIndex();
            seen.tabText = help->tabTabs()->tabText(seen.tab);
            // Only after the values are noted, so the switch cannot colour what Seen reports.
            if (switchTo >= 0)
                help->tabTabs()->setCurrentIndex(switchTo);
            // OK ends the modal loop, which lets open() return.
            QTest::mouseClick(help->cmdOK(), Qt::LeftButton);
        });
        open();
        *gone = help.isNull();
        return seen;
    }

    // Finds the menu item by object name. It must exist under the window, as the pointer is used
    // unchecked.
    void trigger(const QString &item) { m_window->findChild<QAction *>(item)->trigger(); }

private Q_SLOTS:
    void init()
    {
        // makeFixture comes first because m_data is used right after it, and the book is written
        // before the window starts on the folder. The list holds verses per chapter: {3} is one
        // chapter of three verses.
        makeFixture();
        m_data->writeGeneratedBook(QStringLiteral("Gn"), {3});
        start();
    }

    void cleanup()
    {
        closeWindow();
        m_dialogs.reset();
        // Drops the opener that linksAreReal sets; it refers to a local list of that test, which
        // is gone by now.
        HyperlinkLabel::setOpener({});
    }

    void menuItemOpensItsTab_data()
    {
        // Index and caption are both given, so a reordered tab shows up as well as a renamed one.
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("tabText");
        QTest::newRow("Help") << "mnuHelpHelp" << 1 << "Viewing";
        QTest::newRow("Help with Quillmere") << "mnuHelpQuillmere" << 3 << "Bookmarks";
        QTest::newRow("About") << "mnuHelpAbout" << 0 << "About";
    }

    // A tab switched to while the window was up does not come back: OK
    // destroys the window and the next opening chooses the item's tab.
    void menuItemOpensItsTab()
    {
        QFETCH(QString, item);
        QFETCH(int, tab);
        QFETCH(QString, tabText);
        for (int round = 0; round < 2; ++round) {
            bool gone = false;
            // Leaves the window on some tab other than the expected one. For About, round 0 opens
            // at 0 and switches to 4; round 1 must see 0 again and not 4.
            const Seen seen = openHelp([&] { trigger(item); }, tab == 4 ? 2 : 4, &gone);
            QCOMPARE(seen.title, QStringLiteral("Quillmere 3.2 Help"));
            QVERIFY(seen.modal);
            QCOMPARE(seen.tab, tab);
            QCOMPARE(seen.tabText, tabText);
            // Read after the window has closed: the page asked for is still the item's, whatever
            // tab was switched to.
            QCOMPARE(m_window->HelpPageToOpen, tab);
            QVERIFY(gone);
        }
    }

    void f1OpensViewing()
    {
        // A shortcut is matched only in the active window, so the key must wait for that.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        bool gone = false;
        const Seen seen = openHelp([&] { QTest::keyClick(m_window, Qt::Key_F1); }, 3, &gone);
        QCOMPARE(seen.tabText, QStringLiteral("Viewing"));
        QVERIFY(gone);
    }

    void tabs()
    {
        frmHelp1 help(frmHelp1::RefsAndNotes, m_data->path(), m_window);
        QStringList titles;
        for (int i = 0; i < help.tabTabs()->count(); ++i)
            titles << help.tabTabs()->tabText(i);
        // "&&" is Qt's way to write one visible ampersand; a single one would mark a shortcut
        // letter.
        QCOMPARE(titles, (QStringList {"About", "Viewing", "Searching", "Bookmarks", "Refs && Notes"}));
        QCOMPARE(help.tabTabs()->currentIndex(), 4);
        QCOMPARE(help.tabTabs()->objectName(), QStringLiteral("tabTabs"));
        QCOMPARE(help.cmdOK()->text(), QStringLiteral("OK"));
    }

    // Sentences that would be false here are not shown: no other version to
    // upgrade to, no bookmarks shipped, menu items named as they are.
    void noFalseSentences()
    {
        frmHelp1 help(frmHelp1::About, m_data->path(), m_window);
        // findChildren goes through all levels, so labels on tabs that are not in front are read
        // too.
        QString all;
        for (const QLabel *label : help.findChildren<QLabel *>()) {
            QCOMPARE(label->textFormat(), Qt::PlainText);
            all += label->text() + QLatin1Char('\n');
        }
        // The phrase is also the failure message, so a failing run names it.
        for (const char *falsehood : {"Quillmere 4", "comes with", "Add new bookmark", "\"Add bookmark\"",
                 "from the website", "the Mass readings", "Email me"})
            QVERIFY2(!all.contains(QLatin1String(falsehood)), falsehood);
        // These also prove that text was gathered at all: on an empty `all` the loop above would
        // pass.
        for (const char *truth : {"\"Add a bookmark\"", "\"Add reference...\"", "\"Edit reference\"",
                 "\"Install downloaded updates...\"", "How do I look up a verse?", "What's a note?"})
            QVERIFY2(all.contains(QLatin1String(truth)), truth);
    }

    // Every link opens something real: the texts' source, the search
    // engine's site, or a place on this computer that exists.
    void linksAreReal()
    {
        frmHelp1 help(frmHelp1::About, m_data->path(), m_window);
        QList<QUrl> opened;
        // Notes the address instead of opening a browser. It reports success, and the last check
        // expects no dialog after that.
        HyperlinkLabel::setOpener([&](const QUrl &url) {
            opened << url;
            return true;
        });
        QStringList web;
        const QList<HyperlinkLabel *> links = help.findChildren<HyperlinkLabel *>(QStringLiteral("lnkLink"));
        QVERIFY(links.size() >= 3);
        for (HyperlinkLabel *link : links) {
            QTest::mouseClick(link, Qt::LeftButton);
            QCOMPARE(opened.last(), link->target());
            if (link->target().isLocalFile())
                QVERIFY2(QFileInfo::exists(link->target().toLocalFile()), qPrintable(link->target().toString()));
            else
                web << link->target().toString();
        }
        // Sorted, so the order in which the links are found does not matter.
        web.sort();
        QCOMPARE(web, (QStringList {"http://swish-e.org/", "https://github.com/scrollmapper/bible_databases"}));
        QVERIFY(opened.contains(QUrl::fromLocalFile(m_data->path())));
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    // The README is looked for relative to the program, never at a path of
    // the machine that built it: a copy carries its own or has none.
    void readmeIsFoundBesideOrUnderTheProgram_data()
    {
        QTest::addColumn<bool>("beside");
        QTest::addColumn<bool>("installed");
        // Names the copy that must be found; empty means none.
        QTest::addColumn<QString>("found");
        QTest::newRow("beside") << true << false << QStringLiteral("beside");
        QTest::newRow("installed") << false << true << QStringLiteral("installed");
        QTest::newRow("both: beside") << true << true << QStringLiteral("beside");
        QTest::newRow("none") << false << false << QString();
    }

    void readmeIsFoundBesideOrUnderTheProgram()
    {
        QFETCH(bool, beside);
        QFETCH(bool, installed);
        QFETCH(QString, found);
        const QTemporaryDir prefix;
        const QString programDir = prefix.filePath(QStringLiteral("libexec/quillmere"));
        QVERIFY(QDir().mkpath(programDir));
        const QString besidePath = QDir(programDir).filePath(QStringLiteral("README.md"));
        // The installed place is joined to the program folder, and cleanPath folds any ".." steps.
        const QString installedPath
            = QDir::cleanPath(QDir(programDir).filePath(QStringLiteral(QUILLMERE_INSTALLED_README)));
        for (const auto &[wanted, path] : {std::pair {beside, besidePath}, std::pair {installed, installedPath}}) {
            if (!wanted)
                continue;
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            // Opening for writing creates the file; it stays empty, as only its being there
            // counts.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }

        // canonicalFilePath resolves symbolic links and gives an empty text for a file that does
        // not exist, so this has to come after the files are made.
        const QString expected = found.isEmpty()
            ? QString()
            : QFileInfo(found == QLatin1String("beside") ? besidePath : installedPath).canonicalFilePath();
        QCOMPARE(frmHelp1::readmePath(programDir), expected);
    }
};

QTEST_MAIN(TestFrmHelp1)
#include "tst_frmhelp1.moc"
