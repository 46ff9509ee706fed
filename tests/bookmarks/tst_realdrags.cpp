// Drags between the windows on a real X server with a window manager, by
// the pointer as a hand moves it: from the history and results lists, the
// bookmark tree and the cross-reference list to each other, and a click
// that shakes a little.
#include "BookmarkTestTree.h"
#include "Desktop.h"
#include "ReadingWindowTest.h"
#include "bookmarks/BookmarkFormat.h"
#include "bookmarks/BookmarkModel.h"
#include "bookmarks/BookmarkTree.h"
#include "lists/ReferenceList.h"
#include "reader/ProgramWindows.h"
#include "settings/SettingsStore.h"
#include "xref/FrmXRef.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace BookmarkTestTree;

class tst_RealDrags : public ReadingWindowTest
{
    Q_OBJECT

private:
    frmMain &main() { return m_windows->main(); }
    frmBookmarks &bookmarks() { return m_windows->bookmarks(); }
    frmXRef &xref() { return *main().findChild<frmXRef *>(QStringLiteral("frmXRef")); }
    BookmarkTreeView *tree() { return bookmarks().tvBM(); }
    ReferenceList *list(const char *name) { return main().findChild<ReferenceList *>(QLatin1String(name)); }

    BookmarkNode *node(const QString &text)
    {
        QList<BookmarkNode *> open {bookmarks().model()->root()};
        while (!open.isEmpty()) {
            BookmarkNode *n = open.takeFirst();
            if (n->text == text)
                return n;
            for (int i = 0; i < n->childCount(); ++i)
                open << n->child(i);
        }
        return nullptr;
    }

    // A node's centre on the screen, its ancestors opened first.
    QPoint nodeOnScreen(const QString &text)
    {
        const QModelIndex index = bookmarks().model()->indexOf(node(text));
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
            tree()->expand(up);
        tree()->scrollTo(index);
        return tree()->viewport()->mapToGlobal(tree()->visualRect(index).center());
    }

    QPoint entryOnScreen(QAbstractItemView *view, int row)
    {
        const QModelIndex index = view->model()->index(row, 0);
        return view->viewport()->mapToGlobal(view->visualRect(index).center());
    }

    // Selects a list's entry with a click of the pointer, as the reader does;
    // a list shown just now may not take the first click yet.
    bool clickEntry(QAbstractItemView *view, int row)
    {
        const QModelIndex index = view->model()->index(row, 0);
        for (int attempt = 0; attempt < 3; ++attempt) {
            QStringList click = Desktop::moveTo(entryOnScreen(view, row));
            click << QStringLiteral("click") << QStringLiteral("1") << QStringLiteral("sleep") << QStringLiteral("0.3");
            if (!Desktop::xdotool(click))
                return false;
            if (QTest::qWaitFor([&] { return view->selectionModel()->isSelected(index); }, 1000))
                return true;
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase() { QUILLMERE_REQUIRE_DESKTOP(); }

    void init()
    {
        makeFixture();
        m_data->writeGeneratedBook(QStringLiteral("Gn"), {10, 10, 10});
        BookmarkNode root(QStringLiteral("Bookmarks"), QString());
        BookmarkNode *a = add(&root, QStringLiteral("A"), QStringLiteral("Gn 2:1\u00FEabout A"));
        add(a, QStringLiteral("A1"), QStringLiteral("Gn 3:1\u00FE"));
        add(&root, QStringLiteral("B"), QStringLiteral("\u00FE"));
        m_data->writeFile(QStringLiteral("bookmarks"), WriteBookmarks(root));
        // Side by side, none covering another: bookmarks at the left, the
        // cross references below them, the reading window to the right.
        setOption(QStringLiteral("BMLeft"), 15);
        setOption(QStringLiteral("BMTop"), 15);
        setOption(QStringLiteral("XRefLeft"), 15);
        setOption(QStringLiteral("XRefTop"), 9000);
        setOption(QStringLiteral("MainLeft"), 6000);
        setOption(QStringLiteral("MainTop"), 600);
        setOption(QStringLiteral("Bookmark1"), QStringLiteral("Gn 2:5"));
        startProgram();
        QVERIFY(Desktop::settled(&main()));
        QVERIFY(Desktop::settled(&bookmarks()));
        QVERIFY(Desktop::settled(&xref()));
        // The window manager may still move a window when it is first
        // activated; the presses below must find the tree where it stays.
        bookmarks().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&bookmarks()));
        QVERIFY(Desktop::atRest(&bookmarks()));
        tree()->expandAll();
    }

    void cleanup()
    {
        closeWindow();
        m_config.reset();
        m_data.reset();
        m_dialogs.reset();
    }

    // An entry of either list dropped on a bookmark becomes a bookmark under it.
    void listEntryOntoBookmark_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("entry");
        QTest::newRow("history") << "lstHistory"
                                 << "Gn 2:5";
        QTest::newRow("results") << "lstResults"
                                 << "Gn 3:7";
    }

    void listEntryOntoBookmark()
    {
        QFETCH(QString, list);
        QFETCH(QString, entry);
        ReferenceList *source = this->list(qPrintable(list));
        if (list == QLatin1String("lstResults")) {
            source->setEntries({entry});
            source->show();
        }
        const int row = source->entries().indexOf(entry);
        QVERIFY(row >= 0);
        QVERIFY(clickEntry(source, row));
        QTRY_COMPARE(source->selectedEntry(), entry);
        QVERIFY(Desktop::dragTo(entryOnScreen(source, row), nodeOnScreen(QStringLiteral("B"))));
        QTRY_VERIFY(node(entry));
        QCOMPARE(node(entry)->parent(), node(QStringLiteral("B")));
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    void bookmarkOntoBookmark()
    {
        QVERIFY(Desktop::dragTo(nodeOnScreen(QStringLiteral("A1")), nodeOnScreen(QStringLiteral("B"))));
        QTRY_COMPARE(node(QStringLiteral("A1"))->parent(), node(QStringLiteral("B")));
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    void bookmarkIntoItsOwnBookmarkIsRefused()
    {
        QVERIFY(Desktop::dragTo(nodeOnScreen(QStringLiteral("A")), nodeOnScreen(QStringLiteral("A1"))));
        QTRY_COMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(node(QStringLiteral("A1"))->parent(), node(QStringLiteral("A")));
    }

    void bookmarkOntoCrossReferences()
    {
        const int before = xref().rows().size();
        QVERIFY(Desktop::dragTo(nodeOnScreen(QStringLiteral("A")),
            xref().lstRef()->viewport()->mapToGlobal(xref().lstRef()->viewport()->rect().center())));
        QTRY_COMPARE(xref().rows().size(), before + 1);
        QCOMPARE(xref().rows().last().text, QStringLiteral("Gn 2:1"));
        QCOMPARE(xref().rows().last().comment, QStringLiteral("about A"));
    }

    void crossReferenceOntoBookmarkTree()
    {
        xref().setRows({{QStringLiteral("Gn 3:4"), QStringLiteral("a note"), QString()}});
        QVERIFY(clickEntry(xref().lstRef(), 0));
        QTRY_VERIFY(xref().selectedRowData());
        QVERIFY(Desktop::dragTo(entryOnScreen(xref().lstRef(), 0), nodeOnScreen(QStringLiteral("B"))));
        QTRY_VERIFY(node(QStringLiteral("Gn 3:4")));
        QCOMPARE(node(QStringLiteral("Gn 3:4"))->parent(), node(QStringLiteral("B")));
        QCOMPARE(node(QStringLiteral("Gn 3:4"))->data, QStringLiteral("Gn 3:4\u00FEa note"));
    }

    // A click whose hand shakes by a pixel, or lingers, selects the bookmark
    // and nothing else: no drag that ends in a warning.
    void shakyClickOnABookmark_data()
    {
        QTest::addColumn<QPoint>("jitter");
        QTest::addColumn<int>("holdMs");
        QTest::newRow("1 px at once") << QPoint(1, 0) << 50;
        QTest::newRow("1 px, held") << QPoint(0, 1) << 400;
        QTest::newRow("within the drag distance") << QPoint(QApplication::startDragDistance() - 1, 0) << 100;
    }

    void shakyClickOnABookmark()
    {
        QFETCH(QPoint, jitter);
        QFETCH(int, holdMs);
        const QStringList before = dump(*bookmarks().model()->root());
        QVERIFY(Desktop::clickWithJitter(nodeOnScreen(QStringLiteral("A")), jitter, holdMs));
        QTRY_COMPARE(bookmarks().selectedNode(), node(QStringLiteral("A")));
        QTest::qWait(300);
        QCOMPARE(dump(*bookmarks().model()->root()), before);
        QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->shown.value(0).text));
    }
};

QTEST_MAIN(tst_RealDrags)
#include "tst_realdrags.moc"
