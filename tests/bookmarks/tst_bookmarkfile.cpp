/*
 * Checks how BookmarkFile reads and writes the bookmark file, including what it does when the file
 * is missing, unreadable, damaged or changed by another window. The tests read a file, alter the
 * tree or the disk, write, and compare the bytes on disk with what WriteBookmarks() gives for the
 * tree. The helpers turn lists of paths into trees and back, which keeps the merge cases readable.
 * One test needs a process it can kill in the middle of a write, so main() lets this same
 * executable act as that process when started with --write-forever.
 */
#include "BookmarkTestTree.h"
#include "Fixture.h"
#include "bookmarks/BookmarkFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <csignal>
#include <unistd.h>

using namespace BookmarkTestTree;

namespace {

// Two trees whose files differ in length, the second large enough that
// writing it takes a while.
std::unique_ptr<BookmarkNode> smallTree()
{
    auto root = std::make_unique<BookmarkNode>("Bookmarks", QString());
    add(root.get(), "Small", "Gn 1:1þ");
    return root;
}

std::unique_ptr<BookmarkNode> largeTree()
{
    auto root = std::make_unique<BookmarkNode>("Bookmarks", QString());
    for (int i = 0; i < 20000; ++i)
        add(root.get(), QStringLiteral("Bookmark %1").arg(i), "Ps 118:1-176þa comment long enough to matter");
    return root;
}

// The child side of the kill test: writes the two trees in turn, forever.
int writeForever(const QString &path)
{
    BookmarkFile file(path);
    file.read(); // as the window does: what an earlier round left is no other program's
    const auto small = smallTree();
    const auto large = largeTree();
    // The trees must alternate: write() leaves the file alone when the tree is the one it already
    // holds, so writing a single tree again and again would touch the disk only once. The loop
    // ends only when a write fails.
    for (bool big = false;; big = !big) {
        QString error;
        if (!file.write(big ? *large : *small, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
}

// A tree from node paths below the root ("A", "A\\A1"), each after its parent.
std::unique_ptr<BookmarkNode> treeOf(const QStringList &paths)
{
    auto root = std::make_unique<BookmarkNode>("Bookmarks", QString());
    for (const QString &path : paths) {
        BookmarkNode *parent = root.get();
        // For "A\\T" the names are "A" and "T": the loop goes down to the child "A", and "T" is
        // added below it. A path without a backslash skips the loop and is added to the root.
        const QStringList names = path.split('\\');
        for (qsizetype i = 0; i + 1 < names.size(); ++i) {
            BookmarkNode *next = nullptr;
            for (int c = 0; c < parent->childCount(); ++c) {
                // The search doesn't stop at the first match, so among siblings with the same text
                // the one added last is taken.
                if (parent->child(c)->text == names[i])
                    next = parent->child(c);
            }
            parent = next;
        }
        add(parent, names.last(), names.last() + "þ");
    }
    return root;
}

// The reverse of treeOf(), parents before their children and siblings in order. A list survives
// the way there and back only if it is already in this display order: "A", "A\\T", "B" does, "A",
// "B", "A\\T" does not.
void pathsInto(const BookmarkNode &node, const QString &prefix, QStringList &paths)
{
    for (int i = 0; i < node.childCount(); ++i) {
        const QString path = prefix + node.child(i)->text;
        paths << path;
        pathsInto(*node.child(i), path + '\\', paths);
    }
}

QStringList pathsOf(const BookmarkNode &root)
{
    QStringList paths;
    pathsInto(root, QString(), paths);
    return paths;
}

} // namespace

// The bookmark file on disk: what reading found decides what writing may do.
class TestBookmarkFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void missingFileIsCreatedByTheFirstWrite()
    {
        DataDirFixture data;
        BookmarkFile file(data.filePath("bookmarks"));
        const BookmarkTree tree = file.read();
        // A missing file is an ordinary start with an empty tree, neither damaged nor unreadable;
        // either of those would change what the write may do.
        QCOMPARE(tree.root->childCount(), 0);
        QVERIFY(!tree.damaged);
        QVERIFY(!file.isUnreadable());
        add(tree.root.get(), "A", "þ");
        QString error;
        QVERIFY2(file.write(*tree.root, &error), qPrintable(error));
        QCOMPARE(data.readFile("bookmarks"), WriteBookmarks(*tree.root));
        QVERIFY(file.backupPath().isEmpty());
        // The directory must hold this one file, so neither a backup nor a temporary file may
        // remain.
        QCOMPARE(QDir(data.path()).entryList(QDir::Files), QStringList {"bookmarks"});
    }

    void unreadableFileIsNeverReplaced()
    {
        DataDirFixture data;
        // A directory in the file's place can't be read as a file by anyone, so this case also
        // works for root, unlike the one with permissions.
        QVERIFY(QDir(data.path()).mkdir("bookmarks"));
        BookmarkFile file(data.filePath("bookmarks"));
        const BookmarkTree tree = file.read();
        QVERIFY(file.isUnreadable());
        QVERIFY2(file.error().startsWith(data.filePath("bookmarks")), qPrintable(file.error()));
        add(tree.root.get(), "A", "þ");
        QString error;
        // The write reports success without writing: nothing is replaced, no error is set, and the
        // last check shows that no other file was made instead.
        QVERIFY(file.write(*tree.root, &error));
        QVERIFY(error.isEmpty());
        QVERIFY(QFileInfo(data.filePath("bookmarks")).isDir());
        QVERIFY(QDir(data.path()).entryList(QDir::Files).isEmpty());
    }

    void unreadableForLackOfPermission()
    {
        // File permissions don't stop root from reading, so the file would not be unreadable and
        // the test would have no case.
        if (::geteuid() == 0)
            QSKIP("root reads every file");
        DataDirFixture data;
        const QByteArray original = "Bookmarks\xfc\r\nCHILDREN 1\r\nA\xfc\r\nEND CHILDREN 1\r\n\r\n";
        data.writeFile("bookmarks", original);
        // Only reading is forbidden. The file could still be written to, so it stays whole because
        // write() holds back and not because the system refuses.
        QVERIFY(QFile::setPermissions(data.filePath("bookmarks"), QFileDevice::WriteOwner));
        BookmarkFile file(data.filePath("bookmarks"));
        const BookmarkTree tree = file.read();
        QVERIFY(file.isUnreadable());
        QVERIFY(file.write(*tree.root, nullptr));
        // Reading is allowed again so that the test itself can compare the content.
        QVERIFY(QFile::setPermissions(data.filePath("bookmarks"), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(data.readFile("bookmarks"), original);
    }

    void damagedFileIsKeptBeforeTheFirstWrite()
    {
        DataDirFixture data;
        // The text breaks off: "CHILDREN 2" is followed by one child only, and the END CHILDREN
        // lines are missing. The nodes read up to that point must still be in the tree.
        const QByteArray damaged = "Bookmarks\xfc\r\nCHILDREN 1\r\nA\xfc\r\nCHILDREN 2\r\nA1\xfc\r\n";
        data.writeFile("bookmarks", damaged);
        BookmarkFile file(data.filePath("bookmarks"));
        const BookmarkTree tree = file.read();
        QVERIFY(tree.damaged);
        QCOMPARE(dump(*tree.root), (QStringList {"Bookmarks|", "  A|", "    A1|"}));

        QString error;
        QVERIFY2(file.write(*tree.root, &error), qPrintable(error));
        // The damaged bytes are kept exactly as they were, since the file written next holds only
        // what could be read from them.
        QCOMPARE(file.backupPath(), data.filePath("bookmarks.bak"));
        QCOMPARE(data.readFile("bookmarks.bak"), damaged);
        QCOMPARE(data.readFile("bookmarks"), WriteBookmarks(*tree.root));

        // Later writes replace only the file the program wrote.
        add(tree.root.get(), "B", "þ");
        QVERIFY(file.write(*tree.root, &error));
        QCOMPARE(QDir(data.path()).entryList(QDir::Files), (QStringList {"bookmarks", "bookmarks.bak"}));
        QCOMPARE(data.readFile("bookmarks.bak"), damaged);

        // Read again, the file is whole: no second copy.
        BookmarkFile again(data.filePath("bookmarks"));
        // A new BookmarkFile knows nothing of the first one's backup; it decides by what it reads,
        // and that is now a whole file.
        QVERIFY(!again.read().damaged);
        QVERIFY(again.write(*tree.root, &error));
        QVERIFY(again.backupPath().isEmpty());
        QCOMPARE(QDir(data.path()).entryList(QDir::Files).size(), 2);
    }

    // A session that only reads leaves the disk as it was: no empty file is
    // made, and a file that already holds the tree is not rewritten.
    void nothingToWriteWritesNothing()
    {
        DataDirFixture data;
        BookmarkFile missing(data.filePath("bookmarks"));
        // The tree comes from a read made within the same expression, so it is unchanged and
        // empty, and no file may appear.
        QVERIFY(missing.write(*missing.read().root, nullptr));
        QVERIFY(!QFileInfo::exists(data.filePath("bookmarks")));

        const QByteArray original = "Bookmarks\xfc\r\nCHILDREN 1\r\nA\xfc\xfe\r\nEND CHILDREN 1\r\n\r\n";
        data.writeFile("bookmarks", original);
        BookmarkFile file(data.filePath("bookmarks"));
        const BookmarkTree tree = file.read();
        // The change on disk serves as a marker. Had write() saved the unchanged tree, these words
        // would be gone.
        data.writeFile("bookmarks", "changed by hand meanwhile");
        QVERIFY(file.write(*tree.root, nullptr));
        QCOMPARE(data.readFile("bookmarks"), QByteArray("changed by hand meanwhile"));

        // A change is written, and then that is what the file holds.
        add(tree.root.get(), "B", "þ");
        QVERIFY(file.write(*tree.root, nullptr));
        QCOMPARE(data.readFile("bookmarks"), WriteBookmarks(*tree.root));
    }

    void failedWriteSaysWhereAndWhy()
    {
        // Held by pointer so that the directory can be removed in the middle of the test. The path
        // is copied beforehand, because it is still needed after that.
        auto dir = std::make_unique<DataDirFixture>();
        const QString path = dir->filePath("bookmarks");
        BookmarkFile file(path);
        const BookmarkTree tree = file.read();
        add(tree.root.get(), "A", "þ");
        dir.reset(); // the data directory is gone
        QString error;
        QVERIFY(!file.write(*tree.root, &error));
        QVERIFY2(error.startsWith(path + ": "), qPrintable(error));
        // The message is the path, ": " and a reason. Being longer than the path plus two
        // characters shows that a reason follows.
        QVERIFY(error.size() > path.size() + 2);
    }

    // Another window saved the file after this one read it: the bookmarks
    // it added are added here too; any other change of its keeps its file
    // beside this one's.
    void anotherWindowsSave_data()
    {
        // The base is the file as this window read it, theirs is what the other window saved after
        // that, and ours is the base with the paths of oursAdded.
        QTest::addColumn<QStringList>("base");
        QTest::addColumn<QStringList>("theirs");
        QTest::addColumn<QStringList>("oursAdded");
        QTest::addColumn<QStringList>("merged"); // empty: a conflict, ours is written as it is
        QTest::newRow("each added one") << QStringList {"A"} << QStringList {"A", "T"} << QStringList {"O"}
                                        << QStringList {"A", "O", "T"};
        QTest::newRow("theirs added inside a bookmark")
            << QStringList {"A", "B"} << QStringList {"A", "A\\T", "B"} << QStringList {"B\\O"}
            << QStringList {"A", "A\\T", "B", "B\\O"};
        // Their subtree stood before "A" but ends up after "O": bookmarks taken over go behind
        // this window's own, with their children, and not to the place they had in the other file.
        QTest::newRow("theirs added a subtree in front")
            << QStringList {"A"} << QStringList {"T", "T\\T1", "T\\T2", "A"} << QStringList {"O"}
            << QStringList {"A", "O", "T", "T\\T1", "T\\T2"};
        QTest::newRow("into an empty file")
            << QStringList() << QStringList {"T"} << QStringList {"O"} << QStringList {"O", "T"};
        // From here on the other window did more than add. Taking over only its additions would
        // lose that change, so no merge is expected.
        QTest::newRow("theirs deleted one")
            << QStringList {"A", "B"} << QStringList {"B"} << QStringList {"O"} << QStringList();
        QTest::newRow("theirs renamed one")
            << QStringList {"A"} << QStringList {"Z"} << QStringList {"O"} << QStringList();
        QTest::newRow("theirs moved one")
            << QStringList {"A", "B"} << QStringList {"B", "A"} << QStringList {"O"} << QStringList();
    }

    void anotherWindowsSave()
    {
        QFETCH(QStringList, base);
        QFETCH(QStringList, theirs);
        QFETCH(QStringList, oursAdded);
        QFETCH(QStringList, merged);
        DataDirFixture data;
        data.writeFile("bookmarks", WriteBookmarks(*treeOf(base)));
        BookmarkFile file(data.filePath("bookmarks"));
        // The result isn't used, but the read is needed: it fixes the state against which the
        // other window's changes are told apart.
        file.read();
        const QByteArray theirFile = WriteBookmarks(*treeOf(theirs));
        data.writeFile("bookmarks", theirFile);
        const auto ours = treeOf(base + oursAdded);

        QString error;
        QVERIFY2(file.write(*ours, &error), qPrintable(error));
        // Holds in both cases, since a merge adds the other window's bookmarks to the tree that
        // was passed in. After write() the caller's tree and the file therefore agree.
        QCOMPARE(data.readFile("bookmarks"), WriteBookmarks(*ours));
        if (merged.isEmpty()) {
            // In a conflict the tree must come back without additions. The comparison works
            // because base followed by oursAdded is in display order in these rows.
            QCOMPARE(pathsOf(*ours), base + oursAdded);
            QCOMPARE(file.conflictPath(), data.filePath("bookmarks.conflict"));
            QCOMPARE(data.readFile("bookmarks.conflict"), theirFile);
        } else {
            QCOMPARE(pathsOf(*ours), merged);
            QVERIFY(file.conflictPath().isEmpty());
            QCOMPARE(QDir(data.path()).entryList(QDir::Files), QStringList {"bookmarks"});
        }
        // What it wrote is now the file as it knows it: nothing more to merge.
        add(ours.get(), "Later", "þ");
        QVERIFY(file.write(*ours, &error));
        // Also holds after a conflict: conflictPath() speaks of the latest write, and this one met
        // no foreign change.
        QVERIFY(file.conflictPath().isEmpty());
        QCOMPARE(data.readFile("bookmarks"), WriteBookmarks(*ours));
    }

    void anUnchangedTreeLeavesAnotherWindowsFile()
    {
        DataDirFixture data;
        BookmarkFile file(data.filePath("bookmarks"));
        const BookmarkTree tree = file.read();
        data.writeFile("bookmarks", WriteBookmarks(*treeOf({"T"})));
        // With no change of its own, this window must not put its empty tree in place of what the
        // other one saved.
        QVERIFY(file.write(*tree.root, nullptr));
        QCOMPARE(data.readFile("bookmarks"), WriteBookmarks(*treeOf({"T"})));
    }

    void killedWhileWritingLeavesAWholeFile()
    {
        DataDirFixture data;
        const QString path = data.filePath("bookmarks");
        const QByteArray small = WriteBookmarks(*smallTree());
        const QByteArray large = WriteBookmarks(*largeTree());
        // The moment of the kill is random, so one round would prove little. The rounds share one
        // file, so from the second on the child starts with what a killed one left.
        for (int round = 0; round < 8; ++round) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // The child is this same executable; main() sees the argument and calls
            // writeForever(). Its error output is forwarded, so a failed write shows up in the
            // test's own output.
            child.start(QCoreApplication::applicationFilePath(), {"--write-forever", path});
            QVERIFY(child.waitForStarted());
            // Only the first round really waits here, for the first complete file; later the file
            // already exists.
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(path), 20000);
            // Between 5 and 59 milliseconds, as the upper bound is excluded, so the kill falls at
            // differing points of the writing.
            QTest::qWait(QRandomGenerator::global()->bounded(5, 60));
            ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished());
            // Makes sure that the kill ended the child. After a failed write it would have
            // returned 1, which is a normal exit.
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            const QByteArray left = data.readFile("bookmarks");
            // Either tree is right, since the kill may come before or after a change of files; a
            // mixture or a part is not. The message gives just the size, because the large tree's
            // content would flood the output.
            QVERIFY2(left == small || left == large, qPrintable(QString::number(left.size())));
        }
    }
};

int main(int argc, char **argv)
{
    // Has to be looked at before Qt Test sees the arguments, because it would reject an option it
    // doesn't know. This is why the file has its own main() and not one of the QTEST macros.
    if (argc == 3 && qstrcmp(argv[1], "--write-forever") == 0) {
        QCoreApplication app(argc, argv);
        return writeForever(QString::fromLocal8Bit(argv[2]));
    }
    // The application object must exist before the tests run, as the kill test asks it for the
    // path of the executable.
    QCoreApplication app(argc, argv);
    TestBookmarkFile test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_bookmarkfile.moc"
