/*
 * Checks that control characters in a text come back as a visible \x code with two upper-case hex
 * digits, while other characters, tab and line feed pass through unchanged. A table of inputs and
 * expected results feeds one comparing function.
 */
#include "cli/TerminalText.h"

#include <QTest>

class TestTerminalText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void escapes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // The backslash isn't doubled, so escaped text can't be told apart from text that already
        // held such a code.
        QTest::newRow("plain text stays") << QStringLiteral("In principio c\u00e6lum \u20ac \\ end")
                                          << QStringLiteral("In principio c\u00e6lum \u20ac \\ end");
        QTest::newRow("tab and line feed stay") << QStringLiteral("a\tb\nc") << QStringLiteral("a\tb\nc");
        QTest::newRow("colour sequence") << QStringLiteral("\x1b[31mred\x1b[0m")
                                         << QStringLiteral("\\x1B[31mred\\x1B[0m");
        QTest::newRow("carriage return") << QStringLiteral("over\rwrite") << QStringLiteral("over\\x0Dwrite");
        // The length 5 is given because the NUL at index 1 would otherwise end the string after
        // "a".
        QTest::newRow("NUL, bell, backspace")
            << QString::fromUtf16(u"a\u0000b\u0007\u0008", 5) << QStringLiteral("a\\x00b\\x07\\x08");
        QTest::newRow("DEL") << QStringLiteral("\x7f") << QStringLiteral("\\x7F");
        // The C1 range runs from 0x80 to 0x9F; the next row starts at 0xA0, the first code after
        // it.
        QTest::newRow("C1 CSI and NEL") << QStringLiteral("\u009b2J\u0085") << QStringLiteral("\\x9B2J\\x85");
        QTest::newRow("just past C1 stays") << QStringLiteral("\u00a0\u00ff") << QStringLiteral("\u00a0\u00ff");
    }

    void escapes()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(escapeControlCharacters(text), shown);
    }
};

QTEST_GUILESS_MAIN(TestTerminalText)
#include "tst_terminaltext.moc"
