/*
 * Drives searches in the reading window and checks what follows from the result list: the preview
 * of the selected verse with its marked words, and the count of hits per book that can narrow the
 * list. The texts and their index are made once for the class, while settings are made and the
 * window closed around each test. A test starts the window, searches, selects a row by mouse, key
 * or call, and reads back the preview or the rows left visible.
 */
#include "SearchFixture.h"
#include "SearchInWindow.h"

#include "lists/ReferenceList.h"
#include "reader/FrmMain.h"
#include "reader/PaneMarks.h"
#include "search/ByBookView.h"
#include "search/ResultPreview.h"
#include "search/SearchFrame.h"
#include "settings/SettingsStore.h"
#include "store/Book.h"
#include "store/Catalogue.h"
#include "ui/PlainText.h"

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

// The preview of the selected result and the "By book" view, in the
// reading window with the real engine.
class TestPreviewAndByBook : public SearchInWindow
{
    Q_OBJECT

private:
    // Set only by the test that needs texts of its own, so that the shared directory stays as the
    // other tests expect it. It is released after the window that reads it is closed.
    std::unique_ptr<DataDirFixture> m_otherDir;

    // Turns the preview's marks into the words they cover. The spans count from the start of the
    // whole preview text, reference included: in "Gn 1:8  Grex et pastor ejus." the word "pastor"
    // is the span 16, 6.
    static QStringList marked(const ResultPreview *preview)
    {
        QStringList words;
        const QString text = preview->toPlainText();
        for (const TextSpan &span : preview->marks())
            words << text.mid(span.start, span.length);
        return words;
    }

    // Narrowing to a book hides rows and does not remove them, so count() still covers all results
    // and each row has to be asked whether it is hidden.
    QStringList shownEntries()
    {
        QStringList shown;
        for (int row = 0; row < results()->count(); ++row) {
            if (!results()->isRowHidden(row))
                shown << results()->entry(row);
        }
        return shown;
    }

private Q_SLOTS:
    void initTestCase()
    {
        makeData();
        SearchTexts::writeAndIndex(*m_data);
    }
    void init() { makeSettings(); }
    // None of these tests expects a dialog, so one that was recorded fails the test here, after
    // the window is closed.
    void cleanup()
    {
        closeWindow();
        m_otherDir.reset();
        QVERIFY(m_dialogs->shown.isEmpty());
        m_dialogs.reset();
    }

    void preview_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("marks");
        QTest::newRow("Latin word") << QStringLiteral("pastor*") << false << QStringLiteral("Gn 1:8")
                                    << QStringLiteral("Gn 1:8  Grex et pastor ejus.")
                                    << QStringList {QStringLiteral("pastor")};
        // The query has i and u where the verse has J and v, yet both words are found and marked
        // as the verse spells them. The marks come in the order of the verse, not of the query.
        QTest::newRow("Latin spelling") << QStringLiteral("iesu uiuit") << false << QStringLiteral("Gn 1:2")
                                        << QStringLiteral("Gn 1:2  Jerusalem vivit, et Jesu gloria in æternum.")
                                        << QStringList {QStringLiteral("vivit"), QStringLiteral("Jesu")};
        // A phrase gives one mark across both words, not one for each.
        QTest::newRow("English phrase in double quotes")
            << QStringLiteral("\"good shepherd\"") << true << QStringLiteral("Gn 1:6")
            << QStringLiteral("Gn 1:6  The good shepherd giveth his life.")
            << QStringList {QStringLiteral("good shepherd")};
    }

    // Selecting a result shows its verse; the chapter being read stays.
    void preview()
    {
        QFETCH(QString, query);
        QFETCH(bool, english);
        QFETCH(QString, entry);
        QFETCH(QString, text);
        QFETCH(QStringList, marks);
        start();
        // Jo 1 is put on screen because all the entries chosen below are in Gn: if selecting a
        // result moved the reading pane, the book would no longer be 50.
        m_window->ShowVerse(50, 1, 1);
        search(query, english);
        auto *preview = child<ResultPreview>("txtPreview");
        QVERIFY(preview->toPlainText().isEmpty());
        QVERIFY(preview->isReadOnly());
        // The entry must be in the list exactly once, so that the row clicked below is surely the
        // one meant.
        QCOMPARE(results()->entries().count(entry), 1);
        QTest::mouseClick(
            results()->viewport(), Qt::LeftButton, {}, results()->entryRect(results()->rowOf(entry)).center());
        QCOMPARE(preview->toPlainText(), text);
        QCOMPARE(marked(preview), marks);
        QCOMPARE(preview->extraSelections().size(), marks.size());
        QCOMPARE(m_window->currentBook(), 50);
        QCOMPARE(m_window->currentChapter(), 1);
    }

    void previewFollowsTheArrowKeys()
    {
        start();
        search(QStringLiteral("ordo"));
        auto *preview = child<ResultPreview>("txtPreview");
        results()->setFocus();
        results()->setCurrentRow(0);
        QCOMPARE(preview->entry(), QStringLiteral("Gn 2:9"));
        QTest::keyClick(results(), Qt::Key_Down);
        QCOMPARE(preview->toPlainText(), QStringLiteral("Gn 2:10  Ordo secundus."));
        // End jumps to the last result. Its verse has the word three times but is one entry, and
        // each occurrence gets its own mark, whatever its case.
        QTest::keyClick(results(), Qt::Key_End);
        QCOMPARE(preview->toPlainText(), QStringLiteral("Mt 1:1  Ordo, ordo, ordo generationis."));
        QCOMPARE(
            marked(preview), QStringList({QStringLiteral("Ordo"), QStringLiteral("ordo"), QStringLiteral("ordo")}));
        // A new search empties it until a result is chosen.
        search(QStringLiteral("'ecce homo'"));
        QVERIFY(preview->toPlainText().isEmpty());
    }

    // Text that looks like markup is shown as it is written.
    void previewIsPlainText()
    {
        m_otherDir = std::make_unique<DataDirFixture>();
        SearchTexts::write(*m_otherDir);
        // Each piece would change if the preview read it as HTML: the tags would vanish and &amp;
        // would turn into a bare ampersand. The book is written before the indexing call below, so
        // that the search can find it.
        m_otherDir->writeBook(QStringLiteral("Ps"), {QStringLiteral("1:1 Beatus vir")},
            {QStringLiteral("1:1 <Aleph> Blessed <b>is</b> the man &amp; who")});
        SearchTexts::writeAndIndex(*m_otherDir);
        startShown(m_otherDir->path());
        search(QStringLiteral("blessed"), true);
        results()->setCurrentRow(0);
        auto *preview = child<ResultPreview>("txtPreview");
        QCOMPARE(preview->toPlainText(), QStringLiteral("Ps 1:1  <Aleph> Blessed <b>is</b> the man &amp; who"));
        QCOMPARE(marked(preview), QStringList {QStringLiteral("Blessed")});
    }

    void byBook()
    {
        start();
        search(QStringLiteral("ordo"));
        QPushButton *button = frame()->cmdByBook();
        QVERIFY(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        ByBookView *view = frame()->byBookView();
        QVERIFY(view->isVisible());
        QListWidget *books = view->lstBooks();
        QStringList rows;
        for (int i = 0; i < books->count(); ++i)
            rows << books->item(i)->text();
        // The arguments are the book's number, its hits and the highest count of any book, which
        // sets the scale of the bars. Five hits fall to three books, in catalogue order, and books
        // without hits get no row.
        QCOMPARE(rows,
            QStringList({ByBookView::rowText(1, 3, 3), ByBookView::rowText(9, 1, 3), ByBookView::rowText(47, 1, 3)}));
        // Gn has 3 of at most 3 hits and gets a bar of full length; Mt has 1 of 3 and gets a third
        // of it.
        QCOMPARE(rows.first(), QStringLiteral("Gn         3  ") + QString(ByBookView::kBarLength, QChar(0x2588)));
        QCOMPARE(rows.last(), QStringLiteral("Mt         1  ") + QString(ByBookView::kBarLength / 3, QChar(0x2588)));

        // A click narrows the list to the book, a second one widens it.
        const auto click = [books](int row) {
            QTest::mouseClick(books->viewport(), Qt::LeftButton, {}, books->visualItemRect(books->item(row)).center());
        };
        click(0);
        QCOMPARE(shownEntries(),
            QStringList({QStringLiteral("Gn 2:9"), QStringLiteral("Gn 2:10"), QStringLiteral("Gn 10:1")}));
        QVERIFY(view->cmdAllBooks()->isEnabled());
        // Clicking another book while one is chosen switches straight to it. Only the next click,
        // on the same row again, brings all five results back.
        click(2);
        QCOMPARE(shownEntries(), QStringList {QStringLiteral("Mt 1:1")});
        click(2);
        QCOMPARE(shownEntries().size(), 5);
        click(1);
        QCOMPARE(shownEntries(), QStringList {QStringLiteral("1Rg 1:1")});
        // The button does the same as a second click on the chosen book, and is enabled only while
        // the list is narrowed.
        QTest::mouseClick(view->cmdAllBooks(), Qt::LeftButton);
        QCOMPARE(shownEntries().size(), 5);
        QVERIFY(!view->cmdAllBooks()->isEnabled());
        QCOMPARE(frame()->title(), QStringLiteral("Search (5)"));

        // The next search is counted afresh, all of it shown.
        click(0);
        // The list is narrowed to Gn when this search starts, and neither new hit is in Gn. A
        // choice left over from the old search would hide both.
        search(QStringLiteral("'ecce homo' or caro"));
        QCOMPARE(shownEntries(), QStringList({QStringLiteral("Jo 1:1"), QStringLiteral("Jo 1:2")}));
        QCOMPARE(books->count(), 1);
        // Both hits are in Jo, so the highest count is now 2 and no longer the 3 of the search
        // before.
        QCOMPARE(books->item(0)->text(), ByBookView::rowText(50, 2, 2));
    }
};

QTEST_MAIN(TestPreviewAndByBook)
#include "tst_previewandbybook.moc"
