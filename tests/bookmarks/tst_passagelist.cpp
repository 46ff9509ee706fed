/*
 * Feeds text to free functions and compares the values they return; no window is involved, so the
 * GUI-less main is enough. Apart from splittingTheData(), each test takes its rows from a function
 * of the same name ending in _data, and the column names there must match the QFETCH names. The
 * functions are linked by the stored form of a bookmark, passages and comment joined by þ, which
 * explains why the characters refused differ from field to field.
 */
#include "bookmarks/BookmarkData.h"
#include "bookmarks/PassageList.h"
#include "store/Catalogue.h"

#include <QTest>

// The passage box's rules (appending, following the passage under the
// caret), the create-reference dialog's, and which characters a bookmark
// cannot store.
class TestPassageList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void appending_data()
    {
        QTest::addColumn<QString>("passages");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty box") << ""
                                   << "Gn 1:1"
                                   << "Gn 1:1";
        // A box holding nothing but spaces counts as empty, so no separator is put in front of the
        // reference.
        QTest::newRow("spaces only") << "   "
                                     << "Gn 1:1"
                                     << "Gn 1:1";
        QTest::newRow("one passage") << "Gn 1:1"
                                     << "Ex 3:4-6"
                                     << "Gn 1:1 ; Ex 3:4-6";
        // Spaces at both ends of the box are dropped before " ; " and the new reference are added;
        // the spacing between the existing passages stays.
        QTest::newRow("spaces around") << "  Gn 1:1 ; Ps 22  "
                                       << "Mt 5:3"
                                       << "Gn 1:1 ; Ps 22 ; Mt 5:3";
    }

    void appending()
    {
        QFETCH(QString, passages);
        QFETCH(QString, reference);
        QFETCH(QString, expected);
        QCOMPARE(appendedPassages(passages, reference), expected);
    }

    void dialogReference_data()
    {
        QTest::addColumn<QString>("verse");
        QTest::addColumn<QString>("reference");
        QTest::newRow("range") << "4-6"
                               << "Ex 3:4-6";
        QTest::newRow("empty") << ""
                               << "Ex 3:1";
        QTest::newRow("letters") << "abc"
                                 << "Ex 3:1";
        QTest::newRow("zero") << "0"
                              << "Ex 3:1";
        // The leading number is 0, so the whole text becomes "1" and the end of the range is lost
        // with it.
        QTest::newRow("zeros and more") << "00-4"
                                        << "Ex 3:1";
        // The number is found despite the space, but the text itself is passed on untrimmed.
        QTest::newRow("leading space kept") << " 7"
                                            << "Ex 3: 7";
    }

    void dialogReference()
    {
        QFETCH(QString, verse);
        QFETCH(QString, reference);
        // The chapter is an index from 0, so 2 gives "Ex 3". The verse text goes through
        // confirmedVerseText() first, and the result is used as it stands.
        QCOMPARE(lookupReferenceText("Ex", 2, confirmedVerseText(verse)), reference);
    }

    void following_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("passage");
        QTest::addColumn<int>("book");
        QTest::addColumn<int>("chapter");
        QTest::addColumn<int>("verse");
        QTest::addColumn<int>("highlightStart");
        QTest::addColumn<int>("highlightLength");
        const QString two = "Gn 1:1 ; Ex 3:4-6";
        // Ex starts at offset 9 and the text is 17 characters long, so the loop covers each caret
        // position from before the E to after the last digit. The passage stops at the first
        // verse, "Ex 3:4", while the highlight takes in the full 8 characters with the range.
        for (int caret = 9; caret <= two.size(); ++caret)
            QTest::addRow("in Ex 3:4-6 at %d", caret) << two << caret << true << "Ex 3:4" << 2 << 3 << 4 << 9 << 8;
        // The semicolon is at offset 7. Caret 7 still belongs to the passage before it and caret 8
        // to the one after, although the highlight skips the space and starts at 9.
        QTest::newRow("directly after ;") << two << 8 << true << "Ex 3:4" << 2 << 3 << 4 << 9 << 8;
        QTest::newRow("directly before ;") << two << 7 << true << "Gn 1:1" << 1 << 1 << 1 << 0 << 6;
        QTest::newRow("at the start") << two << 0 << true << "Gn 1:1" << 1 << 1 << 1 << 0 << 6;
        QTest::newRow("caret past the end") << two << 99 << true << "Ex 3:4" << 2 << 3 << 4 << 9 << 8;
        QTest::newRow("empty box") << "" << 0 << false << "" << -1 << 0 << 0 << 0 << 0;
        // An unknown book makes the result invalid, yet the passage and the highlight are still
        // filled in.
        QTest::newRow("unknown book") << "Xy 3:4-6" << 2 << false << "Xy 3:4" << -1 << 3 << 4 << 0 << 8;
        QTest::newRow("no verse") << "Gn 3" << 1 << true << "Gn 3" << 1 << 3 << 0 << 0 << 4;
        QTest::newRow("case counts") << "gn 3:1" << 1 << false << "gn 3:1" << -1 << 3 << 1 << 0 << 6;
        QTest::newRow("no space") << "Gn3:1" << 1 << false << "Gn3:1" << -1 << 0 << 0 << 0 << 5;
        // The second passage starts at offset 8, right after the semicolon, and its highlight of 8
        // characters leaves out the trailing spaces.
        QTest::newRow("tight list, trailing spaces")
            << "Ps 22:1;Mt 27:46   " << 12 << true << "Mt 27:46" << ResolveBook("Mt") << 27 << 46 << 8 << 8;
        QTest::newRow("range over chapters")
            << "Mt 5:3-7:29" << 4 << true << "Mt 5:3" << ResolveBook("Mt") << 5 << 3 << 0 << 11;
    }

    void following()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(bool, valid);
        QFETCH(QString, passage);
        QFETCH(int, book);
        QFETCH(int, chapter);
        QFETCH(int, verse);
        QFETCH(int, highlightStart);
        QFETCH(int, highlightLength);
        const FollowedPassage followed = followedPassage(text, caret);
        QCOMPARE(followed.valid, valid);
        QCOMPARE(followed.passage, passage);
        QCOMPARE(followed.highlightStart, highlightStart);
        QCOMPARE(followed.highlightLength, highlightLength);
        // Book, chapter and verse are compared for valid results only, so those columns have no
        // effect in the invalid rows.
        if (!valid)
            return;
        QCOMPARE(followed.book, book);
        QCOMPARE(followed.chapter, chapter);
        QCOMPARE(followed.verse, verse);
    }

    void splittingTheData()
    {
        // The first þ is the separator and later ones belong to the comment. Without one, the
        // whole text is passages and the comment is empty.
        QCOMPARE(bookmarkPassages("Gn 1:1 ; Ps 22þa þ b"), QStringLiteral("Gn 1:1 ; Ps 22"));
        QCOMPARE(bookmarkComment("Gn 1:1 ; Ps 22þa þ b"), QStringLiteral("a þ b"));
        QCOMPARE(bookmarkPassages("no separator"), QStringLiteral("no separator"));
        QCOMPARE(bookmarkComment("no separator"), QString());
        QCOMPARE(bookmarkData("Gn 1:1", "line\r\nline"), QStringLiteral("Gn 1:1þline\r\nline"));
    }

    void unstorable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("field");
        QTest::addColumn<QStringList>("refused");
        // The field travels through the table as an int and is cast back to BookmarkField in
        // unstorable().
        const int name = int(BookmarkField::Name);
        const int passages = int(BookmarkField::Passages);
        const int comment = int(BookmarkField::Comment);
        // Bytes 0xFC, 0xFD and 0xFE are ü, ý and þ in Windows-1252. A name refuses ü and ý,
        // passages refuse ý and þ, and a comment refuses ý alone of the three. A refused character
        // is listed once, however often it occurs, in order of first appearance.
        QTest::newRow("0xFC ends a name") << "Müller und Mü" << name << QStringList {"ü"};
        QTest::newRow("0xFD anywhere") << "aýb" << comment << QStringList {"ý"};
        QTest::newRow("0xFD in passages") << "Gn 1:1ý" << passages << QStringList {"ý"};
        QTest::newRow("separator in a name is kept") << "þorn" << name << QStringList {};
        QTest::newRow("separator splits passages") << "Gn 1:1þ" << passages << QStringList {"þ"};
        QTest::newRow("0xFC in passages is kept") << "für Gn 1:1" << passages << QStringList {};
        QTest::newRow("0xFC and separator in a comment") << "þ für þ" << comment << QStringList {};
        QTest::newRow("Windows-1252 letters") << "€ œ Ÿ é" << name << QStringList {};
        QTest::newRow("outside Windows-1252") << "Жук Ж" << comment << QStringList {"Ж", "у", "к"};
        // The emoji takes two UTF-16 units but must be reported as one entry, not as two halves.
        QTest::newRow("outside the basic plane") << "a😀b" << name << QStringList {"😀"};
        QTest::newRow("several kinds") << "Mýü€Ω" << name << QStringList {"ý", "ü", "Ω"};
        // Byte 0x80 stands for €, so no byte stands for U+0080.
        const QString c1 = QStringLiteral("a\u0080b");
        QTest::newRow("a control no byte stands for") << c1 << comment << QStringList {c1.mid(1, 1)};
        const QString lone = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
        QTest::newRow("a lone surrogate") << lone << passages << QStringList {lone.mid(1, 1)};
    }

    void unstorable()
    {
        QFETCH(QString, text);
        QFETCH(int, field);
        QFETCH(QStringList, refused);
        QCOMPARE(unstorableCharacters(text, BookmarkField(field)), refused);
    }
};

QTEST_GUILESS_MAIN(TestPassageList)
#include "tst_passagelist.moc"
