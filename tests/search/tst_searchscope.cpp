/*
 * Parses typed scopes such as "Gn,Ps,Mt-Mc" into book numbers, checks the limits they put on the
 * engine, then searches indexed texts with and without them. Every search builds a new SearchRun
 * on the one data directory, which initTestCase() fills before the other tests run. A scoped
 * search is compared with the unscoped one cut down by book, so no test table has to list verses.
 */
#include "SearchFixture.h"

#include "search/BookCounts.h"
#include "search/SearchRun.h"
#include "search/SearchScope.h"
#include "store/Catalogue.h"

#include <QTest>

// The books a search is narrowed to, and the hits per book.
class TestSearchScope : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls initTestCase() before the other slots and runs a test once per row of the slot
    // with the same name plus "_data", so a renamed test must take its table along.
    void initTestCase();
    void parse_data();
    void parse();
    void refused_data();
    void refused();
    void engineLimit();
    void scopedSearch_data();
    void scopedSearch();
    void countsPerBook_data();
    void countsPerBook();
    void doubleQuotes_data();
    void doubleQuotes();
    void phraseOrderInDoubleQuotes();
    void emptyScopeIsNotSearched();

private:
    QStringList search(const QString &query, SearchLanguage language, const SearchScope &scope = SearchScope());

    // Filled once and shared by all searches here; a test that changed its files would change the
    // hits of the tests after it.
    DataDirFixture m_dir;
};

namespace {

QList<int> booksOf(const SearchScope &scope)
{
    // Asks for each number from 1 to kBookCount, so the list is ascending and without repeats
    // however the scope was typed: "NT,OT" gives 1 to 73, not 47 first.
    QList<int> books;
    for (int b = 1; b <= kBookCount; ++b) {
        if (scope.contains(b))
            books << b;
    }
    return books;
}

QList<int> range(int first, int last)
{
    // Both ends are included: range(47, 50) has four books. A last below first gives an empty
    // list.
    QList<int> books;
    for (int b = first; b <= last; ++b)
        books << b;
    return books;
}

} // namespace

void TestSearchScope::initTestCase()
{
    SearchTexts::writeAndIndex(m_dir);
}

QStringList TestSearchScope::search(const QString &query, SearchLanguage language, const SearchScope &scope)
{
    // A new run for each call keeps the scope of one search out of the next.
    SearchRun run(m_dir.path());
    run.setScope(scope);
    const SearchOutcome outcome = run.run(query, language);
    // No hits is a proper answer and gives an empty list quietly. Any status besides this and Hits
    // is logged, so the output shows why a comparison failed.
    if (outcome.status == SearchOutcome::Status::NoResults)
        return {};
    if (outcome.status != SearchOutcome::Status::Hits)
        qWarning("search failed: %s", qPrintable(outcome.message));
    return outcome.items;
}

void TestSearchScope::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("books");
    QTest::addColumn<QString>("written"); // text() of the scope

    // A scope of all 73 books is written as the empty text, whichever way it was typed: left
    // empty, as "all", or as two halves that join without a gap (1-46 and 47-73).
    QTest::newRow("whole Bible") << QString() << range(1, 73) << QString();
    QTest::newRow("all") << QStringLiteral("all") << range(1, 73) << QString();
    QTest::newRow("OT") << QStringLiteral("OT") << range(1, 46) << QStringLiteral("OT");
    QTest::newRow("NT") << QStringLiteral("NT") << range(47, 73) << QStringLiteral("NT");
    QTest::newRow("OT and NT") << QStringLiteral("NT,OT") << range(1, 73) << QString();
    QTest::newRow("one book") << QStringLiteral("Ps") << QList<int> {21} << QStringLiteral("Ps");
    QTest::newRow("range") << QStringLiteral("Mt-Jo") << range(47, 50) << QStringLiteral("Mt-Jo");
    QTest::newRow("range of numbered books") << QStringLiteral("1Rg-4Rg") << range(9, 12) << QStringLiteral("1Rg-4Rg");
    // Neighbouring books are joined when written: 47, 48, 49 and 50 shrink to one range. In the
    // next row 1 and 21 have no neighbour and keep their single names.
    QTest::newRow("list that is a range") << QStringLiteral("Mt,Mc,Lc,Jo") << range(47, 50) << QStringLiteral("Mt-Jo");
    QTest::newRow("list with gaps, spaces")
        << QStringLiteral(" Gn , Ps,Mt-Mc ") << QList<int> {1, 21, 47, 48} << QStringLiteral("Gn,Ps,Mt-Mc");
    // The brackets build the 47-entry list first; without them 73 would be streamed into the row
    // as a column of its own.
    QTest::newRow("OT and a book") << QStringLiteral("OT,Apc") << (range(1, 46) << 73) << QStringLiteral("OT,Apc");
    QTest::newRow("one-book range") << QStringLiteral("Jo-Jo") << QList<int> {50} << QStringLiteral("Jo");
}

void TestSearchScope::parse()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, books);
    QFETCH(QString, written);

    QString error;
    const SearchScope scope = SearchScope::parse(text, &error);
    // Checked before the books, so a text refused by mistake fails with its message and not with a
    // bare list difference.
    QCOMPARE(error, QString());
    QCOMPARE(booksOf(scope), books);
    QCOMPARE(scope.text(), written);
    // The written form may differ from the typed one ("Jo-Jo" becomes "Jo") but must parse to an
    // equal scope.
    QVERIFY(SearchScope::parse(scope.text()) == scope);
}

void TestSearchScope::refused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");

    QTest::newRow("unknown book") << QStringLiteral("Mt,Xy") << QStringLiteral("unknown book \"Xy\"");
    QTest::newRow("case matters") << QStringLiteral("mt") << QStringLiteral("unknown book \"mt\"");
    QTest::newRow("unknown end of a range") << QStringLiteral("Mt-Zz") << QStringLiteral("unknown book \"Zz\"");
    // Mt is book 47 and Jo is 50. A backward range is refused, not swapped.
    QTest::newRow("reversed range") << QStringLiteral("Jo-Mt")
                                    << QStringLiteral("the range \"Jo-Mt\" is reversed (Jo comes after Mt)");
    QTest::newRow("half a range") << QStringLiteral("Mt-") << QStringLiteral("the range \"Mt-\" lacks a book");
    // A comma with nothing after it is an error, although a wholly empty text means the whole
    // Bible.
    QTest::newRow("empty part") << QStringLiteral("Mt,") << QStringLiteral("the scope \"Mt,\" has an empty part");
}

void TestSearchScope::refused()
{
    QFETCH(QString, text);
    QFETCH(QString, error);

    QString got;
    const SearchScope scope = SearchScope::parse(text, &got);
    QCOMPARE(got, error);
    // A refusal shows in both results, the message and an empty scope, even when an earlier part
    // such as the "Mt" of "Mt,Xy" was valid.
    QVERIFY(scope.isEmpty());
}

void TestSearchScope::engineLimit()
{
    QCOMPARE(SearchScope().engineLimitArguments(), QStringList());
    // The limits are compared as strings with names like "text/047-001.001". "text/047" sorts
    // before all names of book 47, while the upper limit needs "-999.999", because "text/073"
    // alone would sort before the verses of book 73.
    QCOMPARE(SearchScope::parse(QStringLiteral("NT")).engineLimitArguments(),
        (QStringList {QStringLiteral("-L"), QStringLiteral("swishdocpath"), QStringLiteral("text/047"),
            QStringLiteral("text/073-999.999")}));
    // One limit per property: a scope with gaps spans from its first to its last book.
    QCOMPARE(SearchScope::parse(QStringLiteral("Ps,Mt")).engineLimitArguments(),
        (QStringList {QStringLiteral("-L"), QStringLiteral("swishdocpath"), QStringLiteral("text/021"),
            QStringLiteral("text/047-999.999")}));
    // Books 21 and 47 leave 22 to 46 inside the engine's limits, so its hits still have to be
    // sifted. 47 to 50 has no gap and needs no sifting.
    QVERIFY(SearchScope::parse(QStringLiteral("Ps,Mt")).needsFiltering());
    QVERIFY(!SearchScope::parse(QStringLiteral("Mt-Jo")).needsFiltering());
}

void TestSearchScope::scopedSearch_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("scope");
    // A book of the scope may be left out of this list only if it has no hit for the query, as
    // with most books of "Lv-Jo".
    QTest::addColumn<QStringList>("abbrevs"); // the books of the scope, by hand

    const QString ordo = QStringLiteral("ordo");
    const QString et = QStringLiteral("et or multitudo");
    QTest::newRow("ordo in OT") << ordo << false << QStringLiteral("OT")
                                << QStringList {QStringLiteral("Gn"), QStringLiteral("Ex"), QStringLiteral("Lv"),
                                       QStringLiteral("1Rg")};
    QTest::newRow("ordo in NT") << ordo << false << QStringLiteral("NT")
                                << QStringList {QStringLiteral("Mt"), QStringLiteral("Jo")};
    QTest::newRow("ordo in Gn") << ordo << false << QStringLiteral("Gn") << QStringList {QStringLiteral("Gn")};
    QTest::newRow("ordo in Gn, Mt") << ordo << false << QStringLiteral("Gn,Mt")
                                    << QStringList {QStringLiteral("Gn"), QStringLiteral("Mt")};
    QTest::newRow("et in Ex-Lv") << et << false << QStringLiteral("Ex-Lv")
                                 << QStringList {QStringLiteral("Ex"), QStringLiteral("Lv")};
    // Two gaps: the engine's limits run from Gn to Jo and let in Ex, Lv and Mt, which the search
    // must drop itself.
    QTest::newRow("et in Gn, 1Rg, Jo") << et << false << QStringLiteral("Gn,1Rg,Jo")
                                       << QStringList {
                                              QStringLiteral("Gn"), QStringLiteral("1Rg"), QStringLiteral("Jo")};
    QTest::newRow("et in Lv-Jo") << et << false << QStringLiteral("Lv-Jo")
                                 << QStringList {QStringLiteral("Lv"), QStringLiteral("1Rg"), QStringLiteral("Mt"),
                                        QStringLiteral("Jo")};
    QTest::newRow("English the in Gn, Jo") << QStringLiteral("the") << true << QStringLiteral("Gn,Jo")
                                           << QStringList {QStringLiteral("Gn"), QStringLiteral("Jo")};
}

void TestSearchScope::scopedSearch()
{
    QFETCH(QString, query);
    QFETCH(bool, english);
    QFETCH(QString, scope);
    QFETCH(QStringList, abbrevs);

    const SearchLanguage language = english ? SearchLanguage::English : SearchLanguage::Latin;
    const QStringList all = search(query, language);
    // These three checks keep the comparison meaningful: the scope must leave some hits and remove
    // some, or a scope without effect could pass.
    QVERIFY(all.size() > 3);
    QStringList expected;
    for (const QString &item : all) {
        // The part before the first space is the abbreviation, "Gn" in "Gn 1:6". Hits keep their
        // order, so the scoped search must return the same order too.
        if (abbrevs.contains(item.section(QLatin1Char(' '), 0, 0)))
            expected << item;
    }
    QVERIFY(!expected.isEmpty());
    QVERIFY(expected.size() < all.size());
    QCOMPARE(search(query, language, SearchScope::parse(scope)), expected);
}

void TestSearchScope::countsPerBook_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("scope");
    QTest::newRow("ordo") << QStringLiteral("ordo") << QString();
    QTest::newRow("et or multitudo") << QStringLiteral("et or multitudo") << QString();
    QTest::newRow("et or multitudo in Gn, Jo") << QStringLiteral("et or multitudo") << QStringLiteral("Gn,Jo");
}

void TestSearchScope::countsPerBook()
{
    QFETCH(QString, query);
    QFETCH(QString, scope);

    const QStringList items = search(query, SearchLanguage::Latin, SearchScope::parse(scope));
    QVERIFY(!items.isEmpty());
    // Book numbers index the array directly: 1 to 73 need 74 slots, and slot 0 belongs to no book.
    std::array<int, 74> byHand {};
    for (const QString &item : items)
        ++byHand[size_t(ResolveBook(item.left(item.indexOf(QLatin1Char(' ')))))];
    const BookCounts counts = countByBook(items);
    QCOMPARE(counts.total, int(items.size()));
    for (int b = 1; b <= kBookCount; ++b)
        QCOMPARE(counts.perBook[size_t(b)], byHand[size_t(b)]);
    QCOMPARE(counts.perBook[0], 0);
}

void TestSearchScope::doubleQuotes_data()
{
    QTest::addColumn<QString>("quoted");
    QTest::addColumn<QString>("apostrophes");
    QTest::addColumn<bool>("english");
    QTest::newRow("English phrase") << QStringLiteral("\"good shepherd\"") << QStringLiteral("'good shepherd'") << true;
    QTest::newRow("phrase and a word") << QStringLiteral("\"the flock\" and shepherd")
                                       << QStringLiteral("'the flock' and shepherd") << true;
    QTest::newRow("Latin phrase") << QStringLiteral("\"ecce homo\"") << QStringLiteral("'ecce homo'") << false;
}

void TestSearchScope::doubleQuotes()
{
    QFETCH(QString, quoted);
    QFETCH(QString, apostrophes);
    QFETCH(bool, english);
    const SearchLanguage language = english ? SearchLanguage::English : SearchLanguage::Latin;
    const QStringList hits = search(apostrophes, language);
    // Two searches without hits would also compare equal, so the phrase has to be found first.
    QVERIFY(!hits.isEmpty());
    QCOMPARE(search(quoted, language), hits);
}

// Quoted words are a phrase: in another order they are not found.
void TestSearchScope::phraseOrderInDoubleQuotes()
{
    // The unquoted search proves that both words stand in one verse, so the empty result below
    // comes from their order.
    QCOMPARE(search(QStringLiteral("shepherd good"), SearchLanguage::English), QStringList {QStringLiteral("Gn 1:6")});
    QCOMPARE(search(QStringLiteral("\"shepherd good\""), SearchLanguage::English), QStringList());
}

void TestSearchScope::emptyScopeIsNotSearched()
{
    SearchRun run(m_dir.path());
    // A last book below the first makes a scope with no book, unlike the default scope, which has
    // no limit. The run must report Failed, not NoResults.
    run.setScope(SearchScope::ofBooks(0, -1));
    const SearchOutcome outcome = run.run(QStringLiteral("ordo"), SearchLanguage::Latin);
    QCOMPARE(outcome.status, SearchOutcome::Status::Failed);
    QVERIFY2(outcome.message.contains(QLatin1String("holds no book")), qPrintable(outcome.message));
}

// Runs without a GUI application. The .moc file has to be included below because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestSearchScope)
#include "tst_searchscope.moc"
