/*
 * Checks how a passage typed by hand is read: the book by many spellings, then chapter, verse and
 * range. Several slots feed a text to parseTypedReference and compare describe()'s one-line form,
 * or the problem, message and suggestions when reading fails. Others go straight to matchBookName
 * with the name tables, to show that each form leads to its book. Further slots read the same text
 * under Hebrew psalm numbers and split lists at semicolons. The expected strings share one
 * notation, so a change to describe() touches several tables.
 */
#include "store/BookNames.h"
#include "store/BookShortForms.h"
#include "store/Catalogue.h"
#include "store/TypedReference.h"

#include <QTest>

#include <climits>

// QFETCH reads the problem column by meta type, so the nested enum needs one.
Q_DECLARE_METATYPE(TypedReference::Problem)

namespace {

// "book chapter:verse-lastChapter:lastVerse" with the typed flags, to
// compare a whole parse in one line.
QString describe(const TypedReference &r)
{
    // A failed parse shows only its problem number. The lists table spells these numbers out, such
    // as "problem 3" for an unknown book, so reordering the enum breaks its rows.
    if (!r.ok())
        return QStringLiteral("problem %1").arg(int(r.problem));
    // A ? follows a number that was filled in, not typed, and a last verse of 0 runs to the end of
    // the chapter. "Jo 3" gives "Jo 3:1?-3:0": the 3 was typed, the 1 was not.
    return QStringLiteral("%1 %2%3:%4%5-%6:%7")
        .arg(bookAbbrev(r.book))
        .arg(r.chapter)
        .arg(r.chapterTyped ? QString() : QStringLiteral("?"))
        .arg(r.verse)
        .arg(r.verseTyped ? QString() : QStringLiteral("?"))
        .arg(r.lastChapter)
        .arg(r.lastVerse);
}

// Every way of writing a book the tables know, by book index. The Douay
// names are the Challoner titles; the modern names only where the Douay
// uses the name for no other book.
struct NameCase
{
    const char *name;
    int book;
};

// One book may have several rows, as Esdras and 1 Esdras do for 15. The four books of Kings are 9
// to 12, which is what sets 1 Kings apart from its modern use.
constexpr NameCase kDouay[] = {{"Genesis", 1}, {"Exodus", 2}, {"Leviticus", 3}, {"Numbers", 4}, {"Deuteronomy", 5},
    {"Josue", 6}, {"Judges", 7}, {"Ruth", 8}, {"1 Kings", 9}, {"2 Kings", 10}, {"3 Kings", 11}, {"4 Kings", 12},
    {"1 Paralipomenon", 13}, {"2 Paralipomenon", 14}, {"1 Esdras", 15}, {"Esdras", 15}, {"2 Esdras", 16},
    {"Nehemias", 16}, {"Tobias", 17}, {"Judith", 18}, {"Esther", 19}, {"Job", 20}, {"Psalms", 21}, {"Psalm", 21},
    {"Proverbs", 22}, {"Ecclesiastes", 23}, {"Canticle of Canticles", 24}, {"Canticles", 24}, {"Wisdom", 25},
    {"Ecclesiasticus", 26}, {"Isaias", 27}, {"Jeremias", 28}, {"Lamentations", 29}, {"Baruch", 30}, {"Ezechiel", 31},
    {"Daniel", 32}, {"Osee", 33}, {"Joel", 34}, {"Amos", 35}, {"Abdias", 36}, {"Jonas", 37}, {"Micheas", 38},
    {"Nahum", 39}, {"Habacuc", 40}, {"Sophonias", 41}, {"Aggeus", 42}, {"Zacharias", 43}, {"Malachias", 44},
    {"1 Machabees", 45}, {"2 Machabees", 46}, {"Matthew", 47}, {"Mark", 48}, {"Luke", 49}, {"John", 50}, {"Acts", 51},
    {"Acts of the Apostles", 51}, {"Romans", 52}, {"1 Corinthians", 53}, {"2 Corinthians", 54}, {"Galatians", 55},
    {"Ephesians", 56}, {"Philippians", 57}, {"Colossians", 58}, {"1 Thessalonians", 59}, {"2 Thessalonians", 60},
    {"1 Timothy", 61}, {"2 Timothy", 62}, {"Titus", 63}, {"Philemon", 64}, {"Hebrews", 65}, {"James", 66},
    {"1 Peter", 67}, {"2 Peter", 68}, {"1 John", 69}, {"2 John", 70}, {"3 John", 71}, {"Jude", 72}, {"Apocalypse", 73}};

// 1 Kings and 2 Kings are left out: the Douay uses them for books 9 and 10, listed here as 1 and 2
// Samuel.
constexpr NameCase kModern[] = {{"Joshua", 6}, {"1 Samuel", 9}, {"2 Samuel", 10}, {"1 Chronicles", 13},
    {"2 Chronicles", 14}, {"Ezra", 15}, {"Nehemiah", 16}, {"Tobit", 17}, {"Song of Songs", 24}, {"Song of Solomon", 24},
    {"Wisdom of Solomon", 25}, {"Sirach", 26}, {"Isaiah", 27}, {"Jeremiah", 28}, {"Ezekiel", 31}, {"Hosea", 33},
    {"Obadiah", 36}, {"Jonah", 37}, {"Micah", 38}, {"Habakkuk", 40}, {"Zephaniah", 41}, {"Haggai", 42},
    {"Zechariah", 43}, {"Malachi", 44}, {"1 Maccabees", 45}, {"2 Maccabees", 46}, {"Revelation", 73}};

// The Latin names as a reader without the ligatures and with i for j, u for
// v would type them.
QString plainLatin(QString name)
{
    // Only the small ligature and a small v are replaced, while J changes in both cases; the
    // parser has to match the result all the same.
    name.replace(QStringLiteral("\u00e6"), QStringLiteral("ae"));
    name.replace(QLatin1Char('J'), QLatin1Char('I'));
    name.replace(QLatin1Char('j'), QLatin1Char('i'));
    name.replace(QLatin1Char('v'), QLatin1Char('u'));
    return name;
}

} // namespace

// A slot whose name ends in _data fills the table for its partner, which then runs once for each
// row; the slots without such a partner loop by themselves.
class TestTypedReference : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bookNames_data();
    void bookNames();
    void numbers_data();
    void numbers();
    void problems_data();
    void problems();
    void messages_data();
    void messages();
    void everyCompletionNamesItsBook();
    void shortFormsNameTheirBooks();
    void noShortFormNamesTwoBooks();
    void douayNamesOtherwise_data();
    void douayNamesOtherwise();
    void hebrewPsalmNumbers_data();
    void hebrewPsalmNumbers();
    void lists_data();
    void lists();
};

void TestTypedReference::bookNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("book");
    for (const NameCase &c : kDouay)
        QTest::addRow("Douay %s", c.name) << QString::fromUtf8(c.name) << c.book;
    for (const NameCase &c : kModern)
        QTest::addRow("modern %s", c.name) << QString::fromUtf8(c.name) << c.book;
    // Abbreviations are tried as written, in small letters and in capitals, so case must not
    // matter for them here, although parsePassage rejects "gn 1:1".
    for (int book = 1; book <= kBookCount; ++book) {
        const QString abbrev = bookAbbrev(book);
        QTest::addRow("abbreviation %s", qPrintable(abbrev)) << abbrev << book;
        QTest::addRow("abbreviation %s lower case", qPrintable(abbrev)) << abbrev.toLower() << book;
        QTest::addRow("abbreviation %s upper case", qPrintable(abbrev)) << abbrev.toUpper() << book;
        QTest::addRow("Latin %s", qPrintable(bookName(book))) << bookName(book) << book;
        QTest::addRow("plain Latin %s", qPrintable(bookName(book))) << plainLatin(bookName(book)) << book;
    }
    // Other spellings of one book.
    QTest::newRow("Latin without ad") << QStringLiteral("Romanos") << 52;
    QTest::newRow("Latin number first") << QStringLiteral("I Regum") << 9;
    // Roman figures, number words, suffixes and glued digits all lead to the same number: Third
    // Kings is book 11, just as 3 Kings is.
    QTest::newRow("roman number") << QStringLiteral("II Kings") << 10;
    QTest::newRow("number word") << QStringLiteral("Third Kings") << 11;
    QTest::newRow("number with suffix") << QStringLiteral("4th Kings") << 12;
    QTest::newRow("number glued") << QStringLiteral("1Kings") << 9;
    QTest::newRow("abbreviation spaced") << QStringLiteral("1 cor") << 53;
    QTest::newRow("abbreviation with a dot") << QStringLiteral("Gn.") << 1;
    QTest::newRow("Psalmus, the title") << QStringLiteral("Psalmus") << 21;
    QTest::newRow("accent") << QStringLiteral("Josu\u00e9") << 6;
    // The ligature stands in the source as itself, so the compiler has to read this text as UTF-8.
    QTest::newRow("ligature typed") << QStringLiteral("Aggæus") << 42;
    QTest::newRow("ligature written out") << QStringLiteral("Aggaeus") << 42;
    QTest::newRow("upper case name") << QStringLiteral("APOCALYPSE") << 73;
    QTest::newRow("many spaces") << QStringLiteral("Canticle   of  Canticles") << 24;
    // A start of a name that fits one book.
    QTest::newRow("start of Genesis") << QStringLiteral("Gen") << 1;
    QTest::newRow("start of Apocalypse") << QStringLiteral("Apoc") << 73;
    QTest::newRow("start of Revelation") << QStringLiteral("Rev") << 73;
    QTest::newRow("start of 1 Samuel") << QStringLiteral("1 Sam") << 9;
    QTest::newRow("start of Judges") << QStringLiteral("Judg") << 7;
    // Jona starts both Jonas and Jonah, but both are book 37, so there is nothing to choose
    // between.
    QTest::newRow("start shared by one book's names") << QStringLiteral("Jona") << 37;
    // An exact abbreviation wins over the names it starts.
    QTest::newRow("Jud is Jude") << QStringLiteral("Jud") << 72;
    // Job, Joel and Josue start with Jo too, so reading it as a start would make it ambiguous.
    QTest::newRow("Jo is John") << QStringLiteral("Jo") << 50;
    // If v were simply taken for u, lv would read as lu and start Luke; the exact form for book 3
    // has to win over that.
    QTest::newRow("Lv is not Luke") << QStringLiteral("lv") << 3;
    QTest::newRow("Luk starts Luke") << QStringLiteral("Luk") << 49;
    // Short forms of modern editions.
    QTest::newRow("Jn") << QStringLiteral("Jn") << 50;
    QTest::newRow("Rv is Revelation") << QStringLiteral("Rv") << 73;
    QTest::newRow("Eccl is Ecclesiastes") << QStringLiteral("Eccl.") << 23;
    QTest::newRow("Ecclus") << QStringLiteral("ECCLUS") << 26;
    // The short form follows modern numbering and the full name the Douay's: 1 Kgs is book 11,
    // while 1 Kings is book 9.
    QTest::newRow("1 Kgs is 3 Kings") << QStringLiteral("1 Kgs") << 11;
    QTest::newRow("I Jn with a roman number") << QStringLiteral("I Jn") << 69;
}

void TestTypedReference::bookNames()
{
    QFETCH(QString, name);
    QFETCH(int, book);
    // Numbers after the name show where the name ends: in "1 cor 3:16" the 1 belongs to the book
    // and the 3 is the chapter.
    const TypedReference r = parseTypedReference(QString(name + QStringLiteral(" 3:16")));
    QVERIFY2(r.ok(), qPrintable(r.message()));
    QCOMPARE(r.book, book);
    QCOMPARE(r.chapter, 3);
    QCOMPARE(r.verse, 16);
    // The name alone is the book's first chapter.
    const TypedReference alone = parseTypedReference(name);
    QVERIFY2(alone.ok(), qPrintable(alone.message()));
    QCOMPARE(describe(alone), QStringLiteral("%1 1?:1?-1:0").arg(bookAbbrev(book)));
}

void TestTypedReference::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("chapter alone") << QStringLiteral("Jo 3") << QStringLiteral("Jo 3:1?-3:0");
    QTest::newRow("verse") << QStringLiteral("jo 3:16") << QStringLiteral("Jo 3:16-3:16");
    QTest::newRow("comma") << QStringLiteral("Ioannes 3,16") << QStringLiteral("Jo 3:16-3:16");
    QTest::newRow("dot") << QStringLiteral("John 3.16") << QStringLiteral("Jo 3:16-3:16");
    QTest::newRow("spaces around") << QStringLiteral("  John  3 : 16  ") << QStringLiteral("Jo 3:16-3:16");
    QTest::newRow("tab and no-break space") << QStringLiteral("John\t3:\u00a016") << QStringLiteral("Jo 3:16-3:16");
    // A chapter directly after the letters is accepted here, unlike in parsePassage, where "Gn1:1"
    // finds no book.
    QTest::newRow("no space before the chapter") << QStringLiteral("Jo3:16") << QStringLiteral("Jo 3:16-3:16");
    QTest::newRow("numbered book glued") << QStringLiteral("1Cor13:4") << QStringLiteral("1Cor 13:4-13:4");
    QTest::newRow("Latin number after the name") << QStringLiteral("Regum I 3") << QStringLiteral("1Rg 3:1?-3:0");
    // After a typed verse, a single number behind the dash is a verse of the same chapter: 3:16-18
    // ends at 3:18.
    QTest::newRow("hyphen range") << QStringLiteral("Jo 3:16-18") << QStringLiteral("Jo 3:16-3:18");
    QTest::newRow("en dash range") << QStringLiteral("Jo 3:16\u201318") << QStringLiteral("Jo 3:16-3:18");
    QTest::newRow("em dash range") << QStringLiteral("Jo 3:16 \u2014 18") << QStringLiteral("Jo 3:16-3:18");
    QTest::newRow("range across chapters") << QStringLiteral("Gn 1:1\u20132:3") << QStringLiteral("Gn 1:1-2:3");
    // Without a verse before the dash, the number behind it is a chapter, taken whole: the end is
    // 24:0.
    QTest::newRow("chapter range") << QStringLiteral("Ps 22-24") << QStringLiteral("Ps 22:1?-24:0");
    QTest::newRow("chapter to a verse") << QStringLiteral("Gn 1-2:3") << QStringLiteral("Gn 1:1?-2:3");
    QTest::newRow("comma range") << QStringLiteral("Jo 3,16-4,2") << QStringLiteral("Jo 3:16-4:2");
    // Zeros are passed on rather than refused; like the huge numbers below, they show that the
    // parser does not check whether a verse exists.
    QTest::newRow("zeros as typed") << QStringLiteral("Gn 0:0") << QStringLiteral("Gn 0:0-0:0");
    // Both numbers are too large for int and stop at INT_MAX; arg() replaces each %1, so one call
    // fills four places.
    QTest::newRow("huge numbers") << QStringLiteral("Gn 99999999999:12345678901234567890")
                                  << QStringLiteral("Gn %1:%1-%1:%1").arg(INT_MAX);
    QTest::newRow("1 Kings 3 is 1Rg") << QStringLiteral("1 Kings 3") << QStringLiteral("1Rg 3:1?-3:0");
    QTest::newRow("2 Kings is the Douay's") << QStringLiteral("2 Kings 5:14") << QStringLiteral("2Rg 5:14-5:14");
    QTest::newRow("Apocalypse") << QStringLiteral("Apocalypse 21:1") << QStringLiteral("Apc 21:1-21:1");
    QTest::newRow("Revelation") << QStringLiteral("Revelation 21") << QStringLiteral("Apc 21:1?-21:0");
    QTest::newRow("Sirach") << QStringLiteral("Sirach 1") << QStringLiteral("Sir 1:1?-1:0");
    QTest::newRow("1 Samuel") << QStringLiteral("1 Samuel 3") << QStringLiteral("1Rg 3:1?-3:0");
    QTest::newRow("Jn with a comma") << QStringLiteral("Jn 3,16") << QStringLiteral("Jo 3:16-3:16");
    QTest::newRow("1 Jn") << QStringLiteral("1 Jn 4:8") << QStringLiteral("1Jo 4:8-4:8");
    QTest::newRow("Acts with a dot") << QStringLiteral("Acts. 2:1") << QStringLiteral("Act 2:1-2:1");
    QTest::newRow("book alone") << QStringLiteral("Gn") << QStringLiteral("Gn 1?:1?-1:0");
}

void TestTypedReference::numbers()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const TypedReference r = parseTypedReference(text);
    QVERIFY2(r.ok(), qPrintable(r.message()));
    QCOMPARE(describe(r), expected);
    // The text is kept exactly as typed, outer spaces included, as the "spaces around" row shows.
    QCOMPARE(r.text, text);
}

void TestTypedReference::problems_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TypedReference::Problem>("problem");
    // notUnderstood holds the part of the text that could not be read, and suggestions are book
    // names in the order they are offered.
    QTest::addColumn<QString>("notUnderstood");
    QTest::addColumn<QStringList>("suggestions");
    using P = TypedReference::Problem;
    QTest::newRow("empty") << QString() << P::Empty << QString() << QStringList();
    QTest::newRow("spaces") << QStringLiteral("  \t ") << P::Empty << QString() << QStringList();
    QTest::newRow("numbers only") << QStringLiteral("3:16") << P::NoBook << QStringLiteral("3:16") << QStringList();
    QTest::newRow("number then punctuation")
        << QStringLiteral("1 :2") << P::NoBook << QStringLiteral("1 :2") << QStringList();
    QTest::newRow("punctuation first") << QStringLiteral(":John") << P::NoBook << QStringLiteral(":John")
                                       << QStringList();
    // Close spellings are offered but not chosen: even a single near name, as for Genisis below,
    // leaves the book unknown.
    QTest::newRow("misspelt") << QStringLiteral("Jhon 3:16") << P::UnknownBook << QStringLiteral("Jhon")
                              << QStringList {"John", "Jonas"};
    QTest::newRow("misspelt Latin") << QStringLiteral("Genisis 1") << P::UnknownBook << QStringLiteral("Genisis")
                                    << QStringList {"Genesis"};
    QTest::newRow("letters of an abbreviation")
        << QStringLiteral("1 Kngs 2") << P::UnknownBook << QStringLiteral("1 Kngs") << QStringList {"1 Kings"};
    // No book of Kings has this number, so the book is unknown and the four valid numbers are
    // offered; leaving the number out is ambiguous instead, as in a later row.
    QTest::newRow("no book number 5") << QStringLiteral("5 Kings") << P::UnknownBook << QStringLiteral("5 Kings")
                                      << QStringList {"1 Kings", "2 Kings", "3 Kings", "4 Kings"};
    QTest::newRow("nothing near") << QStringLiteral("Xyzzy 1") << P::UnknownBook << QStringLiteral("Xyzzy")
                                  << QStringList();
    // Two letters that are no abbreviation only suggest: "Ri" starts Ruth.
    QTest::newRow("two letters") << QStringLiteral("Ri 1") << P::UnknownBook << QStringLiteral("Ri")
                                 << QStringList {"Revelation", "Ruth"};
    QTest::newRow("one letter") << QStringLiteral("Y 1") << P::UnknownBook << QStringLiteral("Y") << QStringList();
    QTest::newRow("book number missing") << QStringLiteral("Kings 3") << P::AmbiguousBook << QStringLiteral("Kings")
                                         << QStringList {"1 Kings", "2 Kings", "3 Kings", "4 Kings"};
    QTest::newRow("Latin book number missing")
        << QStringLiteral("Joannis 1") << P::AmbiguousBook << QStringLiteral("Joannis")
        << QStringList {"Joannis I", "Joannis II", "Joannis III"};
    // Phil starts two different books, 57 and 64, and both are offered; a start is accepted only
    // when one book is left.
    QTest::newRow("start of two names") << QStringLiteral("Phil 1:3") << P::AmbiguousBook << QStringLiteral("Phil")
                                        << QStringList {"Philippians", "Philemon"};
    QTest::newRow("start of two Latin names") << QStringLiteral("Ecc 1") << P::AmbiguousBook << QStringLiteral("Ecc")
                                              << QStringList {"Ecclesiastes", "Ecclesiasticus"};
    QTest::newRow("Samuel without number")
        << QStringLiteral("Sam 3") << P::AmbiguousBook << QStringLiteral("Sam") << QStringList {"1 Samuel", "2 Samuel"};
    // 0 as the last verse means the end of the chapter in the result, so a typed 0 there has to be
    // refused, or 1:5-0 would read as 1:5 to the end.
    QTest::newRow("last verse 0") << QStringLiteral("Gn 1:5-0") << P::Malformed << QStringLiteral("-0")
                                  << QStringList();
    QTest::newRow("last verse 0 of a chapter")
        << QStringLiteral("Gn 1-2:0") << P::Malformed << QStringLiteral("-2:0") << QStringList();
    QTest::newRow("range into another book")
        << QStringLiteral("Gn 50-Ex 2") << P::AcrossBooks << QStringLiteral("-Ex 2") << QStringList();
    QTest::newRow("book to book") << QStringLiteral("Gn - Ex") << P::AcrossBooks << QStringLiteral("- Ex")
                                  << QStringList();
    QTest::newRow("verse missing") << QStringLiteral("John 3:") << P::Malformed << QStringLiteral(":") << QStringList();
    QTest::newRow("letters for the verse")
        << QStringLiteral("Gn 1:a") << P::Malformed << QStringLiteral(":a") << QStringList();
    // A passage must use up the whole text; what is left over is quoted without the space before
    // it.
    QTest::newRow("letters after the verse")
        << QStringLiteral("John 3:16 KJV") << P::Malformed << QStringLiteral("KJV") << QStringList();
    QTest::newRow("range without end") << QStringLiteral("John 3:16-") << P::Malformed << QStringLiteral("-")
                                       << QStringList();
    QTest::newRow("range end without verse")
        << QStringLiteral("John 3:16-4:") << P::Malformed << QStringLiteral(":") << QStringList();
    QTest::newRow("two ranges") << QStringLiteral("Jo 3:16-18-20") << P::Malformed << QStringLiteral("-20")
                                << QStringList();
    // A list is refused here; parseTypedPassages is the call that splits at semicolons.
    QTest::newRow("a list") << QStringLiteral("Gn 1:1 ; Ex 3:14") << P::Malformed << QStringLiteral("; Ex 3:14")
                            << QStringList();
}

void TestTypedReference::problems()
{
    QFETCH(QString, text);
    QFETCH(TypedReference::Problem, problem);
    QFETCH(QString, notUnderstood);
    QFETCH(QStringList, suggestions);
    const TypedReference r = parseTypedReference(text);
    QCOMPARE(r.problem, problem);
    QVERIFY(!r.ok());
    // The book is -1 on failure even when its name was recognised, as in "John 3:", so a half-read
    // passage is not handed out.
    QCOMPARE(r.book, -1);
    QCOMPARE(r.notUnderstood, notUnderstood);
    QCOMPARE(r.suggestions, suggestions);
    QVERIFY(!r.message().isEmpty());
    QVERIFY(!r.message().contains(QLatin1Char('\n')));
}

void TestTypedReference::messages_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QString() << QStringLiteral("Type a passage, such as \"John 3:16\" or \"Jo 3:16\".");
    QTest::newRow("no book") << QStringLiteral("3:16")
                             << QStringLiteral("\"3:16\" names no book: type the book first, as in \"John 3:16\".");
    // One, two and three suggestions each take their own form: a bare name, "or", and commas with
    // a final "or".
    QTest::newRow("unknown, one suggestion") << QStringLiteral("Genisis 1")
                                             << QStringLiteral("\"Genisis\" is not the name of a book. "
                                                               "Did you mean Genesis?");
    QTest::newRow("unknown, two suggestions") << QStringLiteral("Jhon 3:16")
                                              << QStringLiteral("\"Jhon\" is not the name of a book. "
                                                                "Did you mean John or Jonas?");
    QTest::newRow("unknown, three suggestions") << QStringLiteral("Rr 1")
                                                << QStringLiteral("\"Rr\" is not the name of a book. "
                                                                  "Did you mean Ruth, Proverbs or Jeremias?");
    QTest::newRow("unknown, nothing near")
        << QStringLiteral("Xyzzy") << QStringLiteral("\"Xyzzy\" is not the name of a book.");
    QTest::newRow("ambiguous") << QStringLiteral("Phil 1")
                               << QStringLiteral("\"Phil\" could be more than one book: Philippians or Philemon.");
    // The message quotes the text with runs of spaces squeezed: two were typed after John, one is
    // shown.
    QTest::newRow("malformed") << QStringLiteral("John  3:x")
                               << QStringLiteral("\":x\" in \"John 3:x\" was not understood: type the chapter and "
                                                 "verse as in \"John 3:16\".");
    // A typed %1 must survive: filling the message with one arg() after another would replace the
    // %1 inside text already put in. The tags are quoted unescaped.
    QTest::newRow("markup and placeholders as typed") << QStringLiteral(
        "<b>%1</b> 3") << QStringLiteral("\"<b>%1</b> 3\" names no book: type the book first, as in \"John 3:16\".");
    QTest::newRow("understood") << QStringLiteral("Jo 3:16") << QString();
}

void TestTypedReference::messages()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    QCOMPARE(parseTypedReference(text).message(), message);
}

void TestTypedReference::everyCompletionNamesItsBook()
{
    // Not const, because removeDuplicates() below changes the list; it returns how many entries it
    // removed, and 0 means the names are distinct.
    QStringList names = typableBookNames();
    QVERIFY(names.contains(QStringLiteral("1 Kings")));
    QVERIFY(names.contains(QStringLiteral("Regum I")));
    QVERIFY(names.contains(QStringLiteral("Revelation")));
    QVERIFY(names.contains(QStringLiteral("Canticum Canticorum")));
    QVERIFY(!names.contains(QStringLiteral("Gn")));
    QCOMPARE(names.removeDuplicates(), 0);
    for (const QString &name : names) {
        // A completion that matched several books, or none, would leave the user with an error
        // after picking it. Which book it names is not checked here.
        const BookNameMatch match = matchBookName(name);
        QVERIFY2(match.kind == BookNameMatch::Kind::Found, qPrintable(name));
    }
}

// Letters and digits of a form, lower case: how the parser compares them.
QString formKey(const QString &form)
{
    QString key;
    for (QChar c : form) {
        // Spaces and dots are dropped, so "1 Kgs." becomes "1kgs".
        if (c.isLetterOrNumber())
            key += c.toLower();
    }
    return key;
}

void TestTypedReference::shortFormsNameTheirBooks()
{
    std::size_t count = 0;
    const BookShortForm *forms = bookShortForms(&count);
    // A floor rather than an exact count: forms may be added, but an emptied table must not let
    // the loop pass without checking anything.
    QVERIFY(count >= 150);
    for (std::size_t i = 0; i < count; ++i) {
        const QString form = QString::fromUtf8(forms[i].form);
        // Each form has to work as listed, with a dot, in capitals and in small letters, so the
        // matcher has to ignore all of these differences.
        for (const QString &typed : {form, form + QLatin1Char('.'), form.toUpper(), form.toLower()}) {
            const BookNameMatch match = matchBookName(typed);
            QVERIFY2(match.kind == BookNameMatch::Kind::Found && match.book == forms[i].book,
                qPrintable(QStringLiteral("%1: %2 for %3").arg(typed).arg(match.book).arg(forms[i].book)));
        }
        // The form must also survive the whole parse, where the digits of the book and of the
        // chapter have to be told apart.
        const TypedReference ref = parseTypedReference(form + QStringLiteral(" 1:1"));
        QVERIFY2(ref.ok() && ref.book == forms[i].book, qPrintable(form));
    }
}

void TestTypedReference::noShortFormNamesTwoBooks()
{
    std::size_t count = 0;
    const BookShortForm *forms = bookShortForms(&count);
    QHash<QString, int> books;
    for (std::size_t i = 0; i < count; ++i) {
        // Forms are compared by key, since two that differ only in case, spaces or dots count as
        // one. Such a pair fails even when both name the same book.
        const QString key = formKey(QString::fromUtf8(forms[i].form));
        QVERIFY2(!books.contains(key), forms[i].form);
        books.insert(key, forms[i].book);
    }
    // Nor a form another book's catalogue abbreviation takes.
    for (int book = 1; book <= kBookCount; ++book) {
        const QString key = formKey(bookAbbrev(book));
        // value() falls back to book, so an abbreviation that is not a short form passes, and one
        // that is passes only when the form names the same book.
        QVERIFY2(books.value(key, book) == book, qPrintable(bookAbbrev(book)));
    }
}

void TestTypedReference::douayNamesOtherwise_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("book");
    QTest::addColumn<QString>("note");
    const auto note = [](const char *text) { return QString::fromUtf8(text); };
    // The note tells which Douay title a modern name stands for: 1 Kgs is book 11, and the Douay
    // calls that 3 Kings.
    QTest::newRow("1 Kgs") << QStringLiteral("1 Kgs") << 11 << note("1 Kgs is 3 Kings in the Douay-Rheims");
    QTest::newRow("2 Kgs.") << QStringLiteral("2 Kgs.") << 12 << note("2 Kgs. is 4 Kings in the Douay-Rheims");
    QTest::newRow("1 Sam") << QStringLiteral("1 Sam") << 9 << note("1 Sam is 1 Kings in the Douay-Rheims");
    QTest::newRow("2 Samuel") << QStringLiteral("2 Samuel") << 10 << note("2 Samuel is 2 Kings in the Douay-Rheims");
    QTest::newRow("1 Chr") << QStringLiteral("1 Chr") << 13 << note("1 Chr is 1 Paralipomenon in the Douay-Rheims");
    QTest::newRow("Ezra") << QStringLiteral("Ezra") << 15 << note("Ezra is 1 Esdras in the Douay-Rheims");
    // The note repeats the name as typed, small letters included.
    QTest::newRow("Neh") << QStringLiteral("neh") << 16 << note("neh is 2 Esdras in the Douay-Rheims");
    QTest::newRow("1 Kings stays the Douay's") << QStringLiteral("1 Kings") << 9 << QString();
    QTest::newRow("3 Kings") << QStringLiteral("3 Kings") << 11 << QString();
    QTest::newRow("3Rg") << QStringLiteral("3Rg") << 11 << QString();
    QTest::newRow("Jn") << QStringLiteral("Jn") << 50 << QString();
}

void TestTypedReference::douayNamesOtherwise()
{
    QFETCH(QString, name);
    QFETCH(int, book);
    QFETCH(QString, note);
    const BookNameMatch match = matchBookName(name);
    QCOMPARE(match.book, book);
    QCOMPARE(match.note, note);
    // The note has to reach the caller through the full parse too, with the chapter left out of
    // it.
    QCOMPARE(parseTypedReference(name + QStringLiteral(" 2")).note, note);
}

void TestTypedReference::hebrewPsalmNumbers_data()
{
    QTest::addColumn<QString>("text");
    // "vulgate" is the text read with the default numbering; "hebrew" is the same text read as
    // Hebrew numbers, with the result again in Vulgate numbers.
    QTest::addColumn<QString>("vulgate");
    QTest::addColumn<QString>("hebrew");
    QTest::newRow("verse") << QStringLiteral("Ps 23:1") << QStringLiteral("Ps 23:1-23:1")
                           << QStringLiteral("Ps 22:1-22:1");
    QTest::newRow("psalm") << QStringLiteral("Psalm 23") << QStringLiteral("Ps 23:1?-23:0")
                           << QStringLiteral("Ps 22:1?-22:0");
    QTest::newRow("51 is 50") << QStringLiteral("Ps 51:3") << QStringLiteral("Ps 51:3-51:3")
                              << QStringLiteral("Ps 50:3-50:3");
    QTest::newRow("first half of a split psalm")
        << QStringLiteral("Ps 9") << QStringLiteral("Ps 9:1?-9:0") << QStringLiteral("Ps 9:1?-9:21");
    // Hebrew 10 begins at Vulgate 9:22, so the filled-in verse is 22, still marked as not typed,
    // and the final 0 is the end of Vulgate 9.
    QTest::newRow("second half of a split psalm")
        << QStringLiteral("Ps 10") << QStringLiteral("Ps 10:1?-10:0") << QStringLiteral("Ps 9:22?-9:0");
    QTest::newRow("verse of a split psalm")
        << QStringLiteral("Ps 115:1") << QStringLiteral("Ps 115:1-115:1") << QStringLiteral("Ps 113:9-113:9");
    QTest::newRow("joined psalm") << QStringLiteral("Ps 116") << QStringLiteral("Ps 116:1?-116:0")
                                  << QStringLiteral("Ps 114:1?-115:0");
    // The two ends land in different psalms: 116:8 stays verse 8 in 114, while 116:12 becomes
    // 115:3, because 12 - 9 = 3.
    QTest::newRow("range into a joined psalm")
        << QStringLiteral("Ps 116:8-12") << QStringLiteral("Ps 116:8-116:12") << QStringLiteral("Ps 114:8-115:3");
    QTest::newRow("147 second part") << QStringLiteral("Ps 147:12") << QStringLiteral("Ps 147:12-147:12")
                                     << QStringLiteral("Ps 147:1-147:1");
    QTest::newRow("psalm range") << QStringLiteral("Ps 23-24") << QStringLiteral("Ps 23:1?-24:0")
                                 << QStringLiteral("Ps 22:1?-23:0");
    QTest::newRow("book alone") << QStringLiteral("Ps") << QStringLiteral("Ps 1?:1?-1:0")
                                << QStringLiteral("Ps 1?:1?-1:0");
    QTest::newRow("last verse of 9") << QStringLiteral("Ps 9:21") << QStringLiteral("Ps 9:21-9:21")
                                     << QStringLiteral("Ps 9:21-9:21");
    // Hebrew 9 has 21 verses. Verse 22 exists only in the Vulgate psalm, where it is the start of
    // Hebrew 10, so it is refused with a problem of its own.
    QTest::newRow("past the end of 9")
        << QStringLiteral("Ps 9:22") << QStringLiteral("Ps 9:22-9:22")
        << QStringLiteral("problem %1").arg(int(TypedReference::Problem::PastHebrewPsalm));
    // One end past the psalm is enough to refuse a range: Hebrew 114 has 8 verses, so 9 is out.
    QTest::newRow("range past the end of 114")
        << QStringLiteral("Ps 114:1-9") << QStringLiteral("Ps 114:1-114:9")
        << QStringLiteral("problem %1").arg(int(TypedReference::Problem::PastHebrewPsalm));
    QTest::newRow("other books") << QStringLiteral("Jo 3:16") << QStringLiteral("Jo 3:16-3:16")
                                 << QStringLiteral("Jo 3:16-3:16");
}

void TestTypedReference::hebrewPsalmNumbers()
{
    QFETCH(QString, text);
    QFETCH(QString, vulgate);
    QFETCH(QString, hebrew);
    QCOMPARE(describe(parseTypedReference(text)), vulgate);
    const TypedReference r = parseTypedReference(text, PsalmNumbering::Numbering::Hebrew);
    QCOMPARE(describe(r), hebrew);
    if (r.problem == TypedReference::Problem::PastHebrewPsalm)
        QVERIFY2(
            r.message().endsWith(QStringLiteral(" verses as modern Bibles number them.")), qPrintable(r.message()));
}

void TestTypedReference::lists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("two psalms") << QStringLiteral("Ps 22; Ps 23") << QStringList {"Ps 22:1?-22:0", "Ps 23:1?-23:0"};
    // A part with numbers only takes the book of the part before it, so 23:2 is read as Ps 23:2.
    QTest::newRow("numbers alone stay in the book")
        << QStringLiteral("Ps 22;23:2") << QStringList {"Ps 22:1?-22:0", "Ps 23:2-23:2"};
    QTest::newRow("numbered book after") << QStringLiteral("Jo 3:16; 1 Jn 4:8")
                                         << QStringList {"Jo 3:16-3:16", "1Jo 4:8-4:8"};
    QTest::newRow("empty parts left out") << QStringLiteral("; Gn 1;; ") << QStringList {"Gn 1:1?-1:0"};
    // Nothing but separators gives one entry with a problem, not an empty list, so there is still
    // a message to show.
    QTest::newRow("nothing") << QStringLiteral(" ; ") << QStringList {"problem 1"};
    // A bad part takes its own place in the list and leaves the good one readable.
    QTest::newRow("a bad part") << QStringLiteral("Gn 1; Xyzzy 2") << QStringList {"Gn 1:1?-1:0", "problem 3"};
    // No book comes before the first part, so its numbers have nothing to take over; the next part
    // is read as usual.
    QTest::newRow("numbers first") << QStringLiteral("3:16; Jo 1") << QStringList {"problem 2", "Jo 1:1?-1:0"};
}

void TestTypedReference::lists()
{
    QFETCH(QString, text);
    QFETCH(QStringList, parts);
    QStringList described;
    for (const TypedReference &r : parseTypedPassages(text))
        described << describe(r);
    // Comparing whole lists checks the number and order of the parts as well.
    QCOMPARE(described, parts);
}

QTEST_GUILESS_MAIN(TestTypedReference)
#include "tst_typedreference.moc"
