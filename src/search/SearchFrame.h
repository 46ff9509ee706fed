#pragma once

#include "search/BookCounts.h"
#include "search/IndexPreparation.h"
#include "search/NotesSearch.h"
#include "search/SearchRun.h"

#include <QGroupBox>
#include <QSet>

#include <functional>

class ByBookView;
class QComboBox;
#include <memory>

class FormsTable;
class ReferenceList;
class WordEngine;

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

// The search frame of the main window (fraSearch): the query box, the
// choice of Latin or English and the Search button. A search runs the
// engine without blocking the window and fills the results list it is given
// (owned by the main window) with the verses found, in the engine's order.
//
// Enter is the main window's business: while one of the frame's controls
// has the focus the frame asks for cmdSearch to be the default button
// (defaultButtonWanted(true)), and for cmdGo once the focus has left it.
//
// The frame also keeps the indexes in step with the texts: checkIndexes()
// says in the frame's top line when an index is missing or older than the
// texts, or a search found it damaged (lblIndexes), and offers cmdRebuild, which rebuilds them in the
// background with a progress bar (prgRebuild). While that runs the window
// works as usual, but cmdSearch stays disabled until the rebuild ends.
class SearchFrame : public QGroupBox
{
    Q_OBJECT

public:
    // The largest number of hits listed without asking first.
    static constexpr int kListWithoutAsking = 500;

    SearchFrame(const QString &dataDir, ReferenceList *results, QWidget *parent = nullptr);
    ~SearchFrame() override;

    QLineEdit *txtSearch() const { return m_txtSearch; }
    QRadioButton *optLatin() const { return m_optLatin; }
    QRadioButton *optEnglish() const { return m_optEnglish; }
    QPushButton *cmdSearch() const { return m_cmdSearch; }
    QComboBox *cmbScope() const { return m_cmbScope; }
    QPushButton *cmdByBook() const { return m_cmdByBook; }
    // The "By book" view of the listed search; created on first use.
    ByBookView *byBookView();
    // Shows only the listed verses of the book (0: all of them).
    void narrowResultsTo(int book);

    // The places of cmbScope, in its order.
    enum ScopeChoice
    {
        WholeBible,
        OldTestament,
        NewTestament,
        ThisBook,
        ChosenBooks,
        MyNotes // the reader's own words, not the texts
    };

    // Where "My notes" finds the reader's own words; the data directory's
    // files unless set.
    void setOwnWordsSource(std::function<QList<OwnWordsEntry>()> source) { m_ownWordsSource = std::move(source); }
    // The entry of "My notes" a listed line stands for; nullptr when the list
    // holds verses or the line is none of its own.
    const OwnWordsEntry *ownWordsEntry(const QString &line) const;
    // The line a "My notes" hit is listed as: "Gn 3 (note)".
    static QString ownWordsLine(const OwnWordsEntry &entry);

    // The book being read, for "This book".
    void setCurrentBook(std::function<int()> currentBook) { m_currentBook = std::move(currentBook); }
    // The scope of the next search.
    SearchScope scope() const;
    // The scope as stored: "", "OT", "NT", "This book" or the chosen books
    // ("Mt-Jo,Rom"); an unreadable text gives the whole Bible.
    QString scopeSetting() const;
    void setScopeSetting(const QString &setting);
    // Chooses "Books..." with these books, as the dialog does.
    void chooseBooks(const SearchScope &books);
    // "All forms": a Latin search finds every form of its words.
    QCheckBox *chkForms() const { return m_chkForms; }

    bool isSearching() const { return m_run.isRunning(); }
    bool isRebuilding() const { return m_rebuild.isRunning(); }

    // The query and language of the search whose verses are listed.
    const QString &listedQuery() const { return m_listedQuery; }
    SearchLanguage listedLanguage() const { return m_listedLanguage; }
    // The words to mark in a listed verse: for an "All forms" search the
    // texts' forms that it searched.
    const QString &listedMarks() const { return m_listedMarks; }

    // The engine program, "swish-e" unless set (tests use a missing one).
    void setEngineProgram(const QString &program);

    // The texts may have changed (at start, after a text update): checks the
    // indexes against them and shows the notice and the offer to rebuild
    // when one is missing or older, or hides them when all are current.
    void checkIndexes();

    // Rebuilds the indexes that are missing or older than the texts (both
    // when none is) in the background; indexesRebuilt() follows. False, and
    // nothing starts, while a search or a rebuild runs.
    bool rebuildIndexes();

Q_SIGNALS:
    void defaultButtonWanted(bool searchFrameHasFocus);
    // A search has ended, whatever its outcome; cmdSearch is enabled again.
    void searchFinished();
    // The reader chose another scope; scopeSetting() gives it.
    void scopeChanged();
    // A rebuild has ended; a failure has been reported to the reader.
    void indexesRebuilt(bool ok);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void createIndexControls();
    void placeIndexControls();
    void txtSearch_Change();
    void cmbScope_Click(int index);
    void showChosenBooks();
    void cmdSearch_Click();
    void showOutcome(const SearchOutcome &outcome);
    void list(const QStringList &items);
    bool listingWanted(int hitCount);
    void showRebuildProgress(int percent);
    void onRebuilt(bool ok, const QString &error);
    QString allFormsQuery(const QString &typed, QString *marks);

    QString m_dataDir;
    ReferenceList *m_lstResults;
    QLineEdit *m_txtSearch = nullptr;
    QRadioButton *m_optLatin = nullptr;
    QRadioButton *m_optEnglish = nullptr;
    QPushButton *m_cmdSearch = nullptr;
    QComboBox *m_cmbScope = nullptr;
    QPushButton *m_cmdByBook = nullptr;
    ByBookView *m_byBook = nullptr;
    BookCounts m_counts;
    SearchScope m_chosenBooks = SearchScope::ofBooks(0, -1);
    int m_lastScopeIndex = WholeBible;
    std::function<int()> m_currentBook;
    std::function<QList<OwnWordsEntry>()> m_ownWordsSource;
    QList<OwnWordsEntry> m_ownWords; // the hits listed by "My notes"
    void searchOwnWords();
    QCheckBox *m_chkForms = nullptr;
    QLabel *m_lblIndexes = nullptr;
    QString m_indexNotice; // what the label says when it is shown
    QPushButton *m_cmdRebuild = nullptr;
    QProgressBar *m_prgRebuild = nullptr;
    SearchLanguage m_searched = SearchLanguage::Latin;
    QSet<QString> m_unusable; // languages whose index a search found damaged, until rebuilt
    SearchRun m_run;
    QString m_runQuery;
    QString m_listedQuery;
    QString m_runMarks;
    QString m_listedMarks;
    std::unique_ptr<FormsTable> m_forms; // read at the first "All forms" search after a rebuild
    std::unique_ptr<WordEngine> m_words;
    SearchLanguage m_listedLanguage = SearchLanguage::Latin;
    IndexPreparation m_rebuild;
};
