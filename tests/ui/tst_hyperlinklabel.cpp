#include "DialogRecorder.h"
#include "ui/HyperlinkLabel.h"

#include <QTest>

class TestHyperlinkLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The openers set below capture locals of their test by reference and must not outlive it.
    void cleanup() { HyperlinkLabel::setOpener({}); }

    void opensByClickAndKey_data()
    {
        QTest::addColumn<int>("key"); // 0: a click
        QTest::newRow("click") << 0;
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }

    void opensByClickAndKey()
    {
        QFETCH(int, key);
        DialogRecorder dialogs;
        QList<QUrl> opened;
        HyperlinkLabel::setOpener([&](const QUrl &url) {
            opened << url;
            return true;
        });
        const QUrl target(QStringLiteral("https://example.org/page"));
        HyperlinkLabel link(QStringLiteral("<b>caption</b>"), target);
        if (key == 0)
            QTest::mouseClick(&link, Qt::LeftButton);
        else
            QTest::keyClick(&link, Qt::Key(key));
        // Comparing the whole list also shows that one click or key opens the page once.
        QCOMPARE(opened, QList<QUrl> {target});
        // Plain text keeps the tags in the caption as visible characters.
        QCOMPARE(link.textFormat(), Qt::PlainText);
        QVERIFY(dialogs.shown.isEmpty());
    }

    void aRightClickOpensNothing()
    {
        int calls = 0;
        // Counts the call and reports success, as the count is above 0 from the first call on.
        HyperlinkLabel::setOpener([&](const QUrl &) { return ++calls > 0; });
        HyperlinkLabel link(QStringLiteral("caption"), QUrl(QStringLiteral("https://example.org/")));
        QTest::mouseClick(&link, Qt::RightButton);
        QCOMPARE(calls, 0);
    }

    void aLinkThatCannotBeOpenedSaysSo()
    {
        DialogRecorder dialogs;
        HyperlinkLabel::setOpener([](const QUrl &) { return false; });
        HyperlinkLabel link(QStringLiteral("caption"), QUrl(QStringLiteral("https://example.org/page")));
        QVERIFY(!link.open());
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Quillmere"));
        QCOMPARE(dialogs.shown[0].text,
            QStringLiteral("https://example.org/page could not be opened: no program on this computer opened it. You "
                           "can open it yourself."));
        QCOMPARE(dialogs.shown[0].icon, Dialogs::Icon::Warning);
    }
};

QTEST_MAIN(TestHyperlinkLabel)
#include "tst_hyperlinklabel.moc"
