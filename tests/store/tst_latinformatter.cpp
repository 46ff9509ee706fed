/*
 * Tests the formatting of Latin verse text and the line tables that go with the text of a pane.
 * Tables of examples fix the expected results by hand; formattedInTurn() is a second, slower
 * implementation that makes one replacement after another, and random texts are compared against
 * it in all 32 styles. The order of the changes matters throughout: headings come first, then
 * verse separators, then paragraph and poetry marks, and letters last. A change to the formatting
 * rules therefore has to be made in formattedInTurn() as well.
 */
#include "store/LatinFormatter.h"

#include <QRandomGenerator>
#include <QTest>

class TestLatinFormatter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatLatin_data();
    void formatLatin();
    void styleOverloadPassesEveryOption();
    void agreesWithEachChangeInTurn();
    void paneTextLines_data();
    void paneTextLines();
};

namespace {

// The formatting as a chain of replacements, one change after the other.
QString formattedInTurn(QString text, const LatinStyle &s)
{
    qsizetype open = text.indexOf(QLatin1Char('<'));
    while (open >= 0) {
        const qsizetype close = text.indexOf(QLatin1Char('>'), open + 1);
        // A "<" without a ">" after it ends the search, and it stays in the text with all that
        // follows.
        if (close < 0)
            break;
        // "<Aleph> Beati" becomes "ALEPH. " followed by the space that was there already, hence
        // the two spaces in the expected texts.
        text.replace(open, close - open + 1, text.mid(open + 1, close - open - 1).toUpper() + QStringLiteral(". "));
        // The search goes on from the start of the replaced text, not from its end, so a "<"
        // inside a heading is found next. "<a<b> c>" becomes "A<B.  c>" and then "AB.  C. ". Each
        // round removes one "<", so the loop ends.
        open = text.indexOf(QLatin1Char('<'), open);
    }
    const QString crlf = QStringLiteral("\r\n");
    // Has to come before the "\" is replaced: the line breaks put in for a paragraph would
    // otherwise be turned into spaces too.
    if (s.Paragraphs)
        text.replace(crlf, QStringLiteral(" "));
    text.replace(QLatin1Char('\\'), s.Paragraphs ? crlf + crlf : QString());
    // Poetry marks become line breaks only if both options are on; in the other three cases they
    // are removed.
    for (const QChar mark : {QLatin1Char('['), QLatin1Char(']'), QLatin1Char('/')})
        text.replace(mark, s.Poetry && s.Paragraphs ? crlf : QString());
    // Comes after the headings were put in upper case, so their letters change too: "<jod>" gives
    // "JOD" and then "IOD".
    if (!s.IJ)
        text.replace(QLatin1Char('j'), QLatin1Char('i')).replace(QLatin1Char('J'), QLatin1Char('I'));
    // The two cases go opposite ways: small v becomes u, but capital U becomes V, so "VU" turns
    // into "VV" and "vivus" into "uiuus".
    if (!s.UV)
        text.replace(QLatin1Char('v'), QLatin1Char('u')).replace(QLatin1Char('U'), QLatin1Char('V'));
    // A capital ligature becomes a capital and a small letter, which is right at the start of a
    // word but also shows inside a heading: "<cæli>" gives "CAeLI. ".
    if (!s.AE) {
        text.replace(u'\u00eb', QLatin1Char('e'));
        text.replace(u'\u00e6', QStringLiteral("ae")).replace(u'\u00c6', QStringLiteral("Ae"));
        text.replace(u'\u0153', QStringLiteral("oe")).replace(u'\u0152', QStringLiteral("Oe"));
    }
    return text;
}

// "index@position" of each line.
QString linesOf(const PaneText &pane)
{
    QStringList lines;
    for (const PaneText::Line &line : pane.lines)
        lines << QStringLiteral("%1@%2").arg(line.index).arg(line.position);
    return lines.join(QLatin1Char(' '));
}

} // namespace

// The five flags of a row stand in the order of the columns: Paragraphs, Poetry, IJ, UV, AE. For
// the last three, true keeps the letters as they are and false replaces them.
void TestLatinFormatter::formatLatin_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("Paragraphs");
    QTest::addColumn<bool>("Poetry");
    QTest::addColumn<bool>("IJ");
    QTest::addColumn<bool>("UV");
    QTest::addColumn<bool>("AE");
    QTest::addColumn<QString>("expected");

    // Holds all four marks and two verse separators, so rows that differ only in their flags can
    // be compared with each other.
    const QString marks = QStringLiteral("1 Beati/ immaculati\\\r\n2 in [via] qui\r\n3 ambulant");
    const QString letters = QStringLiteral("1 Jesus jam vivus Unus Vita c\u00e6lum \u00c6 \u0153 \u0152 a\u00ebr");

    // Defaults: only the headings and the marks change.
    QTest::newRow("defaults: heading") << QStringLiteral("1 <Aleph> Beati") << false << true << true << true << true
                                       << QStringLiteral("1 ALEPH.  Beati");
    QTest::newRow("defaults: marks vanish") << marks << false << true << true << true << true
                                            << QStringLiteral("1 Beati immaculati\r\n2 in via qui\r\n3 ambulant");
    QTest::newRow("defaults: letters kept") << letters << false << true << true << true << true << letters;
    QTest::newRow("poetry alone changes nothing") << marks << false << false << true << true << true
                                                  << QStringLiteral("1 Beati immaculati\r\n2 in via qui\r\n3 ambulant");

    // Paragraph layout: the "\" becomes the break after the verse
    // separator has become a space, so the paragraph starts with a space.
    QTest::newRow("paragraphs") << marks << true << false << true << true << true
                                << QStringLiteral("1 Beati immaculati\r\n\r\n 2 in via qui 3 ambulant");
    QTest::newRow("paragraphs and poetry")
        << marks << true << true << true << true << true
        << QStringLiteral("1 Beati\r\n immaculati\r\n\r\n 2 in \r\nvia\r\n qui 3 ambulant");
    QTest::newRow("every poetry mark") << QStringLiteral("a[b]c/d") << true << true << true << true << true
                                       << QStringLiteral("a\r\nb\r\nc\r\nd");

    // Letters.
    QTest::newRow("IJ false") << QStringLiteral("Jesus jam") << false << true << false << true << true
                              << QStringLiteral("Iesus iam");
    QTest::newRow("heading before IJ") << QStringLiteral("1 <jod> Jod") << false << true << false << true << true
                                       << QStringLiteral("1 IOD.  Iod");
    QTest::newRow("UV false") << QStringLiteral("vivus Unus Vita VU") << false << true << true << false << true
                              << QStringLiteral("uiuus Vnus Vita VV");
    QTest::newRow("AE false") << QStringLiteral("c\u00e6lum \u00c6gyptus \u0153 \u0152 a\u00ebr") << false << true
                              << true << true << false << QStringLiteral("caelum Aegyptus oe Oe aer");
    QTest::newRow("heading with ligature, AE false")
        << QStringLiteral("<c\u00e6li>") << false << true << true << true << false << QStringLiteral("CAeLI. ");
    // Brings the steps together: "<vau>" becomes "VAU" and, through the UV step, "VAV"; "/"
    // becomes one line break; "\" becomes two, followed by the space left from the verse
    // separator.
    QTest::newRow("all options on") << QStringLiteral("1 <vau> Jesus/ c\u00e6lum\\\r\n2 Unus aër") << true << true
                                    << false << false << false
                                    << QStringLiteral("1 VAV.  Iesus\r\n caelum\r\n\r\n 2 Vnus aer");

    // Headings that are not well formed.
    QTest::newRow("unclosed heading") << QStringLiteral("1 a <b c") << false << true << true << true << true
                                      << QStringLiteral("1 a <b c");
    QTest::newRow("closed then unclosed")
        << QStringLiteral("<a> x <b") << false << true << true << true << true << QStringLiteral("A.  x <b");
    QTest::newRow("lone close") << QStringLiteral("a > b") << false << true << true << true << true
                                << QStringLiteral("a > b");
    QTest::newRow("empty heading") << QStringLiteral("<>x") << false << true << true << true << true
                                   << QStringLiteral(". x");
    // The first "<" left is always taken, also one from inside a heading.
    QTest::newRow("nested heading") << QStringLiteral("<a<b> c>") << false << true << true << true << true
                                    << QStringLiteral("AB.  C. ");
    QTest::newRow("two headings") << QStringLiteral("<a> <b>") << false << true << true << true << true
                                  << QStringLiteral("A.  B. ");
    QTest::newRow("empty") << QString() << true << true << false << false << false << QString();
}

void TestLatinFormatter::formatLatin()
{
    QFETCH(QString, text);
    QFETCH(bool, Paragraphs);
    QFETCH(bool, Poetry);
    QFETCH(bool, IJ);
    QFETCH(bool, UV);
    QFETCH(bool, AE);
    QFETCH(QString, expected);
    QCOMPARE(FormatLatin(text, Paragraphs, Poetry, IJ, UV, AE), expected);
}

void TestLatinFormatter::styleOverloadPassesEveryOption()
{
    // Each option has something to act on here: j, v and U, the ligature, "/" and "\" with a line
    // break. Two options passed in the wrong order would compile, as they are all bool, but would
    // give a different text in some style.
    const QString text = QStringLiteral("1 j v U \u00e6/ x\\\r\n2 y");
    // The five bits of the counter stand for the five options, so 0 to 31 covers every
    // combination.
    for (int bits = 0; bits < 32; ++bits) {
        const LatinStyle style {bool(bits & 1), bool(bits & 2), bool(bits & 4), bool(bits & 8), bool(bits & 16)};
        QCOMPARE(
            FormatLatin(text, style), FormatLatin(text, style.Paragraphs, style.Poetry, style.IJ, style.UV, style.AE));
    }
    // A style with nothing set keeps the letters, removes the marks and leaves the verses on their
    // own lines.
    const LatinStyle defaults;
    QCOMPARE(FormatLatin(text, defaults), QStringLiteral("1 j v U \u00e6 x\r\n2 y"));
}

// Texts of the characters the formatting changes, at random, formatted in
// one pass and by each change in turn, in every style; the pane text is the
// same formatting.
void TestLatinFormatter::agreesWithEachChangeInTurn()
{
    // Single characters are drawn from this string, so the repeated CR and LF make line breaks
    // likelier, and lone ones turn up as well. The ß becomes "SS" in upper case, so a heading can
    // grow longer when it is formatted.
    const QString alphabet = QStringLiteral("ab jJvUuV\r\n\r\n\r\n\\[]/<>ëæÆœŒß1 2");
    // The fixed seed gives the same texts in each run, so a failure can be repeated.
    QRandomGenerator random(1118);
    for (int round = 0; round < 400; ++round) {
        QString text;
        // The bound is exclusive: lengths run from 0 to 59, and empty texts are included.
        const int length = random.bounded(60);
        for (int i = 0; i < length; ++i)
            text += alphabet[random.bounded(int(alphabet.size()))];
        for (int bits = 0; bits < 32; ++bits) {
            const LatinStyle style {bool(bits & 1), bool(bits & 2), bool(bits & 4), bool(bits & 8), bool(bits & 16)};
            const QString expected = formattedInTurn(text, style);
            // The text is printed percent-encoded, so that line breaks and letters outside ASCII
            // can be read from the log.
            if (FormatLatin(text, style) != expected || latinPaneText(text, style).text != expected)
                QFAIL(qPrintable(
                    QStringLiteral("style %1, text \"%2\"").arg(bits).arg(text.toUtf8().toPercentEncoding())));
        }
    }
}

// Each entry of "lines" is index@position for the start of a verse. The index counts in the
// formatted text, not in the source, and the position counts a CR LF as one. In the first row the
// second verse starts at index 13, after one CR LF, so at position 12; the whole text has 33
// characters and a length of 31.
void TestLatinFormatter::paneTextLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("Paragraphs");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<int>("length");

    const QString verses = QStringLiteral("1 Beati/ qui\\\r\n2 in via\r\n3 ambulant");
    // "1 Beati qui\r\n2 in via\r\n3 ambulant"
    QTest::newRow("a verse a line") << verses << false << false << QStringLiteral("0@0 13@12 23@21") << 31;
    // "1 Beati\r\n qui\r\n\r\n 2 in via 3 ambulant": a CR LF is one character in the pane
    QTest::newRow("paragraphs and poetry") << verses << true << false << QStringLiteral("0@0 18@15 27@24") << 34;
    QTest::newRow("heading") << QStringLiteral("1 <Aleph> Beati\r\n2 <Beth> In") << false << false
                             << QStringLiteral("0@0 17@16") << 27;
    // Only a CR directly before an LF is counted together with it. Of "\r\r\n" the first CR counts
    // by itself, so index 6 becomes position 5.
    QTest::newRow("a lone CR counts as it is")
        << QStringLiteral("1 a\r\r\n2 b") << false << false << QStringLiteral("0@0 6@5") << 8;
    QTest::newRow("one verse") << QStringLiteral("1 a") << false << false << QStringLiteral("0@0") << 3;
    QTest::newRow("empty") << QString() << false << false << QString() << 0;
    QTest::newRow("English") << QStringLiteral("1 In the\r\n2 And\r\n3 But") << false << true
                             << QStringLiteral("0@0 10@9 17@15") << 20;
    QTest::newRow("English, one verse") << QStringLiteral("1 In") << false << true << QStringLiteral("0@0") << 4;
    QTest::newRow("English, empty") << QString() << false << true << QString() << 0;
}

void TestLatinFormatter::paneTextLines()
{
    QFETCH(QString, text);
    QFETCH(bool, Paragraphs);
    QFETCH(bool, english);
    QFETCH(QString, lines);
    QFETCH(int, length);
    // The other options keep their defaults. The row with paragraphs expects a break at the "/",
    // so it relies on Poetry being on by default.
    LatinStyle style;
    style.Paragraphs = Paragraphs;
    const PaneText pane = english ? englishPaneText(text) : latinPaneText(text, style);
    // English text goes into the pane unchanged; only its line table and length are worked out.
    QCOMPARE(pane.text, english ? text : FormatLatin(text, style));
    QCOMPARE(linesOf(pane), lines);
    QCOMPARE(pane.length, length);
}

QTEST_GUILESS_MAIN(TestLatinFormatter)
#include "tst_latinformatter.moc"
