#pragma once

#include "options/OptionsOwner.h"
#include "reader/PassageSelectors.h"
#include "reader/ReadingSearch.h"
#include "reader/ReadingXRefs.h"
#include "reader/Session.h"
#include "store/Catalogue.h"
#include "ui/DefaultButton.h"
#include "ui/ReadingPlace.h"

#include <QMainWindow>

#include <memory>

class BookFileMessages;
class BookSaves;
class ChapterHeading;
class ChapterView;
class DataDirectoryWatch;
class MainMenus;
class MainWindowPlace;
class PassageActions;
class QPushButton;
class ReferenceList;
class ResultPreview;
class SearchFrame;
class SettingsStore;
class frmBookmarks;
class frmLookup;
class OptionsDialogOnFirstUse;
class ToolWindowPlaces;
class frmXRef;

// The reading window: the Latin and English panes of one chapter, the book,
// chapter and verse selectors with Go!, Back and Forward, and the history and
// results lists. Its load runs the start sequence, its close the exit sequence.
// It coordinates the parts that do the rest: its menus, the search, the
// cross references, the word panel, its place and its tool windows' places,
// and the messages about the reader's files.
class frmMain : public QMainWindow, public ReadingPlace, public OptionsOwner
{
    Q_OBJECT

public:
    // The windows the reading window places, shows, hides and closes; any
    // of them may be absent.
    struct ToolWindows
    {
        frmBookmarks *bookmarks = nullptr;
        frmLookup *lookup = nullptr;
        OptionsDialogOnFirstUse *options = nullptr;
    };

    frmMain(const QString &dataDir, SettingsStore &store, QWidget *parent = nullptr);
    ~frmMain() override;

    // Before load(); the windows' drags and links are ProgramWindows' wiring.
    void setToolWindows(const ToolWindows &tools);

    // The start sequence: settings, history, window places, then the last
    // passage with the options applied.
    void load();

    // Shows verse k of chapter j of book i (all 1-based). A chapter outside
    // the book is refused with a message; a verse outside the chapter is 1.
    void ShowVerse(int i, int j, int k) override;
    int currentBook() const override { return selectedBook(); }
    int currentChapter() const override { return selectedChapter(); }
    int currentVerse() const override { return selectedVerse(); }

    // Applies the current options and shows the selected passage again.
    void UpdateOpts() override;

    // Empties the history list.
    void clearHistory() override;

    // Shows or hides each tool window as its option says; all are hidden
    // while the reading window is minimized.
    void showToolWindows() override;

    // Shows the plain or the annotated note icon for the current chapter.
    void UpdateNoteIcon();

    // After the exit: some of the reader's changes could not be written and
    // are lost (the exit listed them).
    bool lostChanges() const { return m_lostChanges; }

    // Replaces the rows of the cross-reference list by the entries of the
    // current chapter's cross references.
    void ShowRefs();
    // Writes the rows of the list back as the current chapter's cross references.
    void UpdateRefs();
    // A cross reference was made from the current chapter to chapter xCh of
    // book xBk: makes or refreshes the reciprocal entry there, then UpdateRefs.
    void CreateXRef(int xBk, int xCh, const QString &xComment);
    // Takes back the newest change to cross references, in every chapter it
    // touched, and shows the chapter where it was made.
    void undoXRef();

    // Deletes every cross reference of every book, in memory and on disk,
    // then shows the current passage again. A file that cannot be removed,
    // or that could not be read and so is kept, is reported with its path
    // and the reason.
    void DeleteRefs() override;

    // The texts may have changed (after a text update, say): the search
    // frame checks the indexes against them and offers to rebuild them.
    void checkIndexes();
    // A later start on the same data directory asked for this window: it
    // comes to the front and shows the passage as typed (none: only the front).
    void openRequested(const QString &typedPassage);

    // Reads again the books in memory whose verse files changed on disk, and
    // shows the passage on screen again when its book was among them.
    void reloadChangedTexts();
    SearchFrame *searchFrame() const { return m_search->frame(); }
    // The lists and the cross-reference window, which the tool windows take
    // passages from and give bookmarks to.
    ReferenceList *historyList() const { return m_lstHistory; }
    ReferenceList *resultsList() const { return m_search->results(); }
    frmXRef *xrefWindow() const { return m_xrefs->window(); }
    // Copy with references, print and export of the passage being read.
    PassageActions *passageActions() const { return m_passageActions; }
    // When the books' files are written; null before the load and after the exit.
    BookSaves *bookSaves() const { return m_saves.get(); }
    ResultPreview *resultPreview() const { return m_search->preview(); }

    // The help tab the next opening of the help window shows (frmHelp1::Page).
    int HelpPageToOpen = 0;

    Options &options() override { return m_session.options; }
    QWidget *ownerWindow() override { return this; }
    Catalogue &catalogue() { return *m_catalogue; }
    // Null before the load and after the exit.
    Catalogue *loadedCatalogue() const { return m_catalogue.get(); }

    // The outer size in twips (client area plus the designed frame).
    QSizeF outerSizeTwips() const;
    void setOuterSizeTwips(double width, double height);

Q_SIGNALS:
    // An installed text update rewrote verse files: the search indexes are
    // older than the texts. Books already read keep their old text until the
    // next start.
    void textsUpdated();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    void createMenus();
    void describeControls();
    void applyLayout();
    void setDefaultButton(QPushButton *button);

    void cmbBook_Click();
    void cmbChapter_Click();
    void cmbVerse_Click();
    void cmdGo_Click();
    // Back (-1) and Forward (1).
    void stepChapter(int by);
    void mnuOptions_Click();
    void fileUpd_Click();
    void showHelp(int page);
    void goToReference(const QString &entry);
    void smtNotes_Click();
    void bookMerged(int book);

    void displayPassage();
    bool bookHasText(int book);
    void recordHistory(const QString &entry);

    void exitSequence();

    int selectedBook() const { return m_selectors->selectedBook(); }
    int selectedChapter() const { return m_selectors->selectedChapter(); }
    int selectedVerse() const { return m_selectors->selectedVerse(); }

    QString m_dataDir;
    SettingsStore &m_store;
    std::unique_ptr<Catalogue> m_catalogue;
    std::unique_ptr<BookSaves> m_saves;
    BookFileMessages *m_fileMessages = nullptr;
    DataDirectoryWatch *m_watch = nullptr;
    Session m_session;

    bool m_suppressDisplay = false; // SuppressDisplay
    bool m_chapterOnly = false; // ChapterOnly
    bool m_holdDisplay = false; // while the start passage is selected
    int m_listedBook = 0; // the book whose chapters cmbChapter lists
    bool m_exited = false;
    bool m_lostChanges = false;
    ToolWindows m_tools;
    std::unique_ptr<MainWindowPlace> m_place;
    std::unique_ptr<ToolWindowPlaces> m_toolPlaces;

    ChapterHeading *m_heading = nullptr;
    ChapterView *m_view = nullptr;
    ReferenceList *m_lstHistory = nullptr;
    PassageSelectors *m_selectors = nullptr;
    ReadingSearch *m_search = nullptr;
    DefaultButton m_defaultButton;
    ReadingXRefs *m_xrefs = nullptr;
    PassageActions *m_passageActions = nullptr;
    MainMenus *m_menus = nullptr;
};
