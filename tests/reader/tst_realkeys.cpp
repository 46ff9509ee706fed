// Access keys pressed on a real keyboard of a real desktop: Alt+W presses
// Forward, Alt+B Back, and Alt+F still opens the File menu.
#include "Desktop.h"
#include "ReadingWindowTest.h"
#include "reader/ProgramWindows.h"

#include <QMenu>
#include <QTest>

// Sends keys through the window system instead of posting Qt events, so the shortcuts must get
// past the desktop first. The chapter number shows which button was pressed.
class tst_RealKeys : public ReadingWindowTest
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QUILLMERE_REQUIRE_DESKTOP();
        makeFixture();
        // Three chapters leave room for two steps forward and one back.
        m_data->writeGeneratedBook(QStringLiteral("Gn"), {10, 10, 10});
    }

    void cleanup() { closeWindow(); }

    void accessKeysOfTheReadingWindow()
    {
        startProgram();
        frmMain &main = *m_window;
        // Keys go to whichever window has the focus, so the window must be settled and active
        // before the first press.
        QVERIFY(Desktop::settled(&main));
        main.activateWindow();
        QTRY_VERIFY(main.isActiveWindow());
        QCOMPARE(main.currentChapter(), 1);

        // The pause is part of the same xdotool call, so a press returns 0.3 seconds after its key
        // was sent.
        const auto press = [](const char *keys) {
            return Desktop::xdotool(
                {QStringLiteral("key"), QLatin1String(keys), QStringLiteral("sleep"), QStringLiteral("0.3")});
        };
        QVERIFY(press("alt+w"));
        // The key arrives some time after the call returns, hence the repeated check.
        QTRY_COMPARE(main.currentChapter(), 2);
        QVERIFY(press("alt+w"));
        QTRY_COMPARE(main.currentChapter(), 3);
        QVERIFY(press("alt+b"));
        QTRY_COMPARE(main.currentChapter(), 2);

        auto *file = main.findChild<QMenu *>(QStringLiteral("mnuFile"));
        QVERIFY(file);
        QVERIFY(press("alt+f"));
        QTRY_VERIFY(file->isVisible());
        QVERIFY(press("Escape"));
        QTRY_VERIFY(!file->isVisible());
        // Opening and leaving the menu must not have turned a chapter.
        QCOMPARE(main.currentChapter(), 2);
        main.close();
    }
};

QTEST_MAIN(tst_RealKeys)
#include "tst_realkeys.moc"
