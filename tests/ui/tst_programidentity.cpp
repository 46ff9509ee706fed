/*
 * Checks the sizes held by the program's icon, then that ProgramIdentity::apply() gives the icon
 * and the desktop file name to the application and that a window made afterwards has the same
 * icon.
 */
#include "ReadingWindowTest.h"
#include "reader/FrmMain.h"
#include "settings/SettingsStore.h"
#include "ui/ProgramIdentity.h"

#include <QApplication>
#include <QTest>

// The windows carry the program's icon and are matched to its launcher.
class TestProgramIdentity : public ReadingWindowTest
{
    Q_OBJECT

private Q_SLOTS:
    void iconInEveryThemeSize()
    {
        const QIcon icon = ProgramIdentity::icon();
        QList<QSize> sizes = icon.availableSizes();
        // The icon promises no order for its sizes, so they are sorted by width before the
        // comparison.
        std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
        QCOMPARE(sizes, (QList<QSize> {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
        for (const QSize &size : sizes)
            QCOMPARE(icon.pixmap(size).size(), size);
    }

    void appliedToTheApplicationAndItsWindows()
    {
        ProgramIdentity::apply();
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.quillmere.Quillmere"));
        QCOMPARE(QApplication::windowIcon().availableSizes().size(), 7);

        makeFixture();
        m_data->writeGeneratedBook(QStringLiteral("Gn"), {1});
        frmMain &window = makeWindow();
        // Equal cache keys mean the same icon data, not merely a similar picture.
        QCOMPARE(window.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
        // The window is made inside the test, with no cleanup() here to remove it.
        discardWindow();
    }
};

QTEST_MAIN(TestProgramIdentity)
#include "tst_programidentity.moc"
