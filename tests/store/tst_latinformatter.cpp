#include "store/LatinFormatter.h"

#include <QTest>

class TestLatinFormatter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatLatin_data();
    void formatLatin();
    void styleOverloadPassesEveryOption();
};

void TestLatinFormatter::formatLatin_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("Paragraphs");
    QTest::addColumn<bool>("Poetry");
    QTest::addColumn<bool>("IJ");
    QTest::addColumn<bool>("UV");
    QTest::addColumn<bool>("AE");
    QTest::addColumn<QString>("expected");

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
    const QString text = QStringLiteral("1 j v U \u00e6/ x\\\r\n2 y");
    for (int bits = 0; bits < 32; ++bits) {
        const LatinStyle style {bool(bits & 1), bool(bits & 2), bool(bits & 4), bool(bits & 8), bool(bits & 16)};
        QCOMPARE(
            FormatLatin(text, style), FormatLatin(text, style.Paragraphs, style.Poetry, style.IJ, style.UV, style.AE));
    }
    const LatinStyle defaults;
    QCOMPARE(FormatLatin(text, defaults), QStringLiteral("1 j v U \u00e6 x\r\n2 y"));
}

QTEST_GUILESS_MAIN(TestLatinFormatter)
#include "tst_latinformatter.moc"
