/*
 * Checks how a typed query grows into one that also asks for lemmas, each written as a token of
 * "zzl" and the lemma. One small table, filled by hand in initTestCase(), serves all the tests, so
 * neither an index nor the dictionary program is needed. expansion() compares the query text and
 * markedForms() the list of forms returned with it. spellingFallback() covers words the table
 * lacks, with a lambda answering in place of the dictionary.
 */
#include "words/FormsQuery.h"
#include "words/FormsTable.h"

#include <QTest>

// Expanding an "All forms" query over a small forms table.
class TestFormsQuery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void expansion_data();
    void expansion();
    void markedForms();
    void spellingFallback_data();
    void spellingFallback();

private:
    FormsTable m_table;
};

void TestFormsQuery::initTestCase()
{
    const auto add
        = [this](const char *form, const QStringList &lemmas) { m_table.insert(QString::fromLatin1(form), lemmas); };
    // One of the two lemmas equals the form itself. The row "a headword means itself" rests on
    // this: only zzlcaritas is asked for, and careo is left out.
    add("caritas", {QStringLiteral("careo"), QStringLiteral("caritas")});
    add("careo", {QStringLiteral("careo")});
    add("caritatem", {QStringLiteral("caritas")});
    add("lux", {QStringLiteral("lux")});
    // None of the three lemmas is luce itself, so a query for luce has to ask for all of them.
    add("luce", {QStringLiteral("lucus"), QStringLiteral("luceo"), QStringLiteral("lux")});
    add("lucas", {QStringLiteral("lucas")});
    add("deus", {QStringLiteral("deus")});
    add("caelum", {QStringLiteral("caelum")});
    add("iustitia", {QStringLiteral("iustitia")});
    // Held with an empty list: the form was analysed but has no lemma, so a query leaves it as
    // typed, without brackets.
    add("aaron", {});
}

void TestFormsQuery::expansion_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expanded");

    QTest::newRow("word") << QStringLiteral("deus") << QStringLiteral("(deus or zzldeus)");
    QTest::newRow("a headword means itself") << QStringLiteral("caritas") << QStringLiteral("(caritas or zzlcaritas)");
    QTest::newRow("a form gives its lemmas")
        << QStringLiteral("luce") << QStringLiteral("(luce or zzllucus or zzlluceo or zzllux)");
    QTest::newRow("a form gives its lemma")
        << QStringLiteral("caritatem") << QStringLiteral("(caritatem or zzlcaritas)");
    QTest::newRow("and") << QStringLiteral("caritas and deus")
                         << QStringLiteral("(caritas or zzlcaritas) and (deus or zzldeus)");
    // The operator is recognized in capitals and handed on in the case it was typed in.
    QTest::newRow("or") << QStringLiteral("lux OR deus") << QStringLiteral("(lux or zzllux) OR (deus or zzldeus)");
    // Words after "not" stay as typed, since a lemma token there would exclude verses with other
    // forms the user did not name.
    QTest::newRow("word after not") << QStringLiteral("caritas not deus")
                                    << QStringLiteral("(caritas or zzlcaritas) not deus");
    // "not" shields the whole bracketed group, and widening starts again after it: the first deus
    // stays bare, the second gets its token.
    QTest::newRow("group after not") << QStringLiteral("lux not (deus or caritas) and deus")
                                     << QStringLiteral("(lux or zzllux) not (deus or caritas) and (deus or zzldeus)");
    // A quoted phrase asks for exact words in a row and stays untouched, while the word after it
    // is widened even without an operator between them.
    QTest::newRow("phrase") << QStringLiteral("'deus caritas' lux") << QStringLiteral("'deus caritas' (lux or zzllux)");
    QTest::newRow("group") << QStringLiteral("(lux or deus)")
                           << QStringLiteral("((lux or zzllux) or (deus or zzldeus))");
    QTest::newRow("unknown to the dictionary") << QStringLiteral("aaron") << QStringLiteral("aaron");
    QTest::newRow("wildcard") << QStringLiteral("carit*") << QStringLiteral("carit*");
    // The typed spelling stays in the first alternative. Only the lookup folds J to i and ignores
    // case, which leads to iustitia.
    QTest::newRow("j and upper case") << QStringLiteral("Justitia") << QStringLiteral("(Justitia or zzliustitia)");
}

void TestFormsQuery::expansion()
{
    QFETCH(QString, typed);
    QFETCH(QString, expanded);
    QCOMPARE(expandFormsQuery(typed, m_table).query, expanded);
}

void TestFormsQuery::markedForms()
{
    // lux's forms, not those of Lucas or of the grove beside it.
    QStringList forms = expandFormsQuery(QStringLiteral("lux"), m_table).forms;
    // The order of the forms is no part of the check. luce belongs here because lux is one of its
    // three lemmas.
    forms.sort();
    QCOMPARE(forms, (QStringList {QStringLiteral("luce"), QStringLiteral("lux")}));
}

void TestFormsQuery::spellingFallback_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("engineLemmas"); // what the dictionary says of a form the texts lack
    QTest::addColumn<QStringList>("lemmas");

    // The dictionary answers coelum, a lemma the table does not have, so the spelling is varied
    // until caelum is met.
    QTest::newRow("oe for ae") << QStringLiteral("coelum") << QStringList {QStringLiteral("coelum")}
                               << QStringList {QStringLiteral("caelum")};
    QTest::newRow("unknown spelling") << QStringLiteral("celum") << QStringList()
                                      << QStringList {QStringLiteral("caelum")};
    // caritate is not in the table, but the lemma the dictionary gives is, so it is taken without
    // varying the spelling.
    QTest::newRow("dictionary lemma in the texts")
        << QStringLiteral("caritate") << QStringList {QStringLiteral("caritas")}
        << QStringList {QStringLiteral("caritas")};
    QTest::newRow("nothing like it") << QStringLiteral("xyzzq") << QStringList() << QStringList();
}

void TestFormsQuery::spellingFallback()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, engineLemmas);
    QFETCH(QStringList, lemmas);
    int asked = 0;
    // Gives the row's answer whatever it is asked, and counts the calls.
    const LemmaLookup lookup = [&](const QString &) {
        ++asked;
        return engineLemmas;
    };
    QCOMPARE(textLemmasOf(typed, m_table, lookup), lemmas);
    // One question per word, even when the dictionary knows nothing and spellings have to be
    // tried.
    QCOMPARE(asked, 1);
}

QTEST_GUILESS_MAIN(TestFormsQuery)
#include "tst_formsquery.moc"
