/*
 * Checks two steps that feed each other: highlightTerms turns a query into lists of folded words,
 * and findTerms looks for those lists in a text and returns spans. QTest runs terms and find once
 * for each row of their _data tables. The first compares the terms alone, while the second runs
 * both steps and compares the pieces of text that the spans cut out, so a fault in either step
 * fails it. A last slot compares the bare start and length numbers.
 */
#include "search/SearchHighlight.h"

#include <QTest>

// addColumn and QFETCH find a column's type through Qt's meta-type system, and this makes the enum
// known there.
Q_DECLARE_METATYPE(SearchLanguage)

// Which words of a query are marked, and where they are found in a text.
class TestSearchHighlight : public QObject
{
    Q_OBJECT

private:
    // Terms written as their words joined by spaces.
    static QStringList written(const QList<HighlightTerm> &terms)
    {
        // Joining with spaces keeps a phrase distinct from separate words: 'ecce homo' in quotes
        // gives one entry, without quotes it gives two.
        QStringList out;
        for (const HighlightTerm &term : terms)
            out << term.join(QLatin1Char(' '));
        return out;
    }

private Q_SLOTS:
    void terms_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<SearchLanguage>("language");
        QTest::addColumn<QStringList>("expected");

        const SearchLanguage latin = SearchLanguage::Latin;
        const SearchLanguage english = SearchLanguage::English;
        // Latin terms are expected in lower case with j as i and v as u, the form in which a text
        // is compared with them. English terms keep both letters.
        QTest::newRow("Latin: j and v as i and u") << "Justitia vivit" << latin << QStringList {"iustitia", "uiuit"};
        QTest::newRow("Latin: ligatures and diaeresis")
            << "c\u00e6lum \u0152conomus a\u00ebr" << latin << QStringList {"caelum", "oeconomus", "aer"};
        QTest::newRow("Latin: other accents folded") << "D\u00f3mine" << latin << QStringList {"domine"};
        QTest::newRow("English: only case and accents")
            << "Vivit JESUS caf\u00e9" << english << QStringList {"vivit", "jesus", "cafe"};
        QTest::newRow("phrase") << "'Ecce homo'" << latin << QStringList {"ecce homo"};
        QTest::newRow("operator words inside a phrase")
            << "'this and that'" << english << QStringList {"this and that"};
        // Quotes take away the operator's meaning, so 'not' comes back as a word, while the bare
        // not in the last row gives nothing.
        QTest::newRow("one-word phrase is a word") << "'not'" << english << QStringList {"not"};
        QTest::newRow("trailing wildcard") << "pastor*" << latin << QStringList {"pastor*"};
        QTest::newRow("wildcard in a phrase") << "'bonus past*'" << latin << QStringList {"bonus past*"};
        QTest::newRow("one-letter wildcard") << "gr?x" << latin << QStringList {"gr?x"};
        QTest::newRow("a wildcard alone is no word") << "* ?" << latin << QStringList {};
        // The number joined to near belongs to the operator, so near3 must not turn up as a term.
        QTest::newRow("operators in any case") << "grex AND pastor Or agnus near3 lupus NEAR canis" << latin
                                               << QStringList {"grex", "pastor", "agnus", "lupus", "canis"};
        // A not drops just the one word, phrase or group that follows it: pastor goes, agnus
        // stays.
        QTest::newRow("not: a word") << "grex not pastor agnus" << latin << QStringList {"grex", "agnus"};
        QTest::newRow("not: a phrase") << "grex NOT 'bonus pastor'" << latin << QStringList {"grex"};
        QTest::newRow("not: a group") << "not (grex or pastor) agnus" << latin << QStringList {"agnus"};
        // Skipping has to count the parentheses. If it stopped at the first closing one, after
        // agnus, aries would wrongly become a term.
        QTest::newRow("not: a nested group")
            << "lupus not (grex (ovis or agnus) aries) canis" << latin << QStringList {"lupus", "canis"};
        QTest::newRow("not inside a group") << "(grex not agnus) pastor" << latin << QStringList {"grex", "pastor"};
        QTest::newRow("parentheses around words") << "((grex)or(agnus))" << latin << QStringList {"grex", "agnus"};
        QTest::newRow("a word split by the engine") << "Bar-Jona" << latin << QStringList {"bar", "iona"};
        // The name before an equals sign is dropped whether or not blanks surround the sign, and
        // the value after it is kept.
        QTest::newRow("metanames are no words") << "swishdefault=grex swishdefault = (agnus) meta= lupus" << latin
                                                << QStringList {"grex", "agnus", "lupus"};
        // Duplicates are recognised after folding, and a one-word phrase counts as the same term
        // as the plain word, so four spellings leave one.
        QTest::newRow("each term once") << "grex Grex 'grex' GREX" << latin << QStringList {"grex"};
        QTest::newRow("operators only") << "and or not" << latin << QStringList {};
    }

    void terms()
    {
        QFETCH(QString, query);
        QFETCH(SearchLanguage, language);
        QFETCH(QStringList, expected);
        // The lists are compared in order, so the terms must come in the order in which the query
        // names them.
        QCOMPARE(written(highlightTerms(query, language)), expected);
    }

    void find_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<SearchLanguage>("language");
        QTest::addColumn<QStringList>("marked");

        const SearchLanguage latin = SearchLanguage::Latin;
        const SearchLanguage english = SearchLanguage::English;
        QTest::newRow("j in the text") << "1 Justitia et pax"
                                       << "iustitia" << latin << QStringList {"Justitia"};
        QTest::newRow("v in the text, capitals") << "2 VIVIT Dominus"
                                                 << "uiuit" << latin << QStringList {"VIVIT"};
        QTest::newRow("i in the text, j in the query") << "1 Iustitia"
                                                       << "Justitia" << latin << QStringList {"Iustitia"};
        QTest::newRow("ligature in the text") << "1 c\u00e6lum et terram"
                                              << "caelum" << latin << QStringList {"c\u00e6lum"};
        QTest::newRow("ligature in the query") << "1 caelum et terram"
                                               << "c\u00e6lum" << latin << QStringList {"caelum"};
        QTest::newRow("diaeresis in the text") << "3 a\u00ebr"
                                               << "aer" << latin << QStringList {"a\u00ebr"};
        QTest::newRow("whole words only") << "5 gregis grex agrex"
                                          << "grex" << latin << QStringList {"grex"};
        QTest::newRow("prefix") << "7 Pastores et pastor, non pastum"
                                << "pastor*" << latin << QStringList {"Pastores", "pastor"};
        // The question mark stands for exactly one letter: gruex has two between gr and x and
        // stays unmarked.
        QTest::newRow("one letter") << "8 grex grix gruex"
                                    << "gr?x" << latin << QStringList {"grex", "grix"};
        // The span runs from the first word's start to the last word's end, so it includes the
        // line break but not the full stop.
        QTest::newRow("phrase across a line end") << "1 Et dixit: Ecce\nhomo."
                                                  << "'ecce homo'" << latin << QStringList {"Ecce\nhomo"};
        // The number 2 counts as a word between ecce and homo and breaks the phrase, and the words
        // after it stand in the wrong order.
        QTest::newRow("phrase needs its words in a row") << "1 ecce 2 homo, homo ecce"
                                                         << "'ecce homo'" << latin << QStringList {};
        // Pastor is matched by the wildcard and again by the phrase; the two matches must merge
        // into one span.
        QTest::newRow("terms overlapping") << "6 Pastor bonus"
                                           << "pastor* 'pastor bonus'" << latin << QStringList {"Pastor bonus"};
        QTest::newRow("not left unmarked") << "8 Grex et pastor"
                                           << "grex not pastor" << latin << QStringList {"Grex"};
        QTest::newRow("English keeps j and v") << "2 Jesus liveth, Iesus"
                                               << "iesus" << english << QStringList {"Iesus"};
        QTest::newRow("English folds accents") << "4 a na\u00efve man"
                                               << "naive" << english << QStringList {"na\u00efve"};
        QTest::newRow("no terms") << "1 grex"
                                  << "not grex" << latin << QStringList {};
    }

    void find()
    {
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(SearchLanguage, language);
        QFETCH(QStringList, marked);
        QStringList found;
        // Both calls get the same language, because the terms and the text only match when they
        // are folded alike.
        for (const TextSpan &span : findTerms(text, highlightTerms(query, language), language))
            found << text.mid(span.start, span.length);
        QCOMPARE(found, marked);
    }

    // Characters that fold to two (æ) or to none must not shift the marks.
    void spansAreInTheTextsOwnPositions()
    {
        // The first word fills positions 0 to 6, the dash stands at 8, the second word fills 10 to
        // 14 and the third starts at 16. Counted in folded text, where each ligature is two
        // letters, the third would start later. The query names the words in reverse, so the spans
        // must also come in text order.
        const QString text = QStringLiteral("\u00c6gyptus \u2014 c\u00e6lum \u00e6ternum");
        const QList<TextSpan> spans = findTerms(
            text, highlightTerms(QStringLiteral("aeternum Aegyptus"), SearchLanguage::Latin), SearchLanguage::Latin);
        QCOMPARE(spans, (QList<TextSpan> {{0, 7}, {16, 7}}));
    }
};

QTEST_APPLESS_MAIN(TestSearchHighlight)
#include "tst_searchhighlight.moc"
