/*
 * Follows Latin text on its way to lemma tokens: split into normalized forms, analysed by the
 * engine, kept in a tab-separated table and written out as tokens for a verse. Several tests run
 * two ways side by side and demand equal answers: a table searched in place and one put in order,
 * LatinVerseForms and latinFormsOf(), crLfLines() and a plain split. The last ones ask WordEngine
 * directly and cover reuse of its process, refused words and a missing program. Each test builds
 * its own tables, directories and engines, so they share no state.
 */
#include "Fixture.h"

#include "words/FormsTable.h"
#include "words/LatinVerseForms.h"
#include "words/LemmaTokens.h"
#include "words/WordEngine.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The forms table, analysed by the real whitakers-words.
class TestFormsTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formsOfAText();
    void onlyNewFormsAreAnalysed();
    void savedAndLoaded();
    void tableEditedByHand();
    void tableSearchedInPlace_data();
    void tableSearchedInPlace();
    void lemmaTokens();
    void verseFormsAsSplitBefore_data();
    void verseFormsAsSplitBefore();
    void linesAsSplitBefore_data();
    void linesAsSplitBefore();
    void engineProcessAnswersInTurn();
    void onlyWordsReachTheEngine_data();
    void onlyWordsReachTheEngine();
    void missingEngine();
};

// In the second text "Éli" gives only "li", because the accented capital is not folded and parts
// the word, while the ë of "Israël" becomes e. The Kelvin sign, which looks like a K, folds to k
// and gives "kalendae".
void TestFormsTable::formsOfAText()
{
    // The ligature becomes two letters and J becomes i. The digit and the punctuation yield no
    // form.
    QCOMPARE(latinFormsOf(QStringLiteral("Et tenebr\u00e6 eam non comprehenderunt./ Joannes, 3")),
        (QStringList {QStringLiteral("et"), QStringLiteral("tenebrae"), QStringLiteral("eam"), QStringLiteral("non"),
            QStringLiteral("comprehenderunt"), QStringLiteral("ioannes")}));
    // Every letter the normalization rewrites, in both cases; a letter
    // outside a to z parts words.
    QCOMPARE(
        latinFormsOf(QStringLiteral("JVDÆA \u0152CONOMVS c\u00e6l\u0153 Isra\u00ebl vivit \u00c9li \u212Aalendae")),
        (QStringList {QStringLiteral("iudaea"), QStringLiteral("oeconomus"), QStringLiteral("caeloe"),
            QStringLiteral("israel"), QStringLiteral("uiuit"), QStringLiteral("li"), QStringLiteral("kalendae")}));
}

void TestFormsTable::onlyNewFormsAreAnalysed()
{
    FormsTable table;
    int analysed = 0;
    int unreadable = 0;
    QString warning;
    QString error;
    QVERIFY2(addMissingForms(table, {QStringLiteral("dixit"), QStringLiteral("lux"), QStringLiteral("aaron")}, 2,
                 &analysed, &unreadable, &warning, &error),
        qPrintable(error));
    // aaron counts as analysed although the dictionary has no lemma for it; unreadable stays 0.
    QCOMPARE(analysed, 3);
    QCOMPARE(unreadable, 0);
    QCOMPARE(table.lemmas(QStringLiteral("dixit")), QStringList {QStringLiteral("dico")});
    // Kept with an empty list, which is how the table tells "asked, no lemma" from "never asked".
    QVERIFY(table.holds(QStringLiteral("aaron")));
    QVERIFY(table.lemmas(QStringLiteral("aaron")).isEmpty());

    // After a text update only the new form is asked.
    QVERIFY(addMissingForms(table, {QStringLiteral("dixit"), QStringLiteral("lux"), QStringLiteral("caritatem")}, 2,
        &analysed, &unreadable, &warning, &error));
    // The count is set anew on each call: it is 1, not 3 + 1. The table itself grows from 3 forms
    // to 4.
    QCOMPARE(analysed, 1);
    QCOMPARE(table.lemmas(QStringLiteral("caritatem")), QStringList {QStringLiteral("caritas")});
    QCOMPARE(table.size(), 4);
}

void TestFormsTable::savedAndLoaded()
{
    QTemporaryDir dir;
    FormsTable table;
    table.insert(QStringLiteral("luce"), {QStringLiteral("lucus"), QStringLiteral("lux")});
    table.insert(QStringLiteral("aaron"), {});
    const QString path = dir.filePath(FormsTable::fileName());
    QString error;
    QVERIFY2(table.save(path, &error), qPrintable(error));
    FormsTable loaded;
    QVERIFY(loaded.load(path, &error));
    QCOMPARE(loaded.size(), 2);
    QCOMPARE(loaded.lemmas(QStringLiteral("luce")), (QStringList {QStringLiteral("lucus"), QStringLiteral("lux")}));
    // A form without lemmas must survive saving, or a later addMissingForms() would ask for it
    // again.
    QVERIFY(loaded.holds(QStringLiteral("aaron")));
    QCOMPARE(loaded.formsOf(QStringLiteral("lux")), QStringList {QStringLiteral("luce")});

    // Forms added after the load, one of them again, are saved with the rest.
    loaded.insert(QStringLiteral("lux"), {QStringLiteral("lux")});
    loaded.insert(QStringLiteral("aaron"), {QStringLiteral("aaron")});
    QCOMPARE(loaded.size(), 3);
    QCOMPARE(loaded.formsOf(QStringLiteral("lux")), (QStringList {QStringLiteral("luce"), QStringLiteral("lux")}));
    QVERIFY(loaded.save(path, &error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The saved layout: one line per form in ascending order, a tab, then the lemmas parted by
    // spaces. aaron appears once, with its new lemma.
    QCOMPARE(file.readAll(), QByteArray("aaron\taaron\nluce\tlucus lux\nlux\tlux\n"));

    // save() does not create missing directories; it returns false and names the path in the
    // error.
    QVERIFY(!table.save(dir.filePath(QStringLiteral("no/such/dir/lemmas.tsv")), &error));
    QVERIFY2(error.contains(QLatin1String("no/such/dir")), qPrintable(error));
}

void TestFormsTable::tableEditedByHand()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(FormsTable::fileName());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Three of these lines count. The CR before the line end is dropped, the line without a tab
    // and the empty line are skipped, and aaron is held with no lemma. The forms are also out of
    // order, which the default load has to cope with.
    file.write("lux\tlux\r\nbroken line\ncaritatem\tcaritas\n\naaron\t\n");
    // Closed before loading, so that the buffered bytes have reached the file.
    file.close();
    FormsTable table;
    QString error;
    QVERIFY(table.load(path, &error));
    QCOMPARE(table.size(), 3);
    QCOMPARE(table.lemmas(QStringLiteral("lux")), QStringList {QStringLiteral("lux")});
    QCOMPARE(table.lemmas(QStringLiteral("caritatem")), QStringList {QStringLiteral("caritas")});
    QVERIFY(table.holds(QStringLiteral("aaron")));
    QVERIFY(!table.holds(QStringLiteral("broken")));
}

void TestFormsTable::tableSearchedInPlace_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("lemmas"); // "-" when the table lacks the form
    // An empty column means held without lemmas, unlike "-", which means not held.
    QTest::newRow("first") << QStringLiteral("a") << QString();
    QTest::newRow("a prefix of the next") << QStringLiteral("ab") << QStringLiteral("abba");
    QTest::newRow("before the first") << QStringLiteral("0") << QStringLiteral("-");
    QTest::newRow("between") << QStringLiteral("lucas") << QStringLiteral("-");
    // Begins with the table's last form, so a comparison that stopped at the length of the stored
    // form would wrongly find it.
    QTest::newRow("longer than a line's") << QStringLiteral("luxx") << QStringLiteral("-");
    QTest::newRow("two lemmas") << QStringLiteral("luce") << QStringLiteral("lucus lux");
    QTest::newRow("middle") << QStringLiteral("lucem") << QStringLiteral("lux");
    QTest::newRow("last, no line end") << QStringLiteral("lux") << QStringLiteral("lux");
    QTest::newRow("after the last") << QStringLiteral("zzz") << QStringLiteral("-");
}

// Searched in place, a table as the program writes it answers as one put in order.
void TestFormsTable::tableSearchedInPlace()
{
    QFETCH(QString, form);
    QFETCH(QString, lemmas);
    QTemporaryDir dir;
    const QString path = dir.filePath(FormsTable::fileName());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The forms ascend, which a search in place depends on, and the last line has no line end, so
    // its lemma has to stop at the end of the file.
    file.write("a\t\nab\tabba\ncaritatem\tcaritas\nluce\tlucus lux\nlucem\tlux\nlucis\tlux\nlux\tlux");
    file.close();
    FormsTable inPlace;
    FormsTable checked;
    QString error;
    // AsWritten takes the order of the file as given, while the plain load below puts the lines in
    // order itself. On a file that is already sorted both must answer alike.
    QVERIFY(inPlace.load(path, &error, FormsTable::Order::AsWritten));
    QVERIFY(checked.load(path, &error));
    QCOMPARE(inPlace.holds(form), lemmas != QLatin1String("-"));
    QCOMPARE(inPlace.holds(form), checked.holds(form));
    if (lemmas != QLatin1String("-"))
        QCOMPARE(inPlace.lemmas(form).join(QLatin1Char(' ')), lemmas);
    QCOMPARE(inPlace.formsOf(QStringLiteral("lux")), checked.formsOf(QStringLiteral("lux")));
    QCOMPARE(inPlace.size(), 7);
}

void TestFormsTable::lemmaTokens()
{
    FormsTable table;
    table.insert(QStringLiteral("lux"), {QStringLiteral("lux")});
    table.insert(QStringLiteral("luce"), {QStringLiteral("lucus"), QStringLiteral("lux")});
    // Each lemma is written once, at its first appearance: Lux gives zzllux, luce adds only
    // zzllucus because lux is already there, and "in" and Aaron are not in the table.
    QCOMPARE(lemmaTokensOf(table, QStringLiteral("Lux in luce, Aaron")), QStringLiteral("zzllux zzllucus"));
}

void TestFormsTable::verseFormsAsSplitBefore_data()
{
    QTest::addColumn<QString>("verse");
    QTest::newRow("repeated lemmas") << QStringLiteral("Lux in luce, Aaron");
    QTest::newRow("capitals, ligatures, j and v") << QStringLiteral("IN LUCE Jesus vivit c\u00e6lum \u0153 Lux");
    QTest::newRow("Kelvin sign and accents") << QStringLiteral("\u212Aux lux\u00e9luce");
    // No forms at all: append() has to return false and leave the bytes as they were.
    QTest::newRow("no words") << QStringLiteral("12, 13: !");
}

void TestFormsTable::verseFormsAsSplitBefore()
{
    QFETCH(QString, verse);
    FormsTable table;
    table.insert(QStringLiteral("lux"), {QStringLiteral("lux")});
    table.insert(QStringLiteral("luce"), {QStringLiteral("lucus"), QStringLiteral("lux")});
    table.insert(QStringLiteral("in"), {QStringLiteral("in")});
    // The capital in the lemma makes sure that both ways spell its token alike.
    table.insert(QStringLiteral("iesus"), {QStringLiteral("Iesus")});
    LatinVerseForms forms;
    // A verse line as a chapter holds it: number, space, text.
    const LatinVerseForms::Chapter &chapter = forms.chapter(1, 1, QStringLiteral("7 ") + verse);
    QCOMPARE(chapter.lineStarts.size(), size_t(2));
    QStringList split;
    // A chapter holds its forms as numbers; form() turns each back into text.
    for (const int number : chapter.forms)
        split << forms.form(number);
    // Compared with the bare verse, so this also shows that the leading "7 " adds no form. With a
    // single line the chapter's forms are exactly those of the verse.
    QCOMPARE(split, latinFormsOf(verse));
    LemmaTokens tokens(table, forms);
    // Starts with some text to show that append() adds behind what is there and does not overwrite
    // it.
    QByteArray bytes("text ");
    const bool any = tokens.append(chapter.forms.data(), chapter.forms.size(), &bytes);
    const QString expected = lemmaTokensOf(table, verse);
    QCOMPARE(any, !expected.isEmpty());
    QCOMPARE(bytes, "text " + expected.toLatin1());
}

void TestFormsTable::linesAsSplitBefore_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("one line") << QStringLiteral("1 a");
    QTest::newRow("two lines") << QStringLiteral("1 a\r\n2 b");
    QTest::newRow("ends with CR LF") << QStringLiteral("1 a\r\n");
    // Only CR and LF together end a line. This text has two lines, the first keeping its lone CR
    // and LF and one CR of its own before the pair.
    QTest::newRow("lone CR and LF") << QStringLiteral("1 a\rb\nc\r\r\n2\n\r");
    // Empty lines are kept: two line ends make three lines.
    QTest::newRow("empty lines") << QStringLiteral("\r\n\r\n");
}

void TestFormsTable::linesAsSplitBefore()
{
    QFETCH(QString, text);
    QCOMPARE(crLfLines(text), QStringView(text).split(QStringLiteral("\r\n")));
}

void TestFormsTable::engineProcessAnswersInTurn()
{
    // One process for several words, a long answer with its pause among them.
    WordEngine engine;
    QString text;
    QString error;
    // The order matters: an answer left partly unread would show up in the next word's text. The
    // single letter has an empty answer, and lux comes last because the checks after the loop read
    // its text.
    for (const char *word : {"cito", "a", "dixit", "xyzzq", "lux"}) {
        QVERIFY2(engine.answer(QString::fromLatin1(word), &text, &error), qPrintable(error));
        // The engine's prompt must not be left in the answer. The line end in the pattern keeps it
        // apart from an arrow inside a meaning, such as "=> at daybreak".
        QVERIFY2(!text.contains(QLatin1String("=>\n")), qPrintable(text));
    }
    QVERIFY(text.contains(QLatin1String("lux, lucis")));
    QVERIFY(text.contains(QLatin1String("[prima luce => at daybreak]")));
}

void TestFormsTable::onlyWordsReachTheEngine_data()
{
    QTest::addColumn<QString>("word");
    QTest::newRow("empty line, which ends the engine") << QString();
    QTest::newRow("file command") << QStringLiteral("@/etc/passwd");
    QTest::newRow("parameter command") << QStringLiteral("#");
    QTest::newRow("two words") << QStringLiteral("dixit deus");
    // answer() does not fold ligatures itself, so callers have to pass a form that is already
    // normalized.
    QTest::newRow("not ASCII") << QStringLiteral("c\u00e6lum");
}

void TestFormsTable::onlyWordsReachTheEngine()
{
    QFETCH(QString, word);
    WordEngine engine;
    // With no such program to start, the message about letters proves that the word is refused
    // before any process is started.
    engine.setProgram(QStringLiteral("/nonexistent/whitakers-words"));
    QString text;
    QString error;
    QVERIFY(!engine.answer(word, &text, &error));
    QCOMPARE(error, QStringLiteral("Only a word of the letters a to z can be looked up."));
}

void TestFormsTable::missingEngine()
{
    WordEngine engine;
    engine.setProgram(QStringLiteral("/nonexistent/whitakers-words"));
    QString text;
    QString error;
    // A valid word this time, so the failure can only come from starting the program.
    QVERIFY(!engine.answer(QStringLiteral("dixit"), &text, &error));
    QCOMPARE(error, WordEngine::missingMessage());
    QVERIFY(error.contains(QLatin1String("install the package whitakers-words")));
    // The next word starts the engine again.
    engine.setProgram(QStringLiteral("whitakers-words"));
    QVERIFY2(engine.answer(QStringLiteral("dixit"), &text, &error), qPrintable(error));
    QVERIFY(text.contains(QLatin1String("dico, dicere")));
}

QTEST_GUILESS_MAIN(TestFormsTable)
#include "tst_formstable.moc"
