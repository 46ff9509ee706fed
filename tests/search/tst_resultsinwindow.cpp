/*
 * Runs real searches in a shown reading window and checks what the reader then sees: marked words
 * in the panes, tool tips, the hit counts and the text of a dragged entry. A typical test calls
 * start, search and follow in that order, then reads the result back through found, toolTipOf or
 * results(). The texts and indexes are built once in initTestCase and shared through m_data, while
 * settings are made anew before each test function and data row. The index test works in a
 * directory of its own, because it ages and replaces an index file.
 */
#include "SearchFixture.h"
#include "SearchInWindow.h"

#include "lists/ReferenceList.h"
#include "reader/FrmMain.h"
#include "reader/PaneMarks.h"
#include "search/SearchFrame.h"
#include "settings/SettingsStore.h"
#include "store/Book.h"
#include "store/Catalogue.h"
#include "ui/PlainText.h"

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

// Search results in the reading window, with the real engine: the words
// found marked after following a result, the verse of an entry as its tool
// tip, the hits per testament.
class TestResultsInWindow : public SearchInWindow
{
    Q_OBJECT

private Q_SLOTS:
    // An index built beside the open window (by the command, which renames
    // the new index over the old one): the notice that it is old goes.
    void indexBuiltBesideTheWindow()
    {
        DataDirFixture dir;
        SearchTexts::writeAndIndex(dir);
        QFile index(dir.filePath(QStringLiteral("l.idx")));
        QVERIFY(index.open(QIODevice::ReadWrite));
        // The index must look older than a text it was built from, or the window would open
        // without the notice. With Gn.lat written at 12:00:00 the index gets 11:59:00. QFile can
        // set a file time only while the file is open.
        QVERIFY(index.setFileTime(QFileInfo(dir.filePath(QStringLiteral("text/Gn.lat"))).lastModified().addSecs(-60),
            QFileDevice::FileModificationTime));
        index.close();
        frmMain &window = startShown(dir.path());
        auto *label = window.findChild<QLabel *>(QStringLiteral("lblIndexes"));
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), QStringLiteral("Index is old"));

        // The copy is a new file with a fresh time, so the index that ends up under the old name
        // is newer than the text. The old file has to be removed first, since QFile::rename does
        // not replace an existing file.
        QVERIFY(QFile::copy(dir.filePath(QStringLiteral("l.idx")), dir.filePath(QStringLiteral("l.idx.new"))));
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("l.idx"))));
        QVERIFY(QFile::rename(dir.filePath(QStringLiteral("l.idx.new")), dir.filePath(QStringLiteral("l.idx"))));
        // Nothing in the window is clicked here: the window has to notice the new file by itself
        // while the event loop runs, within ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!label->isVisible(), 10000);
        window.close();
    }

    void initTestCase()
    {
        // makeData has to come first, since the next line already uses m_data.
        makeData();
        SearchTexts::writeAndIndex(*m_data);
    }

    void init() { makeSettings(); }

    void cleanup()
    {
        // A tool tip belongs to the application and not to one window, so it is hidden here before
        // the next test asks for one.
        QToolTip::hideText();
        closeWindow();
        // Checked after the window has closed, so a dialog raised by closing it fails the test as
        // well.
        QVERIFY(m_dialogs->shown.isEmpty());
        m_dialogs.reset();
    }

    void followingAResultMarksTheQueryWords_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("marked");

        // The expected words stand in text order and not in query order: the verse reads
        // "Jerusalem vivit, et Jesu gloria", so vivit comes first though iesu is typed first.
        QTest::newRow("i and u find j and v") << "iesu uiuit" << false << "Gn 1:2" << QStringList {"vivit", "Jesu"};
        QTest::newRow("j and v find j and v") << "Jesu vivit" << false << "Gn 1:2" << QStringList {"vivit", "Jesu"};
        // Two typed letters, a and e, match the single character of the text, and the mark covers
        // the word as it is written there.
        QTest::newRow("ligature spelt out") << "caelum" << false << "Gn 1:1" << QStringList {"c\u00e6lum"};
        QTest::newRow("phrase") << "'ecce homo'" << false << "Jo 1:1" << QStringList {"Ecce homo"};
        QTest::newRow("wildcard, in the whole chapter")
            << "pastor*" << false << "Gn 1:7" << QStringList {"Pastor", "pastores", "pastor"};
        // The same chapter also holds pastor, as the wildcard row shows, so marking the excluded
        // word would make this list longer.
        QTest::newRow("not left unmarked") << "grex not pastor" << false << "Gn 1:5" << QStringList {"Grex", "Grex"};
        QTest::newRow("English") << "shepherd*" << true << "Gn 1:8"
                                 << QStringList {"shepherd", "shepherds", "shepherd"};
    }

    void followingAResultMarksTheQueryWords()
    {
        QFETCH(QString, query);
        QFETCH(bool, english);
        QFETCH(QString, entry);
        QFETCH(QStringList, marked);
        start();
        // Book 2 is not one the rows lead to, so a result that failed to move the reader would
        // show in the verse or in the marks.
        m_window->ShowVerse(2, 1, 1); // elsewhere first
        search(query, english);
        follow(entry);
        // The part after the colon is the verse: "Gn 1:2" gives "2".
        QCOMPARE(child<QComboBox>("cmbVerse")->currentText(), entry.section(QLatin1Char(':'), 1));
        QPlainTextEdit *searched = child<QPlainTextEdit>(english ? "txtEnglish" : "txtLatin");
        QPlainTextEdit *other = child<QPlainTextEdit>(english ? "txtLatin" : "txtEnglish");
        QCOMPARE(found(searched), marked);
        // Only the pane of the searched language is marked, even where the other one shows the
        // same verses.
        QCOMPARE(found(other), QStringList());
    }

    // A number searched for is marked in a verse's words, never as a verse's number.
    void verseNumbersAreNoFoundWords()
    {
        start();
        search(QStringLiteral("1 quingenti"));
        QCOMPARE(results()->entries(), QStringList {"Lv 1:1"});
        follow(QStringLiteral("Lv 1:1"));
        const QStringList marked = found(child<QPlainTextEdit>("txtLatin"));
        QCOMPARE(marked.count(QStringLiteral("1")), 1); // "Multitudo quingenti 1."
        QCOMPARE(marked.count(QStringLiteral("quingenti")), 500);
    }

    // The words stay marked until the next display, whatever starts it.
    void marksLastUntilTheNextDisplay()
    {
        start();
        search(QStringLiteral("grex"));
        follow(QStringLiteral("Gn 1:8"));
        QPlainTextEdit *latin = child<QPlainTextEdit>("txtLatin");
        QCOMPARE(found(latin), (QStringList {"Grex", "Grex"}));

        // Typing a new query or zooming shows nothing anew: the marks stay.
        frame()->txtSearch()->setText(QStringLiteral("pastor"));
        child<QAction>("actZoomIn")->trigger();
        QCOMPARE(found(latin), (QStringList {"Grex", "Grex"}));

        // Choosing another verse is a new display, and that alone clears the marks, though the
        // chapter with both words is still open.
        child<QComboBox>("cmbVerse")->setCurrentIndex(2);
        QVERIFY(found(latin).isEmpty());

        // Following a history entry marks nothing either.
        follow(QStringLiteral("Gn 1:5"));
        // The marks have to be back before the history step, or finding none after it would prove
        // nothing.
        QCOMPARE(found(latin).size(), 2);
        child<ReferenceList>("lstHistory")->setCurrentRow(1);
        // Emitted by hand, so the test does not depend on the gesture by which the list asks to go
        // to an entry.
        Q_EMIT child<ReferenceList>("lstHistory")->goToRequested(QStringLiteral("Gn 1:3"));
        QVERIFY(found(latin).isEmpty());
    }

    void resultToolTipIsTheVerseReadWhenShown_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("IJ");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("tip");

        QTest::newRow("Latin, another book") << "ordo" << false << "True"
                                             << "Mt 1:1"
                                             << "Ordo, ordo, ordo generationis.";
        QTest::newRow("English") << "order" << true << "True"
                                 << "Mt 1:1"
                                 << "The order, the order of the generation.";
        QTest::newRow("Latin as the pane spells it") << "iesu" << false << "False"
                                                     << "Gn 1:2"
                                                     << "Ierusalem vivit, et Iesu gloria in \u00e6ternum.";
    }

    void resultToolTipIsTheVerseReadWhenShown()
    {
        QFETCH(QString, query);
        QFETCH(bool, english);
        QFETCH(QString, IJ);
        QFETCH(QString, entry);
        QFETCH(QString, tip);
        start(QStringLiteral("IJ"), IJ);
        search(query, english);
        // Book 47 is Mt. For "Mt 1:1" it must go from unread to read when the tip is asked for;
        // for "Gn 1:2" it must stay unread, as that tip has no need of it.
        const bool otherBook = !entry.startsWith(QLatin1String("Gn "));
        // Listing reads no book; the tool tip reads the one it needs.
        QCOMPARE(m_window->catalogue().book(47).AllRead(), false);
        QTRY_COMPARE(toolTipOf(entry), plainToolTip(tip));
        QCOMPARE(m_window->catalogue().book(47).AllRead(), otherBook);
    }

    // Beside the entries no verse shows, only what the list is for.
    void noVerseToolTipBesideTheEntries()
    {
        start();
        search(QStringLiteral("'ecce homo'"));
        // A single hit leaves free space below it in the list, which the last check needs.
        QCOMPARE(results()->count(), 1);
        const QRect entry = entryRect(QStringLiteral("Jo 1:1"));
        const QString verse = toolTipAt(entry.center());
        QVERIFY(!verse.isEmpty());
        // If both tips were alike, the comparison at the end could not tell an entry from the
        // space beside it.
        QVERIFY(verse != results()->toolTip());
        QVERIFY(entry.bottom() + 5 < results()->viewport()->height());
        QCOMPARE(toolTipAt(QPoint(entry.center().x(), entry.bottom() + 5)), results()->toolTip());
    }

    void hitsPerTestamentBesideTheCaption()
    {
        start();
        QVERIFY(frame()->toolTip().isEmpty());
        search(QStringLiteral("ordo"));
        QCOMPARE(frame()->title(), QStringLiteral("Search (5)"));
        // The five hits are Gn 2:9, Gn 2:10, Gn 10:1 and 1Rg 1:1 in the Old Testament and Mt 1:1
        // in the New. Verses are counted, not words: Mt 1:1 has ordo three times and counts once.
        QCOMPARE(frame()->toolTip(), QStringLiteral("Old Testament: 4\nNew Testament: 1"));
        search(QStringLiteral("nusquam"));
        QCOMPARE(frame()->title(), QStringLiteral("Search (0)"));
        QCOMPARE(frame()->toolTip(), QStringLiteral("Old Testament: 0\nNew Testament: 0"));
    }

    void resultDragCarriesTheBareReference()
    {
        start();
        search(QStringLiteral("ordo"));
        // Showing the tip makes the list deal with the verse's text, which must not find its way
        // into the dragged data.
        QVERIFY(!toolTipOf(QStringLiteral("Mt 1:1")).isEmpty());
        follow(QStringLiteral("Mt 1:1"));
        QCOMPARE(results()->selectedEntry(), QStringLiteral("Mt 1:1"));
        // The caller owns the data, which is why it is held in a unique_ptr.
        const std::unique_ptr<QMimeData> data(results()->dragData());
        QCOMPARE(data->text(), QStringLiteral("Mt 1:1"));
        QCOMPARE(data->formats(), QStringList {"text/plain"});
    }
};

// The Q_OBJECT class is defined in this source, so its moc output has to be included after it.
QTEST_MAIN(TestResultsInWindow)
#include "tst_resultsinwindow.moc"
