#pragma once

#include <QObject>

class QAction;
class QMainWindow;
class QMenu;
struct Options;

// The reading window's File, Options and Help menus. The check items write
// their option themselves; what else an item does is the window's, asked
// for by the signals.
class MainMenus : public QObject
{
    Q_OBJECT

public:
    MainMenus(QMainWindow *window, Options &options);

    QMenu *fileMenu() const { return m_file; }
    // The File menu's separator before Exit.
    QAction *fileSeparator() const { return m_fileSeparator; }
    QMenu *helpMenu() const { return m_help; }

    // The check marks as the options are.
    void showOptions();
    // The reader closed the window: its option and check mark go off.
    void bookmarksClosed();
    void crossReferencesClosed();

Q_SIGNALS:
    void installUpdateWanted();
    void optionsWanted();
    void goToWanted();
    void clearHistoryWanted();
    // ShowBM or ShowXRef changed.
    void toolWindowsChanged();
    // HideEnglish changed.
    void hideEnglishChanged(bool hide);
    void showAllWanted();
    // A tab of the help window (frmHelp1::Page).
    void helpWanted(int page);

private:
    void addFileMenu(QMainWindow *window);
    void addOptionsMenu(QMainWindow *window);
    void addHelpMenu(QMainWindow *window);
    QAction *addCheckItem(QMenu *menu, const QString &text, const char *name, bool Options::*option);

    Options &m_options;
    QMenu *m_file = nullptr;
    QAction *m_fileSeparator = nullptr;
    QMenu *m_help = nullptr;
    QAction *m_mnuShowBM = nullptr;
    QAction *m_mnuShowXRef = nullptr;
    QAction *m_mnuHistorySave = nullptr;
    QAction *m_mnuHideEnglish = nullptr;
    QAction *m_mnuShowAll = nullptr;
};
