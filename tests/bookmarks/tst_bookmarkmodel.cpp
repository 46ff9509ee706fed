#include "BookmarkTestTree.h"
#include "bookmarks/BookmarkFormat.h"
#include "bookmarks/BookmarkModel.h"
#include "bookmarks/LastBookmark.h"
#include "reader/SettingsStore.h"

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
    std::unique_ptr<QAbstractItemModelTester> m_tester;

    BookmarkNode *root() { return m_model->root(); }
    static int image(const BookmarkNode *node) { return static_cast<int>(nodeImage(*node)); }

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

    void lastBookmarkByItsPath()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("Quillmere.ini"));
        const BookmarkNode *first = m_model->addBookmark(root(), "A", "þ");
        BookmarkNode *second = m_model->addBookmark(root(), "A", "þ");
        BookmarkNode *deep = m_model->addBookmark(second, "A\\1", "þ");
        BookmarkNode *lower = m_model->addBookmark(root(), "a", "þ");
        QCOMPARE(bookmarkPath(*deep), QStringLiteral("Bookmarks\\A\\A\\1"));

        QVERIFY(!findLastBookmark(store, *root())); // absent: nothing
        saveLastBookmark(store, deep);
        QVERIFY(store.sync());
        QCOMPARE(
            SettingsStore(store.path()).text("Options", "BMLast", QString()), QStringLiteral("Bookmarks\\A\\A\\1"));
        QCOMPARE(findLastBookmark(store, *root()), deep);

        store.setText("Options", "BMLast", "Bookmarks\\A");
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
        BookmarkTree tree = ReadBookmarks("Bookmarks\xfc\r\nCHILDREN 1\r\nA\xfc"
                                          "first\r\nA\xfc"
                                          "second\r\n"
                                          "END CHILDREN 1\r\n\r\n");
        m_model->resetTree(std::move(tree.root));
        const BookmarkNode *found = findLastBookmark(store, *root());
        QVERIFY(found);
        QCOMPARE(found->data, QStringLiteral("first"));
        QCOMPARE(found->row(), 1); // displayed lowest of the two
    }
};

QTEST_GUILESS_MAIN(TestBookmarkModel)
#include "tst_bookmarkmodel.moc"
