/*
 * Checks the bookmark file format from both sides: trees built in memory are written and compared
 * with literal file lines, and literal files, well formed or broken, are read and compared through
 * dump(), which gives one indented line of text and data per node. The first tests take single
 * node lines, the later ones whole files with numbered blocks, and several of these read back what
 * was written or write again what was read. The tests share no state, so each can run alone.
 */
#include "BookmarkTestTree.h"
#include "Fixture.h"
#include "bookmarks/BookmarkFormat.h"

#include <QTest>

using namespace BookmarkTestTree;

// The bookmark file byte for byte: node lines, blocks, their numbers and
// order, and what reading makes of files the writer never writes.
class TestBookmarkFormat : public QObject
{
    Q_OBJECT

    static BookmarkTree read(const QStringList &lines) { return ReadBookmarks(crlfFile(lines)); }

    // Root, A (A1, A2), B: the example tree, with data.
    static std::unique_ptr<BookmarkNode> exampleTree()
    {
        auto root = std::make_unique<BookmarkNode>(QStringLiteral("Bookmarks"), QString());
        BookmarkNode *a = add(root.get(), "A", "Gn 1:1þabout A");
        add(a, "A1", "Ex 3:14þ");
        add(a, "A2", "þ");
        add(root.get(), "B", "Ps 22:1 ; Mt 27:46þ");
        return root;
    }

private Q_SLOTS:
    // Each row gives a text, its data and the line they make: text, ü, data, with CR LF pairs
    // turned into ý, so that a node stays on one line of the file. The first ü ends the text,
    // which is why more of them in the data do no harm.
    void nodeLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << "A"
                               << "Gn 1:1þnote"
                               << "AüGn 1:1þnote";
        QTest::newRow("no data") << "A"
                                 << ""
                                 << "Aü";
        QTest::newRow("CR LF in both") << "two\r\nlines"
                                       << "Gn 1:1þa\r\nb\r\n"
                                       << "twoýlinesüGn 1:1þaýbý";
        QTest::newRow("lone CR and LF stay") << "a\rb"
                                             << "c\nd\r"
                                             << "a\rbüc\nd\r";
        QTest::newRow("0xFC and the separator in the data") << "A"
                                                            << "þfür þ"
                                                            << "Aüþfür þ";
    }

    void nodeLines()
    {
        QFETCH(QString, text);
        QFETCH(QString, data);
        QFETCH(QString, line);
        QCOMPARE(EncodeBookmarkLine(text, data), line);
        QCOMPARE(DecodeBookmarkText(line), text);
        QCOMPARE(DecodeBookmarkData(line), data);
    }

    // The text is written with no escape for ü. Müller with the data þ becomes Müllerüþ, and both
    // decoders cut at the first ü, so the rest of the name moves into the data.
    void nameHoldingTheMarkerComesBackCut()
    {
        const QString line = EncodeBookmarkLine("Müller", "þ");
        QCOMPARE(DecodeBookmarkText(line), QStringLiteral("M"));
        QCOMPARE(DecodeBookmarkData(line), QStringLiteral("llerüþ"));
    }

    void decodingALineWithoutTheMarker()
    {
        QCOMPARE(DecodeBookmarkText("no markerýhere"), QStringLiteral("no marker\r\nhere"));
        QCOMPARE(DecodeBookmarkData("no marker"), QString());
        QCOMPARE(DecodeBookmarkData("AüBüC"), QStringLiteral("BüC"));
    }

    // The writer puts siblings down last first, and the reader places a later line above the
    // earlier ones, so the two reversals cancel out. Changing the order on one side alone would
    // turn the groups around with each load and save.
    void exampleTreeIsWrittenLastFirst()
    {
        const auto root = exampleTree();
        const QByteArray expected = crlfFile({
            "Bookmarksü",
            "CHILDREN 1",
            "BüPs 22:1 ; Mt 27:46þ",
            "AüGn 1:1þabout A",
            "CHILDREN 2",
            "A2üþ",
            "A1üEx 3:14þ",
            "END CHILDREN 2",
            "END CHILDREN 1",
            "",
        });
        QCOMPARE(WriteBookmarks(*root), expected);
        // These two check the helper crlfFile() as well: the closing empty entry must give a blank
        // last line, and ü must be the single byte 0xFC, not a UTF-8 pair.
        QVERIFY(expected.endsWith("\r\n\r\n"));
        QVERIFY(expected.contains('\xfc'));

        const BookmarkTree back = ReadBookmarks(expected);
        QVERIFY(!back.damaged);
        QCOMPARE(dump(*back.root), dump(*root));
    }

    void blockNumbers()
    {
        // The blocks of one group count on from the enclosing number (A2's 4,
        // A1's 5 inside A's 3); a nested block counts on from its own, so
        // A2a's block inside 4 is a second 5.
        BookmarkNode root("Bookmarks", QString());
        BookmarkNode *a = add(&root, "A");
        add(add(a, "A1"), "A1a");
        add(add(add(a, "A2"), "A2a"), "A2a1");
        add(add(&root, "B"), "B1");
        // A block's number is the enclosing number plus its place among the sibling blocks as
        // written: under 1, B gets 1 + 1 = 2 and A gets 1 + 2 = 3; under 3, A2 gets 4 and A1 gets
        // 5; under 4, A2a gets 5. Nodes without children take no number, as B in the example tree
        // shows.
        const QStringList expected {
            "Bookmarksü",
            "CHILDREN 1",
            "Bü",
            "CHILDREN 2",
            "B1ü",
            "END CHILDREN 2",
            "Aü",
            "CHILDREN 3",
            "A2ü",
            "CHILDREN 4",
            "A2aü",
            "CHILDREN 5",
            "A2a1ü",
            "END CHILDREN 5",
            "END CHILDREN 4",
            "A1ü",
            "CHILDREN 5",
            "A1aü",
            "END CHILDREN 5",
            "END CHILDREN 3",
            "END CHILDREN 1",
            "",
        };
        QCOMPARE(WriteBookmarks(root), crlfFile(expected));
        const BookmarkTree back = read(expected);
        QVERIFY(!back.damaged);
        QCOMPARE(dump(*back.root), dump(root));
    }

    void severalLevelsWithMultiLineTextsRoundTrip()
    {
        BookmarkNode root("Bookmarks", "þ");
        // The CR LF pairs sit in the text, inside the data, twice in a row and at the very end.
        // Each must become its own ý: the comment's empty line is ýý, and the last break is not
        // trimmed.
        BookmarkNode *psalms = add(&root, "Psalms\r\nof David", "Ps 22:1 ; Ps 23:1-6þshepherd\r\n\r\nand cup\r\n");
        BookmarkNode *lament = add(psalms, "Lament", "þ");
        add(lament, "Deep", "Ps 129:1þDe profundis\r\nclamavi");
        add(lament, "Empty", "");
        add(psalms, "Praise", "Ps 150þ");
        add(&root, "Gospels", "Jo 1:1þIn principio\r\nerat Verbum");

        const QByteArray bytes = WriteBookmarks(root);
        QCOMPARE(bytes,
            crlfFile({
                "Bookmarksüþ",
                "CHILDREN 1",
                "GospelsüJo 1:1þIn principioýerat Verbum",
                "Psalmsýof DavidüPs 22:1 ; Ps 23:1-6þshepherdýýand cupý",
                "CHILDREN 2",
                "PraiseüPs 150þ",
                "Lamentüþ",
                "CHILDREN 3",
                "Emptyü",
                "DeepüPs 129:1þDe profundisýclamavi",
                "END CHILDREN 3",
                "END CHILDREN 2",
                "END CHILDREN 1",
                "",
            }));

        const BookmarkTree back = ReadBookmarks(bytes);
        QVERIFY(!back.damaged);
        // The root is made afresh: its stored data is not read.
        QCOMPARE(back.root->data, QString());
        QCOMPARE(back.root->childCount(), 2);
        QCOMPARE(back.root->child(0)->text, QStringLiteral("Psalms\r\nof David"));
        QCOMPARE(back.root->child(0)->child(0)->child(0)->data, QStringLiteral("Ps 129:1þDe profundis\r\nclamavi"));
        // The root's þ went into the file but does not come back, so it is cleared before the
        // trees and the second writing are compared.
        root.data.clear();
        QCOMPARE(dump(*back.root), dump(root));
        QCOMPARE(WriteBookmarks(*back.root), WriteBookmarks(root));
    }

    void fileInDisplayOrderReadsBackReversed()
    {
        const BookmarkTree tree
            = read({"Bookmarksü", "CHILDREN 1", "Firstü", "Secondü", "Thirdü", "END CHILDREN 1", ""});
        QCOMPARE(dump(*tree.root), (QStringList {"Bookmarks|", "  Third|", "  Second|", "  First|"}));
        QVERIFY(!tree.damaged);
    }

    // P and Q each own a block numbered 2, where the writer would have used 2 and 3. A block
    // belongs to the node line just before it, so the repeated number neither mixes the groups nor
    // counts as damage.
    void blocksOfDifferentGroupsShareNumbers()
    {
        const BookmarkTree tree = read({
            "Bookmarksü",
            "CHILDREN 1",
            "Pü",
            "CHILDREN 2",
            "P1üa",
            "END CHILDREN 2",
            "Qü",
            "CHILDREN 2",
            "Q1üb",
            "CHILDREN 3",
            "Q1aüc",
            "END CHILDREN 3",
            "END CHILDREN 2",
            "END CHILDREN 1",
            "",
        });
        QVERIFY(!tree.damaged);
        QCOMPARE(dump(*tree.root), (QStringList {"Bookmarks|", "  Q|", "    Q1|b", "      Q1a|c", "  P|", "    P1|a"}));
    }

    void storedRootLineIsIgnored()
    {
        const BookmarkTree tree = read({"LesezeichenüGn 1:1þ", "CHILDREN 1", "Aü", "END CHILDREN 1", ""});
        QCOMPARE(tree.root->text, QStringLiteral("Bookmarks"));
        QCOMPARE(tree.root->data, QString());
        QCOMPARE(tree.root->childCount(), 1);
        QVERIFY(!tree.damaged); // its data is no bookmark
    }

    void rootWithoutChildren()
    {
        BookmarkNode root("Bookmarks", QString());
        QCOMPARE(WriteBookmarks(root), QByteArray("Bookmarks\xfc\r\n\r\n"));
        root.data = "þ";
        QCOMPARE(WriteBookmarks(root), QByteArray("Bookmarks\xfc\xfe\r\n\r\n"));
        const BookmarkTree tree = ReadBookmarks("Bookmarks\xfc\xfe\r\n\r\n");
        QCOMPARE(dump(*tree.root), QStringList {"Bookmarks|"});
        QVERIFY(!tree.damaged);
    }

    // Each row gives the file's bytes, the tree recovered from them and whether the reader reports
    // damage. The root is there in every row, even for an empty file, so there is a tree to show
    // whatever was read.
    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<bool>("damaged");
        const QStringList rootOnly {"Bookmarks|"};
        QTest::newRow("empty") << QByteArray() << rootOnly << false;
        QTest::newRow("only line ends") << QByteArray("\r\n\r\n") << rootOnly << false;
        QTest::newRow("root line holding data")
            << crlfFile({"Bookmarksü1Rg 3:9þa comment", "CHILDREN 1", "Aüa", "END CHILDREN 1", ""})
            << QStringList {"Bookmarks|", "  A|a"} << false;
        QTest::newRow("root line named otherwise, holding data")
            << crlfFile({"Rootüdataý", "CHILDREN 1", "Aü", "END CHILDREN 1", ""}) << QStringList {"Bookmarks|", "  A|"}
            << false;
        QTest::newRow("node line without 0xFC")
            << crlfFile({"Bookmarksü", "CHILDREN 1", "Aüa", "stray text", "END CHILDREN 1", ""})
            << QStringList {"Bookmarks|", "  stray text|", "  A|a"} << true;
        // END CHILDREN 1 closes the open block 2 together with its own, so A1 and A2 stay under A.
        QTest::newRow("block start without its end")
            << crlfFile({"Bookmarksü", "CHILDREN 1", "Aü", "CHILDREN 2", "A1ü", "A2ü", "END CHILDREN 1", ""})
            << QStringList {"Bookmarks|", "  A|", "    A2|", "    A1|"} << true;
        QTest::newRow("root block without its end")
            << crlfFile({"Bookmarksü", "CHILDREN 1", "Aü", "Bü"}) << QStringList {"Bookmarks|", "  B|", "  A|"} << true;
        QTest::newRow("end without its start")
            << crlfFile({"Bookmarksü", "CHILDREN 1", "Aü", "END CHILDREN 7", "Bü", "END CHILDREN 1", ""})
            << QStringList {"Bookmarks|", "  B|", "  A|"} << true;
        // Block 2 has no node to belong to, so X goes to the enclosing group. It is displayed
        // above A although its line comes first, unlike plain siblings, where the later line is
        // displayed higher.
        QTest::newRow("block before any node of its block")
            << crlfFile({"Bookmarksü", "CHILDREN 1", "CHILDREN 2", "Xü", "END CHILDREN 2", "Aü", "END CHILDREN 1", ""})
            << QStringList {"Bookmarks|", "  X|", "  A|"} << true;
        // Built from single characters because a zero ends a plain C string early, which is also
        // why the file's zero byte is added as a QByteArray of length one. Each junk byte comes
        // back as the character of the same value.
        const QString junkNode = QStringLiteral("  ") + QChar(0) + QChar(0x81) + QChar(0xff) + QStringLiteral("|");
        QTest::newRow("junk bytes") << QByteArray("Bookmarks\xfc\r\nCHILDREN 1\r\n") + QByteArray(1, '\0')
                + "\x81\xff\r\nA\xfc\r\nEND CHILDREN 1\r\n\r\n"
                                    << QStringList {"Bookmarks|", "  A|", junkNode} << true;
        QTest::newRow("lines after the root block")
            << crlfFile({"Bookmarksü", "CHILDREN 1", "Aü", "END CHILDREN 1", "Bü", ""})
            << QStringList {"Bookmarks|", "  A|"} << true;
        QTest::newRow("nodes but no root block") << crlfFile({"Bookmarksü", "Aü", ""}) << rootOnly << true;
        // An LF alone ends no line, so A is never seen as a node. Only the damage flag tells this
        // file from one without bookmarks.
        QTest::newRow("LF line ends") << QByteArray("Bookmarks\xfc\nCHILDREN 1\nA\xfc\nEND CHILDREN 1\n\n") << rootOnly
                                      << true;
        QTest::newRow("block number with a sign")
            << crlfFile({"Bookmarksü", "CHILDREN 1", "Aü", "CHILDREN -2", "END CHILDREN 1", ""})
            << QStringList {"Bookmarks|", "  CHILDREN -2|", "  A|"} << true;
    }

    // What the first reading recovered must be a tree the writer can put down without damage. The
    // node made from the line "stray text", for one, is written back with its ü, so the second
    // reading finds nothing wrong and the same tree.
    void damagedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, tree);
        QFETCH(bool, damaged);
        const BookmarkTree read = ReadBookmarks(bytes);
        QCOMPARE(dump(*read.root), tree);
        QCOMPARE(read.damaged, damaged);
        // What was read is written as the writer writes, and reads back the same.
        const QByteArray written = WriteBookmarks(*read.root);
        const BookmarkTree again = ReadBookmarks(written);
        QVERIFY(!again.damaged);
        QCOMPARE(dump(*again.root), tree);
    }

    // Each node is the only child of the one above, so a writer, reader or destructor that called
    // itself once per level would need 100000 nested calls. Block numbers grow by one a level from
    // the root's 1, and the last node has no block, so the highest number equals depth.
    void deepNestingNeedsNoDeepStack()
    {
        const int depth = 100000;
        BookmarkNode root("Bookmarks", QString());
        BookmarkNode *at = &root;
        for (int i = 0; i < depth; ++i)
            at = add(at, QString::number(i));
        const QByteArray bytes = WriteBookmarks(root);
        QVERIFY(bytes.contains(QByteArray("END CHILDREN ") + QByteArray::number(depth)));

        const BookmarkTree back = ReadBookmarks(bytes);
        QVERIFY(!back.damaged);
        int levels = 0;
        for (const BookmarkNode *n = back.root.get(); n->childCount() == 1; n = n->child(0))
            ++levels;
        QCOMPARE(levels, depth);
        QCOMPARE(WriteBookmarks(*back.root), bytes);
    }

    // No block here has an end, and the repeated number 2 does not keep each from nesting in the
    // one before. A reader that searched the rest of the file for each missing end would look at
    // about 50000 × 50000 lines, so such a search would show as a very slow test.
    void unmatchedBlocksRunToTheEndOfTheirEnclosingBlock()
    {
        QStringList lines {"Bookmarksü", "CHILDREN 1"};
        for (int i = 0; i < 50000; ++i)
            lines << "Nü"
                  << "CHILDREN 2";
        const BookmarkTree tree = read(lines);
        QVERIFY(tree.damaged);
        int levels = 0;
        for (const BookmarkNode *n = tree.root.get(); n->childCount() == 1; n = n->child(0))
            ++levels;
        QCOMPARE(levels, 50000);
    }
};

// No window is opened, so a QCoreApplication is enough. The moc file is included after the class
// because a Q_OBJECT class defined in a source file needs its generated code compiled along with
// it.
QTEST_GUILESS_MAIN(TestBookmarkFormat)
#include "tst_bookmarkformat.moc"
