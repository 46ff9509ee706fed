/*
 * Checks how a book's files become chapters and how its notes and references go back to disk. The
 * Latin and English verse files are read side by side, line by line, and the chapter number of the
 * line decides where a new chapter starts. Note and reference files hold pairs of lines, a chapter
 * number and its value; byte 0xFE stands for a line break in a note but stays as it is in a
 * reference. The parsing tests work on bytes in memory, while those of clsBook and of writing use
 * a data directory of their own. A book reads its files once, verses before notes, since a note
 * needs its chapter to exist.
 */
#include "Fixture.h"
#include "store/Book.h"
#include "store/BookFiles.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

#include <csignal>
#include <limits>

#include <sys/resource.h>

namespace {

// Chapter c's lines of a book with `counts[c-1]` verses, as in the files.
QStringList lines(const QString &language, const QList<int> &counts)
{
    // The list counts from 0 and chapters from 1, hence counts[c - 1]. Verse 2 of chapter 3 gives
    // "3:2 Lat 3.2", and a count of 0 gives no line.
    QStringList out;
    for (int c = 1; c <= counts.size(); ++c) {
        for (int v = 1; v <= counts[c - 1]; ++v)
            out << QStringLiteral("%1:%2 %3 %1.%2").arg(c).arg(v).arg(language);
    }
    return out;
}

// The stored text of one chapter for lines(), each verse "v language c.v".
QString chapterText(const QString &language, int chapter, int verses)
{
    // The expected text lacks the "3:" that the file line has, because the parser cuts off the
    // chapter number and its colon. Verses are joined by CR LF, with none after the last.
    QStringList out;
    for (int v = 1; v <= verses; ++v)
        out << QStringLiteral("%1 %2 %3.%1").arg(v).arg(language).arg(chapter);
    return out.join(QStringLiteral("\r\n"));
}

Chapters parse(const QStringList &latin, const QStringList &english)
{
    return parseVerseFiles(crlfFile(latin), crlfFile(english));
}

Chapters bookOf(int chapters)
{
    // Chapters with one verse each, just enough for notes and references to have a place to go.
    Chapters out;
    for (int c = 1; c <= chapters; ++c)
        out.Add(QStringLiteral("1 lat"), QStringLiteral("1 eng"), 1);
    return out;
}

QStringList notesOf(const Chapters &chapters)
{
    // One entry per chapter, empty where there is no note, so a note that lands in the wrong
    // chapter shows up by its position.
    QStringList out;
    for (int c = 1; c <= chapters.Count(); ++c)
        out << chapters.Item(c).Note();
    return out;
}

QStringList xrefsOf(const Chapters &chapters)
{
    QStringList out;
    for (int c = 1; c <= chapters.Count(); ++c)
        out << chapters.Item(c).XRef();
    return out;
}

} // namespace

class TestBookFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void leadingNumber_data();
    void leadingNumber();

    void chaptersFollowOn();
    void chapterNumberThatDoesNotFollowOnStays();
    void chapterTenIsCutAtColumnFour();
    void chapterHundredIsCutAtColumnFive();
    void shorterFileEndsTheBook_data();
    void shorterFileEndsTheBook();
    void textNotStartingWithChapterOne();
    void toleratesLfAndAMissingFinalLineEnd();
    void linesEndAtLf_data();
    void linesEndAtLf();
    void decodesWindows1252();
    void convertsAsTheCodecDoes();

    void readChaptersOnce();
    void missingOrEmptyVerseFileGivesNoChapters_data();
    void missingOrEmptyVerseFileGivesNoChapters();
    void fileNamesMatchExactly();

    void noteFileReading_data();
    void noteFileReading();
    void noteBeyondTheBookStopsNotesButRefsLoad();
    void refFileKeepsTheSeparator();

    void writtenNoteFileBytes();
    void noteFileRemainsWhenEmpty();
    void writtenNoteReadsBack();
    void refFileRoundTripsEveryByte();
    void largeNoteConvertsInOnePass();
    void failedWriteKeepsTheOldFile();
};

void TestBookFiles::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    // 0 is the answer for a text without a number, so it cannot be told from a written 0. Callers
    // can treat both alike because chapters start at 1.
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("letters") << QStringLiteral("abc") << 0;
    // Reading stops at the first character that is no digit, here the colon.
    QTest::newRow("chapter and verse") << QStringLiteral("12:3 text") << 12;
    QTest::newRow("spaced") << QStringLiteral(" 3 ") << 3;
    QTest::newRow("many spaces") << QStringLiteral("     42x") << 42;
    // Only spaces are skipped before the number; a tab or a sign ends the search at once.
    QTest::newRow("tab is no space") << QStringLiteral("\t3") << 0;
    QTest::newRow("sign is no digit") << QStringLiteral("+3") << 0;
    QTest::newRow("leading zeros") << QStringLiteral("007") << 7;
    // A number too large for an int stops at the largest value instead of wrapping round to a
    // small or negative chapter.
    QTest::newRow("saturates") << QStringLiteral("99999999999999999999") << std::numeric_limits<int>::max();
    QTest::newRow("int max") << QStringLiteral("2147483647") << std::numeric_limits<int>::max();
    // U+0661 is a digit to Unicode, but only 0 to 9 count here.
    QTest::newRow("non-ASCII digit") << QStringLiteral("\u0661") << 0;
}

void TestBookFiles::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(::leadingNumber(text), value);
}

void TestBookFiles::chaptersFollowOn()
{
    // Chapters of different lengths, so that a verse put into a neighbouring chapter changes a
    // count as well as a text.
    const QList<int> counts {3, 1, 2};
    const Chapters chapters = parse(lines(QStringLiteral("Lat"), counts), lines(QStringLiteral("Eng"), counts));
    QCOMPARE(chapters.Count(), 3);
    for (int c = 1; c <= 3; ++c) {
        QCOMPARE(chapters.Item(c).NumVerses(), counts[c - 1]);
        QCOMPARE(chapters.Item(c).Latin(), chapterText(QStringLiteral("Lat"), c, counts[c - 1]));
        QCOMPARE(chapters.Item(c).English(), chapterText(QStringLiteral("Eng"), c, counts[c - 1]));
        QCOMPARE(chapters.Item(c).Note(), QString());
        QCOMPARE(chapters.Item(c).XRef(), QString());
    }
}

void TestBookFiles::chapterNumberThatDoesNotFollowOnStays()
{
    // A line opens a new chapter only if its number is the current one plus one. Here 3 after 1, 5
    // after 2 and 1 after 2 all stay where they are, and only "2:1" and the last "3:1" open a
    // chapter.
    const QStringList latin {
        QStringLiteral("1:1 a"),
        QStringLiteral("3:1 b"), // skips ahead: still chapter 1
        QStringLiteral("1:9 c"), // verse numbers play no part
        QStringLiteral("2:1 d"),
        QStringLiteral("2:2 e"),
        QStringLiteral("5:1 f"), // skips ahead: still chapter 2
        QStringLiteral("5:2 g"),
        QStringLiteral("1:1 h"), // goes back: still chapter 2
        QStringLiteral("3:1 i"),
    };
    QStringList english;
    // English is the same text in capitals, so both languages must be cut at the same places and
    // yet can't be mistaken for each other.
    for (const QString &line : latin)
        english << line.toUpper();
    const Chapters chapters = parse(latin, english);
    QCOMPARE(chapters.Count(), 3);
    // The chapter number is cut off even where it was not followed: "3:1 b" is stored as "1 b".
    QCOMPARE(chapters.Item(1).Latin(), QStringLiteral("1 a\r\n1 b\r\n9 c"));
    QCOMPARE(chapters.Item(1).NumVerses(), 3);
    QCOMPARE(chapters.Item(2).Latin(), QStringLiteral("1 d\r\n2 e\r\n1 f\r\n2 g\r\n1 h"));
    QCOMPARE(chapters.Item(2).English(), QStringLiteral("1 D\r\n2 E\r\n1 F\r\n2 G\r\n1 H"));
    QCOMPARE(chapters.Item(2).NumVerses(), 5);
    QCOMPARE(chapters.Item(3).Latin(), QStringLiteral("1 i"));
}

void TestBookFiles::chapterTenIsCutAtColumnFour()
{
    // Nine chapters of one verse come first, because "10:1" opens chapter 10 only when the current
    // chapter is 9.
    QList<int> counts(9, 1);
    QStringList latin = lines(QStringLiteral("Lat"), counts);
    QStringList english = lines(QStringLiteral("Eng"), counts);
    // "10:" is three characters, so the text starts at the fourth. A line with nothing after it
    // still counts as a verse, with empty text.
    latin << QStringLiteral("10:1 decem") << QStringLiteral("10:2 x") << QStringLiteral("10:");
    // The English line is cut where the Latin line's chapter number ends.
    english << QStringLiteral("10:1 ten") << QStringLiteral("9:2 y") << QStringLiteral("");
    const Chapters chapters = parse(latin, english);
    QCOMPARE(chapters.Count(), 10);
    QCOMPARE(chapters.Item(9).Latin(), QStringLiteral("1 Lat 9.1"));
    QCOMPARE(chapters.Item(10).Latin(), QStringLiteral("1 decem\r\n2 x\r\n"));
    // Three characters are cut from "9:2 y" as well, which takes its verse number along and leaves
    // " y". The empty English line stays an empty verse.
    QCOMPARE(chapters.Item(10).English(), QStringLiteral("1 ten\r\n y\r\n"));
    QCOMPARE(chapters.Item(10).NumVerses(), 3);
}

void TestBookFiles::chapterHundredIsCutAtColumnFive()
{
    const QList<int> counts(101, 2);
    const Chapters chapters = parse(lines(QStringLiteral("Lat"), counts), lines(QStringLiteral("Eng"), counts));
    QCOMPARE(chapters.Count(), 101);
    // Chapters on both sides of a change of width, 9 to 10 and 99 to 100, where a wrong cut would
    // leave a colon or eat a verse number.
    for (int c : {1, 9, 10, 99, 100, 101}) {
        QCOMPARE(chapters.Item(c).Latin(), chapterText(QStringLiteral("Lat"), c, 2));
        QCOMPARE(chapters.Item(c).English(), chapterText(QStringLiteral("Eng"), c, 2));
    }
}

void TestBookFiles::shorterFileEndsTheBook_data()
{
    QTest::addColumn<int>("latinLines");
    QTest::addColumn<int>("englishLines");
    // Lines are taken in pairs, so three lines against five give three verses whichever file is
    // shorter: two in chapter 1 and one in chapter 2.
    QTest::newRow("shorter English") << 5 << 3;
    QTest::newRow("shorter Latin") << 3 << 5;
}

void TestBookFiles::shorterFileEndsTheBook()
{
    QFETCH(int, latinLines);
    QFETCH(int, englishLines);
    const QList<int> counts {2, 3}; // lines 1-2 chapter 1, 3-5 chapter 2
    const Chapters chapters = parse(lines(QStringLiteral("Lat"), counts).mid(0, latinLines),
        lines(QStringLiteral("Eng"), counts).mid(0, englishLines));
    QCOMPARE(chapters.Count(), 2);
    QCOMPARE(chapters.Item(2).NumVerses(), 1);
    QCOMPARE(chapters.Item(2).Latin(), QStringLiteral("1 Lat 2.1"));
    QCOMPARE(chapters.Item(2).English(), QStringLiteral("1 Eng 2.1"));
}

void TestBookFiles::textNotStartingWithChapterOne()
{
    // Chapter positions stay chapter numbers: chapter 1 is there, empty.
    const Chapters chapters
        = parse({QStringLiteral("2:1 b"), QStringLiteral("2:2 c")}, {QStringLiteral("2:1 B"), QStringLiteral("2:2 C")});
    QCOMPARE(chapters.Count(), 2);
    // Counting starts in chapter 1, so "2:1" is the next number and closes chapter 1 without
    // verses.
    QCOMPARE(chapters.Item(1).NumVerses(), 0);
    QCOMPARE(chapters.Item(1).Latin(), QString());
    QCOMPARE(chapters.Item(2).Latin(), QStringLiteral("1 b\r\n2 c"));
}

void TestBookFiles::toleratesLfAndAMissingFinalLineEnd()
{
    // The Latin has bare LFs and no line end after its last verse, the English has CR LF
    // throughout. Both must give the same number of lines, or the pairs would drift apart.
    const Chapters chapters = parseVerseFiles("1:1 a\n1:2 b\n2:1 c", "1:1 A\r\n1:2 B\r\n2:1 C\r\n");
    QCOMPARE(chapters.Count(), 2);
    QCOMPARE(chapters.Item(1).Latin(), QStringLiteral("1 a\r\n2 b"));
    QCOMPARE(chapters.Item(1).English(), QStringLiteral("1 A\r\n2 B"));
    QCOMPARE(chapters.Item(2).Latin(), QStringLiteral("1 c"));
}

// Only an LF ends a line, its CR before it dropped; any other CR is text.
void TestBookFiles::linesEndAtLf_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("chapter");
    QTest::newRow("a lone CR stays") << QByteArray("1:1 a\rb\r\n1:2 c\r\n") << QStringLiteral("1 a\rb\r\n2 c");
    // Of the two CRs only the one next to the LF belongs to the line end.
    QTest::newRow("CR CR LF keeps one") << QByteArray("1:1 a\r\r\n1:2 c") << QStringLiteral("1 a\r\r\n2 c");
    // A CR at the very end of the file is dropped too, as if its LF had been cut off.
    QTest::newRow("a final CR without LF") << QByteArray("1:1 a\r\n1:2 c\r") << QStringLiteral("1 a\r\n2 c");
    // An empty line is kept as an empty verse; skipping it in one file would shift all later
    // pairs.
    QTest::newRow("an empty line") << QByteArray("1:1 a\r\n\r\n1:3 c\r\n") << QStringLiteral("1 a\r\n\r\n3 c");
    QTest::newRow("a high byte before the LF")
        << QByteArray("1:1 \x9c\n1:2 \x80\r\n") << QStringLiteral("1 \u0153\r\n2 \u20ac");
}

void TestBookFiles::linesEndAtLf()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, chapter);
    // The same bytes serve as both files, so one expected text checks both languages.
    const Chapters chapters = parseVerseFiles(file, file);
    QCOMPARE(chapters.Count(), 1);
    QCOMPARE(chapters.Item(1).Latin(), chapter);
    QCOMPARE(chapters.Item(1).English(), chapter);
}

void TestBookFiles::decodesWindows1252()
{
    // Bytes 0x80 to 0x9F are where windows-1252 differs from Latin-1, which has control characters
    // there: 0x8C and 0x9C are the OE ligatures, 0x80 is the euro sign, 0x93 and 0x94 are curly
    // quotes.
    const Chapters chapters = parseVerseFiles("1:1 c\xe6lum \x8c \x9c a\xebr \x80\r\n",
        "1:1 \x93"
        "heaven\x94\r\n");
    QCOMPARE(chapters.Item(1).Latin(), QStringLiteral("1 c\u00e6lum \u0152 \u0153 a\u00ebr \u20ac"));
    QCOMPARE(chapters.Item(1).English(), QStringLiteral("1 \u201cheaven\u201d"));
}

// With or without 0x80-0x9F, the result is the codec's, for every byte and
// for every character up to U+2FFF. The
// table of characters that fit agrees with the codec everywhere.
void TestBookFiles::convertsAsTheCodecDoes()
{
    QByteArray everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += static_cast<char>(b);
    // The slices separate texts with and without bytes 0x80 to 0x9F: from 0xA0 up and below 0x80
    // there are none. "a\0b" needs its length given, since the constructor would otherwise stop at
    // the NUL.
    const QList<QByteArray> byteCases {
        everyByte, everyByte.mid(0xA0), everyByte.left(0x80), "caelum \xe6", "\x80", QByteArray("a\0b", 3), {}};
    for (const QByteArray &bytes : byteCases) {
        // A new codec for each case, so that no state is carried over from the bytes before.
        QStringDecoder codec("windows-1252");
        QCOMPARE(decodeWindows1252(bytes), QString(codec(bytes)));
    }

    QString everyChar;
    for (char16_t u = 0; u < 0x3000; ++u)
        everyChar += QChar(u);
    // The second case is U+00A0 to U+00FF, where byte and character have the same value. U+0085 is
    // a control character whose value lies in the range that windows-1252 uses differently.
    const QStringList textCases {everyChar, everyChar.mid(0xA0, 0x60), everyChar.left(0x80),
        QStringLiteral("c\u00e6lum"), QStringLiteral("\u20ac"), QStringLiteral("\u0085"), {}};
    for (const QString &text : textCases) {
        QStringEncoder codec("windows-1252");
        QCOMPARE(encodeWindows1252(text), QByteArray(codec(text)));
    }

    // A character fits when the codec brings it back unchanged.
    QStringEncoder encode("windows-1252");
    QStringDecoder decode("windows-1252");
    // The counter is an int because a char16_t would wrap from 0xFFFF to 0 and the loop would
    // never end.
    for (int u = 0; u <= 0xFFFF; ++u) {
        const QString one {QChar(char16_t(u))};
        const bool comesBack = QString(decode(QByteArray(encode(one)))) == one;
        // Reports only a mismatch, with the character's number in four hex digits, instead of
        // making a separate check for each of the 65536 values.
        if (fitsWindows1252(one.front()) != comesBack)
            QFAIL(qPrintable(QStringLiteral("U+%1").arg(u, 4, 16, QLatin1Char('0'))));
    }
}

void TestBookFiles::readChaptersOnce()
{
    DataDirFixture dir;
    dir.writeGeneratedBook(QStringLiteral("Gn"), {2, 1});
    clsBook book(dir.path());
    book.setAbbrev(QStringLiteral("Gn"));
    QVERIFY(!book.AllRead());
    // Setting the abbreviation reads nothing; the chapters appear with ReadChapters().
    QCOMPARE(book.chapters().Count(), 0);
    book.ReadChapters();
    QVERIFY(book.AllRead());
    QCOMPARE(book.chapters().Count(), 2);
    QCOMPARE(book.chapters().Item(1).Latin(), QStringLiteral("1 Latin 1:1 verbum\r\n2 Latin 1:2 verbum"));
    QCOMPARE(book.chapters().Item(2).English(), QStringLiteral("1 English 2:1 word"));

    book.chapters().Item(1).setNote(QStringLiteral("kept"));
    // The files now hold one chapter of five verses. A second read would show that and lose the
    // unsaved note, so finding two chapters and "kept" proves that it did nothing.
    dir.writeGeneratedBook(QStringLiteral("Gn"), {5});
    book.ReadChapters();
    QCOMPARE(book.chapters().Count(), 2);
    QCOMPARE(book.chapters().Item(1).Note(), QStringLiteral("kept"));
}

void TestBookFiles::missingOrEmptyVerseFileGivesNoChapters_data()
{
    // A null array means that the file is not written at all, an empty one that it is written with
    // no bytes. QByteArray() is null and QByteArray("") is not.
    QTest::addColumn<QByteArray>("latin");
    QTest::addColumn<QByteArray>("english");
    QTest::addColumn<bool>("englishIsDirectory");
    const QByteArray text = "1:1 a\r\n";
    QTest::newRow("no files") << QByteArray() << QByteArray() << false;
    QTest::newRow("no English") << text << QByteArray() << false;
    QTest::newRow("empty Latin") << QByteArray("") << text << false;
    // A directory under the file's name exists but cannot be read as a file, whatever rights the
    // test runs with.
    QTest::newRow("English unreadable") << text << QByteArray() << true;
}

void TestBookFiles::missingOrEmptyVerseFileGivesNoChapters()
{
    QFETCH(QByteArray, latin);
    QFETCH(QByteArray, english);
    QFETCH(bool, englishIsDirectory);
    DataDirFixture dir;
    if (!latin.isNull())
        dir.writeFile(QStringLiteral("text/Gn.lat"), latin);
    if (!english.isNull())
        dir.writeFile(QStringLiteral("text/Gn.eng"), english);
    if (englishIsDirectory)
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("text/Gn.eng")));
    // A valid note for chapter 1, which must not create that chapter when the verses are missing.
    dir.writeFile(QStringLiteral("Gn.not"), " 1 \r\nnote\r\n");

    clsBook book(dir.path());
    book.setAbbrev(QStringLiteral("Gn"));
    book.ReadChapters();
    // A failed read counts as done, so the book is marked as read with no chapters.
    QVERIFY(book.AllRead());
    QCOMPARE(book.chapters().Count(), 0);
}

void TestBookFiles::fileNamesMatchExactly()
{
    DataDirFixture dir;
    // Only the case differs from "Gn.lat" and "Gn.eng". A lookup that ignored case would find both
    // files and give one chapter.
    dir.writeFile(QStringLiteral("text/gn.lat"), "1:1 a\r\n");
    dir.writeFile(QStringLiteral("text/GN.ENG"), "1:1 A\r\n");
    clsBook book(dir.path());
    book.setAbbrev(QStringLiteral("Gn"));
    book.ReadChapters();
    QCOMPARE(book.chapters().Count(), 0);
}

void TestBookFiles::noteFileReading_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("notes"); // of a three-chapter book
    const QString none;
    // The spaced number picks the chapter, and 0xFE turns into CR LF inside the note.
    QTest::newRow("two-line note") << QByteArray(" 3 \r\nfirst\xfesecond\r\n")
                                   << QStringList {none, none, QStringLiteral("first\r\nsecond")};
    QTest::newRow("unspaced numbers") << QByteArray("1\r\na\r\n2\r\nb\r\n")
                                      << QStringList {QStringLiteral("a"), QStringLiteral("b"), none};
    QTest::newRow("no final line end") << QByteArray(" 2 \r\nb") << QStringList {none, QStringLiteral("b"), none};
    QTest::newRow("windows-1252") << QByteArray(" 1 \r\nc\xe6lum \x80\r\n")
                                  << QStringList {QStringLiteral("c\u00e6lum \u20ac"), none, none};
    // The number 2 has no line after it, so there is no note to set and the pair is ignored.
    QTest::newRow("final unpaired line") << QByteArray(" 1 \r\na\r\n 2 \r\n")
                                         << QStringList {QStringLiteral("a"), none, none};
    // "x" reads as chapter 0, which does not exist. Reading stops there: the note of chapter 1
    // stays and the valid pair for chapter 2 is not reached.
    QTest::newRow("chapter 0") << QByteArray(" 1 \r\na\r\nx\r\nb\r\n 2 \r\nc\r\n")
                               << QStringList {QStringLiteral("a"), none, none};
    // Chapter 4 of a three-chapter book stops the reading in the same way, so "b" is lost although
    // chapter 2 exists.
    QTest::newRow("chapter beyond the book")
        << QByteArray(" 1 \r\na\r\n 4 \r\nd\r\n 2 \r\nb\r\n") << QStringList {QStringLiteral("a"), none, none};
    QTest::newRow("empty file") << QByteArray() << QStringList {none, none, none};
}

void TestBookFiles::noteFileReading()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, notes);
    Chapters chapters = bookOf(3);
    applyNoteFile(chapters, file);
    QCOMPARE(notesOf(chapters), notes);
}

void TestBookFiles::noteBeyondTheBookStopsNotesButRefsLoad()
{
    DataDirFixture dir;
    dir.writeGeneratedBook(QStringLiteral("Ex"), {1, 1, 1});
    dir.writeFile(QStringLiteral("Ex.not"), " 1 \r\none\r\n 9 \r\nnine\r\n 3 \r\nthree\r\n");
    // The literal is split after "\xfe" because "c" is a hex digit and would be read as part of
    // the escape.
    dir.writeFile(QStringLiteral("Ex.ref"),
        " 2 \r\nGn 1:1\xfe\xfe\r\n 3 \r\nLv 2:2*\xfe"
        "c\xfe\r\n");
    clsBook book(dir.path());
    book.setAbbrev(QStringLiteral("Ex"));
    book.ReadChapters();
    QCOMPARE(book.chapters().Count(), 3);
    // Chapter 9 ends the notes, so "three" is not loaded. The reference file is read on its own
    // and still fills chapters 2 and 3.
    QCOMPARE(notesOf(book.chapters()), (QStringList {QStringLiteral("one"), QString(), QString()}));
    QCOMPARE(xrefsOf(book.chapters()),
        (QStringList {QString(), QStringLiteral("Gn 1:1\u00fe\u00fe"), QStringLiteral("Lv 2:2*\u00fec\u00fe")}));
}

void TestBookFiles::refFileKeepsTheSeparator()
{
    Chapters chapters = bookOf(2);
    // In references 0xFE separates fields, so it has to survive as U+00FE, while a note would turn
    // it into a line break. Chapter 7 is beyond this two-chapter book and its value is dropped.
    applyRefFile(chapters,
        " 2 \r\nEx 3:14\xfe"
        "Ego sum\xfeGn 1:1*\xfe\xfe\r\n 7 \r\nlost\r\n");
    QCOMPARE(
        xrefsOf(chapters), (QStringList {QString(), QStringLiteral("Ex 3:14\u00feEgo sum\u00feGn 1:1*\u00fe\u00fe")}));
}

void TestBookFiles::writtenNoteFileBytes()
{
    DataDirFixture dir;
    // Twelve chapters, so that a number of two digits gets written as well.
    dir.writeGeneratedBook(QStringLiteral("Gn"), {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    clsBook book(dir.path());
    book.setAbbrev(QStringLiteral("Gn"));
    book.ReadChapters();
    // Two line breaks in a row must give two 0xFE bytes, or the blank line would be lost on
    // reading.
    book.chapters().Item(1).setNote(QStringLiteral("line one\r\nline two\r\n\r\nc\u00e6lum \u20ac"));
    book.chapters().Item(3).setNote(QStringLiteral("solo"));
    // A lone CR or LF would split the pair, so it is a line break too.
    book.chapters().Item(12).setNote(QStringLiteral("a\nb\rc"));
    QString error;
    QVERIFY2(book.writeNoteFile(&error), qPrintable(error));
    // Chapters without a note leave no pair in the file. The number has one space on each side,
    // whether it has one digit or two, and pairs follow the order of the chapters.
    QCOMPARE(dir.readFile(QStringLiteral("Gn.not")),
        QByteArray(" 1 \r\nline one\xfeline two\xfe\xfe"
                   "c\xe6lum \x80\r\n"
                   " 3 \r\nsolo\r\n"
                   " 12 \r\na\xfe"
                   "b\xfe"
                   "c\r\n"));
}

void TestBookFiles::noteFileRemainsWhenEmpty()
{
    DataDirFixture dir;
    dir.writeGeneratedBook(QStringLiteral("Gn"), {1, 1});
    dir.writeFile(QStringLiteral("Gn.not"), " 2 \r\nold\r\n");
    clsBook book(dir.path());
    book.setAbbrev(QStringLiteral("Gn"));
    book.ReadChapters();
    QCOMPARE(book.chapters().Item(2).Note(), QStringLiteral("old"));
    book.chapters().Item(2).setNote(QString());
    // With the last note gone the file is emptied, not deleted, and writing nothing still counts
    // as success.
    QVERIFY(book.writeNoteFile());
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Gn.not"))));
    QCOMPARE(dir.readFile(QStringLiteral("Gn.not")), QByteArray(""));
}

void TestBookFiles::writtenNoteReadsBack()
{
    Chapters chapters = bookOf(2);
    const QString note = QStringLiteral("Two lines\r\nand \u00fe itself");
    chapters.Item(2).setNote(note);
    // A second, blank book, so the note can have come only from the written bytes.
    Chapters again = bookOf(2);
    applyNoteFile(again, noteFileBytes(chapters));
    // The separator is a line break in a stored note; one typed into a note comes back as one.
    QCOMPARE(again.Item(2).Note(), QStringLiteral("Two lines\r\nand \r\n itself"));
    QCOMPARE(again.Item(1).Note(), QString());
}

// A note of 57 MB, a line break in every eight characters, comes back whole
// (how long it takes is BM_LargeNote's: a conversion that moves the rest of
// the text at each break takes minutes, and CTest's timeout ends it).
void TestBookFiles::largeNoteConvertsInOnePass()
{
    const QByteArray line = "abcdef\xfe";
    // The division drops the remainder, so the text consists of whole seven-byte pieces and ends
    // with a separator.
    const QByteArray stored = line.repeated(57 * 1024 * 1024 / line.size());
    const QByteArray file = " 1 \r\n" + stored + "\r\n";
    Chapters chapters = bookOf(1);

    QVERIFY(applyNoteFile(chapters, file));
    const QString &note = chapters.Item(1).Note();
    // Each 0xFE becomes two characters, so the note is longer than its stored form by one for each
    // separator: eight characters for every seven bytes.
    QCOMPARE(note.size(), stored.size() + stored.count('\xfe'));
    QVERIFY(note.startsWith(QLatin1String("abcdef\r\nabcdef\r\n")));
    // The break at the end of the note must not be trimmed, or the written file would be one byte
    // short of the one read.
    QVERIFY(note.endsWith(QLatin1String("abcdef\r\n")));

    QVERIFY(noteFileBytes(chapters) == file);
}

void TestBookFiles::refFileRoundTripsEveryByte()
{
    QByteArray value;
    // Leaves out NUL, and also CR and LF, which make up the line ends of the file. The other 253
    // values include bytes to which windows-1252 gives no character; they must come back too.
    for (int b = 1; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            value += char(b);
    }
    // Chapter 2 has nothing but two separators, a value that looks empty but has to be kept.
    const QByteArray file = " 1 \r\n" + value + "\r\n 2 \r\n\xfe\xfe\r\n";
    Chapters chapters = bookOf(2);
    applyRefFile(chapters, file);
    // One character for each byte: nothing is widened to CR LF as it would be in a note.
    QCOMPARE(chapters.Item(1).XRef().size(), value.size());
    QCOMPARE(refFileBytes(chapters), file);
}

void TestBookFiles::failedWriteKeepsTheOldFile()
{
    DataDirFixture dir;
    QString error;
    // The folder "missing" does not exist, so no file can be created there. The message has to
    // name the path that failed.
    QVERIFY(!writeFileAtomically(dir.filePath(QStringLiteral("missing/Gn.not")), "x", &error));
    QVERIFY2(error.contains(QStringLiteral("missing/Gn.not")), qPrintable(error));

    // A write that fails half-way (here: the file size limit) leaves the old
    // file whole and no temporary file behind.
    const QByteArray old = " 1 \r\nold\r\n";
    dir.writeFile(QStringLiteral("Gn.not"), old);
    const QByteArray bigger(4096, 'n');
    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The copy keeps the hard limit and lowers only the soft one; a process without privileges
    // could not raise a lowered hard limit again.
    struct rlimit small = saved;
    // 16 bytes are enough for the ten of the old file but not for the 4096 of the new one, so the
    // write starts and then fails.
    small.rlim_cur = 16;
    // By default SIGXFSZ ends the process. Ignored, it lets the write return an error that the
    // function can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = writeFileAtomically(dir.filePath(QStringLiteral("Gn.not")), bigger, &error);
    // Limit and handler are restored before the result is checked, because a failing QVERIFY
    // leaves the function at once and the small limit would stay in force for the rest of the
    // program.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY(!written);
    QCOMPARE(dir.readFile(QStringLiteral("Gn.not")), old);
    // Hidden files are listed too, so a temporary file whose name starts with a dot would be
    // noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("Gn.not")});

    // The same write succeeds once the limit is gone, which shows that the limit caused the
    // failure and that an existing file can be replaced.
    QVERIFY(writeFileAtomically(dir.filePath(QStringLiteral("Gn.not")), bigger, &error));
    QCOMPARE(dir.readFile(QStringLiteral("Gn.not")), bigger);
}

QTEST_GUILESS_MAIN(TestBookFiles)
#include "tst_bookfiles.moc"
