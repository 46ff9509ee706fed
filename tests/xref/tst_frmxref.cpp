#include "ReadingWindow.h"
#include "lists/ReferenceList.h"
#include "store/Book.h"
#include "store/BookFiles.h"
#include "ui/Twips.h"
#include "xref/FrmXRef.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QTextDocument>
#include <QTreeWidget>

namespace {

QString value(const char *text)
{
    QString v = QString::fromUtf8(text);
    v.replace(QLatin1Char('|'), kSeparator);
    return v;
}

QByteArray bytes(const char *text)
{
    return encodeWindows1252(value(text));
}

} // namespace

// The cross-reference window in the reading window, driven as the reader would.
class TestFrmXRef : public QObject
{
    Q_OBJECT

    std::unique_ptr<ReadingWindow> m_w;
    int m_drags = 0;
    QElapsedTimer m_sincePress;
    qint64 m_dragAfterMs = -1;

    frmXRef *xref() { return m_w->child<frmXRef>(QStringLiteral("frmXRef")); }
    QTreeWidget *lstRef() { return xref()->lstRef(); }
    QWidget *viewport() { return lstRef()->viewport(); }
    QAction *action(const char *name) { return m_w->window->findChild<QAction *>(QLatin1String(name)); }
    QString xrefOf(int book, int chapter)
    {
        clsBook &b = m_w->window->catalogue().book(book);
        b.ReadChapters();
        return b.chapters().Item(chapter).XRef();
    }

    // "[text/comment/tag]" for each row.
    QString shownRows()
    {
        QStringList out;
        for (const XRefRow &r : xref()->rows())
            out << QStringLiteral("[%1/%2/%3]").arg(r.text, r.comment, r.tag);
        return out.join(QLatin1Char(' '));
    }

    QPoint centreOf(int row) { return lstRef()->visualItemRect(lstRef()->topLevelItem(row)).center(); }
    QPoint belowTheRows() { return QPoint(10, viewport()->height() - 5); }

    frmMain &startWithDrags()
    {
        frmMain &w = m_w->start();
        xref()->setDragStarter([this](frmXRef *) {
            ++m_drags;
            m_dragAfterMs = m_sincePress.elapsed();
        });
        return w;
    }

    // The history list with `entry` selected, as the reader drags it.
    ReferenceList *historyWith(const QString &entry)
    {
        auto *history = m_w->child<ReferenceList>(QStringLiteral("lstHistory"));
        QStringList entries = history->entries();
        entries.prepend(entry);
        history->setEntries(entries);
        history->setCurrentRow(0);
        return history;
    }

private Q_SLOTS:
    void init()
    {
        m_w = std::make_unique<ReadingWindow>();
        m_drags = 0;
        m_dragAfterMs = -1;
    }
    void cleanup() { m_w.reset(); }

    void windowListAndPopup()
    {
        m_w->start();
        QCOMPARE(xref()->windowTitle(), QStringLiteral("Cross References"));
        QVERIFY(xref()->isVisible());
        QVERIFY(xref()->windowFlags() & Qt::Tool);
        QVERIFY(!(xref()->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(lstRef()->columnCount(), 2);
        QCOMPARE(lstRef()->headerItem()->text(0), QStringLiteral("Ref."));
        QCOMPARE(lstRef()->headerItem()->text(1), QStringLiteral("Comment"));
        QCOMPARE(xref()->dragTimer()->objectName(), QStringLiteral("tmrDrag"));
        QCOMPARE(xref()->dragTimer()->interval(), 250);
        QVERIFY(!xref()->dragTimer()->isActive());
        QCOMPARE(xref()->popupMenu()->objectName(), QStringLiteral("mnuPopup"));
        QStringList items;
        for (const QAction *a : xref()->popupMenu()->actions())
            items << a->objectName() + QLatin1Char('=') + a->text();
        QCOMPARE(items,
            (QStringList {"mnuAdd=&Add reference...", "mnuEdit=&Edit reference", "mnuDelete=&Delete reference"}));
        QStringList options;
        for (const QAction *a : m_w->child<QMenu>(QStringLiteral("mnuOpt"))->actions())
            options << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        QVERIFY2(options.indexOf("mnuShowXRef") >= 0 && options.at(options.indexOf("mnuShowXRef") + 1) == "-",
            qPrintable(options.join(' ')));
        QVERIFY(action("mnuShowXRef")->isChecked());
        QCOMPARE(action("mnuShowXRef")->text(), QStringLiteral("Show &cross references"));
    }

    void rowsFollowTheChapter()
    {
        m_w->data->writeFile(QStringLiteral("Gn.ref"), bytes(" 1 \r\nIs 7:14|sign|Mt 1:1*||\r\n 3 \r\nEx 2:1||\r\n"));
        m_w->start();
        QCOMPARE(shownRows(), QStringLiteral("[Is 7:14/sign/] [Mt 1:1//*]"));
        QCOMPARE(lstRef()->topLevelItem(1)->text(0), QStringLiteral("Mt 1:1"));
        m_w->window->ShowVerse(1, 2, 1);
        QCOMPARE(shownRows(), QString());
        m_w->window->ShowVerse(1, 3, 4);
        QCOMPARE(shownRows(), QStringLiteral("[Ex 2:1//]"));
        // Hidden, the list still follows the passage.
        xref()->close();
        m_w->window->ShowVerse(1, 1, 1);
        QCOMPARE(shownRows(), QStringLiteral("[Is 7:14/sign/] [Mt 1:1//*]"));
    }

    void deletingARowLeavesTheOtherEndAlone()
    {
        m_w->data->writeFile(QStringLiteral("Gn.ref"), bytes(" 1 \r\nEx 2:3|c|Ex 1:1*|r|\r\n"));
        m_w->data->writeFile(QStringLiteral("Ex.ref"), bytes(" 1 \r\nGn 1:1||\r\n 2 \r\nGn 1:1*|c|\r\n"));
        m_w->start();
        xref()->selectRow(1);
        action("mnuDelete")->trigger();
        QCOMPARE(shownRows(), QStringLiteral("[Ex 2:3/c/]"));
        xref()->selectRow(0);
        action("mnuDelete")->trigger();
        QCOMPARE(shownRows(), QString());
        QCOMPARE(xrefOf(1, 1), QString());
        QCOMPARE(xrefOf(2, 1), value("Gn 1:1||"));
        QCOMPARE(xrefOf(2, 2), value("Gn 1:1*|c|"));
        // Within the delay, without waiting for the exit.
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(m_w->data->filePath(QStringLiteral("Gn.ref"))), 5000);
        QCOMPARE(m_w->data->readFile(QStringLiteral("Ex.ref")), bytes(" 1 \r\nGn 1:1||\r\n 2 \r\nGn 1:1*|c|\r\n"));
        QVERIFY(m_w->dialogs.shown.isEmpty());
    }

    void followingARow_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("shown"); // book, chapter and verse selected afterwards
        QTest::addColumn<QString>("message");

        QTest::newRow("verse") << "Ex 2:3"
                               << "Exodus 2:3"
                               << "";
        QTest::newRow("range") << "Ex 2:5-7"
                               << "Exodus 2:5"
                               << "";
        QTest::newRow("reciprocal") << "Gn 3:1"
                                    << "Genesis 3:1"
                                    << "";
        QTest::newRow("no verse") << "Ex 2"
                                  << "Exodus 2:1"
                                  << "";
        QTest::newRow("verse past the end") << "Ex 2:99"
                                            << "Exodus 2:1"
                                            << "";
        QTest::newRow("chapter the book lacks") << "Ex 9:1"
                                                << "Genesis 1:1"
                                                << "Exodus only has 2 chapters.";
        QTest::newRow("unknown book") << "Xy 1:1"
                                      << "Genesis 1:1"
                                      << "\"Xy 1:1\" names no book of the Bible.";
        QTest::newRow("no blank") << "Ex2:3"
                                  << "Genesis 1:1"
                                  << "\"Ex2:3\" names no book of the Bible.";
    }

    void followingARow()
    {
        QFETCH(QString, row);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        m_w->data->writeFile(
            QStringLiteral("Gn.ref"), " 1 \r\n" + encodeWindows1252(row + kSeparator + kSeparator) + "\r\n");
        m_w->start();
        QTest::mouseDClick(viewport(), Qt::LeftButton, {}, centreOf(0));
        const auto selected = QStringLiteral("%1 %2:%3")
                                  .arg(m_w->child<QComboBox>(QStringLiteral("cmbBook"))->currentText(),
                                      m_w->child<QComboBox>(QStringLiteral("cmbChapter"))->currentText(),
                                      m_w->child<QComboBox>(QStringLiteral("cmbVerse"))->currentText());
        QCOMPARE(selected, shown);
        QCOMPARE(m_w->dialogs.shown.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QCOMPARE(m_w->dialogs.shown[0].text, message);
    }

    void doubleClickBelowTheRowsDoesNothing()
    {
        m_w->data->writeFile(QStringLiteral("Gn.ref"), bytes(" 1 \r\nEx 2:3||\r\n"));
        m_w->start();
        lstRef()->clearSelection();
        QTest::mouseDClick(viewport(), Qt::LeftButton, {}, belowTheRows());
        QCOMPARE(m_w->window->windowTitle(), QStringLiteral("Gn 1 - Quillmere"));
    }

    void droppingAHistoryEntry_data()
    {
        QTest::addColumn<QByteArray>("genesis3"); // Gn.ref's pair for chapter 3, if any
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("genesis3After");

        QTest::newRow("reciprocal made") << QByteArray() << "Gn 3:5"
                                         << "[Gn 3:5//]" << value("Gn 1:1*||");
        QTest::newRow("already referred to") << bytes(" 3 \r\nGn 1:4|x|\r\n") << "Gn 3:5"
                                             << "[Gn 3:5//]" << value("Gn 1:4|x|");
        QTest::newRow("to the chapter itself") << QByteArray() << "Gn 1:5"
                                               << "[Gn 1:5//]" << QString();
        QTest::newRow("chapter the book lacks") << QByteArray() << "Gn 7:1"
                                                << "[Gn 7:1//]" << QString();
        QTest::newRow("unknown book") << QByteArray() << "Xy 3:5"
                                      << "" << QString();
        QTest::newRow("empty entry") << QByteArray() << ""
                                     << "" << QString();
    }

    void droppingAHistoryEntry()
    {
        QFETCH(QByteArray, genesis3);
        QFETCH(QString, dropped);
        QFETCH(QString, rows);
        m_w->data->writeFile(QStringLiteral("Gn.ref"), genesis3);
        m_w->start();
        xref()->lstRef_DragDrop(historyWith(dropped));
        QCOMPARE(shownRows(), rows);
        QCOMPARE(xref()->selectedRow(), rows.isEmpty() ? -1 : 0);
        QCOMPARE(xrefOf(1, 1), rows.isEmpty() ? QString() : value("%1||").arg(dropped));
        QTEST(xrefOf(1, 3), "genesis3After");
        QVERIFY(m_w->dialogs.shown.isEmpty());
    }

    void droppingAResultAfterTheRows()
    {
        m_w->data->writeFile(QStringLiteral("Gn.ref"), bytes(" 1 \r\nEx 1:1|a|\r\n"));
        m_w->start();
        auto *results = m_w->child<ReferenceList>(QStringLiteral("lstResults"));
        results->setEntries({QStringLiteral("Ps 22:2"), QStringLiteral("Ex 2:4")});
        results->setCurrentRow(1);
        xref()->lstRef_DragDrop(results);
        QCOMPARE(shownRows(), QStringLiteral("[Ex 1:1/a/] [Ex 2:4//]"));
        QCOMPARE(xref()->selectedRow(), 1);
        QCOMPARE(xrefOf(2, 2), value("Gn 1:1*||"));
        // The list's own rows dropped on it change nothing.
        xref()->lstRef_DragDrop(lstRef());
        xref()->lstRef_DragDrop(xref());
        QCOMPARE(shownRows(), QStringLiteral("[Ex 1:1/a/] [Ex 2:4//]"));
    }

    void anUnwritableDataDirectoryGivesOneMessageAndKeepsTheRows()
    {
        m_w->start();
        UnwritableDirectory blocked(m_w->data->path());
        xref()->lstRef_DragDrop(historyWith(QStringLiteral("Gn 3:5")));
        QTRY_COMPARE_WITH_TIMEOUT(m_w->dialogs.shown.size(), 1, 5000);
        QVERIFY2(m_w->dialogs.shown[0].text.contains(m_w->data->filePath(QStringLiteral("Gn.ref"))),
            qPrintable(m_w->dialogs.shown[0].text));
        QCOMPARE(m_w->dialogs.shown[0].icon, Dialogs::Icon::Warning);
        xref()->lstRef_DragDrop(historyWith(QStringLiteral("Gn 2:4")));
        QTest::qWait(2500); // past the delay: tried again, not told again
        QCOMPARE(m_w->dialogs.shown.size(), 1);
        QCOMPARE(shownRows(), QStringLiteral("[Gn 3:5//] [Gn 2:4//]"));
        QCOMPARE(xrefOf(1, 1), value("Gn 3:5||Gn 2:4||"));
        QCOMPARE(xrefOf(1, 3), value("Gn 1:1*||"));

        // Writable again: the exit writes everything kept.
        blocked.release();
        m_w->window->close();
        QCOMPARE(m_w->data->readFile(QStringLiteral("Gn.ref")),
            bytes(" 1 \r\nGn 3:5||Gn 2:4||\r\n 2 \r\nGn 1:1*||\r\n 3 \r\nGn 1:1*||\r\n"));
        QCOMPARE(m_w->dialogs.shown.size(), 1);
    }

    void popupWithoutASelectedRow()
    {
        m_w->data->writeFile(QStringLiteral("Gn.ref"), bytes(" 1 \r\nEx 1:1|a|\r\n"));
        m_w->start();
        lstRef()->clearSelection();
        QTest::mouseClick(viewport(), Qt::RightButton, {}, belowTheRows());
        QTRY_VERIFY(xref()->popupMenu()->isVisible());
        for (const QAction *a : xref()->popupMenu()->actions())
            QVERIFY(a->isVisible() && a->isEnabled());
        xref()->popupMenu()->hide();
        QCOMPARE(xref()->selectedRow(), -1);
        action("mnuEdit")->trigger();
        action("mnuDelete")->trigger();
        QCOMPARE(shownRows(), QStringLiteral("[Ex 1:1/a/]"));
        QCOMPARE(xrefOf(1, 1), value("Ex 1:1|a|"));
    }

    void holdingTheButtonStartsTheDragAfterAQuarterSecond()
    {
        m_w->data->writeFile(QStringLiteral("Gn.ref"), bytes(" 1 \r\nEx 1:1|a|Ex 2:1|b|\r\n"));
        startWithDrags();
        m_sincePress.start();
        QTest::mousePress(viewport(), Qt::LeftButton, {}, centreOf(1));
        QCOMPARE(xref()->selectedRow(), 1);
        QVERIFY(xref()->dragTimer()->isActive());
        QTRY_COMPARE_WITH_TIMEOUT(m_drags, 1, 2000);
        QVERIFY2(m_dragAfterMs >= 240, qPrintable(QString::number(m_dragAfterMs)));
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, centreOf(1));
        QCOMPARE(xref()->selectedRowData()->text, QStringLiteral("Ex 2:1"));
        QCOMPARE(xref()->selectedRowData()->comment, QStringLiteral("b"));
    }

    void movingWithTheButtonHeldStartsTheDragAtOnce()
    {
        m_w->data->writeFile(QStringLiteral("Gn.ref"), bytes(" 1 \r\nEx 1:1|a|Ex 2:1|b|\r\n"));
        startWithDrags();
        QTest::mousePress(viewport(), Qt::LeftButton, {}, centreOf(0));
        QMouseEvent move(QEvent::MouseMove, centreOf(0) + QPoint(3, 3), viewport()->mapToGlobal(centreOf(0)),
            Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &move);
        QCOMPARE(m_drags, 1);
        QVERIFY(!xref()->dragTimer()->isActive());
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, centreOf(0));
    }

    void releasingEarlierOrPressingNowhereStartsNoDrag()
    {
        m_w->data->writeFile(QStringLiteral("Gn.ref"), bytes(" 1 \r\nEx 1:1|a|\r\n"));
        startWithDrags();
        // Released at once, so a loaded machine cannot let the quarter second pass first.
        QTest::mousePress(viewport(), Qt::LeftButton, {}, centreOf(0));
        QVERIFY(xref()->dragTimer()->isActive());
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, centreOf(0));
        QVERIFY(!xref()->dragTimer()->isActive());
        lstRef()->clearSelection();
        QTest::mousePress(viewport(), Qt::LeftButton, {}, belowTheRows());
        QVERIFY(!xref()->dragTimer()->isActive());
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, belowTheRows());
        QTest::qWait(300);
        QCOMPARE(m_drags, 0);
    }

    void hoverShowsTheCommentAsTyped()
    {
        m_w->data->writeFile(
            QStringLiteral("Gn.ref"), bytes(" 1 \r\nEx 1:1|<b>not bold</b> & <img src=x>|Ex 2:1||\r\n"));
        m_w->start();
        QTest::mouseMove(viewport(), centreOf(0));
        QTRY_VERIFY(!lstRef()->toolTip().isEmpty());
        QTextDocument shown;
        shown.setHtml(lstRef()->toolTip());
        QCOMPARE(shown.toPlainText(), QStringLiteral("<b>not bold</b> & <img src=x>"));
        QTest::mouseMove(viewport(), belowTheRows());
        QTRY_VERIFY(lstRef()->toolTip().isEmpty());
        QTest::mouseMove(viewport(), centreOf(1));
        QTRY_VERIFY(lstRef()->toolTip().isEmpty());
    }

    void closeBoxHidesAndTheMenuShowsItAgain()
    {
        m_w->data->writeFile(QStringLiteral("Gn.ref"), bytes(" 1 \r\nEx 1:1|a|\r\n"));
        m_w->start();
        xref()->selectRow(0);
        QVERIFY(!xref()->close());
        QVERIFY(!xref()->isVisible());
        QVERIFY(!action("mnuShowXRef")->isChecked());
        QVERIFY(!m_w->window->options().ShowXRef);
        // A layout pass keeps it hidden.
        m_w->window->setOuterSizeTwips(10000, 8000);
        QCoreApplication::processEvents();
        QVERIFY(!xref()->isVisible());

        action("mnuShowXRef")->trigger();
        QVERIFY(xref()->isVisible());
        QVERIFY(action("mnuShowXRef")->isChecked());
        QCOMPARE(shownRows(), QStringLiteral("[Ex 1:1/a/]"));
        QCOMPARE(xref()->selectedRow(), 0);

        xref()->close();
        m_w->restart();
        QVERIFY(!xref()->isVisible());
        QVERIFY(!action("mnuShowXRef")->isChecked());
        QCOMPARE(SettingsStore(m_w->store->path()).text("Options", "ShowXRef", QString()), QStringLiteral("False"));
    }

    void hiddenWhileTheMainWindowIsMinimized()
    {
        m_w->start();
        QVERIFY(xref()->isVisible());
        m_w->window->showMinimized();
        QTRY_VERIFY(m_w->window->isMinimized());
        QTRY_VERIFY(!xref()->isVisible());
        m_w->window->showNormal();
        QTRY_VERIFY(xref()->isVisible());

        action("mnuShowXRef")->trigger();
        m_w->window->showMinimized();
        QTRY_VERIFY(m_w->window->isMinimized());
        m_w->window->showNormal();
        QTRY_VERIFY(!m_w->window->isMinimized());
        QCoreApplication::processEvents();
        QVERIFY(!xref()->isVisible());
    }

    void placeAtStartAndExit()
    {
        {
            SettingsStore store(m_w->config.filePath(QStringLiteral("Quillmere.ini")));
            store.setText("Options", "XRefLeft", "3000");
            store.setText("Options", "XRefTop", "-15");
            store.sync();
        }
        m_w->start();
        QCOMPARE(xref()->pos(), QPoint(Twips::toPixelsX(xref(), 3000), 0));
        xref()->move(Twips::toPixelsX(xref(), 1500), Twips::toPixelsY(xref(), 750));
        m_w->restart();
        SettingsStore stored(m_w->store->path());
        QCOMPARE(stored.text("Options", "XRefLeft", QString()), QStringLiteral("1500"));
        QCOMPARE(stored.text("Options", "XRefTop", QString()), QStringLiteral("750"));
        QCOMPARE(xref()->pos(), QPoint(Twips::toPixelsX(xref(), 1500), Twips::toPixelsY(xref(), 750)));
    }
};

QTEST_MAIN(TestFrmXRef)
#include "tst_frmxref.moc"
