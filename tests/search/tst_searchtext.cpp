/*
 * Feeds fixed strings to the functions that handle text before and after the engine, without
 * starting it. A query first meets the form rules (quotes and parentheses), then the bounds
 * (length, words, forbidden characters); what passes is normalized and folded into the engine's
 * alphabet. On the way back, a document name in a result line is turned into a reference, and
 * documentName() and resultItem() are checked as a pair because each relies on the other's format.
 */
#include "search/EngineAnswer.h"
#include "search/EngineQuery.h"
#include "search/IndexDocuments.h"
#include "search/QueryRules.h"
#include "search/SearchRun.h"
#include "store/Catalogue.h"
#include "store/LatinNormalization.h"

#include <QTest>

// The text rules of a search: which queries may run, what the engine is
// given, and how its result lines become references.
class TestSearchText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void queryRules_data();
    void queryRules();
    void latinNormalization_data();
    void latinNormalization();
    void engineQuery_data();
    void engineQuery();
    void engineArguments();
    void resultItem_data();
    void resultItem();
    void documentName_data();
    void documentName();
};

void TestSearchText::queryRules_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("refusedBy"); // "", "form" or "bound"

    const QString form = QStringLiteral("form");
    const QString bound = QStringLiteral("bound");
    // An empty query is refused, yet a single space further down passes both rules.
    QTest::newRow("empty") << QString() << form;
    QTest::newRow("one character") << QStringLiteral("a") << QString();
    QTest::newRow("one apostrophe") << QStringLiteral("'ecce homo") << form;
    QTest::newRow("two apostrophes") << QStringLiteral("'ecce homo'") << QString();
    QTest::newRow("three apostrophes") << QStringLiteral("'ecce homo' 'a") << form;
    QTest::newRow("open parenthesis") << QStringLiteral("(grex or greg*") << form;
    QTest::newRow("closed parenthesis") << QStringLiteral("(grex or greg*)") << QString();
    // Parentheses are counted, not matched by position: one of each passes even in the wrong
    // order, while "(a))" has one against two and is refused.
    QTest::newRow("closing before opening") << QStringLiteral(")grex(") << QString();
    QTest::newRow("more closing") << QStringLiteral("(a))") << form;
    QTest::newRow("double quote") << QStringLiteral("\"") << form;
    // A single double quote is refused even though the apostrophes and parentheses around it pair
    // up.
    QTest::newRow("double quote in a valid query") << QStringLiteral("'ecce' (homo) \"x") << form;
    QTest::newRow("space only") << QStringLiteral(" ") << QString();

    // The limits are inclusive: 1000 characters and 64 words still pass.
    QTest::newRow("1000 characters") << QString(1000, QLatin1Char('a')) << QString();
    QTest::newRow("1001 characters") << QString(1001, QLatin1Char('a')) << bound;
    // 64 words of four letters with 63 spaces make 319 characters, so these rows test the word
    // limit and stay clear of the length limit.
    QTest::newRow("64 words") << QStringList(64, QStringLiteral("deus")).join(QLatin1Char(' ')) << QString();
    QTest::newRow("65 words") << QStringList(65, QStringLiteral("deus")).join(QLatin1Char(' ')) << bound;
    // Space, tab and space between two words are one break. The text has 387 characters, so again
    // the word count refuses it.
    QTest::newRow("65 words in any spacing")
        << QStringList(65, QStringLiteral("(a)")).join(QStringLiteral(" \t ")) << bound;
    QTest::newRow("deus 3000 times") << QStringLiteral("deus ").repeated(3000) << bound;
    // A program argument ends at its first NUL, so the engine could see no more than "ecce".
    QTest::newRow("NUL") << QStringLiteral("ecce") + QChar(u'\0') + QStringLiteral("homo") << bound;
    // "=" is the engine's syntax for searching one field, which none may use.
    QTest::newRow("equals sign alone") << QStringLiteral("=") << bound;
    QTest::newRow("equals sign first") << QStringLiteral("= deus") << bound;
    QTest::newRow("equals sign last") << QStringLiteral("deus =") << bound;
    QTest::newRow("field and word") << QStringLiteral("swishdocpath=text") << bound;
    QTest::newRow("field and group") << QStringLiteral("(deus) and swishtitle=(x)") << bound;
    // Breaks a rule of each kind. The table names the form, because the form is what gets reported
    // when both fail.
    QTest::newRow("NUL and an open phrase: the form first") << QStringLiteral("'ecce") + QChar(u'\0') << form;
}

void TestSearchText::queryRules()
{
    QFETCH(QString, query);
    QFETCH(QString, refusedBy);
    QCOMPARE(queryFormProblem(query).isEmpty(), refusedBy != QLatin1String("form"));
    // The bounds are checked only for queries of good form; for the others the table doesn't say
    // whether a bound is broken too.
    if (refusedBy != QLatin1String("form"))
        QCOMPARE(queryBoundProblem(query).isEmpty(), refusedBy.isEmpty());
    // The yes-or-no answer and the message must agree with the two separate rules, or a query
    // could be refused without a reason.
    QCOMPARE(queryAllowed(query), refusedBy.isEmpty());
    QCOMPARE(queryProblem(query).isEmpty(), refusedBy.isEmpty());
}

void TestSearchText::latinNormalization_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("normalized");

    QTest::newRow("j and v") << QStringLiteral("Jesu vivit") << QStringLiteral("Iesu uiuit");
    QTest::newRow("capitals") << QStringLiteral("JVDA Vos") << QStringLiteral("IUDA Uos");
    QTest::newRow("ae") << QStringLiteral("cælum") << QStringLiteral("caelum");
    QTest::newRow("oe") << QStringLiteral("cœpit") << QStringLiteral("coepit");
    QTest::newRow("e diaeresis") << QStringLiteral("Israël") << QStringLiteral("Israel");
    // A capital ligature becomes a capital and a small letter, "Ae" and not "AE", whatever follows
    // it.
    QTest::newRow("capital AE") << QStringLiteral("Ægyptus") << QStringLiteral("Aegyptus");
    QTest::newRow("capital OE") << QStringLiteral("Œconomus") << QStringLiteral("Oeconomus");
    // Nine characters become thirteen, so positions in the normalized text don't match those in
    // the original.
    QTest::newRow("all rows") << QStringLiteral("jJvVæœëÆŒ") << QStringLiteral("iIuUaeoeeAeOe");
    // Of the accented letters only the small "ë" is changed; even its capital stays.
    QTest::newRow("other letters kept") << QStringLiteral("é ü ï Ë ß") << QStringLiteral("é ü ï Ë ß");
    QTest::newRow("query syntax kept") << QStringLiteral("(grex or greg*) and 'vox'")
                                       << QStringLiteral("(grex or greg*) and 'uox'");
}

void TestSearchText::latinNormalization()
{
    QFETCH(QString, text);
    QFETCH(QString, normalized);
    QCOMPARE(normalizeLatin(text), normalized);
}

void TestSearchText::engineQuery_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("latin");
    QTest::addColumn<QString>("sent");

    QTest::newRow("Latin normalized") << QStringLiteral("Jesu vivit") << true << QStringLiteral("Iesu uiuit");
    QTest::newRow("English unchanged") << QStringLiteral("Jesu vivit") << false << QStringLiteral("Jesu vivit");
    // The order decides the result: spelling out first gives "Caesar", while folding alone turns
    // "æ" into "e", as the English row below shows.
    QTest::newRow("Latin ligature spelt out before folding")
        << QStringLiteral("Cæsar") << true << QStringLiteral("Caesar");
    QTest::newRow("English ligature folded as the index does")
        << QStringLiteral("Cæsar") << false << QStringLiteral("Cesar");
    QTest::newRow("accents folded") << QStringLiteral("café Müller naïve Façade") << false
                                    << QStringLiteral("cafe Muller naive Facade");
    // Each character that is no letter gives one space and runs are not merged, so the closing
    // quote and the dash leave two spaces between the words.
    QTest::newRow("no letter becomes a space")
        << QStringLiteral("«ecce»—homo’s") << true << QStringLiteral(" ecce  homo s");
    // ASCII punctuation passes through unchanged, so operators, wildcards and phrase marks reach
    // the engine.
    QTest::newRow("ASCII syntax kept") << QStringLiteral("$(a) `b` ; c | d * 'e'") << false
                                       << QStringLiteral("$(a) `b` ; c | d * 'e'");
}

void TestSearchText::engineQuery()
{
    QFETCH(QString, typed);
    QFETCH(bool, latin);
    QFETCH(QString, sent);
    // The leading "::" is needed: inside the class the plain name means the test slot, which hides
    // the function under test. The same holds for resultItem() and documentName().
    QCOMPARE(::engineQuery(typed, latin ? SearchLanguage::Latin : SearchLanguage::English), sent);
}

void TestSearchText::engineArguments()
{
    const QStringList latin = SearchRun::arguments(QStringLiteral("'ecce homo'"), SearchLanguage::Latin);
    // Sorting by "swishdocpath" gives the order of the books, because the numbers in the names are
    // padded with zeros. "-P" makes the apostrophe the phrase mark, and "\\n" is a backslash and
    // an "n" that the engine itself turns into a line end. The query comes last, as the value of
    // "-w".
    QCOMPARE(latin,
        QStringList({QStringLiteral("-f"), QStringLiteral("l.idx"), QStringLiteral("-H"), QStringLiteral("2"),
            QStringLiteral("-s"), QStringLiteral("swishdocpath"), QStringLiteral("-P"), QStringLiteral("'"),
            QStringLiteral("-x"), QStringLiteral("<swishdocpath>\\n"), QStringLiteral("-w"),
            QStringLiteral("'ecce homo'")}));
    // Position 1 is the value of "-f", the index file, which depends on the language.
    QCOMPARE(SearchRun::arguments(QStringLiteral("a b"), SearchLanguage::English).at(1), QStringLiteral("e.idx"));
    // swish-e would read a leading "-" as one of its options.
    QCOMPARE(SearchRun::arguments(QStringLiteral("-k e"), SearchLanguage::Latin).last(), QStringLiteral(" -k e"));
}

void TestSearchText::resultItem_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("item");

    // The name is found by its "text/" part: 001 is Gn, 003 the chapter and 015 the verse. The
    // other fields of the line play no part.
    QTest::newRow("Gn 3:15") << QStringLiteral("1000 text/001-003.015 \"001-003.015\" 21") << QStringLiteral("Gn 3:15");
    QTest::newRow("no leading zeros") << QStringLiteral("387 text/045-002.010 \"045-002.010\" 98")
                                      << QStringLiteral("1Mcc 2:10");
    QTest::newRow("three digits") << QStringLiteral("499 text/021-118.105 \"021-118.105\" 60")
                                  << QStringLiteral("Ps 118:105");
    QTest::newRow("last book") << QStringLiteral("1 text/073-022.021 \"073-022.021\" 9") << QStringLiteral("Apc 22:21");
    // A folder in front of "text/" and a missing rest of the line are both accepted.
    QTest::newRow("name at the end of the line") << QStringLiteral("1 ./text/050-001.001") << QStringLiteral("Jo 1:1");
    QTest::newRow("no document") << QStringLiteral("1000 other/001-001.001 \"x\" 1") << QString();
    // The catalogue ends at book 73. A number beyond it gives an empty item, like a line without a
    // document.
    QTest::newRow("book outside the catalogue") << QStringLiteral("1 text/074-001.001 \"x\" 1") << QString();
}

void TestSearchText::resultItem()
{
    QFETCH(QString, line);
    QFETCH(QString, item);
    QCOMPARE(::resultItem(line), item);
}

void TestSearchText::documentName_data()
{
    QTest::addColumn<int>("book");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("verse");
    QTest::addColumn<QString>("name");

    // Each number is padded to three digits, which makes the sorting of names as strings agree
    // with their order as numbers.
    QTest::newRow("Gn 3:15") << 1 << 3 << 15 << QStringLiteral("001-003.015");
    QTest::newRow("all three digits") << 21 << 118 << 176 << QStringLiteral("021-118.176");
    QTest::newRow("last") << 73 << 22 << 21 << QStringLiteral("073-022.021");
    // Verse 0 is formatted like any other and must not be taken for a missing number.
    QTest::newRow("verse 0") << 1 << 1 << 0 << QStringLiteral("001-001.000");
}

void TestSearchText::documentName()
{
    QFETCH(int, book);
    QFETCH(int, chapter);
    QFETCH(int, verse);
    QFETCH(QString, name);
    QCOMPARE(::documentName(book, chapter, verse), name);
    // The search reads the reference back out of the name.
    QCOMPARE(::resultItem(QStringLiteral("1 text/") + name + QStringLiteral(" \"x\" 1")),
        QStringLiteral("%1 %2:%3").arg(bookAbbrev(book)).arg(chapter).arg(verse));
}

QTEST_GUILESS_MAIN(TestSearchText)
#include "tst_searchtext.moc"
