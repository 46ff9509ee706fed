#include "DialogRecorder.h"
#include "Fixture.h"
#include "lists/ReferenceList.h"
#include "reader/FrmMain.h"
#include "reader/SettingsStore.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// The history and results lists: going to an entry, the popup, the drag start.
class TestReferenceList : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ReferenceList> m_list;
    int m_drags = 0;
    QElapsedTimer m_sincePress;
    qint64 m_dragAfterMs = -1;

    QPoint centreOf(int row) { return m_list->visualItemRect(m_list->item(row)).center(); }

private Q_SLOTS:
    void init()
    {
        m_list = std::make_unique<ReferenceList>(
            ReferenceList::Names {"lstHistory", "tmrDragHist", "mnuPopupHist", "mnuGoHist"});
        m_list->setEntries({"Gn 1:1", "1Rg 17:49", "Ex 3:14"});
        m_list->resize(200, 200);
        m_list->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
        m_drags = 0;
        m_dragAfterMs = -1;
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
        m_list->setCurrentRow(2);
        QTest::mouseClick(m_list->viewport(), Qt::RightButton, {}, centreOf(0));
        QCOMPARE(m_list->selectedEntry(), QStringLiteral("Ex 3:14"));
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
        QTest::qWait(50);
        QVERIFY(!m_list->popupMenu()->isVisible());
        QTest::mousePress(m_list->viewport(), Qt::LeftButton, {}, QPoint(100, 190));
        QVERIFY(!m_list->dragTimer()->isActive());
        QTest::mouseRelease(m_list->viewport(), Qt::LeftButton, {}, QPoint(100, 190));
    }

    void holdingTheButtonStartsTheDragAfterAQuarterSecond()
    {
        m_sincePress.start();
        QTest::mousePress(m_list->viewport(), Qt::LeftButton, {}, centreOf(1));
        QVERIFY(m_list->dragTimer()->isActive());
        QTRY_COMPARE_WITH_TIMEOUT(m_drags, 1, 2000);
        QVERIFY2(m_dragAfterMs >= 240, qPrintable(QString::number(m_dragAfterMs)));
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
        QTest::qWait(300);
        QCOMPARE(m_drags, 0);
    }

    void movingWithTheButtonHeldStartsTheDragAtOnce()
    {
        m_sincePress.start();
        QTest::mousePress(m_list->viewport(), Qt::LeftButton, {}, centreOf(0));
        QMouseEvent move(QEvent::MouseMove, centreOf(0) + QPoint(3, 0), m_list->viewport()->mapToGlobal(centreOf(0)),
            Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_list->viewport(), &move);
        QCOMPARE(m_drags, 1);
        QVERIFY(m_dragAfterMs < 240);
        QVERIFY(!m_list->dragTimer()->isActive());
        QTest::mouseRelease(m_list->viewport(), Qt::LeftButton, {}, centreOf(0));
    }
};

// The lists inside the reading window.
class TestWindowLists : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DataDirFixture> m_data;
    QTemporaryDir m_config;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<frmMain> m_window;

    ReferenceList *list(const char *name) { return m_window->findChild<ReferenceList *>(QLatin1String(name)); }

private Q_SLOTS:
    void init()
    {
        m_data = std::make_unique<DataDirFixture>();
        m_data->writeGeneratedBook("Gn", {10, 10});
        m_data->writeGeneratedBook("1Rg", QList<int>(17, 50));
        QFile::remove(m_config.filePath("q.ini"));
        m_store = std::make_unique<SettingsStore>(m_config.filePath("q.ini"));
        m_window = std::make_unique<frmMain>(m_data->path(), *m_store);
        m_window->load();
    }

    void cleanup()
    {
        m_window.reset();
        m_store.reset();
    }

    void resultEntryShowsItsPassage()
    {
        ReferenceList *results = list("lstResults");
        QVERIFY(!results->isVisible());
        results->setEntries({"Gn 2:3", "1Rg 17:49"});
        results->show();
        results->setCurrentRow(1);
        Q_EMIT results->goToRequested(results->selectedEntry());
        QCOMPARE(m_window->findChild<QComboBox *>("cmbBook")->currentIndex(), 8);
        QCOMPARE(m_window->findChild<QComboBox *>("cmbChapter")->currentText(), QStringLiteral("17"));
        QCOMPARE(m_window->findChild<QComboBox *>("cmbVerse")->currentText(), QStringLiteral("49"));
        QCOMPARE(list("lstHistory")->entries().first(), QStringLiteral("1Rg 17:49"));
    }

    void historyEntryOfNoBookIsNotFollowed()
    {
        DialogRecorder dialogs;
        ReferenceList *history = list("lstHistory");
        history->setEntries({"Xy 1:1", "Gn 1:1"});
        history->setCurrentRow(0);
        QTest::mouseDClick(history->viewport(), Qt::LeftButton, {}, history->visualItemRect(history->item(0)).center());
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.shown[0].text.contains("Xy 1:1"));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Gn 1 - Quillmere"));
    }

    void saveHistoryMenuTogglesTheOption()
    {
        auto *save = m_window->findChild<QAction *>("mnuHistorySave");
        QVERIFY(save->isChecked());
        save->trigger();
        QVERIFY(!m_window->options().SaveHistory);
        save->trigger();
        QVERIFY(m_window->options().SaveHistory);
        QVERIFY(save->isChecked());
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestReferenceList lists;
    TestWindowLists window;
    return QTest::qExec(&lists, argc, argv) | QTest::qExec(&window, argc, argv);
}

#include "tst_referencelist.moc"
