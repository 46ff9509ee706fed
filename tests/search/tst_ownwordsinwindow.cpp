/*
 * Runs the whole reading window on a small generated data directory and checks that a search in
 * the scope "My notes" finds the reader's own text. For each test init() writes a note, a cross
 * reference and a bookmark to disk, then starts the program and picks the scope. The tests put a
 * query through search(), compare the result list and double-click entries through open(), then
 * look at the main window, the bookmarks window or the recorded dialogs.
 */
#include "ReadingWindowTest.h"

#include "bookmarks/BookmarkData.h"
#include "bookmarks/BookmarkFormat.h"
#include "bookmarks/FrmBookmarks.h"
#include "lists/ReferenceList.h"
#include "reader/FrmMain.h"
#include "reader/ProgramWindows.h"
#include "search/ResultPreview.h"
#include "search/SearchFrame.h"
#include "settings/SettingsStore.h"
#include "store/Book.h"
#include "store/Catalogue.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The scope "My notes" of the reading window: the reader's notes, cross
// references and bookmarks searched, listed and opened.
class TestOwnWordsInWindow : public ReadingWindowTest
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void listsAndOpens();
    void findsWhatThisRunWrote();
    void refusedQuery();

private:
    void search(const QString &query);
    QStringList entries() const;
    void open(const QString &line);

    // Both point to widgets inside the main window, which owns them. Each init() sets them afresh,
    // and they must not be used once cleanup() has closed the window.
    ReferenceList *m_results = nullptr;
    SearchFrame *m_frame = nullptr;
};

void TestOwnWordsInWindow::init()
{
    makeFixture();
    m_data->writeGeneratedBook(QStringLiteral("Gn"), {10, 10, 10});
    m_data->writeGeneratedBook(QStringLiteral("Mt"), {10, 10, 10, 10, 10});
    // The file gives a chapter number on a line of its own, then the text. The byte 0xFE stands
    // for a line break inside the note, which the preview later shows as a newline.
    m_data->writeFile(QStringLiteral("Gn.not"), QByteArray("3\r\nDe <i>caritate</i>\xfeline two\r\n"));
    // The literal is split after \xfe because a hex escape takes in all hex digits that follow:
    // the c of "caritas" would otherwise become part of it.
    m_data->writeFile(QStringLiteral("Mt.ref"),
        QByteArray("5\r\nJo 3:16\xfe"
                   "caritas Dei\xfe\r\n"));
    BookmarkNode root(bookmarkRootText(), QString());
    // append() takes ownership and hands back a plain pointer, valid as long as root lives.
    // "Virtues" has no data of its own and serves as the folder; "Love" below it carries a passage
    // and a text.
    BookmarkNode *virtues = root.append(std::make_unique<BookmarkNode>(QStringLiteral("Virtues"), QString()));
    virtues->append(std::make_unique<BookmarkNode>(
        QStringLiteral("Love"), bookmarkData(QStringLiteral("1Cor 13:13"), QStringLiteral("maior horum caritas"))));
    m_data->writeFile(QStringLiteral("bookmarks"), WriteBookmarks(root));

    startProgram();
    QVERIFY(QTest::qWaitForWindowExposed(&m_windows->main()));
    m_results = m_windows->main().findChild<ReferenceList *>(QStringLiteral("lstResults"));
    m_frame = m_windows->main().searchFrame();
    m_frame->setScopeSetting(QStringLiteral("My notes"));
    QCOMPARE(m_frame->cmbScope()->currentText(), QStringLiteral("My notes"));
}

// The window goes first, while the data directory it was started on still exists.
void TestOwnWordsInWindow::cleanup()
{
    closeWindow();
    m_data.reset();
    m_dialogs.reset();
}

// The button must be enabled, as a click on a disabled one does nothing and the wait would run
// out. The spy is set up before the click so that a search ending within the click is counted too.
void TestOwnWordsInWindow::search(const QString &query)
{
    m_frame->txtSearch()->setText(query);
    QSignalSpy finished(m_frame, &SearchFrame::searchFinished);
    QVERIFY(m_frame->cmdSearch()->isEnabled());
    QTest::mouseClick(m_frame->cmdSearch(), Qt::LeftButton);
    QTRY_COMPARE(finished.count(), 1);
}

QStringList TestOwnWordsInWindow::entries() const
{
    return m_results->entries();
}

// The line must occur exactly once, or rowOf() could pick another entry with the same text.
// Scrolling comes before entryRect(), because the double-click needs a point inside the visible
// viewport.
void TestOwnWordsInWindow::open(const QString &line)
{
    QCOMPARE(m_results->entries().count(line), 1);
    const int row = m_results->rowOf(line);
    m_results->scrollTo(m_results->entriesModel()->index(row));
    QTest::mouseDClick(m_results->viewport(), Qt::LeftButton, {}, m_results->entryRect(row).center());
}

void TestOwnWordsInWindow::listsAndOpens()
{
    // The pattern meets "caritate" in the note and "caritas" in the other two. The bookmark is
    // found by its text, since its name "Love" does not match, and is listed by its path from the
    // root.
    search(QStringLiteral("carit*"));
    QCOMPARE(entries(),
        QStringList({QStringLiteral("Gn 3 (note)"), QStringLiteral("Mt 5 (cross reference)"),
            QStringLiteral("Bookmarks\\Virtues\\Love (bookmark)")}));
    QCOMPARE(m_frame->title(), QStringLiteral("Search (3)"));
    QVERIFY(!m_frame->cmdByBook()->isVisible());

    // The preview shows the note as written, markup and all.
    m_results->setCurrentRow(0);
    QCOMPARE(
        m_windows->main().resultPreview()->toPlainText(), QStringLiteral("Gn 3 (note)  De <i>caritate</i>\nline two"));

    open(QStringLiteral("Gn 3 (note)"));
    QCOMPARE(m_windows->main().currentBook(), 1);
    QCOMPARE(m_windows->main().currentChapter(), 3);
    // This puts Mt, book 47, on screen before the bookmark is opened, so the later check for 47
    // shows that opening a bookmark leaves the passage alone.
    open(QStringLiteral("Mt 5 (cross reference)"));
    QCOMPARE(m_windows->main().currentBook(), 47);
    QCOMPARE(m_windows->main().currentChapter(), 5);
    open(QStringLiteral("Bookmarks\\Virtues\\Love (bookmark)"));
    BookmarkNode *selected = m_windows->bookmarks().selectedNode();
    QVERIFY(selected);
    QCOMPARE(selected->text, QStringLiteral("Love"));
    QVERIFY(m_windows->bookmarks().isVisible());
    // The passage being read stays.
    QCOMPARE(m_windows->main().currentBook(), 47);
    QVERIFY(m_dialogs->shown.isEmpty());
}

// A cross reference made in this run is on disk only at exit.
void TestOwnWordsInWindow::findsWhatThisRunWrote()
{
    m_windows->main().ShowVerse(1, 2, 1);
    // The reference is changed on the catalogue's own chapter object. No file of the fixture holds
    // "novus", so a hit can come only from memory.
    clsChapter &chapter = m_windows->main().catalogue().book(1).chapters().Item(2);
    chapter.setXRef(QStringLiteral("Ps 22:1\u00fe") + QStringLiteral("clamor novus\u00fe"));
    search(QStringLiteral("novus"));
    QCOMPARE(entries(), QStringList {QStringLiteral("Gn 2 (cross reference)")});
}

void TestOwnWordsInWindow::refusedQuery()
{
    // The "or" has no right-hand side. The helper still waits for searchFinished, so a refused
    // query has to end with that signal as well as with the dialog.
    search(QStringLiteral("caritas or"));
    QCOMPARE(m_dialogs->shown.size(), 1);
    QVERIFY2(m_dialogs->shown.first().text.contains(QLatin1String("the query ends with an operator")),
        qPrintable(m_dialogs->shown.first().text));
    m_dialogs->shown.clear();
}

QTEST_MAIN(TestOwnWordsInWindow)
#include "tst_ownwordsinwindow.moc"
