#pragma once

#include "options/OptionsOwner.h"
#include "reader/Session.h"
#include "reader/ToolWindowPlace.h"
#include "store/Catalogue.h"
#include "ui/DefaultButton.h"
#include "ui/ReadingPlace.h"

#include <QMainWindow>
#include <QPointer>
#include <QRect>

#include <memory>

class AlignedView;
class BookSaves;
class DataDirectoryWatch;
class FrameCorner;
class PassageActions;
class QAction;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class ReadingPanes;
class ReferenceList;
class ResultPreview;
struct OwnWordsEntry;
class SearchFrame;
class SettingsStore;
class frmBookmarks;
class frmLookup;
class frmOptions;
class frmGoTo;
class SmartNetButton;
class frmNote;
class frmXRef;
class XRefController;

// The reading window: the Latin and English panes of one chapter, the book,
// chapter and verse selectors with Go!, Back and Forward, and the history and
// results lists. Its load runs the start sequence, its close the exit sequence.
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
        frmOptions *options = nullptr;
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
    SearchFrame *searchFrame() const { return m_fraSearch; }
    // The lists and the cross-reference window, which the tool windows take
    // passages from and give bookmarks to.
    ReferenceList *historyList() const { return m_lstHistory; }
    ReferenceList *resultsList() const { return m_lstResults; }
    frmXRef *xrefWindow() const { return m_frmXRef; }
    // Copy with references, print and export of the passage being read.
    PassageActions *passageActions() const { return m_passageActions; }
    // When the books' files are written; null before the load and after the exit.
    BookSaves *bookSaves() const { return m_saves.get(); }
    ResultPreview *resultPreview() const { return m_txtPreview; }

    // The help tab the next opening of the help window shows (frmHelp1::Page).
    int HelpPageToOpen = 0;

    Options &options() override { return m_session.options; }
    QWidget *ownerWindow() override { return this; }
    Catalogue &catalogue() { return *m_catalogue; }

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
    void createShortcuts();
    void describeControls();
    void applyLayout();
    void applyOptions();
    void setDefaultButton(QPushButton *button);
    void restorePlaces();
    void placeToolWindows();
    void mnuShowBM_Click();
    void mnuHideEnglish_Click();
    void bookmarksClosedByUser();
    int menuBarHeight() const;

    void cmbBook_Click();
    void cmbChapter_Click();
    void cmbVerse_Click();
    void cmdGo_Click();
    void cmdBack_Click();
    void cmdForward_Click();
    void mnuHistorySave_Click();
    void mnuOptions_Click();
    void mnuGoTo_Click();
    void fileUpd_Click();
    void showHelp(int page);
    void goToReference(const QString &entry);
    void smtNotes_Click();
    void mnuShowXRef_Click();
    void xrefClosedByUser();
    // Shows the word panel with the word.
    void lookUpWord(const QString &word);
    void reportSaveFailure(const QString &what, const QString &error);
    void reportConflict(const QString &path, const QString &copy);
    void bookMerged(int book);
    void goToResult(const QString &entry);
    void openOwnWords(const OwnWordsEntry &entry);

    void displayPassage();
    bool bookHasText(int book);
    // Each unreadable note or cross-reference file once; `told`, when given,
    // is one the reader has just been told of otherwise.
    void reportUnreadableFiles(const QString &told = QString());
    void recordHistory(const QString &entry);

    void exitSequence();
    WindowPlaces currentPlaces() const;

    int selectedBook() const;
    int selectedChapter() const;
    int selectedVerse() const;

    QString m_dataDir;
    SettingsStore &m_store;
    std::unique_ptr<Catalogue> m_catalogue;
    std::unique_ptr<BookSaves> m_saves;
    std::unique_ptr<XRefController> m_xref;
    DataDirectoryWatch *m_watch = nullptr;
    QStringList m_announcedBackups; // copies of damaged files already named to the reader
    Session m_session;

    bool m_suppressDisplay = false; // SuppressDisplay
    bool m_chapterOnly = false; // ChapterOnly
    bool m_holdDisplay = false; // while the start passage is selected
    int m_listedBook = 0; // the book whose chapters cmbChapter lists
    bool m_exited = false;
    bool m_lostChanges = false;
    QRect m_restoredGeometry; // pixels, as the stored places gave them
    ToolWindows m_tools;
    // The outer corner of the normal window, where the settings keep it.
    FrameCorner *m_mainCorner = nullptr;
    ToolWindowPlace m_bookmarksPlace;
    ToolWindowPlace m_xrefPlace;
    class frmWord *m_frmWord = nullptr;
    ToolWindowPlace m_wordPlace;
    bool m_toolWindowsPlaced = false;

    QLabel *m_lblTitle = nullptr;
    SmartNetButton *m_smtNotes[2] = {nullptr, nullptr};
    QPlainTextEdit *m_txtLatin = nullptr;
    QPlainTextEdit *m_txtEnglish = nullptr;
    ReadingPanes *m_panes = nullptr;
    AlignedView *m_txtAligned = nullptr; // the verses side by side, instead of the two panes
    bool m_alignedShown = false;
    ReferenceList *m_lstHistory = nullptr;
    ReferenceList *m_lstResults = nullptr;
    QPushButton *m_cmdBack = nullptr;
    QPushButton *m_cmdForward = nullptr;
    QPushButton *m_cmdGo = nullptr;
    QComboBox *m_cmbBook = nullptr;
    QComboBox *m_cmbChapter = nullptr;
    QComboBox *m_cmbVerse = nullptr;
    SearchFrame *m_fraSearch = nullptr;
    ResultPreview *m_txtPreview = nullptr;
    DefaultButton m_defaultButton;
    QAction *m_mnuHistorySave = nullptr;
    QAction *m_mnuShowBM = nullptr;
    QAction *m_mnuHideEnglish = nullptr;
    QAction *m_mnuShowAll = nullptr;
    frmGoTo *m_frmGoTo = nullptr; // made on first use
    QAction *m_mnuShowXRef = nullptr;
    frmXRef *m_frmXRef = nullptr;
    frmNote *m_frmNote = nullptr; // loaded on first use
    PassageActions *m_passageActions = nullptr;
};
