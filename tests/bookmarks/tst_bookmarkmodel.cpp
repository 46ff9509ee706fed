/*
 * Puts the bookmark tree model through edits, moves, undo and resets, and checks what a view would
 * see of them. init() gives each test a fresh model with Qt's model tester attached, so a wrong
 * row or parent signal fails the test that caused it. Tests take nodes from addBookmark() or look
 * them up by path with node(), and the undo tests compare state() snapshots from before and after.
 * The last tests store a bookmark's path in a settings file and look for it in the tree.
 */
#include "BookmarkTestTree.h"
#include "bookmarks/BookmarkFormat.h"
#include "bookmarks/BookmarkModel.h"
#include "bookmarks/LastBookmark.h"
#include "settings/SettingsStore.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace BookmarkTestTree;

// The tree model under Qt's model tester, the node images, moves and their
// refusal, and finding the last bookmark by its path.
class TestBookmarkModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<BookmarkModel> m_model;
    // Declared after the model it watches, so it is also destroyed first. cleanup() keeps to the
    // same order, as the tester refers to the model.
    std::unique_ptr<QAbstractItemModelTester> m_tester;

    BookmarkNode *root() { return m_model->root(); }
    static int image(const BookmarkNode *node) { return static_cast<int>(nodeImage(*node)); }

    // Root, A (A1 with A1a, A2), B, as a file would give it: nothing to undo.
    void resetToSample()
    {
        // Built outside the model and handed over whole, so that the undo list starts out empty.
        // The new tree replaces the old one, and nodes have to be looked up again afterwards.
        auto tree = std::make_unique<BookmarkNode>("Bookmarks", QString());
        BookmarkNode *a = add(tree.get(), "A", "Gn 1:1þabout A");
        add(add(a, "A1", "Ex 3:14þ"), "A1a", "þ");
        add(a, "A2", "Ps 22þ");
        add(tree.get(), "B", "þ");
        m_model->resetTree(std::move(tree));
    }

    BookmarkNode *node(const QString &path)
    {
        // Takes the first match in creation order, since like-named siblings share a path. A
        // missing node ends the program through qFatal(), so callers need no null check.
        for (const BookmarkNode *n : nodesInCreationOrder(*root())) {
            if (bookmarkPath(*n) == path)
                return const_cast<BookmarkNode *>(n);
        }
        qFatal("no node %s", qPrintable(path));
    }

    // The tree as displayed, with each node's image, and the creation order
    // that finds the last bookmark.
    QStringList state()
    {
        // dump() covers texts, data, nesting and display order. The second part adds lines such as
        // Bookmarks\A #1 in creation order: an undo that put a node back in the right place but
        // late in that order could change which of two like paths is found.
        QStringList lines = dump(*root());
        for (const BookmarkNode *n : nodesInCreationOrder(*root()))
            lines << QStringLiteral("%1 #%2").arg(bookmarkPath(*n)).arg(image(n));
        return lines;
    }

private Q_SLOTS:
    void init()
    {
        m_model = std::make_unique<BookmarkModel>();
        m_tester = std::make_unique<QAbstractItemModelTester>(
            m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }

    void cleanup()
    {
        m_tester.reset();
        m_model.reset();
    }

    void startsWithTheRootAlone()
    {
        QCOMPARE(m_model->rowCount(), 1);
        const QModelIndex top = m_model->index(0, 0);
        QCOMPARE(top.data().toString(), QStringLiteral("Bookmarks"));
        QCOMPARE(top.data(BookmarkModel::ImageRole).toInt(), 3);
        QVERIFY(!(m_model->flags(top) & Qt::ItemIsEditable));
        QCOMPARE(m_model->nodeAt(top), root());
    }

    void imagesFollowTheShape()
    {
        // The pictures are given in the order of the image numbers: 1 for a node with children, 2
        // for one without, 3 for the root whether or not it has any. A thus goes from 2 to 1 when
        // A1 comes and back to 2 when A1 is removed.
        m_model->setImages({QStringLiteral("open book"), QStringLiteral("note sheet"), QStringLiteral("stack")});
        BookmarkNode *a = m_model->addBookmark(root(), "A", "þ");
        QCOMPARE(image(a), 2);
        QCOMPARE(m_model->indexOf(a).data(Qt::DecorationRole).toString(), QStringLiteral("note sheet"));

        QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
        BookmarkNode *a1 = m_model->addBookmark(a, "A1", "þ");
        QCOMPARE(image(a), 1);
        QCOMPARE(m_model->indexOf(a).data(Qt::DecorationRole).toString(), QStringLiteral("open book"));
        // The view hears that the parent's picture changed.
        QVERIFY(std::any_of(changed.begin(), changed.end(),
            [&](const QList<QVariant> &args) { return args[0].toModelIndex() == m_model->indexOf(a); }));
        QCOMPARE(image(root()), 3);

        m_model->removeBookmark(a1);
        QCOMPARE(image(a), 2);
        QCOMPARE(m_model->indexOf(root()).data(Qt::DecorationRole).toString(), QStringLiteral("stack"));
    }

    void moves()
    {
        BookmarkNode *a = m_model->addBookmark(root(), "A", "þ");
        BookmarkNode *b = m_model->addBookmark(root(), "B", "þ");
        BookmarkNode *a1 = m_model->addBookmark(a, "A1", "þ");
        BookmarkNode *a11 = m_model->addBookmark(a1, "A11", "þ");

        // Onto its own parent: to the end of its siblings.
        QVERIFY(m_model->moveBookmark(a, root()));
        QCOMPARE(dump(*root()), (QStringList {"Bookmarks|", "  B|þ", "  A|þ", "    A1|þ", "      A11|þ"}));
        QVERIFY(m_model->moveBookmark(a, root())); // already last: nothing moves
        QCOMPARE(root()->child(1), a);

        // Into itself or its own subtree: refused, nothing changes.
        QSignalSpy edited(m_model.get(), &BookmarkModel::edited);
        // The result tells whether a move is allowed, not whether anything moved: the call on the
        // node that was already last gave true, these give false.
        QVERIFY(!m_model->moveBookmark(a, a));
        QVERIFY(!m_model->moveBookmark(a, a11));
        QVERIFY(!m_model->moveBookmark(root(), b));
        QCOMPARE(edited.count(), 0);

        // A subtree to another parent, which becomes an open book.
        QVERIFY(m_model->moveBookmark(a1, b));
        QCOMPARE(dump(*root()), (QStringList {"Bookmarks|", "  B|þ", "    A1|þ", "      A11|þ", "  A|þ"}));
        QCOMPARE(image(b), 1);
        QCOMPARE(image(a), 2);
        QCOMPARE(edited.count(), 1);
    }

    void editingLabels()
    {
        BookmarkNode *a = m_model->addBookmark(root(), "A", "þ");
        QSignalSpy edited(m_model.get(), &BookmarkModel::edited);
        QVERIFY(m_model->setData(m_model->indexOf(a), QStringLiteral("Renamed")));
        QCOMPARE(a->text, QStringLiteral("Renamed"));
        QVERIFY(!m_model->setData(m_model->indexOf(a), QString()));
        QCOMPARE(a->text, QStringLiteral("Renamed"));
        QVERIFY(!m_model->setData(m_model->indexOf(root()), QStringLiteral("Mine")));
        QCOMPARE(root()->text, QStringLiteral("Bookmarks"));
        QCOMPARE(edited.count(), 1);
    }

    void everyChangeIsAnnouncedOnce()
    {
        QSignalSpy edited(m_model.get(), &BookmarkModel::edited);
        // The count goes to 1 with the add, 2 with the new data and 3 with the removal. Setting
        // data or a text the node already has is no edit, and resetTree() is a load, not a change
        // by the reader, so the count is still 3 after it.
        BookmarkNode *a = m_model->addBookmark(root(), "A", "þ");
        m_model->setNodeData(a, "Gn 1:1þ");
        m_model->setNodeData(a, "Gn 1:1þ"); // unchanged
        m_model->setText(a, "A");
        m_model->removeBookmark(a);
        QCOMPARE(edited.count(), 3);
        auto replacement = std::make_unique<BookmarkNode>("Bookmarks", QString());
        add(replacement.get(), "X");
        m_model->resetTree(std::move(replacement));
        QCOMPARE(edited.count(), 3);
        QCOMPARE(m_model->rowCount(m_model->index(0, 0)), 1);
    }

    // Each kind of change goes back with one undo, which is an edit like any
    // other and names the node it concerned.
    void undoTakesBackOneChange_data()
    {
        // The second column is the path of the node undo() returns, taken after the undo. A rename
        // or a move is thus named by the old path, and an undone add by the parent, B, because the
        // added node is gone.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("concerned");
        QTest::newRow("add under a leaf") << "add"
                                          << "Bookmarks\\B";
        QTest::newRow("remove a leaf") << "remove leaf"
                                       << "Bookmarks\\A\\A2";
        QTest::newRow("remove a subtree") << "remove subtree"
                                          << "Bookmarks\\A";
        QTest::newRow("move to another parent") << "move away"
                                                << "Bookmarks\\A\\A1";
        QTest::newRow("move to the end of its siblings") << "move last"
                                                         << "Bookmarks\\A";
        QTest::newRow("rename") << "rename"
                                << "Bookmarks\\A\\A1";
        QTest::newRow("edit passages and comment") << "edit data"
                                                   << "Bookmarks\\A\\A2";
    }

    void undoTakesBackOneChange()
    {
        QFETCH(QString, change);
        QFETCH(QString, concerned);
        resetToSample();
        QVERIFY(!m_model->canUndo());
        const QStringList before = state();
        if (change == "add")
            m_model->addBookmark(node("Bookmarks\\B"), "New bookmark", "þ");
        else if (change == "remove leaf")
            m_model->removeBookmark(node("Bookmarks\\A\\A2"));
        else if (change == "remove subtree")
            m_model->removeBookmark(node("Bookmarks\\A"));
        else if (change == "move away")
            QVERIFY(m_model->moveBookmark(node("Bookmarks\\A\\A1"), node("Bookmarks\\B")));
        else if (change == "move last")
            QVERIFY(m_model->moveBookmark(node("Bookmarks\\A"), root()));
        else if (change == "rename")
            QVERIFY(m_model->setData(m_model->indexOf(node("Bookmarks\\A\\A1")), QStringLiteral("Bush")));
        else if (change == "edit data")
            m_model->setNodeData(node("Bookmarks\\A\\A2"), "Ps 22 ; Mt 5:3þnew");
        // A change named in the table that no branch above knows would leave the tree as it was.
        // It fails here and does not pass as the undo of nothing.
        QVERIFY(state() != before);
        QVERIFY(m_model->canUndo());

        QSignalSpy edited(m_model.get(), &BookmarkModel::edited);
        const BookmarkNode *back = m_model->undo();
        QCOMPARE(state(), before);
        QVERIFY(back);
        QCOMPARE(bookmarkPath(*back), concerned);
        QCOMPARE(edited.count(), 1);
        QVERIFY(!m_model->canUndo());
        QVERIFY(!m_model->undo());
        QCOMPARE(edited.count(), 1);
    }

    // Many changes of all kinds go back one at a time, newest first, through
    // nodes that were removed and brought back on the way.
    void manyChangesGoBackNewestFirst()
    {
        resetToSample();
        QList<QStringList> states {state()};
        // Five rounds of six changes. The first adds N0 to A, edits A1, moves A1 to B, renames N0
        // to R3, removes A1 from B and moves A behind B. This leaves A with A2 and R3, two
        // children as at the start, so the next round has nodes to work on. The number i in names
        // and data keeps each state unlike the one before. The undo bound must be at least 30 for
        // the way back to reach the start.
        for (int i = 0; i < 30; ++i) {
            BookmarkNode *a = node("Bookmarks\\A");
            switch (i % 6) {
            case 0:
                m_model->addBookmark(a, QStringLiteral("N%1").arg(i), "þ");
                break;
            case 1:
                m_model->setNodeData(a->child(0), QStringLiteral("Gn %1:1þ").arg(i));
                m_model->endTyping();
                break;
            case 2:
                QVERIFY(m_model->moveBookmark(a->child(0), node("Bookmarks\\B")));
                break;
            case 3:
                m_model->setText(a->child(a->childCount() - 1), QStringLiteral("R%1").arg(i));
                break;
            case 4:
                m_model->removeBookmark(node("Bookmarks\\B")->child(0));
                break;
            case 5:
                QVERIFY(m_model->moveBookmark(root()->child(0), root()));
                break;
            }
            states << state();
            QVERIFY(states.last() != states[states.size() - 2]);
        }
        // states holds 31 entries, the start and one for each change, so the first undo must give
        // states[29] and the thirtieth states[0].
        for (int i = 30; i > 0; --i) {
            QVERIFY(m_model->undo());
            QCOMPARE(state(), states[i - 1]);
        }
        QVERIFY(!m_model->canUndo());
    }

    void typingIsOneChangeUntilItEnds()
    {
        resetToSample();
        BookmarkNode *a2 = node("Bookmarks\\A\\A2");
        m_model->setNodeData(a2, "Ps 22 ;þ");
        m_model->setNodeData(a2, "Ps 22 ; Mþ");
        m_model->setNodeData(a2, "Ps 22 ; Mt 5:3þ");
        m_model->endTyping();
        m_model->setNodeData(a2, "Ps 22 ; Mt 5:3þc");
        m_model->setNodeData(node("Bookmarks\\B"), "Gn 1:1þ"); // another node: a change of its own
        // The first undo takes back B's data alone. The second takes the comment c, which
        // endTyping() set apart. The third goes from Ps 22 ; Mt 5:3 straight to Ps 22, since the
        // three calls before endTyping() were joined into one change.
        m_model->undo();
        QCOMPARE(a2->data, QStringLiteral("Ps 22 ; Mt 5:3þc"));
        m_model->undo();
        QCOMPARE(a2->data, QStringLiteral("Ps 22 ; Mt 5:3þ"));
        m_model->undo();
        QCOMPARE(a2->data, QStringLiteral("Ps 22þ"));
        QVERIFY(!m_model->canUndo());

        // What the reader did not do is not taken back, and a new tree
        // forgets what could be.
        m_model->setNodeData(a2, "Ps 22þx", false);
        QVERIFY(!m_model->canUndo());
        m_model->setText(a2, "X");
        QVERIFY(m_model->canUndo());
        resetToSample();
        QVERIFY(!m_model->canUndo());
    }

    // The oldest changes are forgotten beyond the bound.
    void undoKeepsTheNewestChanges()
    {
        QVERIFY(BookmarkModel::kUndoSteps >= 20);
        resetToSample();
        BookmarkNode *b = node("Bookmarks\\B");
        const int extra = 5;
        // With a bound of k the names run from B1 to B(k+5), and each setText() is a change of its
        // own. The five oldest changes fall out, so the oldest one kept is B5 to B6, and k undos
        // end at B5.
        for (int i = 1; i <= BookmarkModel::kUndoSteps + extra; ++i)
            m_model->setText(b, QStringLiteral("B%1").arg(i));
        int undone = 0;
        while (m_model->undo())
            ++undone;
        QCOMPARE(undone, BookmarkModel::kUndoSteps);
        QCOMPARE(b->text, QStringLiteral("B%1").arg(extra));
    }

    void lastBookmarkByItsPath()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("Quillmere.ini"));
        const BookmarkNode *first = m_model->addBookmark(root(), "A", "þ");
        BookmarkNode *second = m_model->addBookmark(root(), "A", "þ");
        // Names are joined by a backslash without any escape, so this child named A\1 has the path
        // that a node 1 under a further node A would have. A stored path can be compared whole but
        // not split back into names.
        BookmarkNode *deep = m_model->addBookmark(second, "A\\1", "þ");
        BookmarkNode *lower = m_model->addBookmark(root(), "a", "þ");
        QCOMPARE(bookmarkPath(*deep), QStringLiteral("Bookmarks\\A\\A\\1"));

        QVERIFY(!findLastBookmark(store, *root())); // absent: nothing
        saveLastBookmark(store, deep);
        QVERIFY(store.sync());
        // A second store opened on the same path reads what sync() wrote, which shows that the
        // value is in the file and not only in memory.
        QCOMPARE(
            SettingsStore(store.path()).text("Options", "BMLast", QString()), QStringLiteral("Bookmarks\\A\\A\\1"));
        QCOMPARE(findLastBookmark(store, *root()), deep);

        store.setText("Options", "BMLast", "Bookmarks\\A");
        // Both nodes named A have this path, and the one created first is taken. Case counts: the
        // path ending in a small a finds the node named so, and one starting with a small b finds
        // none.
        QCOMPARE(findLastBookmark(store, *root()), first);
        store.setText("Options", "BMLast", "Bookmarks\\a");
        QCOMPARE(findLastBookmark(store, *root()), lower);
        store.setText("Options", "BMLast", "bookmarks\\a");
        QVERIFY(!findLastBookmark(store, *root()));

        saveLastBookmark(store, nullptr); // nothing selected: the stored value stays
        QCOMPARE(store.text("Options", "BMLast", QString()), QStringLiteral("bookmarks\\a"));
    }

    void likePathsGiveTheNodeWhoseLineComesFirst()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("Quillmere.ini"));
        store.setText("Options", "BMLast", "Bookmarks\\A");
        // The literals are split after \xfc because the f of first is a hex digit and would be
        // read as part of the escape.
        BookmarkTree tree = ReadBookmarks("Bookmarks\xfc\r\nCHILDREN 1\r\nA\xfc"
                                          "first\r\nA\xfc"
                                          "second\r\n"
                                          "END CHILDREN 1\r\n\r\n");
        m_model->resetTree(std::move(tree.root));
        const BookmarkNode *found = findLastBookmark(store, *root());
        QVERIFY(found);
        QCOMPARE(found->data, QStringLiteral("first"));
        // The reader creates nodes in the order of their lines but displays later lines higher. A
        // search in display order would have given second.
        QCOMPARE(found->row(), 1); // displayed lowest of the two
    }
};

QTEST_GUILESS_MAIN(TestBookmarkModel)
#include "tst_bookmarkmodel.moc"
