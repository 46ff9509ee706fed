/*
 * Parses word queries and runs them over the reader's notes, cross references and bookmarks. The
 * parser is tested alone on plain strings, for what it matches and for what it refuses. The other
 * tests read the entries of one data directory, written by initTestCase() and not changed
 * afterwards, and search them or look at their fields. Entries and hits come in the order notes,
 * cross references, bookmarks, on which the expected lists and the positions in entriesAsStored()
 * depend.
 */
#include "Fixture.h"

#include "bookmarks/BookmarkData.h"
#include "bookmarks/BookmarkFormat.h"
#include "search/NotesSearch.h"
#include "search/WordQuery.h"

#include <QTest>

// Searching the reader's own words: notes, cross-reference comments and
// bookmarks, without the engine.
class TestOwnWords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void wordQuery_data();
    void wordQuery();
    void refusedQuery_data();
    void refusedQuery();
    void search_data();
    void search();
    void entriesAsStored();

private:
    DataDirFixture m_dir;
};

namespace {

// Keeps the low eight bits of each character, so þ, U+00FE, becomes the byte FE. That is right for
// the accented letters used here, whose Windows-1252 byte equals their Unicode number. It does not
// hold for characters above U+00FF, such as the euro sign, which must stay out of the fixture
// texts.
QByteArray windows1252(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text)
        bytes += char(c.unicode());
    return bytes;
}

// Gives each hit as kind and reference, for example "note: Gn 3". A query that is refused comes
// back as a single line with the reason, so that a faulty row shows why and does not look like a
// search without hits.
QStringList found(const QList<OwnWordsEntry> &entries, const QString &query)
{
    QString error;
    const WordQuery words = WordQuery::parse(query, &error);
    if (!words.isValid())
        return {QStringLiteral("refused: ") + error};
    QStringList hits;
    for (const OwnWordsEntry *entry : searchOwnWords(entries, words))
        hits << ownWordsKindName(entry->kind) + QStringLiteral(": ") + entry->ref;
    return hits;
}

} // namespace

// A note file is a series of line pairs, the chapter number and then its text. In Ps.not the third
// line should be a number and is not, so reading ends there: psalm 22 is kept, and "lost words"
// must not be found.
void TestOwnWords::initTestCase()
{
    // A note line holds þ for each line break; the text looks like markup.
    m_dir.writeFile(QStringLiteral("Gn.not"),
        windows1252(QStringLiteral("3\r\nDe caritate: <b>Caritas</b> Dei\u00feline two &amp; more\r\n"
                                   "12\r\nAbraham credidit\r\n")));
    // A damaged note file: what comes before the damage is read.
    m_dir.writeFile(QStringLiteral("Ps.not"),
        windows1252(QStringLiteral("22\r\nDeus meus, deus meus\r\nnot a chapter\r\nlost words\r\n")));
    // Reference, separator, comment, separator; "*" marks a reciprocal entry.
    m_dir.writeFile(QStringLiteral("Mt.ref"),
        windows1252(
            QStringLiteral("5\r\nJo 3:16\u00fedilectio Dei\u00fe1Cor 13:4*\u00fecaritas patiens est\u00fe\r\n")));
    // The tree is root, Virtues, Light þorn, and a hit names the whole path, as in
    // "Bookmarks\\Virtues". append() takes over the node and returns a pointer to it, through
    // which the child is added.
    BookmarkNode root(bookmarkRootText(), QString());
    BookmarkNode *virtues = root.append(std::make_unique<BookmarkNode>(
        QStringLiteral("Virtues"), bookmarkData(QStringLiteral("1Cor 13:13"), QStringLiteral("fides, spes, caritas"))));
    virtues->append(std::make_unique<BookmarkNode>(QStringLiteral("Light þorn"),
        bookmarkData(QStringLiteral("Jo 1:5 ; 1Jo 1:5"), QStringLiteral("lux\r\nin tenebris"))));
    // Written last, when the tree is complete.
    m_dir.writeFile(QStringLiteral("bookmarks"), WriteBookmarks(root));
}

void TestOwnWords::wordQuery_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");

    // A comma and a line break stand between "spes" and "caritas"; neither keeps the two from
    // being neighbours in a phrase.
    const QString text = QStringLiteral("Fides, spes,\ncaritas: major horum est caritas.");
    QTest::newRow("word") << QStringLiteral("spes") << text << true;
    QTest::newRow("word in another case") << QStringLiteral("CARITAS") << text << true;
    QTest::newRow("part of a word") << QStringLiteral("cari") << text << false;
    QTest::newRow("wildcard") << QStringLiteral("cari*") << text << true;
    // The star adds letters after the given beginning and takes none away, so "spesx*" does not
    // find "spes".
    QTest::newRow("wildcard, no word") << QStringLiteral("spesx*") << text << false;
    QTest::newRow("phrase across a line break") << QStringLiteral("'spes caritas'") << text << true;
    QTest::newRow("phrase in double quotes") << QStringLiteral("\"major horum\"") << text << true;
    QTest::newRow("phrase out of order") << QStringLiteral("'horum major'") << text << false;
    // "fides" is in the text and "deus" is not. Words side by side must all be there; read as
    // "or", this row would match.
    QTest::newRow("words implied and") << QStringLiteral("fides deus") << text << false;
    QTest::newRow("and") << QStringLiteral("fides and major") << text << true;
    QTest::newRow("or") << QStringLiteral("deus or spes") << text << true;
    // "not" after a word excludes without an "and" before it. Both words are in the text, so the
    // match fails.
    QTest::newRow("not") << QStringLiteral("fides not spes") << text << false;
    // A query may consist of an exclusion alone; it then matches a text that lacks the word.
    QTest::newRow("not alone") << QStringLiteral("not deus") << text << true;
    QTest::newRow("operators in capitals") << QStringLiteral("deus OR spes") << text << true;
    // "fides" makes the first group true, and neither "lux" nor "nox" is in the text, so the
    // excluded group is false and the whole matches.
    QTest::newRow("parentheses") << QStringLiteral("(deus or fides) and not (lux or nox)") << text << true;
    QTest::newRow("parentheses, other grouping") << QStringLiteral("deus or (fides and lux)") << text << false;
    QTest::newRow("punctuation splits words") << QStringLiteral("fides,spes") << text << true;
    QTest::newRow("accented letters") << QStringLiteral("æternum") << QStringLiteral("in æternum") << true;
}

void TestOwnWords::wordQuery()
{
    QFETCH(QString, query);
    QFETCH(QString, text);
    QFETCH(bool, matches);
    QString error;
    const WordQuery parsed = WordQuery::parse(query, &error);
    QVERIFY2(parsed.isValid(), qPrintable(error));
    QCOMPARE(parsed.matches(text), matches);
}

void TestOwnWords::refusedQuery_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty") << QString() << QStringLiteral("the query is empty");
    QTest::newRow("spaces") << QStringLiteral("  ") << QStringLiteral("the query is empty");
    QTest::newRow("open phrase") << QStringLiteral("'caritas dei") << QStringLiteral("a phrase is not closed");
    // A parenthesis left open shows only at the end of the query, one closed too often at the
    // place itself; the two have separate messages.
    QTest::newRow("open parenthesis") << QStringLiteral("(caritas") << QStringLiteral("the parentheses do not pair up");
    QTest::newRow("closed parenthesis") << QStringLiteral("caritas)")
                                        << QStringLiteral("a parenthesis is closed that was not opened");
    QTest::newRow("trailing operator") << QStringLiteral("caritas or")
                                       << QStringLiteral("the query ends with an operator");
    QTest::newRow("two operators") << QStringLiteral("caritas and or deus")
                                   << QStringLiteral("an operator stands where a word is expected");
}

void TestOwnWords::refusedQuery()
{
    QFETCH(QString, query);
    QFETCH(QString, error);
    QString got;
    const WordQuery parsed = WordQuery::parse(query, &got);
    QVERIFY(!parsed.isValid());
    // A refused query matches nothing, not even a text that has the words it names.
    QVERIFY(!parsed.matches(QStringLiteral("caritas deus")));
    QCOMPARE(got, error);
}

void TestOwnWords::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("hits");

    const QString note = QStringLiteral("note: Gn 3");
    const QString xref = QStringLiteral("cross reference: Mt 5");
    const QString virtues = QStringLiteral("bookmark: Bookmarks\\Virtues");
    const QString light = QStringLiteral("bookmark: Bookmarks\\Virtues\\Light þorn");
    // The words come from three places: the note on Gn 3, the comment of the second cross
    // reference in Mt 5, and the comment of the bookmark Virtues.
    QTest::newRow("in all three kinds") << QStringLiteral("caritas") << QStringList {note, xref, virtues};
    // The cross reference has "caritas" too, but its comment goes on with "patiens", which drops
    // it from the hits of the row above.
    QTest::newRow("case-insensitive") << QStringLiteral("CARITAS not patiens") << QStringList {note, virtues};
    // The note stores þ between "Dei" and "line". It is read as a line break, and a phrase reaches
    // across it.
    QTest::newRow("after a line break of a note") << QStringLiteral("'dei line two'") << QStringList {note};
    // "<b>" and "&amp;" are plain text here, and their letters count as the words b and amp.
    QTest::newRow("markup is words") << QStringLiteral("b and amp") << QStringList {note};
    // The reference is searched as well as the comment. Its colon splits it, so "Jo 3:16" is the
    // three words jo, 3 and 16.
    QTest::newRow("a cross reference's target")
        << QStringLiteral("'jo 3 16'") << QStringList {QStringLiteral("cross reference: Mt 5")};
    // "1Jo" is one word, number included.
    QTest::newRow("a bookmark's passages") << QStringLiteral("1jo") << QStringList {light};
    QTest::newRow("a bookmark's name with þ") << QStringLiteral("þorn") << QStringList {light};
    QTest::newRow("a bookmark's comment over lines") << QStringLiteral("'lux in tenebris'") << QStringList {light};
    // The psalm's note has the word twice and is still one hit. The note with "Dei" is not found,
    // since words are compared as written and not by lemma.
    QTest::newRow("damaged file, before the damage")
        << QStringLiteral("deus") << QStringList {QStringLiteral("note: Ps 22")};
    QTest::newRow("damaged file, after the damage") << QStringLiteral("lost") << QStringList();
    QTest::newRow("wildcard and or") << QStringLiteral("abra* or dilectio")
                                     << QStringList {QStringLiteral("note: Gn 12"), xref};
}

void TestOwnWords::search()
{
    QFETCH(QString, query);
    QFETCH(QStringList, hits);
    QCOMPARE(found(readOwnWords(m_dir.path()), query), hits);
}

// What a hit shows is the text as the reader wrote it, never markup read.
void TestOwnWords::entriesAsStored()
{
    const QList<OwnWordsEntry> entries = readOwnWords(m_dir.path());
    // Three notes (Gn 3, Gn 12, Ps 22), two cross references and two bookmarks. The root of the
    // bookmark tree is not an entry.
    QCOMPARE(entries.size(), 7);
    const OwnWordsEntry &note = entries[0];
    QCOMPARE(note.kind, OwnWordsEntry::Kind::Note);
    QCOMPARE(note.book, 1);
    QCOMPARE(note.chapter, 3);
    QCOMPARE(note.text, QStringLiteral("De caritate: <b>Caritas</b> Dei\nline two &amp; more"));
    // Entry 4 is the second cross reference of Mt 5. The file has "1Cor 13:4*"; the star is taken
    // off the passage.
    const OwnWordsEntry &reciprocal = entries[4];
    QCOMPARE(reciprocal.kind, OwnWordsEntry::Kind::CrossReference);
    QCOMPARE(reciprocal.ref, QStringLiteral("Mt 5"));
    QCOMPARE(reciprocal.detail, QStringLiteral("1Cor 13:4"));
    QCOMPARE(reciprocal.text, QStringLiteral("caritas patiens est"));
    // The passages of a bookmark go into detail, its name and comment into text with a line feed
    // between them. The comment's own CR LF and the þ of the name stay as they are: only in notes
    // does þ stand for a line break.
    const OwnWordsEntry &light = entries[6];
    QCOMPARE(light.kind, OwnWordsEntry::Kind::Bookmark);
    QCOMPARE(light.detail, QStringLiteral("Jo 1:5 ; 1Jo 1:5"));
    QCOMPARE(light.text, QStringLiteral("Light þorn\nlux\r\nin tenebris"));
}

QTEST_GUILESS_MAIN(TestOwnWords)
#include "tst_ownwords.moc"
