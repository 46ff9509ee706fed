/*
 * Passes typed text through plainToolTip() and reads the result back as Qt would display it. The
 * tip has to be recognised as rich text, yet its markup must be escaped so that the reader's own
 * characters reappear.
 */
#include "ui/PlainText.h"

#include <QTest>
#include <QTextDocument>

// What the reader typed comes back from a tool tip exactly as typed.
class TestPlainText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toolTipShowsMarkupLiterally_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("bold tag") << QStringLiteral("<b>x</b>") << QStringLiteral("<b>x</b>");
        QTest::newRow("image") << QStringLiteral("<img src=\"/etc/passwd\">")
                               << QStringLiteral("<img src=\"/etc/passwd\">");
        QTest::newRow("entity") << QStringLiteral("&amp; &lt;") << QStringLiteral("&amp; &lt;");
        // The Windows line ending must come out as one line break, not two.
        QTest::newRow("two lines") << QStringLiteral("first\r\nsecond") << QStringLiteral("first\nsecond");
        QTest::newRow("spaces kept") << QStringLiteral("a  b") << QStringLiteral("a  b");
    }

    void toolTipShowsMarkupLiterally()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        const QString tip = plainToolTip(typed);
        // Always rich text of our own making, so Qt never guesses.
        QVERIFY(Qt::mightBeRichText(tip));
        QTextDocument document;
        // QTextDocument parses the tip as HTML, so a tag left unescaped would vanish from the
        // plain text.
        document.setHtml(tip);
        QCOMPARE(document.toPlainText(), shown);
    }

    // Markup wrapped around nothing would no longer be an empty string, which is what tells Qt to
    // show no tip.
    void emptyTextGivesNoToolTip() { QVERIFY(plainToolTip(QString()).isEmpty()); }
};

QTEST_MAIN(TestPlainText)
#include "tst_plaintext.moc"
