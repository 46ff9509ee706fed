/*
 * Checks the fixed table of books, numbered from 1, and the catalogue built on it. The first tests
 * look up abbreviations and names without any data on disk. The later ones write book files, let
 * NumChaps or ReadChapters load them, and check that loading happens once per book and that
 * SaveRefs touches only books that were loaded. A book's state thus runs from unread to read to
 * changed, and only then is its cross-reference file written or removed.
 */
#include "Fixture.h"
#include "store/Book.h"
#include "store/BookFiles.h"
#include "store/Catalogue.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

class TestCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resolveBook_data();
    void resolveBook();
    void everyEntryResolvesToItself();
    void namesKeepTheLigature();
    void numChapsReadsTheBookOnce();
    void saveRefsWritesReadBooksOnly();
    void saveRefsReportsAFailedWrite();
};

// Many rows are prefixes of one another, such as Jo, Job, Joel, Jon and Jos, so a lookup by prefix
// would return the wrong book. The rows giving -1 fix that the match is exact: case counts, blanks
// are not trimmed, and full names are not accepted.
void TestCatalogue::resolveBook_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::newRow("Gn") << QStringLiteral("Gn") << 1;
    QTest::newRow("Apc") << QStringLiteral("Apc") << 73;
    QTest::newRow("Jo") << QStringLiteral("Jo") << 50;
    QTest::newRow("1Jo") << QStringLiteral("1Jo") << 69;
    QTest::newRow("2Jo") << QStringLiteral("2Jo") << 70;
    QTest::newRow("3Jo") << QStringLiteral("3Jo") << 71;
    QTest::newRow("Job") << QStringLiteral("Job") << 20;
    QTest::newRow("Joel") << QStringLiteral("Joel") << 34;
    QTest::newRow("Jon") << QStringLiteral("Jon") << 37;
    QTest::newRow("Jos") << QStringLiteral("Jos") << 6;
    QTest::newRow("Jud") << QStringLiteral("Jud") << 72;
    QTest::newRow("1Thes") << QStringLiteral("1Thes") << 59;
    QTest::newRow("Ps") << QStringLiteral("Ps") << kBookPsalms;
    QTest::newRow("wrong case") << QStringLiteral("gn") << -1;
    QTest::newRow("trailing space") << QStringLiteral("Gn ") << -1;
    QTest::newRow("leading space") << QStringLiteral(" Gn") << -1;
    QTest::newRow("name") << QStringLiteral("Genesis") << -1;
    QTest::newRow("prefix") << QStringLiteral("G") << -1;
    QTest::newRow("longer") << QStringLiteral("Gn1") << -1;
    QTest::newRow("empty") << QString() << -1;
}

void TestCatalogue::resolveBook()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QCOMPARE(ResolveBook(text), index);
}

void TestCatalogue::everyEntryResolvesToItself()
{
    // Also proves the abbreviations unique: a duplicate would resolve to the first.
    const QRegularExpression form(QStringLiteral("^[0-9]?[A-Za-z]+$"));
    // No data directory is needed, because building the catalogue and asking for names reads no
    // book. The AllRead check in the loop holds it to that.
    Catalogue catalogue(QStringLiteral("/nonexistent"));
    for (int i = 1; i <= kBookCount; ++i) {
        const QString abbrev = bookAbbrev(i);
        // One optional digit, then letters, two to five characters in all: Gn is as short as
        // allowed, 1Thes as long.
        QVERIFY2(abbrev.size() >= 2 && abbrev.size() <= 5 && form.match(abbrev).hasMatch(), qPrintable(abbrev));
        QCOMPARE(ResolveBook(abbrev), i);
        QVERIFY(!bookName(i).isEmpty());
        QCOMPARE(catalogue.book(i).Abbrev(), abbrev);
        QCOMPARE(catalogue.book(i).Name(), bookName(i));
        QVERIFY(!catalogue.book(i).AllRead());
    }
    // Numbers outside the table give an empty string instead of reading past either end.
    QCOMPARE(bookAbbrev(0), QString());
    QCOMPARE(bookAbbrev(kBookCount + 1), QString());
    QCOMPARE(bookName(kBookCount + 1), QString());
}

// The escapes keep the expected text independent of the encoding of this source file.
void TestCatalogue::namesKeepTheLigature()
{
    QCOMPARE(bookName(15), QStringLiteral("Esdr\u00e6"));
    QCOMPARE(bookName(45), QStringLiteral("Machab\u00e6orum I"));
    QCOMPARE(bookName(21), QStringLiteral("Psalmi"));
    QCOMPARE(bookName(51), QStringLiteral("Actus Apostolorum"));
    QCOMPARE(bookName(73), QStringLiteral("Apocalypsis"));
}

void TestCatalogue::numChapsReadsTheBookOnce()
{
    DataDirFixture dir;
    dir.writeGeneratedBook(QStringLiteral("Rt"), {2, 3, 1, 4});
    Catalogue catalogue(dir.path());
    QVERIFY(!catalogue.book(8).AllRead());
    // Asking for the count is what loads the book. The four entries above make four chapters, and
    // book 7 beside it stays unread.
    QCOMPARE(catalogue.NumChaps(8), 4);
    QVERIFY(catalogue.book(8).AllRead());
    QVERIFY(!catalogue.book(7).AllRead());

    // Read once per run: a changed file is not seen again.
    dir.writeGeneratedBook(QStringLiteral("Rt"), {1});
    QCOMPARE(catalogue.NumChaps(8), 4);
    // A book without text has no chapters.
    QCOMPARE(catalogue.NumChaps(1), 0);
    // Counts as read even though nothing was found, so AllRead says that loading was tried, not
    // that there is text.
    QVERIFY(catalogue.book(1).AllRead());
}

// Gives four books the same old cross-reference bytes and brings each into a different state:
// changed, emptied, never read, and read without text. One SaveRefs call must then treat the four
// files differently.
void TestCatalogue::saveRefsWritesReadBooksOnly()
{
    DataDirFixture dir;
    const QByteArray oldRefs = " 1 \r\nLv 1:1\xfe"
                               "old\xfe\r\n";
    for (const char *abbrev : {"Gn", "Ex", "Lv"})
        dir.writeGeneratedBook(QString::fromLatin1(abbrev), {2, 2, 2});
    for (const char *ref : {"Gn.ref", "Ex.ref", "Lv.ref", "Nm.ref"})
        dir.writeFile(QString::fromLatin1(ref), oldRefs);

    Catalogue catalogue(dir.path());
    catalogue.book(1).ReadChapters(); // Gn: cross references changed
    catalogue.book(1).chapters().Item(1).setXRef(QString());
    catalogue.book(1).chapters().Item(3).setXRef(QStringLiteral("Ex 3:14*\u00fecomment \u00e6\u20ac\u00fe"));
    catalogue.book(2).ReadChapters(); // Ex: every cross reference deleted
    catalogue.book(2).chapters().Item(1).setXRef(QString());
    catalogue.book(4).ReadChapters(); // Nm: read, but has no text

    QString error;
    QVERIFY(catalogue.SaveRefs(&error));
    QCOMPARE(error, QString());
    // Chapter 1 was cleared, so only chapter 3 remains. The characters become single bytes as in
    // Windows-1252: U+00E6 is 0xE6 and U+20AC is 0x80. The literal is split because the c of
    // comment is a hex digit and would otherwise be taken into the \xfe escape.
    QCOMPARE(dir.readFile(QStringLiteral("Gn.ref")),
        QByteArray(" 3 \r\nEx 3:14*\xfe"
                   "comment \xe6\x80\xfe\r\n"));
    // A book with no cross references left has its file removed, not left behind empty.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Ex.ref"))));
    QCOMPARE(dir.readFile(QStringLiteral("Lv.ref")), oldRefs); // never read
    QCOMPARE(dir.readFile(QStringLiteral("Nm.ref")), oldRefs); // no chapters
}

// Book 1 cannot be saved and book 2 can. SaveRefs must go on past the failure, yet still return
// false and name the path that failed.
void TestCatalogue::saveRefsReportsAFailedWrite()
{
    DataDirFixture dir;
    dir.writeGeneratedBook(QStringLiteral("Gn"), {1});
    dir.writeGeneratedBook(QStringLiteral("Ex"), {1});
    // A directory where the file should be cannot be replaced.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Gn.ref")));

    Catalogue catalogue(dir.path());
    // Both books need a change, since an unchanged one is not written and would neither fail nor
    // show that saving went on.
    for (int book : {1, 2}) {
        catalogue.book(book).ReadChapters();
        catalogue.book(book).chapters().Item(1).setXRef(QStringLiteral("Ps 1:1\u00fe\u00fe"));
    }
    QString error;
    QVERIFY(!catalogue.SaveRefs(&error));
    QVERIFY2(error.contains(dir.filePath(QStringLiteral("Gn.ref"))), qPrintable(error));
    // The other books are still written.
    QCOMPARE(dir.readFile(QStringLiteral("Ex.ref")), QByteArray(" 1 \r\nPs 1:1\xfe\xfe\r\n"));
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
