/*
 * Checks how parseWordAnswer() turns the dictionary program's printed text into entries with
 * forms, headwords, meanings and lemmas. recorded() reads stored answers from ANSWERS_DIR, so the
 * program need not be installed, while describedCodes() and unreadable() put short answers
 * together in the code. An answer is either read as a whole or rejected as a whole, with the kind
 * Unreadable, an error text and no lemmas.
 */
#include "words/WordAnswer.h"

#include <QFile>
#include <QTest>

// Reading the Latin engine's answers, recorded from whitakers-words.
class TestWordAnswer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recorded_data();
    void recorded();
    void describedCodes_data();
    void describedCodes();
    void unreadable_data();
    void unreadable();
    void meaningsKeepTheirArrow();
    void shortForm();
};

namespace {

// Latin-1 turns each byte into one character, so decoding cannot fail. A missing file ends the
// whole program, because an empty text could pass for an answer of the kind Empty.
QString recordedAnswer(const QString &word)
{
    QFile file(QStringLiteral(ANSWERS_DIR "/") + word + QStringLiteral(".txt"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing recorded answer %s", qPrintable(word));
    return QString::fromLatin1(file.readAll());
}

} // namespace

void TestWordAnswer::recorded_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("lemmas");
    // -1 stands for an answer without entries; recorded() stops there and ignores the remaining
    // columns.
    QTest::addColumn<int>("forms"); // of the first entry
    QTest::addColumn<QString>("headword"); // of the first entry with one
    QTest::addColumn<QString>("meaning"); // the first entry's first meaning begins so

    const int known = int(WordAnswer::Kind::Known);
    QTest::newRow("verb") << QStringLiteral("dixit") << known << QStringList {QStringLiteral("dico")} << 1
                          << QStringLiteral("dico, dicere, dixi, dictus") << QStringLiteral("say, declare");
    QTest::newRow("noun, two cases") << QStringLiteral("lux") << known << QStringList {QStringLiteral("lux")} << 2
                                     << QStringLiteral("lux, lucis") << QStringLiteral("light, daylight");
    // The lemmas are expected in this order, as QCOMPARE on lists is strict; headword and meaning
    // belong to the first, lucus.
    QTest::newRow("three lemmas") << QStringLiteral(
        "luce") << known << QStringList {QStringLiteral("lucus"), QStringLiteral("luceo"), QStringLiteral("lux")}
                                  << 1 << QStringLiteral("lucus, luci") << QStringLiteral("grove");
    // A lemma is in lower case, here lucas, while the headword keeps its capital.
    QTest::newRow("proper name beside lux")
        << QStringLiteral("lucis") << known
        << QStringList {QStringLiteral("lucas"), QStringLiteral("lucus"), QStringLiteral("lux")} << 3
        << QStringLiteral("Lucas, Lucae") << QStringLiteral("Luke");
    QTest::newRow("unknown") << QStringLiteral("xyzzq") << int(WordAnswer::Kind::Unknown) << QStringList() << -1
                             << QString() << QString();
    // Empty is a kind of its own, apart from Unknown: the engine said nothing, not that it lacks
    // the word.
    QTest::newRow("single letter, no answer")
        << QStringLiteral("a") << int(WordAnswer::Kind::Empty) << QStringList() << -1 << QString() << QString();
    // The first meaning is that of the ending -que, which adds no lemma of its own. Lemmas are
    // normalized, so virum is listed as uirum, while the headword keeps its v.
    QTest::newRow("tackon") << QStringLiteral("virumque") << known
                            << QStringList {QStringLiteral("uirum"), QStringLiteral("uir"), QStringLiteral("uis")} << 1
                            << QStringLiteral("virum, viri") << QStringLiteral("-que = and");
    QTest::newRow("supine between entry and meanings")
        << QStringLiteral("commissum") << known << QStringList {QStringLiteral("commissum"), QStringLiteral("committo")}
        << 3 << QStringLiteral("commissum, commissi") << QStringLiteral("undertaking");
    // No entry has a headword here, yet the word still gets a lemma, quae itself.
    QTest::newRow("irregular word without headword")
        << QStringLiteral("quae") << known << QStringList {QStringLiteral("quae")} << 4 << QString()
        << QStringLiteral("who; that");
    // The engine stops a long answer with a MORE prompt. The loop at the end of recorded() makes
    // sure the prompt has not slipped into a meaning.
    QTest::newRow("answer with a MORE pause")
        << QStringLiteral("cito") << known
        << QStringList {QStringLiteral("cieo"), QStringLiteral("cio"), QStringLiteral("cito"), QStringLiteral("citus")}
        << 4 << QStringLiteral("cieo, ciere, civi, citus") << QStringLiteral("move, set in motion");
}

void TestWordAnswer::recorded()
{
    QFETCH(QString, word);
    QFETCH(int, kind);
    QFETCH(QStringList, lemmas);
    QFETCH(int, forms);
    QFETCH(QString, headword);
    QFETCH(QString, meaning);

    const WordAnswer answer = parseWordAnswer(recordedAnswer(word));
    // Compared first, so that a rejected answer shows the parser's own message rather than a
    // difference in kind.
    QCOMPARE(answer.error, QString());
    QCOMPARE(int(answer.kind), kind);
    QCOMPARE(answer.lemmas(), lemmas);
    if (forms < 0) {
        QVERIFY(answer.entries.isEmpty());
        return;
    }
    QCOMPARE(answer.entries.first().forms.size(), forms);
    // Stays empty when no entry has a headword, which is what the quae row expects.
    QString firstHeadword;
    for (const WordEntry &entry : answer.entries) {
        if (!entry.headword.isEmpty()) {
            firstHeadword = entry.headword;
            break;
        }
    }
    QCOMPARE(firstHeadword, headword);
    // value(0) gives an empty string for an entry without meanings, so the check fails with a
    // message instead of reading past the end of the list.
    QVERIFY2(answer.entries.first().meanings.value(0).startsWith(meaning),
        qPrintable(answer.entries.first().meanings.value(0)));
    for (const WordEntry &entry : answer.entries) {
        for (const QString &line : entry.meanings)
            QVERIFY2(!line.contains(QLatin1String("MORE")) && !line.endsWith(QLatin1Char('\r')), qPrintable(line));
    }
}

void TestWordAnswer::describedCodes_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("described");

    // The first number is the conjugation, here 3, and the "3 S" at the end gives person and
    // number. The second number, 1, does not appear in the description.
    QTest::newRow("verb") << QStringLiteral("dix.it               V      3 1 PERF ACTIVE  IND 3 S    ")
                          << QStringLiteral("V 3rd conj. perfect active indicative, 3rd person singular");
    // The same first number is read by part of speech: "3" is a declension for N and a conjugation
    // for V.
    QTest::newRow("noun") << QStringLiteral("caritat.em           N      3 1 ACC S F                 ")
                          << QStringLiteral("N 3rd decl. accusative singular feminine");
    QTest::newRow("participle") << QStringLiteral("abiect.a             VPAR   3 1 ACC P N PERF PASSIVE PPL")
                                << QStringLiteral("VPAR 3rd conj. accusative plural neuter perfect passive participle");
    // The column for the voice is blank, so the description names no voice and goes from tense to
    // mood.
    QTest::newRow("deponent subjunctive") << QStringLiteral("abut.amur            V      3 1 PRES         SUB 1 P    ")
                                          << QStringLiteral("V 3rd conj. present subjunctive, 1st person plural");
    // The word after the codes is the age of the form and goes into brackets at the end.
    QTest::newRow("with its age") << QStringLiteral(
        "luc.e                N      3 1 DAT S F                   Early   ")
                                  << QStringLiteral("N 3rd decl. dative singular feminine (Early)");
    QTest::newRow("adverb") << QStringLiteral("cito                 ADV    POS                         ")
                            << QStringLiteral("ADV positive");
    // A part of speech with no codes after it is described by its name alone.
    QTest::newRow("tackon") << QStringLiteral("que                  TACKON                             ")
                            << QStringLiteral("TACKON");
}

void TestWordAnswer::describedCodes()
{
    QFETCH(QString, line);
    QFETCH(QString, described);
    // A form line alone would be rejected, as the row "forms cut off" shows, so each line gets the
    // same dictionary line and meaning. They have no bearing on the description, even where the
    // form is a verb.
    const WordAnswer answer = parseWordAnswer(line + QStringLiteral("\nlux, lucis  N (3rd) F   [XXXAX]  \nlight;\n"));
    QCOMPARE(answer.error, QString());
    QCOMPARE(answer.entries.first().forms.first().described(), described);
}

void TestWordAnswer::unreadable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");

    // One code that is not known rejects the whole answer, although the dictionary line below it
    // is well formed.
    QTest::newRow("unknown code") << QStringLiteral(
        "dix.it               V      3 1 PERF ACTIVE  XYZ 3 S\ndico, dicere  V (3rd)   [XXXAO]\nsay;\n")
                                  << QStringLiteral("unknown code \"XYZ\"");
    QTest::newRow("line of another version")
        << QStringLiteral("Please register this copy of WORDS\ndico, dicere  V (3rd)   [XXXAO]\nsay;\n")
        << QStringLiteral("unexpected line \"Please register");
    // UNKNOWN has to be the end of the matter; an analysis after it contradicts it.
    QTest::newRow("analysis after UNKNOWN")
        << QStringLiteral("xyzzq  ==== UNKNOWN\ndix.it               V      3 1 PERF ACTIVE  IND 3 S\n")
        << QStringLiteral("follows UNKNOWN");
    QTest::newRow("forms cut off") << QStringLiteral("dix.it               V      3 1 PERF ACTIVE  IND 3 S\n")
                                   << QStringLiteral("forms without a dictionary line");
}

void TestWordAnswer::unreadable()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    const WordAnswer answer = parseWordAnswer(text);
    QCOMPARE(int(answer.kind), int(WordAnswer::Kind::Unreadable));
    // The rows give only a part of each message, so the wording around it is free to change.
    QVERIFY2(answer.error.contains(error), qPrintable(answer.error));
    // Nothing half read may get out: the first row has a readable headword, dico, and must still
    // yield no lemma.
    QVERIFY(answer.lemmas().isEmpty());
}

void TestWordAnswer::meaningsKeepTheirArrow()
{
    const WordAnswer answer = parseWordAnswer(recordedAnswer(QStringLiteral("lux")));
    QCOMPARE(answer.entries.size(), 1);
    // The arrow is part of the meaning here, so the parser may not take it for the engine's prompt
    // and cut the line.
    QVERIFY(answer.entries.first().meanings.first().endsWith(QLatin1String("[prima luce => at daybreak];")));
}

void TestWordAnswer::shortForm()
{
    const WordAnswer answer = parseWordAnswer(recordedAnswer(QStringLiteral("dixit")));
    // Headword and meaning are joined by " - " into one line, without the form analysis.
    QCOMPARE(answer.entries.first().shortForm(), QStringLiteral("dico, dicere, dixi, dictus - say, declare, state"));
}

QTEST_GUILESS_MAIN(TestWordAnswer)
#include "tst_wordanswer.moc"
