/*
 * Tests the reference lists at two levels: a ReferenceList alone in its own window, and the lists
 * inside the reading window. The first class sends mouse and key events and watches the list's
 * signals, its popup, its drag timer and a drag starter that only counts. The second checks what
 * the reading window makes of a followed entry: title, book, chapter, verse and history. main runs
 * both classes under one QApplication and joins their results.
 */
#include "ReadingWindowTest.h"
#include "lists/ReferenceList.h"
#include "reader/FrmMain.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// The history and results lists: going to an entry, the popup, the drag start.
class TestReferenceList : public QObject
{
    Q_OBJECT

private:
    // Made anew in init, so no selection, running timer or open popup carries over to the next
    // test.
    std::unique_ptr<ReferenceList> m_list;
    int m_drags = 0;
    // Started by the tests that measure a drag, just before they press the button.
    QElapsedTimer m_sincePress;
    // Milliseconds from the press to the start of the drag; -1 until a drag has started.
    qint64 m_dragAfterMs = -1;

    // In the viewport's coordinates, which is why the clicks go to the viewport and not to the
    // list itself.
    QPoint centreOf(int row) { return m_list->entryRect(row).center(); }

private Q_SLOTS:
    void init()
    {
        // Object names of the list, its drag timer, its popup menu and the menu's item, in that
        // order; namesOfTheParts checks each.
        m_list = std::make_unique<ReferenceList>(
            ReferenceList::Names {"lstHistory", "tmrDragHist", "mnuPopupHist", "mnuGoHist"});
        m_list->setEntries({"Gn 1:1", "1Rg 17:49", "Ex 3:14"});
        m_list->resize(200, 200);
        m_list->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
        m_drags = 0;
        m_dragAfterMs = -1;
        // Takes the place of a real drag, whose own event loop would hold up the test. It records
        // only that a drag was asked for and how long after the press.
        m_list->setDragStarter([this](ReferenceList *) {
            ++m_drags;
            m_dragAfterMs = m_sincePress.elapsed();
        });
    }

    void cleanup() { m_list.reset(); }

    void namesOfTheParts()
    {
        QCOMPARE(m_list->objectName(), QStringLiteral("lstHistory"));
        QCOMPARE(m_list->dragTimer()->objectName(), QStringLiteral("tmrDragHist"));
        QCOMPARE(m_list->dragTimer()->interval(), 250);
        QVERIFY(!m_list->dragTimer()->isActive());
        QCOMPARE(m_list->popupMenu()->objectName(), QStringLiteral("mnuPopupHist"));
        QAction *go = m_list->popupMenu()->findChild<QAction *>("mnuGoHist");
        QVERIFY(go);
        QCOMPARE(go->text(), QStringLiteral("Go to this reference"));
    }

    void doubleClickGoesToTheEntry()
    {
        QSignalSpy go(m_list.get(), &ReferenceList::goToRequested);
        QTest::mouseDClick(m_list->viewport(), Qt::LeftButton, {}, centreOf(1));
        QCOMPARE(go.count(), 1);
        QCOMPARE(go[0][0].toString(), QStringLiteral("1Rg 17:49"));
    }

    void doubleClickWithNothingSelectedDoesNothing()
    {
        QSignalSpy go(m_list.get(), &ReferenceList::goToRequested);
        QTest::mouseDClick(m_list->viewport(), Qt::LeftButton, {}, QPoint(100, 190)); // below the entries
        QCOMPARE(go.count(), 0);
    }

    void rightClickKeepsTheSelectionAndOffersThePopup()
    {
        // Selection and click are on different rows, 2 and 0, so the entry sent at the end shows
        // which one the popup acts on: the selected one.
        m_list->setCurrentRow(2);
        QTest::mouseClick(m_list->viewport(), Qt::RightButton, {}, centreOf(0));
        QCOMPARE(m_list->selectedEntry(), QStringLiteral("Ex 3:14"));
        // The popup may come up only once events are handled, so it is waited for and not checked
        // at once.
        QTRY_VERIFY(m_list->popupMenu()->isVisible());
        QSignalSpy go(m_list.get(), &ReferenceList::goToRequested);
        m_list->popupMenu()->findChild<QAction *>("mnuGoHist")->trigger();
        QCOMPARE(go.count(), 1);
        QCOMPARE(go[0][0].toString(), QStringLiteral("Ex 3:14"));
        m_list->popupMenu()->hide();
    }

    void noPopupAndNoTimerWithoutSelection()
    {
        m_list->clearSelection();
        QTest::mouseClick(m_list->viewport(), Qt::RightButton, {}, centreOf(0));
        // A popup that must not come cannot be waited for; 50 ms give a late one the chance to
        // show.
        QTest::qWait(50);
        QVERIFY(!m_list->popupMenu()->isVisible());
        // A press below the three entries selects nothing, so there is nothing to drag and the
        // timer must stay off.
        QTest::mousePress(m_list->viewport(), Qt::LeftButton, {}, QPoint(100, 190));
        QVERIFY(!m_list->dragTimer()->isActive());
        QTest::mouseRelease(m_list->viewport(), Qt::LeftButton, {}, QPoint(100, 190));
    }

    void holdingTheButtonStartsTheDragAfterAQuarterSecond()
    {
        // Started before the press, so the measured time cannot come out shorter than the timer's
        // own wait.
        m_sincePress.start();
        QTest::mousePress(m_list->viewport(), Qt::LeftButton, {}, centreOf(1));
        QVERIFY(m_list->dragTimer()->isActive());
        // Two seconds is only the limit for a slow machine; the wait ends as soon as the drag
        // starts.
        QTRY_COMPARE_WITH_TIMEOUT(m_drags, 1, 2000);
        // Ten milliseconds under the 250 ms interval, to leave room for a timer that fires
        // slightly early.
        QVERIFY2(m_dragAfterMs >= 240, qPrintable(QString::number(m_dragAfterMs)));
        // The timer must not go on running, or holding the button would start a second drag.
        QVERIFY(!m_list->dragTimer()->isActive());
        QTest::mouseRelease(m_list->viewport(), Qt::LeftButton, {}, centreOf(1));
    }

    void releasingEarlierStartsNoDrag()
    {
        // Released at once, so a loaded machine cannot let the quarter second pass first.
        QTest::mousePress(m_list->viewport(), Qt::LeftButton, {}, centreOf(1));
        QVERIFY(m_list->dragTimer()->isActive());
        QTest::mouseRelease(m_list->viewport(), Qt::LeftButton, {}, centreOf(1));
        QVERIFY(!m_list->dragTimer()->isActive());
        // Longer than the 250 ms interval, so a timer that was still running would have fired by
        // now.
        QTest::qWait(300);
        QCOMPARE(m_drags, 0);
    }

    void movingWithTheButtonHeldStartsTheDragAtOnce()
    {
        m_sincePress.start();
        QTest::mousePress(m_list->viewport(), Qt::LeftButton, {}, centreOf(0));
        // A move is caused by no button but lists the left one as held. The distance is exactly
        // startDragDistance, so a list that asked for more than that would fail here.
        QMouseEvent move(QEvent::MouseMove, centreOf(0) + QPoint(QApplication::startDragDistance(), 0),
            m_list->viewport()->mapToGlobal(centreOf(0)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_list->viewport(), &move);
        QCOMPARE(m_drags, 1);
        // Under the quarter second, so it was the move that started the drag and not the timer.
        QVERIFY(m_dragAfterMs < 240);
        // The timer has to stop here too; otherwise it would start another drag while the button
        // is still down.
        QVERIFY(!m_list->dragTimer()->isActive());
        QTest::mouseRelease(m_list->viewport(), Qt::LeftButton, {}, centreOf(0));
    }

    void keysOnTheSelectedEntry_data()
    {
        QTest::addColumn<int>("key"); // 0: a popup request from the window system
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("goes");
        QTest::addColumn<bool>("opensPopup");
        QTest::newRow("Return") << int(Qt::Key_Return) << 0 << true << false;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << false;
        QTest::newRow("Menu key") << int(Qt::Key_Menu) << 0 << false << true;
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << false << true;
        // This row and the next guard against keys being matched without their modifiers: neither
        // may do anything.
        QTest::newRow("F10 alone") << int(Qt::Key_F10) << 0 << false << false;
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false << false;
        QTest::newRow("window system's request") << 0 << 0 << false << true;
    }

    void keysOnTheSelectedEntry()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, goes);
        QFETCH(bool, opensPopup);
        // Scrolled out of sight first: the popup must come up where the entry is.
        m_list->setEntries(QStringList(40, "Gn 1:1") << "Ex 3:14");
        // The fillers take rows 0 to 39, so Ex 3:14 is row 40. Making a row current scrolls to it,
        // hence the scroll to the top comes afterwards.
        m_list->setCurrentRow(40);
        m_list->scrollToTop();
        m_list->setFocus();
        QSignalSpy go(m_list.get(), &ReferenceList::goToRequested);
        if (key == 0) {
            // The request names a point in the list's top corner, away from the entry, so a popup
            // placed at the request's own point would fail the position check below.
            QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(1, 1), m_list->mapToGlobal(QPoint(1, 1)));
            QCoreApplication::sendEvent(m_list.get(), &request);
        } else {
            QTest::keyClick(m_list.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        }
        // For the popup keys this must be 0: opening the menu follows nothing yet.
        QCOMPARE(go.count(), goes ? 1 : 0);
        if (goes)
            QCOMPARE(go[0][0].toString(), QStringLiteral("Ex 3:14"));
        QMenu *popup = m_list->popupMenu();
        if (!opensPopup) {
            QTest::qWait(50);
            QVERIFY(!popup->isVisible());
            return;
        }
        QTRY_VERIFY(popup->isVisible());
        // entryRect is in viewport coordinates and the popup's position in screen coordinates, so
        // the rectangle is moved to the screen. It is read after the popup is up, when any
        // scrolling to the entry is done.
        const QRect entry(
            m_list->viewport()->mapToGlobal(m_list->entryRect(40).topLeft()), m_list->entryRect(40).size());
        QVERIFY2(entry.contains(popup->pos()),
            qPrintable(QStringLiteral("popup at %1,%2").arg(popup->pos().x()).arg(popup->pos().y())));
        popup->findChild<QAction *>("mnuGoHist")->trigger();
        popup->hide();
        // None was sent when the popup opened, so this one comes from the menu item.
        QCOMPARE(go.count(), 1);
        QCOMPARE(go[0][0].toString(), QStringLiteral("Ex 3:14"));
    }

    void keysWithNothingSelected()
    {
        m_list->clearSelection();
        QSignalSpy go(m_list.get(), &ReferenceList::goToRequested);
        // Sent by hand because keyClick does not hand back the event. A key event starts out
        // accepted, so the list must ignore it for the window to get its turn.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(m_list.get(), &enter);
        QVERIFY2(!enter.isAccepted(), "Enter is left to the window");
        QTest::keyClick(m_list.get(), Qt::Key_Menu);
        QTest::qWait(50);
        QVERIFY(!m_list->popupMenu()->isVisible());
        QCOMPARE(go.count(), 0);
    }

    // A right-click opens the popup when the button is released, as before:
    // the press's own popup request is not a second one.
    void mousePopupRequestIsLeftToTheRelease()
    {
        // With an entry selected a popup would be possible, so its absence is due to the request
        // coming from the mouse.
        m_list->setCurrentRow(1);
        QContextMenuEvent request(QContextMenuEvent::Mouse, centreOf(1), m_list->viewport()->mapToGlobal(centreOf(1)));
        QCoreApplication::sendEvent(m_list->viewport(), &request);
        QTest::qWait(50);
        QVERIFY(!m_list->popupMenu()->isVisible());
    }

    // What the preview follows: a click, a key, and a list filled anew.
    void currentEntryIsAnnounced()
    {
        QSignalSpy current(m_list.get(), &ReferenceList::currentEntryChanged);
        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, centreOf(1));
        m_list->setFocus();
        QTest::keyClick(m_list.get(), Qt::Key_Down);
        m_list->setEntries({"Jo 3:16"});
        m_list->setEntries({"Jo 3:17"}); // nothing was current: no word
        // The click gives the first, Down the second, and the first refill the third, with an
        // empty text because the current entry is gone. The second refill adds none.
        QCOMPARE(current.count(), 3);
        QCOMPARE(current[0][0].toString(), QStringLiteral("1Rg 17:49"));
        QCOMPARE(current[1][0].toString(), QStringLiteral("Ex 3:14"));
        QCOMPARE(current[2][0].toString(), QString());
        QCOMPARE(m_list->selectedEntry(), QString());
        QCOMPARE(m_list->currentRow(), -1);
    }

    // Tens of thousands of hits at the list's designed size: filled, scrolled
    // by the keys, each entry followed and dragged as a short one is.
    void largeListFillsAndScrolls()
    {
        // Filled by chapters of 50 verses: 531 full chapters make 26550 entries and 22 more end
        // the list at Ps 532:22.
        QStringList hits;
        for (int c = 1; hits.size() < 26572; ++c) {
            for (int v = 1; v <= 50 && hits.size() < 26572; ++v)
                hits << QStringLiteral("Ps %1:%2").arg(c).arg(v);
        }
        // Room for only a few rows, so the scroll bar is needed and End and Page Up have far to
        // go.
        m_list->resize(81, 95);
        m_list->setEntries(hits);
        QCOMPARE(m_list->count(), 26572);
        QCOMPARE(m_list->indexAt(QPoint(2, 2)).row(), 0);
        QScrollBar *bar = m_list->verticalScrollBar();
        QVERIFY(bar->isVisible());

        m_list->setFocus();
        m_list->setCurrentRow(0);
        QTest::keyClick(m_list.get(), Qt::Key_End);
        QCOMPARE(m_list->selectedEntry(), hits.last());
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(m_list->viewport()->rect().contains(m_list->entryRect(26571).center()));
        // There and back: the rectangle computed for the last row must lead to that same row, even
        // this far down.
        QCOMPARE(m_list->indexAt(m_list->entryRect(26571).center()).row(), 26571);

        QTest::keyClick(m_list.get(), Qt::Key_PageUp);
        const int row = m_list->currentRow();
        // How far Page Up goes depends on the height of a row, so a range is checked: it must
        // move, but by no more than 70 rows.
        QVERIFY2(row > 26500 && row < 26571, qPrintable(QString::number(row)));
        QVERIFY(m_list->viewport()->rect().contains(m_list->entryRect(row).center()));

        QSignalSpy go(m_list.get(), &ReferenceList::goToRequested);
        QTest::keyClick(m_list.get(), Qt::Key_Return);
        QCOMPARE(go.count(), 1);
        QCOMPARE(go[0][0].toString(), hits.at(row));
        // The caller owns the data, so it is held here to be deleted.
        const std::unique_ptr<QMimeData> data(m_list->dragData());
        QCOMPARE(data->text(), hits.at(row));

        QTest::keyClick(m_list.get(), Qt::Key_Home);
        QCOMPARE(m_list->selectedEntry(), hits.first());
        QCOMPARE(bar->value(), 0);
    }
};

// The lists inside the reading window.
class TestWindowLists : public ReadingWindowTest
{
    Q_OBJECT

private:
    // Finds a list by object name; null if the window has none of that name.
    ReferenceList *list(const char *name) { return m_window->findChild<ReferenceList *>(QLatin1String(name)); }

private Q_SLOTS:
    void init()
    {
        makeFixture();
        // Two chapters of ten verses, and seventeen of fifty so that 1Rg 17:49 exists.
        m_data->writeGeneratedBook("Gn", {10, 10});
        m_data->writeGeneratedBook("1Rg", QList<int>(17, 50));
        start();
    }

    void cleanup() { closeWindow(); }

    void resultEntryShowsItsPassage()
    {
        ReferenceList *results = list("lstResults");
        QVERIFY(!results->isVisible());
        results->setEntries({"Gn 2:3", "1Rg 17:49"});
        results->show();
        results->setCurrentRow(1);
        // The signal is sent by the test itself, so this checks the window's side alone; the
        // list's own keys and clicks are tested elsewhere.
        Q_EMIT results->goToRequested(results->selectedEntry());
        // Counted from 0, so 1Rg is expected in ninth place.
        QCOMPARE(m_window->findChild<QComboBox *>("cmbBook")->currentIndex(), 8);
        QCOMPARE(m_window->findChild<QComboBox *>("cmbChapter")->currentText(), QStringLiteral("17"));
        QCOMPARE(m_window->findChild<QComboBox *>("cmbVerse")->currentText(), QStringLiteral("49"));
        // Following a result also puts it at the front of the history.
        QCOMPARE(list("lstHistory")->entries().first(), QStringLiteral("1Rg 17:49"));
    }

    void enterOnAListEntry_data()
    {
        QTest::addColumn<QString>("listName");
        QTest::addColumn<int>("row"); // -1: nothing selected
        QTest::addColumn<QString>("shown");
        // Clicks expected on the Go! button: an Enter that the list uses must not reach it as
        // well.
        QTest::addColumn<int>("goPresses");
        QTest::newRow("history entry") << "lstHistory" << 1 << "1Rg 17 - Quillmere" << 0;
        QTest::newRow("result entry") << "lstResults" << 0 << "Gn 2 - Quillmere" << 0;
        QTest::newRow("history, nothing selected: Go!") << "lstHistory" << -1 << "Gn 1 - Quillmere" << 1;
    }

    void enterOnAListEntry()
    {
        QFETCH(QString, listName);
        QFETCH(int, row);
        QFETCH(QString, shown);
        QFETCH(int, goPresses);
        ReferenceList *target = list(qPrintable(listName));
        target->setEntries({"Gn 2:3", "1Rg 17:49"});
        target->show();
        if (row >= 0)
            target->setCurrentRow(row);
        else
            target->clearSelection();
        auto *go = m_window->findChild<QPushButton *>("cmdGo");
        // Enter with nothing selected ends in a click of the default button, so the third row
        // depends on this being it.
        QVERIFY(go->isDefault());
        QSignalSpy goClicks(go, &QPushButton::clicked);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        QCOMPARE(m_window->windowTitle(), shown);
        QCOMPARE(goClicks.count(), goPresses);
    }

    // Many results in the window: the keys reach the last and Enter shows it.
    void enterOnTheLastOfManyResults()
    {
        ReferenceList *results = list("lstResults");
        QStringList hits;
        // Alternates between the two chapters and runs through the ten verses: Gn 1:1, Gn 2:2, Gn
        // 1:3 and so on. Each is a passage the generated book has.
        for (int i = 0; i < 26571; ++i)
            hits << QStringLiteral("Gn %1:%2").arg(i % 2 + 1).arg(i % 10 + 1);
        hits << QStringLiteral("1Rg 17:49");
        results->setEntries(hits);
        results->show();
        results->setFocus();
        // Home first, so End has the whole list to cross.
        QTest::keyClick(results, Qt::Key_Home);
        QTest::keyClick(results, Qt::Key_End);
        QTest::keyClick(results, Qt::Key_Return);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("1Rg 17 - Quillmere"));
        QCOMPARE(m_window->findChild<QComboBox *>("cmbVerse")->currentText(), QStringLiteral("49"));
    }

    void historyEntryOfNoBookIsNotFollowed()
    {
        ReferenceList *history = list("lstHistory");
        history->setEntries({"Xy 1:1", "Gn 1:1"});
        history->setCurrentRow(0);
        QTest::mouseDClick(history->viewport(), Qt::LeftButton, {}, history->entryRect(0).center());
        // One message naming the entry, and the passage shown stays as it was.
        QCOMPARE(m_dialogs->shown.size(), 1);
        QVERIFY(m_dialogs->shown[0].text.contains("Xy 1:1"));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Gn 1 - Quillmere"));
    }

    void saveHistoryMenuTogglesTheOption()
    {
        auto *save = m_window->findChild<QAction *>("mnuHistorySave");
        QVERIFY(save->isChecked());
        // Triggered twice, off and on again, so that the option is seen to follow the item both
        // ways.
        save->trigger();
        QVERIFY(!m_window->options().SaveHistory);
        save->trigger();
        QVERIFY(m_window->options().SaveHistory);
        QVERIFY(save->isChecked());
    }
};

// Written out because QTEST_MAIN runs one class only. The application object has to exist before
// any widget is made.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestReferenceList lists;
    TestWindowLists window;
    // A single | and not ||: both classes run even if one fails, and the result is nonzero if
    // either failed. C++ does not fix which operand runs first, so neither class may rely on the
    // other having run.
    return QTest::qExec(&lists, argc, argv) | QTest::qExec(&window, argc, argv);
}

#include "tst_referencelist.moc"
