/*
 * Tests the search frame by itself, in a plain QWidget beside a result list, with no reading
 * window. init builds the window, list and frame for each test function and data row, and a
 * callback returning m_book plays the part of the reader's current book. Tests choose a scope
 * through the combo box or setScopeSetting, then call search, which clicks the button and waits,
 * and entries, which reads the list. The indexed texts in m_dir are made once and shared.
 */
#include "DialogRecorder.h"
#include "SearchFixture.h"
#include "lists/ReferenceList.h"

#include "search/BooksDialog.h"
#include "search/SearchFrame.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// The search frame's scope list, its books dialog, and the reason shown for
// a query that cannot be searched.
class TestScopeInFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void scopeList();
    void scopedSearch_data();
    void scopedSearch();
    void thisBookFollowsTheReader();
    void booksDialog();
    void booksDialogCancelled();
    void storedScope_data();
    void storedScope();
    void refusedQuerySaysWhy_data();
    void refusedQuerySaysWhy();

private:
    void search(const QString &query);
    QStringList entries() const;

    DataDirFixture m_dir;
    // Owns the list and the frame as their Qt parent, so resetting it deletes both.
    std::unique_ptr<QWidget> m_window;
    // Like m_frame, a plain pointer to a child of m_window: it is valid from init to cleanup and
    // not between tests.
    ReferenceList *m_list = nullptr;
    SearchFrame *m_frame = nullptr;
    std::unique_ptr<DialogRecorder> m_dialogs;
    // Book number given to the frame as the reader's place; 1 is Gn. init does not reset it, so a
    // test that changes it has to set it back to 1.
    int m_book = 1;
};

void TestScopeInFrame::initTestCase()
{
    SearchTexts::writeAndIndex(m_dir);
}

void TestScopeInFrame::init()
{
    // Made before the window and dropped after it, so it is there for the whole life of the frame.
    m_dialogs = std::make_unique<DialogRecorder>();
    m_window = std::make_unique<QWidget>();
    m_window->resize(400, 400);
    m_list = new ReferenceList(ReferenceList::Names {QStringLiteral("lstResults"), QStringLiteral("tmrDragRes"),
                                   QStringLiteral("mnuPopupRes"), QStringLiteral("mnuGoRes")},
        m_window.get());
    m_list->setGeometry(0, 200, 200, 200);
    m_list->hide();
    m_frame = new SearchFrame(m_dir.path(), m_list, m_window.get());
    // The lambda reads m_book when it is called and not now, so a test moves the reader just by
    // assigning to it.
    m_frame->setCurrentBook([this] { return m_book; });
    m_window->show();
    // The tests send mouse clicks, which need a window that is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestScopeInFrame::cleanup()
{
    // The window goes first, and the frame and the list with it, while the recorder still exists.
    m_window.reset();
    m_dialogs.reset();
}

void TestScopeInFrame::search(const QString &query)
{
    m_frame->txtSearch()->setText(query);
    // Set up before the click, so that even a search that finishes at once is counted.
    QSignalSpy finished(m_frame, &SearchFrame::searchFinished);
    // The button is disabled for a refused query. Checking it here gives a clear failure instead
    // of a wait that runs out.
    QVERIFY(m_frame->cmdSearch()->isEnabled());
    QTest::mouseClick(m_frame->cmdSearch(), Qt::LeftButton);
    // The search ends later, in the event loop, so the macro keeps events running until the signal
    // has come.
    QTRY_COMPARE(finished.count(), 1);
}

QStringList TestScopeInFrame::entries() const
{
    return m_list->entries();
}

void TestScopeInFrame::scopeList()
{
    QComboBox *scope = m_frame->cmbScope();
    QStringList texts;
    for (int i = 0; i < scope->count(); ++i)
        texts << scope->itemText(i);
    // The order matters as much as the words: the other tests use values such as
    // SearchFrame::NewTestament as row numbers of this box.
    QCOMPARE(texts,
        QStringList({QStringLiteral("Whole Bible"), QStringLiteral("Old Testament"), QStringLiteral("New Testament"),
            QStringLiteral("This book"), QStringLiteral("Books..."), QStringLiteral("My notes")}));
    QCOMPARE(scope->currentIndex(), 0);
    QVERIFY(m_frame->scope().isWholeBible());
}

void TestScopeInFrame::scopedSearch_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("hits");
    QTest::addColumn<QString>("caption");
    // The cast is needed because the column is an int, and Qt Test requires the type of the value
    // to match the column exactly.
    QTest::newRow("whole Bible") << int(SearchFrame::WholeBible)
                                 << QStringList {QStringLiteral("Gn 2:9"), QStringLiteral("Gn 2:10"),
                                        QStringLiteral("Gn 10:1"), QStringLiteral("1Rg 1:1"), QStringLiteral("Mt 1:1")}
                                 << QStringLiteral("Search (5)");
    QTest::newRow("Old Testament") << int(SearchFrame::OldTestament)
                                   << QStringList {QStringLiteral("Gn 2:9"), QStringLiteral("Gn 2:10"),
                                          QStringLiteral("Gn 10:1"), QStringLiteral("1Rg 1:1")}
                                   << QStringLiteral("Search (4)");
    QTest::newRow("New Testament") << int(SearchFrame::NewTestament) << QStringList {QStringLiteral("Mt 1:1")}
                                   << QStringLiteral("Search (1)");
}

void TestScopeInFrame::scopedSearch()
{
    QFETCH(int, choice);
    QFETCH(QStringList, hits);
    QFETCH(QString, caption);
    QSignalSpy changed(m_frame, &SearchFrame::scopeChanged);
    m_frame->cmbScope()->setCurrentIndex(choice);
    // Qt emits activated only when a user picks an item. setCurrentIndex does not cause it, so the
    // test sends it to stand for the user's choice.
    Q_EMIT m_frame->cmbScope()->activated(choice);
    QCOMPARE(changed.count(), 1);
    search(QStringLiteral("ordo"));
    QCOMPARE(entries(), hits);
    QCOMPARE(m_frame->title(), caption);
}

void TestScopeInFrame::thisBookFollowsTheReader()
{
    m_frame->setScopeSetting(QStringLiteral("This book"));
    m_book = 9; // 1Rg
    search(QStringLiteral("ordo"));
    QCOMPARE(entries(), QStringList {QStringLiteral("1Rg 1:1")});
    // The scope is not set again: the same "This book" must now mean Gn, which shows that the
    // frame asks for the book at each search and does not keep the one it saw first.
    m_book = 1;
    search(QStringLiteral("ordo"));
    QCOMPARE(entries(), QStringList({QStringLiteral("Gn 2:9"), QStringLiteral("Gn 2:10"), QStringLiteral("Gn 10:1")}));
}

void TestScopeInFrame::booksDialog()
{
    QSignalSpy changed(m_frame, &SearchFrame::scopeChanged);
    m_frame->cmbScope()->setCurrentIndex(SearchFrame::ChosenBooks);
    Q_EMIT m_frame->cmbScope()->activated(SearchFrame::ChosenBooks);
    // Control comes back here with the dialog still open, so it does not block, and it can be
    // found as a descendant of the window.
    BooksDialog *dialog = m_window->findChild<BooksDialog *>();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    // The choice before holds until the dialog is answered.
    QCOMPARE(m_frame->cmbScope()->currentIndex(), int(SearchFrame::WholeBible));
    auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"));
    QVERIFY(ok);
    // No book is chosen yet, and an empty choice cannot be accepted.
    QVERIFY(!ok->isEnabled());

    auto *gospels = dialog->findChild<QPushButton *>(QStringLiteral("cmdSetGospels"));
    QVERIFY(gospels);
    QTest::mouseClick(gospels, Qt::LeftButton);
    QCOMPARE(dialog->books().text(), QStringLiteral("Mt-Jo"));
    // Ctrl+click adds a book to the set.
    auto *list = dialog->findChild<QListWidget *>(QStringLiteral("lstBooks"));
    QListWidgetItem *genesis = list->item(0);
    // The item's rectangle can be clicked only while it is in view, and choosing the Gospels may
    // have scrolled the list away from its first row.
    list->scrollToItem(genesis);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, list->visualItemRect(genesis).center());
    // The text follows the order of the books and not of the clicks: Gn comes first though it was
    // added last. Neighbouring books are joined to a range, the others set apart by a comma.
    QCOMPARE(dialog->books().text(), QStringLiteral("Gn,Mt-Jo"));
    QVERIFY(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);

    // The spy has counted since before the dialog opened, so opening it and clicking in it must
    // not have reported a change; only OK does.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_frame->cmbScope()->currentIndex(), int(SearchFrame::ChosenBooks));
    QCOMPARE(m_frame->scopeSetting(), QStringLiteral("Gn,Mt-Jo"));
    search(QStringLiteral("ordo"));
    // 1Rg 1:1 is absent though 1Rg lies between Gn and Mt, so the gap in the chosen books is
    // respected.
    QCOMPARE(entries(),
        QStringList({QStringLiteral("Gn 2:9"), QStringLiteral("Gn 2:10"), QStringLiteral("Gn 10:1"),
            QStringLiteral("Mt 1:1")}));
}

void TestScopeInFrame::booksDialogCancelled()
{
    m_frame->cmbScope()->setCurrentIndex(SearchFrame::NewTestament);
    Q_EMIT m_frame->cmbScope()->activated(SearchFrame::NewTestament);
    // Created after the New Testament was chosen, so that change is not counted with what the
    // dialog does.
    QSignalSpy changed(m_frame, &SearchFrame::scopeChanged);
    m_frame->cmbScope()->setCurrentIndex(SearchFrame::ChosenBooks);
    Q_EMIT m_frame->cmbScope()->activated(SearchFrame::ChosenBooks);
    BooksDialog *dialog = m_window->findChild<BooksDialog *>();
    QVERIFY(dialog);
    dialog->reject();
    QCOMPARE(changed.count(), 0);
    // A dialog that is turned down leaves the earlier choice in force, not the whole Bible.
    QCOMPARE(m_frame->scopeSetting(), QStringLiteral("NT"));
}

void TestScopeInFrame::storedScope_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("kept"); // written back
    QTest::newRow("nothing stored") << QString() << int(SearchFrame::WholeBible) << QString();
    QTest::newRow("OT") << QStringLiteral("OT") << int(SearchFrame::OldTestament) << QStringLiteral("OT");
    QTest::newRow("NT") << QStringLiteral("NT") << int(SearchFrame::NewTestament) << QStringLiteral("NT");
    QTest::newRow("this book") << QStringLiteral("This book") << int(SearchFrame::ThisBook)
                               << QStringLiteral("This book");
    QTest::newRow("my notes") << QStringLiteral("My notes") << int(SearchFrame::MyNotes) << QStringLiteral("My notes");
    QTest::newRow("books") << QStringLiteral("Ps,Mt-Jo") << int(SearchFrame::ChosenBooks) << QStringLiteral("Ps,Mt-Jo");
    // One unknown name voids the whole setting: Ps is known, yet it is not kept as a scope of its
    // own, and nothing is written back.
    QTest::newRow("unknown book") << QStringLiteral("Ps,Xx") << int(SearchFrame::WholeBible) << QString();
    QTest::newRow("garbage") << QStringLiteral("<b>") << int(SearchFrame::WholeBible) << QString();
}

void TestScopeInFrame::storedScope()
{
    QFETCH(QString, stored);
    QFETCH(int, choice);
    QFETCH(QString, kept);
    m_frame->setScopeSetting(stored);
    QCOMPARE(m_frame->cmbScope()->currentIndex(), choice);
    // QString compares a null string and an empty one as equal, so either passes where the row
    // expects nothing to be kept.
    QCOMPARE(m_frame->scopeSetting(), kept);
}

void TestScopeInFrame::refusedQuerySaysWhy_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("why"); // in the button's tool tip; empty: the button is enabled
    QTest::newRow("phrase not closed") << QStringLiteral("'ecce") << QStringLiteral("a phrase is not closed");
    QTest::newRow("double-quoted phrase not closed")
        << QStringLiteral("\"ecce") << QStringLiteral("a phrase is not closed");
    QTest::newRow("parentheses") << QStringLiteral("(grex") << QStringLiteral("the parentheses do not pair up");
    QTest::newRow("double-quoted phrase") << QStringLiteral("\"ecce homo\"") << QString();
}

void TestScopeInFrame::refusedQuerySaysWhy()
{
    QFETCH(QString, typed);
    QFETCH(QString, why);
    m_frame->txtSearch()->setText(typed);
    // An empty reason means the query is accepted, so the button must be enabled in exactly those
    // rows.
    QCOMPARE(m_frame->cmdSearch()->isEnabled(), why.isEmpty());
    const QString tip = m_frame->cmdSearch()->toolTip();
    if (why.isEmpty())
        QCOMPARE(tip, QStringLiteral("Search and list the verses found"));
    else
        QVERIFY2(tip.contains(why), qPrintable(tip));
}

QTEST_MAIN(TestScopeInFrame)
#include "tst_scopeinframe.moc"
