/*
 * Runs the search window over a one-chapter book and compares the verses listed with the forms box
 * off and on. initTestCase() writes the texts, has their Latin forms analysed, saves the table and
 * only then indexes, so the tests share one prepared data directory. Each test opens its own
 * window after init() and cleanup() closes it. search() presses the real button and returns the
 * listed verses, while found() reads the marks in the Latin pane, so a test can follow a query
 * from typing to marking.
 */
#include "Fixture.h"
#include "SearchInWindow.h"

#include "lists/ReferenceList.h"
#include "reader/FrmMain.h"
#include "reader/PaneMarks.h"
#include "search/IndexPreparation.h"
#include "search/SearchFrame.h"
#include "settings/SettingsStore.h"
#include "store/Catalogue.h"
#include "words/FormsTable.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

// "All forms" in the search frame, with the real whitakers-words and swish-e.
class TestAllForms : public SearchWindowChildren
{
    Q_OBJECT

private:
    // The verses set near misses beside the wanted words: caritas in 1:1 and caritate in 1:2
    // belong together, while carissimus and caruit only begin alike. In the same way lux in 1:3
    // stands near Lucas in 1:4 and Lucerna in 1:5.
    static void writeTexts(const DataDirFixture &dir)
    {
        dir.writeBook(QStringLiteral("Gn"),
            {QStringLiteral("1:1 Deus caritas est,"), QStringLiteral("1:2 et qui manet in caritate, in Deo manet."),
                QStringLiteral("1:3 Fiat lux. Et facta est lux."), QStringLiteral("1:4 Lucas medicus carissimus."),
                QStringLiteral("1:5 Lucerna pedibus meis."), QStringLiteral("1:6 Panis ei caruit.")},
            {QStringLiteral("1:1 God is charity,"), QStringLiteral("1:2 and he that abideth in charity."),
                QStringLiteral("1:3 Be light made."), QStringLiteral("1:4 Luke the most dear physician."),
                QStringLiteral("1:5 A lamp to my feet."), QStringLiteral("1:6 Bread failed him.")});
    }

    static void index(const DataDirFixture &dir)
    {
        IndexPreparation preparation(dir.path());
        QList<IndexPreparation::Job> jobs {
            {SearchLanguage::Latin, QString(), 0}, {SearchLanguage::English, QString(), 0}};
        QString error;
        QVERIFY2(preparation.run(jobs, &error), qPrintable(error));
    }

    QStringList search(const QString &query, bool allForms)
    {
        frame()->optLatin()->setChecked(true);
        frame()->chkForms()->setChecked(allForms);
        frame()->txtSearch()->setText(query);
        // Connected before the click, so that a search which ends at once is still counted.
        QSignalSpy finished(frame(), &SearchFrame::searchFinished);
        QTest::mouseClick(frame()->cmdSearch(), Qt::LeftButton);
        // After a timeout the returned text matches no expected verse list, so the caller's
        // QCOMPARE fails and shows the reason.
        if (!QTest::qWaitFor([&] { return finished.count() == 1; }))
            return {QStringLiteral("the search did not end")};
        QStringList items;
        for (int i = 0; i < results()->count(); ++i)
            items << results()->entry(i);
        // Sorted because the tests compare sets of verses, not the order in which the window lists
        // them.
        items.sort();
        return items;
    }

    // Reads the extra selections of the Latin pane and keeps those whose kind is FoundWord, so
    // marks of another kind do not count. The words come in the order of the selections.
    QStringList found()
    {
        QStringList words;
        for (const QTextEdit::ExtraSelection &s : child<QPlainTextEdit>("txtLatin")->extraSelections()) {
            if (s.format.property(PaneMarks::kKindProperty).toInt() == PaneMarks::FoundWord)
                words << s.cursor.selectedText();
        }
        return words;
    }

private Q_SLOTS:
    void initTestCase()
    {
        makeData();
        writeTexts(*m_data);
        Catalogue catalogue(m_data->path());
        FormsTable table;
        int analysed = 0;
        int unreadable = 0;
        QString warning;
        QString error;
        QVERIFY2(addMissingForms(table, distinctLatinForms(catalogue), 2, &analysed, &unreadable, &warning, &error),
            qPrintable(error));
        // The table has to be on disk before index() runs: a directory indexed without it cannot
        // widen a query, as indexWithoutLemmasSearchesAsTyped() shows.
        QVERIFY(table.save(FormsTable::pathIn(m_data->path()), &error));
        index(*m_data);
    }

    void init() { makeSettings(); }

    void cleanup()
    {
        // The window goes first, while m_dialogs still exists.
        closeWindow();
        m_dialogs.reset();
    }

    void everyFormIsFound()
    {
        startShown();
        QCOMPARE(search(QStringLiteral("caritas"), false), QStringList {QStringLiteral("Gn 1:1")});
        QCOMPARE(search(QStringLiteral("caritas"), true),
            (QStringList {QStringLiteral("Gn 1:1"), QStringLiteral("Gn 1:2")}));
        // Following a result marks the forms of caritas in the chapter, not caruit (of careo).
        const int row = results()->rowOf(QStringLiteral("Gn 1:2"));
        // Checked before the row is used to work out where to click.
        QVERIFY(row >= 0);
        QTest::mouseDClick(results()->viewport(), Qt::LeftButton, {}, results()->entryRect(row).center());
        QCOMPARE(found().join(QLatin1Char(',')), QStringLiteral("caritas,caritate"));
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    void luxIsNotLucasNorLucerna()
    {
        startShown();
        QCOMPARE(search(QStringLiteral("lux"), true), QStringList {QStringLiteral("Gn 1:3")});
        // The word after "not" is taken as typed, so only 1:2 drops out. If caritate were widened
        // to its lemma, 1:1 would be excluded as well.
        QCOMPARE(search(QStringLiteral("lux or caritas not caritate"), true),
            (QStringList {QStringLiteral("Gn 1:1"), QStringLiteral("Gn 1:3")}));
    }

    void latinOnlyAndStored()
    {
        startShown();
        QCheckBox *forms = frame()->chkForms();
        QCOMPARE(forms->text(), QStringLiteral("All for&ms"));
        QVERIFY(!forms->isChecked());
        forms->setChecked(true);
        frame()->optEnglish()->setChecked(true);
        // English only disables the box. Its tick survives the change, which is why "True" is
        // stored below.
        QVERIFY(!forms->isEnabled());
        frame()->optLatin()->setChecked(true);
        QVERIFY(forms->isEnabled());
        endWindow();
        QCOMPARE(
            m_store->text(QStringLiteral("Options"), QStringLiteral("SearchForms"), QString()), QStringLiteral("True"));
        // A second window has to read the tick back from the settings the first one stored.
        reopen();
        QVERIFY(frame()->chkForms()->isChecked());
    }

    void indexWithoutLemmasSearchesAsTyped()
    {
        // This directory gets texts and an index but no forms table. The search must still list
        // the verse with the typed word, and one dialog tells the user why 1:2 is absent.
        DataDirFixture plain;
        writeTexts(plain);
        index(plain);
        startShown(plain.path());
        QCOMPARE(search(QStringLiteral("caritas"), true), QStringList {QStringLiteral("Gn 1:1")});
        QCOMPARE(m_dialogs->shown.size(), 1);
        QVERIFY2(m_dialogs->shown.first().text.contains(QLatin1String("\"All forms\" needs a rebuild")),
            qPrintable(m_dialogs->shown.first().text));
    }
};

// The window is made of widgets, so this test needs the full application object; the other tests
// here use QTEST_GUILESS_MAIN.
QTEST_MAIN(TestAllForms)
#include "tst_allforms.moc"
