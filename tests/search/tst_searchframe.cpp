/*
 * Drives the search frame in a real window with simulated clicks and key presses, then checks what
 * the user would see: the results list, the caption, the buttons, the pointer and the message
 * boxes. One indexed data folder is written before the first test and shared; tests that alter
 * texts or indexes write a folder of their own and open another frame on it. Searches and rebuilds
 * run asynchronously, so a test usually attaches a signal spy, starts the work, checks the busy
 * state and then waits for the finishing signal.
 */
#include "DialogRecorder.h"
#include "SearchFixture.h"
#include "lists/ReferenceList.h"

#include "search/SearchFrame.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

// The search frame driven like a user, with the real engine on a small index.
class TestSearchFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls initTestCase() once, and init() and cleanup() around each test function and
    // each of its data rows. A function gets its rows from the one with the same name plus _data.
    // Tests run in the order declared here, not in the order of the definitions below.
    void initTestCase();
    void init();
    void cleanup();
    void design_data();
    void design();
    void startState();
    void queryRules_data();
    void queryRules();
    void defaultButtonFollowsTheFocus();
    void listsTheVerses();
    void englishIndex();
    void noResults();
    void engineError();
    void manyHits_data();
    void manyHits();
    void declinedKeepsTheEarlierList();
    void engineCannotRun();
    void queryChangedWhileSearching();
    void closedWhileSearching();
    void queryOverTheBound_data();
    void queryOverTheBound();
    void indexNotice_data();
    void indexNotice();
    void rebuildInTheBackground();
    void indexControlsStandRightOfTheCaption();
    void rebuildFailure();
    void damagedIndexOffered();
    void closedWhileRebuilding();

private:
    void openFrameOn(const QString &dataDir);
    void type(const QString &text);
    void searchAndWait();
    void searchFor(const QString &query);

    // Shared by the whole run, so a test must leave its texts and indexes as they were; one that
    // changes them uses a local DataDirFixture instead.
    DataDirFixture m_dir;
    // Owns the list, the frame and the outside field as child widgets. The three raw pointers
    // below dangle once this is reset, until openFrameOn() sets them again.
    std::unique_ptr<QWidget> m_window;
    ReferenceList *m_list = nullptr;
    SearchFrame *m_frame = nullptr;
    QLineEdit *m_outside = nullptr;
    // Created before the window and released after it, so a message box raised while the frame is
    // built or torn down still meets a recorder.
    std::unique_ptr<DialogRecorder> m_dialogs;
};

void TestSearchFrame::initTestCase()
{
    // Indexing once here spares each test the cost of a build.
    SearchTexts::writeAndIndex(m_dir);
}

void TestSearchFrame::init()
{
    m_dialogs = std::make_unique<DialogRecorder>();
    openFrameOn(m_dir.path());
}

// Called by init() for the shared folder, and again by tests that need their own folder. The
// second call destroys the window from init() with all its children, so pointers to controls must
// be looked up after it. The dialog recorder stays the same.
void TestSearchFrame::openFrameOn(const QString &dataDir)
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(400, 400);
    // A focusable widget outside the frame, needed to see the frame lose the focus.
    m_outside = new QLineEdit(m_window.get());
    m_outside->setGeometry(0, 0, 200, 20);
    // The results list belongs to the window, as in the main window.
    m_list = new ReferenceList(ReferenceList::Names {QStringLiteral("lstResults"), QStringLiteral("tmrDragRes"),
                                   QStringLiteral("mnuPopupRes"), QStringLiteral("mnuGoRes")},
        m_window.get());
    m_list->setGeometry(0, 200, 200, 200);
    // A child hidden explicitly stays hidden when its window is shown. The tests depend on this: a
    // visible list later means that a search made it visible.
    m_list->hide();
    m_frame = new SearchFrame(dataDir, m_list, m_window.get());
    m_frame->move(0, 30);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestSearchFrame::cleanup()
{
    // The window goes first, so that whatever its destruction does to the pointer is finished
    // before the check below.
    m_window.reset();
    m_dialogs.reset();
    // The override cursor belongs to the application, not to the window. One left behind would
    // carry over into the next test, so a search cut short must restore it as well.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestSearchFrame::type(const QString &text)
{
    // Key clicks insert at the cursor and keep the existing text, so the field is emptied first.
    // Tests that want to append to a query call keyClicks() directly.
    m_frame->txtSearch()->clear();
    QTest::keyClicks(m_frame->txtSearch(), text);
}

// Needs a query that enables the button, and returns when the frame has reported the end of the
// search. Failed and declined searches go through here too, so searchFinished must be emitted for
// them as well. A failed check leaves this helper but not the calling test, which runs on to its
// own checks.
void TestSearchFrame::searchAndWait()
{
    // The spy must exist before the click, or a quick search could finish unseen. It is new on
    // each call, so the count of 1 refers to this search alone.
    QSignalSpy finished(m_frame, &SearchFrame::searchFinished);
    QVERIFY(m_frame->cmdSearch()->isEnabled());
    QTest::mouseClick(m_frame->cmdSearch(), Qt::LeftButton);
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(m_frame->cmdSearch()->isEnabled());
    QVERIFY(!m_frame->isSearching());
}

void TestSearchFrame::searchFor(const QString &query)
{
    type(query);
    searchAndWait();
}

QStringList entries(const ReferenceList *list)
{
    return list->entries();
}

void TestSearchFrame::design_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    // Position and size as designed, in twips of 1/1440 inch. At 96 dots per inch a pixel is 15
    // twips, so the 120, 360, 1635, 285 of txtSearch means 8, 24 and 109 by 19 pixels.
    QTest::addColumn<QRect>("twips");

    QTest::newRow("txtSearch") << QStringLiteral("txtSearch") << QString() << QRect(120, 360, 1635, 285);
    QTest::newRow("cmbScope") << QStringLiteral("cmbScope") << QString() << QRect(1815, 345, 960, 315);
    QTest::newRow("optLatin") << QStringLiteral("optLatin") << QStringLiteral("&Latin") << QRect(120, 840, 735, 255);
    QTest::newRow("optEnglish") << QStringLiteral("optEnglish") << QStringLiteral("&English")
                                << QRect(960, 840, 855, 255);
    QTest::newRow("cmdSearch") << QStringLiteral("cmdSearch") << QStringLiteral("&Search")
                               << QRect(1920, 720, 855, 375);
}

void TestSearchFrame::design()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, twips);

    auto *control = m_frame->findChild<QWidget *>(name);
    QVERIFY(control);
    // Geometry is relative to the parent, so the comparison below means something only if the
    // control sits directly in the frame.
    QCOMPARE(control->parentWidget(), m_frame);
    // The cast gives null for a widget that is not a button; the empty captions in the rows are
    // then not compared.
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        QCOMPARE(button->text(), caption);
    const QRect expected(Twips::toPixelsX(control, twips.x()), Twips::toPixelsY(control, twips.y()),
        Twips::toPixelsX(control, twips.width()), Twips::toPixelsY(control, twips.height()));
    QCOMPARE(control->geometry(), expected);
}

void TestSearchFrame::startState()
{
    QCOMPARE(m_frame->objectName(), QStringLiteral("fraSearch"));
    QCOMPARE(m_frame->title(), QStringLiteral("Search"));
    QVERIFY(m_frame->optLatin()->isChecked());
    QVERIFY(!m_frame->optEnglish()->isChecked());
    // With no text typed yet there is nothing to search.
    QVERIFY(!m_frame->cmdSearch()->isEnabled());
    QVERIFY(!m_list->isVisible());
}

void TestSearchFrame::queryRules_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enabled");

    // The rows show apostrophes and parentheses counted as pairs: one apostrophe disables the
    // button and a second enables it again, and likewise for a parenthesis. The last row has its
    // parentheses closed, so the double quote alone must disable the button.
    QTest::newRow("one character") << QStringLiteral("a") << true;
    QTest::newRow("single apostrophe") << QStringLiteral("'ecce") << false;
    QTest::newRow("second apostrophe") << QStringLiteral("'ecce'") << true;
    QTest::newRow("open parenthesis") << QStringLiteral("(grex") << false;
    QTest::newRow("closed") << QStringLiteral("(grex)") << true;
    QTest::newRow("double quote") << QStringLiteral("(grex) \"") << false;
}

void TestSearchFrame::queryRules()
{
    QFETCH(QString, typed);
    QFETCH(bool, enabled);

    type(typed);
    QCOMPARE(m_frame->cmdSearch()->isEnabled(), enabled);
    // Deleting everything again disables it.
    m_frame->txtSearch()->selectAll();
    // Backspace with everything selected empties the field in one key press, so the button must
    // react to editing by the user.
    QTest::keyClick(m_frame->txtSearch(), Qt::Key_Backspace);
    QVERIFY(!m_frame->cmdSearch()->isEnabled());
}

void TestSearchFrame::defaultButtonFollowsTheFocus()
{
    // Focus changes reach the widgets only while their window is active, so the test waits for
    // activation before it moves the focus.
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    type(QStringLiteral("ecce")); // cmdSearch can take the focus only when enabled
    QSignalSpy wanted(m_frame, &SearchFrame::defaultButtonWanted);

    const QList<QWidget *> controls {
        m_frame->txtSearch(), m_frame->optLatin(), m_frame->optEnglish(), m_frame->cmdSearch()};
    for (QWidget *control : controls) {
        m_outside->setFocus();
        // Moving to the outside field may itself have emitted a signal; it is dropped here so that
        // the next one comes from the control under test.
        wanted.clear();
        control->setFocus();
        QTRY_VERIFY2(!wanted.isEmpty(), qPrintable(control->objectName()));
        // The last value counts, since a focus change may emit more than one signal. True asks for
        // the default button, and false, expected below when the focus leaves, gives it up.
        QCOMPARE(wanted.last().at(0).toBool(), true);

        wanted.clear();
        m_outside->setFocus();
        QTRY_VERIFY(!wanted.isEmpty());
        QCOMPARE(wanted.last().at(0).toBool(), false);
    }
}

void TestSearchFrame::listsTheVerses()
{
    // The search is written out here instead of using searchFor(), because that helper returns
    // when the run is over and the busy state could not be checked.
    type(QStringLiteral("ordo"));
    QSignalSpy finished(m_frame, &SearchFrame::searchFinished);
    QTest::mouseClick(m_frame->cmdSearch(), Qt::LeftButton);
    // While the engine runs: the button is off and the pointer is busy.
    QVERIFY(!m_frame->cmdSearch()->isEnabled());
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QTRY_COMPARE(finished.count(), 1);

    // The order is that of the books and verse numbers, not of the strings: 2:10 comes after 2:9
    // and before 10:1, and 1Rg stands between Gn and Mt.
    QCOMPARE(entries(m_list),
        QStringList({QStringLiteral("Gn 2:9"), QStringLiteral("Gn 2:10"), QStringLiteral("Gn 10:1"),
            QStringLiteral("1Rg 1:1"), QStringLiteral("Mt 1:1")}));
    QVERIFY(m_list->isVisible());
    QCOMPARE(m_frame->title(), QStringLiteral("Search (5)"));
    QVERIFY(m_frame->cmdSearch()->isEnabled());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QVERIFY(m_dialogs->shown.isEmpty());

    // A second search replaces the whole list.
    searchFor(QStringLiteral("'ecce homo'"));
    QCOMPARE(entries(m_list), QStringList {QStringLiteral("Jo 1:1")});
    QCOMPARE(m_frame->title(), QStringLiteral("Search (1)"));
}

void TestSearchFrame::englishIndex()
{
    // The frame starts on Latin, so the click has to switch the index used by the next search.
    QTest::mouseClick(m_frame->optEnglish(), Qt::LeftButton);
    QVERIFY(m_frame->optEnglish()->isChecked());
    searchFor(QStringLiteral("shepherd*"));
    QCOMPARE(
        entries(m_list), QStringList({QStringLiteral("Gn 1:6"), QStringLiteral("Gn 1:7"), QStringLiteral("Gn 1:8")}));
}

void TestSearchFrame::noResults()
{
    searchFor(QStringLiteral("grex"));
    // Two hits first, so that the zero below proves the old list was emptied.
    QCOMPARE(m_list->count(), 2);
    searchFor(QStringLiteral("nusquam"));
    // No hits is a valid result: the empty list is shown and the caption counts 0, with no message
    // box. An engine error, in contrast, leaves the list and the caption alone.
    QVERIFY(m_list->isVisible());
    QCOMPARE(m_list->count(), 0);
    QCOMPARE(m_frame->title(), QStringLiteral("Search (0)"));
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestSearchFrame::engineError()
{
    searchFor(QStringLiteral("grex"));
    // A wildcard inside a word passes the form rules, so the button is enabled and the refusal
    // comes back from the engine.
    searchFor(QStringLiteral("a*b"));

    QCOMPARE(m_dialogs->shown.size(), 1);
    const DialogRecorder::Shown &box = m_dialogs->shown.first();
    QVERIFY(!box.yesNo);
    QCOMPARE(box.title, QStringLiteral("Search error"));
    QCOMPARE(box.text, QStringLiteral("There was a problem with your search.\r\n Wildcard not allowed within a word"));
    QCOMPARE(box.icon, Dialogs::Icon::Warning);
    // Still the two verses found for the first query: a failed search must not touch the earlier
    // result or its count.
    QCOMPARE(entries(m_list), QStringList({QStringLiteral("Gn 1:5"), QStringLiteral("Gn 1:8")}));
    QCOMPARE(m_frame->title(), QStringLiteral("Search (2)"));
}

void TestSearchFrame::manyHits_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("listed");

    // The limit is tested on both sides: 500 verses are listed at once, 501 bring up the question
    // first. The answer in the first row is not used, since nothing is asked.
    QTest::newRow("500 listed without asking") << QStringLiteral("quingenti") << false << false << 500;
    QTest::newRow("501 asked, Yes") << QStringLiteral("multitudo") << true << true << 501;
    QTest::newRow("501 asked, No") << QStringLiteral("multitudo") << true << false << 0;
}

void TestSearchFrame::manyHits()
{
    QFETCH(QString, query);
    QFETCH(bool, asked);
    QFETCH(bool, answer);
    QFETCH(int, listed);

    // Queued before the search, because the question appears while searchFor() is still waiting.
    // An unused answer cannot reach the next row, as init() makes a new recorder for each.
    m_dialogs->queueAnswer(answer);
    searchFor(query);

    QCOMPARE(m_dialogs->shown.size(), asked ? 1 : 0);
    if (asked) {
        const DialogRecorder::Shown &box = m_dialogs->shown.first();
        QVERIFY(box.yesNo);
        // No is the default, so a stray Return does not fill the list with hundreds of verses.
        QVERIFY(!box.yesIsDefault);
        QCOMPARE(box.icon, Dialogs::Icon::None);
        QCOMPARE(box.title, QStringLiteral("Search results"));
        QCOMPARE(box.text, QStringLiteral("Your search found 501 verses.\r\nDo you want to list all these results?"));
    }
    QCOMPARE(m_list->count(), listed);
    // In the declined row no earlier search has run, so the list stays hidden and the caption
    // keeps its plain form without a count.
    QCOMPARE(m_list->isVisible(), listed > 0);
    QCOMPARE(m_frame->title(), listed > 0 ? QStringLiteral("Search (%1)").arg(listed) : QStringLiteral("Search"));
    if (listed > 0) {
        // Checking both ends is enough to catch a cut or shifted list: with 501 verses the entry
        // at index 500 must be Lv 1:501.
        QCOMPARE(m_list->entry(0), QStringLiteral("Lv 1:1"));
        QCOMPARE(m_list->entry(listed - 1), QStringLiteral("Lv 1:%1").arg(listed));
    }
}

void TestSearchFrame::declinedKeepsTheEarlierList()
{
    // Two hits to keep. After the refusal both the list and the count in the caption must still
    // belong to this query, not to the 501 verses found later.
    searchFor(QStringLiteral("iniquita*"));
    m_dialogs->queueAnswer(false);
    searchFor(QStringLiteral("multitudo"));
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(entries(m_list), QStringList({QStringLiteral("Gn 1:3"), QStringLiteral("Gn 1:4")}));
    QCOMPARE(m_frame->title(), QStringLiteral("Search (2)"));
}

void TestSearchFrame::engineCannotRun()
{
    searchFor(QStringLiteral("grex"));
    // Replaces the engine after one good search, so the next start fails while there is a result
    // to preserve. The frame must still emit searchFinished, or searchFor() would time out.
    m_frame->setEngineProgram(QStringLiteral("quillmere-no-such-engine"));
    searchFor(QStringLiteral("pastor"));

    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown.first().title, QStringLiteral("Search error"));
    QCOMPARE(m_dialogs->shown.first().icon, Dialogs::Icon::Warning);
    QVERIFY2(m_dialogs->shown.first().text.contains(QLatin1String("is not installed")),
        qPrintable(m_dialogs->shown.first().text));
    QCOMPARE(entries(m_list), QStringList({QStringLiteral("Gn 1:5"), QStringLiteral("Gn 1:8")}));
    QCOMPARE(m_frame->title(), QStringLiteral("Search (2)"));
}

void TestSearchFrame::queryChangedWhileSearching()
{
    type(QStringLiteral("ordo"));
    QSignalSpy finished(m_frame, &SearchFrame::searchFinished);
    QTest::mouseClick(m_frame->cmdSearch(), Qt::LeftButton);
    // Editing during the run does not offer a second search.
    QTest::keyClicks(m_frame->txtSearch(), QStringLiteral(" grex"));
    QVERIFY(!m_frame->cmdSearch()->isEnabled());
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(m_list->count(), 5);
    QVERIFY(m_frame->cmdSearch()->isEnabled());
}

void TestSearchFrame::closedWhileSearching()
{
    type(QStringLiteral("deus"));
    QTest::mouseClick(m_frame->cmdSearch(), Qt::LeftButton);
    QVERIFY(m_frame->isSearching());
    // Destroys the frame in the middle of a run. From here on m_frame and m_list must not be used;
    // the reset in cleanup() then finds an empty pointer and does nothing.
    m_window.reset();
    // No results file is left behind, and cleanup() checks the pointer.
    QCOMPARE(directoryListing(m_dir.path()).filter(QStringLiteral("~")), QStringList());
}

void TestSearchFrame::queryOverTheBound_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("reason");

    // Each row breaks one bound alone. The 65 words of four letters with 64 spaces make 324
    // characters, well under 1000, while the 1001 letters form a single word.
    QTest::newRow("65 words") << QStringList(65, QStringLiteral("ordo")).join(QLatin1Char(' '))
                              << QStringLiteral("more than 64 words (it has 65)");
    QTest::newRow("1001 characters") << QString(1001, QLatin1Char('o'))
                                     << QStringLiteral("longer than 1000 characters (it has 1001)");
    QTest::newRow("pasted NUL") << QStringLiteral("ordo") + QChar(u'\0') + QStringLiteral(" grex")
                                << QStringLiteral("NUL character");
}

// The button shows only the form rules; a query over the bound is refused
// with its reason when it is searched, and nothing runs.
void TestSearchFrame::queryOverTheBound()
{
    QFETCH(QString, query);
    QFETCH(QString, reason);

    // Gives the refusal an earlier list of two verses that it must leave in place.
    searchFor(QStringLiteral("grex"));
    // Set in one go, as a paste would be. The next check makes sure that the field neither cut the
    // text nor dropped the NUL, since otherwise the bound would not be reached.
    m_frame->txtSearch()->setText(query);
    QCOMPARE(m_frame->txtSearch()->text(), query);
    QVERIFY(m_frame->cmdSearch()->isEnabled());
    QTest::mouseClick(m_frame->cmdSearch(), Qt::LeftButton);

    // Checked straight after the click without waiting: the refusal has to be complete by then,
    // message box included.
    QVERIFY(!m_frame->isSearching());
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown.first().title, QStringLiteral("Search error"));
    QCOMPARE(m_dialogs->shown.first().icon, Dialogs::Icon::Warning);
    QVERIFY2(m_dialogs->shown.first().text.startsWith(QLatin1String("This query cannot be searched: ")),
        qPrintable(m_dialogs->shown.first().text));
    QVERIFY2(m_dialogs->shown.first().text.contains(reason), qPrintable(m_dialogs->shown.first().text));
    QCOMPARE(entries(m_list), QStringList({QStringLiteral("Gn 1:5"), QStringLiteral("Gn 1:8")}));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

namespace {

// Makes a verse file look changed after its index was built, by dating the
// index back (a text from the future would stay newer than any rebuild).
void touchAfterIndex(const DataDirFixture &dir, const QString &text, const QString &index)
{
    QFile file(dir.filePath(index));
    // ReadWrite keeps the contents, where WriteOnly would truncate the index. The file has to be
    // open for its time to be set.
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QDateTime changed = QFileInfo(dir.filePath(text)).lastModified();
    // A full minute leaves no doubt even where file times are coarse.
    QVERIFY(file.setFileTime(changed.addSecs(-60), QFileDevice::FileModificationTime));
}

// Lists the files of an unfinished or badly cleaned build. A name such as l.idx.new counts, while
// l.idx and l.idx.prop belong to a finished index and do not. Names starting with a tilde count
// too. A name that fits both tests is listed twice, which does not matter to callers that check
// for an empty list.
QStringList buildLeftovers(const QString &dataDir)
{
    QStringList left;
    for (const QString &name : directoryListing(dataDir)) {
        if (name.contains(QLatin1String(".idx.")) && !name.endsWith(QLatin1String(".idx.prop")))
            left << name;
        if (name.startsWith(QLatin1Char('~')))
            left << name;
    }
    return left;
}

} // namespace

void TestSearchFrame::indexNotice_data()
{
    // Selects the change made to the folder: empty leaves it alone, a path under text/ is made
    // newer than the Latin index, and any other name is a file to remove.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("notice"); // empty: none shown
    QTest::addColumn<QString>("because");

    QTest::newRow("indexes current") << QString() << QString() << QString();
    QTest::newRow("Latin text changed") << QStringLiteral("text/Gn.lat") << QStringLiteral("Index is old")
                                        << QStringLiteral("The Latin search index is older than the texts");
    QTest::newRow("English index missing") << QStringLiteral("e.idx") << QStringLiteral("No index")
                                           << QStringLiteral("The English search index is missing.");
}

void TestSearchFrame::indexNotice()
{
    QFETCH(QString, change);
    QFETCH(QString, notice);
    QFETCH(QString, because);

    DataDirFixture dir;
    SearchTexts::writeAndIndex(dir);
    openFrameOn(dir.path());
    // First with current indexes, so the notice seen later is due to the change made in between.
    m_frame->checkIndexes();
    auto *label = m_frame->findChild<QLabel *>(QStringLiteral("lblIndexes"));
    auto *rebuild = m_frame->findChild<QPushButton *>(QStringLiteral("cmdRebuild"));
    QVERIFY(label && rebuild);
    QVERIFY(!label->isVisible());
    QVERIFY(!rebuild->isVisible());

    // The Latin index is the one dated back, so a row with a path under text/ has to name a Latin
    // text.
    if (change.startsWith(QLatin1String("text/")))
        touchAfterIndex(dir, change, QStringLiteral("l.idx"));
    else if (!change.isEmpty())
        QVERIFY(QFile::remove(dir.filePath(change)));
    // The main window calls this when the texts may have changed.
    m_frame->checkIndexes();

    QCOMPARE(label->isVisible(), !notice.isEmpty());
    QCOMPARE(rebuild->isVisible(), !notice.isEmpty());
    if (notice.isEmpty())
        return;
    QCOMPARE(label->text(), notice);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QVERIFY2(label->toolTip().contains(because), qPrintable(label->toolTip()));
    QVERIFY(rebuild->isEnabled());
    QCOMPARE(rebuild->text(), QStringLiteral("&Rebuild"));
    QCOMPARE(rebuild->parentWidget(), m_frame);
}

void TestSearchFrame::rebuildInTheBackground()
{
    DataDirFixture dir;
    SearchTexts::writeAndIndex(dir);
    // Genesis 1:1 gets a new word after the index was built.
    const QByteArray latin = dir.readFile(QStringLiteral("text/Gn.lat"));
    // The capital letter in the text and the small one in the query also show that the search
    // ignores case.
    dir.writeFile(
        QStringLiteral("text/Gn.lat"), QByteArray(latin).replace("1:1 In principio", "1:1 Novissimum in principio"));
    // Must follow writeFile(), since the index is dated from the time of the changed text.
    touchAfterIndex(dir, QStringLiteral("text/Gn.lat"), QStringLiteral("l.idx"));
    // Kept to show later, byte for byte, that the current English index was not built again.
    const QByteArray englishIndex = dir.readFile(QStringLiteral("e.idx"));

    openFrameOn(dir.path());
    // This engine waits until openGate() is called, so the checks in between see a rebuild that
    // cannot finish early.
    m_frame->setEngineProgram(SearchTexts::writeGatedEngine(dir));
    m_frame->checkIndexes();
    type(QStringLiteral("novissimum"));
    QVERIFY(m_frame->cmdSearch()->isEnabled());
    QSignalSpy rebuilt(m_frame, &SearchFrame::indexesRebuilt);
    auto *bar = m_frame->findChild<QProgressBar *>(QStringLiteral("prgRebuild"));
    QVERIFY(bar);
    QVERIFY(!bar->isVisible());

    QTest::mouseClick(m_frame->findChild<QPushButton *>(QStringLiteral("cmdRebuild")), Qt::LeftButton);

    // The indexer is held back: the rebuild is running and the window works meanwhile.
    QVERIFY(m_frame->isRebuilding());
    QVERIFY(bar->isVisible());
    QVERIFY(!m_frame->findChild<QLabel *>(QStringLiteral("lblIndexes"))->isVisible());
    QVERIFY(!m_frame->cmdSearch()->isEnabled());
    // Lets the event loop run for a while, so that a rebuild not really held back, or a window
    // that is blocked, would show up in the checks that follow.
    QTest::qWait(200);
    QTest::keyClicks(m_frame->txtSearch(), QStringLiteral(" grex"));
    QCOMPARE(m_frame->txtSearch()->text(), QStringLiteral("novissimum grex"));
    QVERIFY(!m_frame->cmdSearch()->isEnabled());
    // Return is the other way to start a search, and it must be refused during a rebuild just like
    // the disabled button.
    QTest::keyClick(m_frame->txtSearch(), Qt::Key_Return);
    QVERIFY(!m_frame->isSearching());
    QVERIFY(m_frame->isRebuilding());
    QCOMPARE(rebuilt.count(), 0);

    SearchTexts::openGate(dir);
    // A real index build may outlast the default wait of five seconds, so a minute is allowed. The
    // time is used up only on failure.
    QTRY_COMPARE_WITH_TIMEOUT(rebuilt.count(), 1, 60000);
    QCOMPARE(rebuilt.at(0).at(0).toBool(), true);
    QVERIFY(!bar->isVisible());
    QCOMPARE(bar->value(), 100);
    QVERIFY(!m_frame->findChild<QLabel *>(QStringLiteral("lblIndexes"))->isVisible());
    QVERIFY(m_frame->cmdSearch()->isEnabled());
    QVERIFY(m_dialogs->shown.isEmpty());
    // Only the stale index was built again; nothing of the build is left.
    QCOMPARE(dir.readFile(QStringLiteral("e.idx")), englishIndex);
    QCOMPARE(buildLeftovers(dir.path()), QStringList());

    // The word was added after the old index was built, so finding it proves that the new index is
    // in use. searchFor() first clears the " grex" typed during the rebuild.
    searchFor(QStringLiteral("novissimum"));
    QCOMPARE(entries(m_list), QStringList {QStringLiteral("Gn 1:1")});
}

void TestSearchFrame::rebuildFailure()
{
    DataDirFixture dir;
    SearchTexts::writeAndIndex(dir);
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("e.idx"))));
    openFrameOn(dir.path());
    m_frame->setEngineProgram(QStringLiteral("quillmere-no-such-engine"));
    m_frame->checkIndexes();
    type(QStringLiteral("ordo"));
    QSignalSpy rebuilt(m_frame, &SearchFrame::indexesRebuilt);
    // True means that the rebuild was started, not that it worked. The missing program is reported
    // later, through indexesRebuilt with false.
    QVERIFY(m_frame->rebuildIndexes());
    QTRY_COMPARE(rebuilt.count(), 1);
    QCOMPARE(rebuilt.at(0).at(0).toBool(), false);

    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown.first().icon, Dialogs::Icon::Warning);
    QVERIFY2(m_dialogs->shown.first().text.startsWith(QLatin1String("The search indexes could not be rebuilt.\r\n")),
        qPrintable(m_dialogs->shown.first().text));
    QVERIFY2(m_dialogs->shown.first().text.contains(QLatin1String("\"quillmere-no-such-engine\" is not installed")),
        qPrintable(m_dialogs->shown.first().text));
    // Still missing, still offered; searching works as before.
    QCOMPARE(m_frame->findChild<QLabel *>(QStringLiteral("lblIndexes"))->text(), QStringLiteral("No index"));
    QVERIFY(m_frame->findChild<QPushButton *>(QStringLiteral("cmdRebuild"))->isVisible());
    QVERIFY(!m_frame->findChild<QProgressBar *>(QStringLiteral("prgRebuild"))->isVisible());
    // The English index is the missing one; the rebuild that failed must release the button for
    // the query typed above.
    QVERIFY(m_frame->cmdSearch()->isEnabled());
    QCOMPARE(buildLeftovers(dir.path()), QStringList());
}

// A search that finds its index damaged says so and offers the rebuild at once.
void TestSearchFrame::damagedIndexOffered()
{
    DataDirFixture dir;
    SearchTexts::writeAndIndex(dir);
    QFile index(dir.filePath(QStringLiteral("l.idx")));
    // Half a file is still present and not older than its texts, so checkIndexes() finds nothing
    // to report. The damage comes to light when a search reads the index.
    QVERIFY(index.resize(index.size() / 2));
    openFrameOn(dir.path());
    m_frame->checkIndexes();
    auto *label = m_frame->findChild<QLabel *>(QStringLiteral("lblIndexes"));
    QVERIFY(!label->isVisible());

    searchFor(QStringLiteral("ordo"));
    QCOMPARE(m_dialogs->shown.size(), 1);
    QVERIFY2(
        m_dialogs->shown.first().text.contains(QLatin1String("is damaged")), qPrintable(m_dialogs->shown.first().text));
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), QStringLiteral("Index damaged"));
    QVERIFY(label->toolTip().contains(QLatin1String("The Latin search index is damaged.")));

    QSignalSpy rebuilt(m_frame, &SearchFrame::indexesRebuilt);
    QTest::mouseClick(m_frame->findChild<QPushButton *>(QStringLiteral("cmdRebuild")), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(rebuilt.count(), 1, 60000);
    QCOMPARE(rebuilt.at(0).at(0).toBool(), true);
    QVERIFY(!label->isVisible());
    // The same query that failed above now gives its five verses, which shows that the damaged
    // file was replaced.
    searchFor(QStringLiteral("ordo"));
    QCOMPARE(m_list->count(), 5);
}

// The indexer does not outlive the window, and what it wrote goes with it.
void TestSearchFrame::closedWhileRebuilding()
{
    DataDirFixture dir;
    SearchTexts::writeAndIndex(dir);
    const QByteArray latinIndex = dir.readFile(QStringLiteral("l.idx"));
    openFrameOn(dir.path());
    m_frame->setEngineProgram(SearchTexts::writeGatedEngine(dir));
    // Both indexes are current here, so rebuildIndexes() must also start when nothing is out of
    // date.
    QVERIFY(m_frame->rebuildIndexes());
    QVERIFY(m_frame->isRebuilding());
    QVERIFY(!buildLeftovers(dir.path()).isEmpty());
    // Waits for the indexer process to appear, so that the window is closed on a running process
    // and not on one about to start.
    QTRY_VERIFY(!processesMentioning(dir.filePath(QStringLiteral("l.idx.new"))).isEmpty());

    m_window.reset();

    // Checked at once, without waiting: the files must be gone when the destructor returns. The
    // process may take a moment to leave the process list, so the last check retries.
    QCOMPARE(buildLeftovers(dir.path()), QStringList());
    QCOMPARE(dir.readFile(QStringLiteral("l.idx")), latinIndex);
    QTRY_COMPARE(processesMentioning(dir.filePath(QStringLiteral("l.idx.new"))), QList<int>());
}

// A long count in the caption ("Search (1927)") pushes the notice and the
// progress bar to its right instead of under it.
void TestSearchFrame::indexControlsStandRightOfTheCaption()
{
    DataDirFixture dir;
    SearchTexts::writeAndIndex(dir);
    touchAfterIndex(dir, QStringLiteral("text/Gn.lat"), QStringLiteral("l.idx"));
    openFrameOn(dir.path());
    m_frame->setEngineProgram(SearchTexts::writeGatedEngine(dir));
    // Sets the long caption directly, without a search that finds so many verses. It comes before
    // checkIndexes() so that the notice is placed with this caption already there.
    m_frame->setTitle(QStringLiteral("Search (1927)"));
    m_frame->checkIndexes();
    // The width of the text alone, measured from the left edge of the frame; any inset of the
    // title is not included.
    const int captionEnd = m_frame->fontMetrics().horizontalAdvance(m_frame->title());
    auto *label = m_frame->findChild<QLabel *>(QStringLiteral("lblIndexes"));
    auto *rebuild = m_frame->findChild<QPushButton *>(QStringLiteral("cmdRebuild"));
    QVERIFY(label->isVisible());
    QVERIFY2(label->geometry().left() > captionEnd, qPrintable(QString::number(label->geometry().left())));
    QVERIFY(!label->geometry().intersects(rebuild->geometry()));
    QVERIFY(!label->text().isEmpty());

    QVERIFY(m_frame->rebuildIndexes());
    auto *bar = m_frame->findChild<QProgressBar *>(QStringLiteral("prgRebuild"));
    QVERIFY(bar->isVisible());
    QVERIFY2(bar->geometry().left() > captionEnd, qPrintable(QString::number(bar->geometry().left())));
    QVERIFY(bar->width() > 0);
    // The gate held the bar on screen for the checks above. The rebuild is now allowed to finish,
    // so the test does not end with an indexer still waiting.
    SearchTexts::openGate(dir);
    QTRY_VERIFY_WITH_TIMEOUT(!m_frame->isRebuilding(), 60000);
}

QTEST_MAIN(TestSearchFrame)
#include "tst_searchframe.moc"
