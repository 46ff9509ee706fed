/*
 * Builds the program's windows and dialogs and asks captions::clippedCaptions which texts do not
 * fit their controls; an empty list is a pass. The tests on the main window go through start(),
 * which writes a book and the options before the window is made, while the bookmarks and reference
 * dialogs are built directly. Qt Test runs the slots in the order they are declared, and that
 * order matters here: a font loaded by DesignFont::ensureTahoma stays in the process, so the test
 * of the fallback font has to come first. init() and cleanup() give each test a new fixture and
 * close its window.
 */
#include "ClippedCaptions.h"
#include "DialogRecorder.h"
#include "Fixture.h"
#include "ReadingWindowTest.h"
#include "bookmarks/FrmBookmarks.h"
#include "bookmarks/FrmLookup.h"
#include "help/FrmHelp1.h"
#include "options/FrmOptions.h"
#include "reader/FrmGoTo.h"
#include "reader/FrmMain.h"
#include "settings/SettingsStore.h"
#include "ui/DesignFont.h"

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMap>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

// The designed windows drawn in the designed font: every caption fits its
// control.
class TestCaptions : public ReadingWindowTest
{
    Q_OBJECT

private:
    // A window on Genesis with the given options in its settings store.
    frmMain &start(const QMap<QString, QString> &options = {})
    {
        // The book and the options have to be in place before the base class makes the window.
        m_data->writeGeneratedBook(QStringLiteral("Gn"), {3});
        setOptions(options);
        return ReadingWindowTest::start();
    }

private Q_SLOTS:
    void init() { makeFixture(); }
    void cleanup() { closeWindow(); }

    // Before Tahoma is loaded into this process: with no Tahoma and none to
    // load, the windows take the desktop's font.
    void desktopFontWithoutTahoma()
    {
        // With Tahoma installed the fallback cannot be seen, so only this test is skipped and the
        // later ones still run.
        if (QFontDatabase::hasFamily(QStringLiteral("Tahoma")))
            QSKIP("this system has a Tahoma of its own");
        // The explicit list replaces the default search places with one path that does not exist,
        // so the load has to report failure.
        QVERIFY(!DesignFont::ensureTahoma({QStringLiteral("/nonexistent/tahoma.ttf")}));
        QCOMPARE(DesignFont::family(), QApplication::font().family());
        QCOMPARE(start().font().family(), QApplication::font().family());
        // Only the family falls back. The designed size of 8.25 points is kept, and as it is
        // fractional it has to be read with pointSizeF().
        QCOMPARE(m_window->font().pointSizeF(), 8.25);
        QCOMPARE(frmBookmarks(m_data->path()).font().family(), QApplication::font().family());
        QCOMPARE(frmLookup().font().family(), QApplication::font().family());
    }

    void wineTahomaLoaded()
    {
        QVERIFY2(DesignFont::ensureTahoma(), "no Tahoma: install fonts-wine (scripts/install-deps.sh)");
        QCOMPARE(DesignFont::family(), QStringLiteral("Tahoma"));
        const QFont bold = DesignFont::font(9.75, true);
        // QFont only repeats the family that was asked for. QFontInfo tells which font was really
        // matched, so a silent substitution fails here.
        QCOMPARE(QFontInfo(bold).family(), QStringLiteral("Tahoma"));
        QVERIFY(QFontInfo(bold).bold());
    }

    void checkerSeesClippedCaptions_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("button") << QStringLiteral("button");
        QTest::newRow("option button") << QStringLiteral("option");
        QTest::newRow("check box") << QStringLiteral("check");
        QTest::newRow("label") << QStringLiteral("label");
        QTest::newRow("frame") << QStringLiteral("frame");
    }

    // The check itself, on one control made too narrow and then wide enough.
    void checkerSeesClippedCaptions()
    {
        QFETCH(QString, kind);
        // The control is a child of this window on the stack and is deleted with it.
        QWidget window;
        QWidget *control = nullptr;
        const QString caption = QStringLiteral("&English caption");
        if (kind == QLatin1String("button"))
            control = new QPushButton(caption, &window);
        else if (kind == QLatin1String("option"))
            control = new QRadioButton(caption, &window);
        else if (kind == QLatin1String("check"))
            control = new QCheckBox(caption, &window);
        else if (kind == QLatin1String("label"))
            control = new QLabel(caption, &window);
        else
            control = new QGroupBox(caption, &window);
        // The checker starts its entry with the object name, which the test compares below.
        control->setObjectName(QStringLiteral("control"));
        // 30 pixels cannot hold the caption in any of the five kinds of control. The height stays
        // at 40 throughout, so width alone decides the result.
        control->setGeometry(0, 0, 30, 40);
        window.show();
        // Exactly one entry means the control was found once and nothing was reported for the
        // window around it.
        QCOMPARE(captions::clippedCaptions(&window).size(), 1);
        QVERIFY(captions::clippedCaptions(&window).first().startsWith(QStringLiteral("control: ")));
        // The same control is widened, not a new one made, so the checker has to measure the
        // present geometry.
        control->setGeometry(0, 0, 400, 40);
        QCOMPARE(captions::clippedCaptions(&window), QStringList());
    }

    void mainWindowCaptionsFit()
    {
        // Asked for again in the tests that need Tahoma, so that one of them can be run alone by
        // name. A repeated call must therefore still return true.
        QVERIFY(DesignFont::ensureTahoma());
        frmMain &w = start();
        QCOMPARE(QFontInfo(w.font()).family(), QStringLiteral("Tahoma"));
        // A twip is 1/1440 inch. At 96 dots per inch that is 15 twips to a pixel, so 9570 by 7290
        // would be 638 by 486 pixels.
        QCOMPARE(w.outerSizeTwips(), QSizeF(9570, 7290));
        const QStringList clipped = captions::clippedCaptions(&w);
        // The joined list is the failure message, so one run names the clipped captions together
        // instead of stopping at the first.
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
    }

    void goToPassageCaptionsFit()
    {
        QVERIFY(DesignFont::ensureTahoma());
        frmMain &w = start();
        // trigger() runs the action's slots before it returns, so the dialog must open without
        // blocking for the lines below to be reached.
        w.findChild<QAction *>(QStringLiteral("mnuGoTo"))->trigger();
        auto *dialog = w.findChild<frmGoTo *>(QStringLiteral("frmGoTo"));
        QVERIFY(dialog && dialog->isVisible());
        const QStringList clipped = captions::clippedCaptions(dialog);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
    }

    void helpWindowCaptionsFit()
    {
        QVERIFY(DesignFont::ensureTahoma());
        frmMain &w = start();
        // The dialog has the main window as parent but lives on the stack. It is destroyed at the
        // end of this test, before cleanup() closes the window, so the parent never deletes it.
        frmHelp1 help(frmHelp1::About, m_data->path(), &w);
        help.show();
        QCOMPARE(QFontInfo(help.font()).family(), QStringLiteral("Tahoma"));
        // A tab widget hides the pages that are not current, so each page is brought to the front
        // before its check. The tab's text in the message tells which page failed.
        for (int tab = 0; tab < help.tabTabs()->count(); ++tab) {
            help.tabTabs()->setCurrentIndex(tab);
            const QStringList clipped = captions::clippedCaptions(&help);
            QVERIFY2(clipped.isEmpty(),
                qPrintable(help.tabTabs()->tabText(tab) + QStringLiteral(": ") + clipped.join(QStringLiteral("; "))));
        }
    }

    void bookmarksWindowCaptionsFit()
    {
        QVERIFY(DesignFont::ensureTahoma());
        // Declared before the window, so the directory outlives it: locals are destroyed in
        // reverse order.
        DataDirFixture data;
        frmBookmarks bookmarks(data.path());
        bookmarks.load();
        bookmarks.show();
        QCOMPARE(QFontInfo(bookmarks.font()).family(), QStringLiteral("Tahoma"));
        const QStringList clipped = captions::clippedCaptions(&bookmarks);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
    }

    void createReferenceDialogCaptionsFit_data()
    {
        QTest::addColumn<bool>("withComment");
        QTest::newRow("reference only") << false;
        QTest::newRow("with comment") << true;
    }

    void createReferenceDialogCaptionsFit()
    {
        QFETCH(bool, withComment);
        QVERIFY(DesignFont::ensureTahoma());
        frmLookup lookup;
        // One book is enough to fill the list, and the callback answers 50 for whatever index it
        // is given.
        lookup.setBooks({QStringLiteral("Gn")}, [](int) { return 50; });
        // The layout is chosen before the dialog is shown, so the check sees the final arrangement
        // for this row.
        lookup.setDialogLayout(withComment ? frmLookup::Layout::WithComment : frmLookup::Layout::ReferenceOnly);
        lookup.show();
        QCOMPARE(QFontInfo(lookup.font()).family(), QStringLiteral("Tahoma"));
        const QStringList clipped = captions::clippedCaptions(&lookup);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
    }

    void optionsDialogCaptionsFit()
    {
        QVERIFY(DesignFont::ensureTahoma());
        frmMain &w = start();
        frmOptions options;
        // The dialog is made without a parent and is given the main window here instead.
        options.setOwner(&w);
        options.show();
        QCOMPARE(QFontInfo(options.font()).family(), QStringLiteral("Tahoma"));
        auto *tabs = options.findChild<QTabWidget *>(QStringLiteral("tabOpts"));
        QVERIFY(tabs);
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            const QStringList clipped = captions::clippedCaptions(&options);
            QVERIFY2(clipped.isEmpty(),
                qPrintable(tabs->tabText(tab) + QStringLiteral(": ") + clipped.join(QStringLiteral("; "))));
        }
    }

    // The design font is the window's; the panes keep the reader's own.
    void panesKeepTheReadersFont()
    {
        QVERIFY(DesignFont::ensureTahoma());
        // The reader's font goes in through the settings store as text, the size included, before
        // the window is built.
        start({{QStringLiteral("FontName"), QStringLiteral("DejaVu Serif")},
            {QStringLiteral("FontSize"), QStringLiteral("14")}});
        for (const char *name : {"txtLatin", "txtEnglish"}) {
            const QFont font = m_window->findChild<QPlainTextEdit *>(QLatin1String(name))->font();
            // family() gives the name that was requested, not the font matched for it, so this
            // comparison does not ask whether DejaVu Serif is installed.
            QCOMPARE(font.family(), QStringLiteral("DejaVu Serif"));
            QCOMPARE(font.pointSize(), 14);
        }
        // The window's own font must not have followed the panes.
        QCOMPARE(m_window->font().family(), QStringLiteral("Tahoma"));
    }
};

QTEST_MAIN(TestCaptions)
#include "tst_captions.moc"
