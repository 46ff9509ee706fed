/*
 * Builds the File, Options and Help menus and turns the reader's choices into signals, leaving the
 * work to whoever is connected; only Exit acts on the window directly. A check item writes its
 * choice into the caller's Options object first, and some then announce it with a signal. The
 * opposite direction is showOptions(), which has to run once the options are known and after they
 * change elsewhere, because the items are created unchecked whatever the options hold.
 */
#include "reader/MainMenus.h"

#include "help/FrmHelp1.h"
#include "settings/Options.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

MainMenus::MainMenus(QMainWindow *window, Options &options)
    : QObject(window)
    , m_options(options)
{
    // The order of these calls is the order of the menus on the menu bar.
    addFileMenu(window);
    addOptionsMenu(window);
    addHelpMenu(window);
}

void MainMenus::addFileMenu(QMainWindow *window)
{
    m_file = window->menuBar()->addMenu(tr("&File"));
    m_file->setObjectName(QStringLiteral("mnuFile"));
    QAction *upd = m_file->addAction(tr("&Install downloaded updates..."));
    upd->setObjectName(QStringLiteral("fileUpd"));
    connect(upd, &QAction::triggered, this, &MainMenus::installUpdateWanted);
    m_fileSeparator = m_file->addSeparator();
    m_fileSeparator->setObjectName(QStringLiteral("fileSep"));
    QAction *exit = m_file->addAction(tr("E&xit"));
    exit->setObjectName(QStringLiteral("mnuFileExit"));
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // The program's exit, also from the tool windows.
    exit->setShortcutContext(Qt::ApplicationShortcut);
    // Goes through the window's close event, so leaving by the menu takes the same path as closing
    // the window by its frame.
    connect(exit, &QAction::triggered, window, &QWidget::close);
}

void MainMenus::addOptionsMenu(QMainWindow *window)
{
    QMenu *opt = window->menuBar()->addMenu(tr("&Options"));
    opt->setObjectName(QStringLiteral("mnuOpt"));
    m_mnuShowBM = addCheckItem(opt, tr("Show &bookmarks"), "mnuShowBM", &Options::ShowBM);
    connect(m_mnuShowBM, &QAction::triggered, this, &MainMenus::toolWindowsChanged);
    m_mnuShowXRef = addCheckItem(opt, tr("Show &cross references"), "mnuShowXRef", &Options::ShowXRef);
    connect(m_mnuShowXRef, &QAction::triggered, this, &MainMenus::toolWindowsChanged);
    opt->addSeparator()->setObjectName(QStringLiteral("mnuSepOpt"));
    m_mnuHistorySave = addCheckItem(opt, tr("&Save history on exit"), "mnuHistorySave", &Options::SaveHistory);
    QAction *clear = opt->addAction(tr("&Clear history now"));
    clear->setObjectName(QStringLiteral("mnuHistoryClear"));
    connect(clear, &QAction::triggered, this, &MainMenus::clearHistoryWanted);
    opt->addSeparator()->setObjectName(QStringLiteral("mnuSep1"));
    QAction *options = opt->addAction(tr("&Options..."));
    options->setObjectName(QStringLiteral("mnuOptions"));
    connect(options, &QAction::triggered, this, &MainMenus::optionsWanted);

    // The learner's mode comes after the menu's designed items.
    opt->addSeparator()->setObjectName(QStringLiteral("mnuSepLearner"));
    m_mnuHideEnglish = addCheckItem(opt, tr("Hide the &English"), "mnuHideEnglish", &Options::HideEnglish);
    m_mnuHideEnglish->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    // The option is already stored when this runs. It reads m_mnuShowAll through this at the time
    // of the click, so the item may be created further down.
    connect(m_mnuHideEnglish, &QAction::triggered, this, [this](bool hide) {
        m_mnuShowAll->setEnabled(hide);
        Q_EMIT hideEnglishChanged(hide);
    });
    m_mnuShowAll = opt->addAction(tr("Show &all"));
    m_mnuShowAll->setObjectName(QStringLiteral("mnuShowAll"));
    // Matches the unchecked state in which the item above starts; showOptions() or a click on that
    // item enables it.
    m_mnuShowAll->setEnabled(false);
    connect(m_mnuShowAll, &QAction::triggered, this, &MainMenus::showAllWanted);

    // The typed passage jump comes after the menu's designed items.
    opt->addSeparator()->setObjectName(QStringLiteral("mnuSepGoTo"));
    QAction *goTo = opt->addAction(tr("&Go to passage..."));
    goTo->setObjectName(QStringLiteral("mnuGoTo"));
    goTo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(goTo, &QAction::triggered, this, &MainMenus::goToWanted);
}

void MainMenus::addHelpMenu(QMainWindow *window)
{
    m_help = window->menuBar()->addMenu(tr("&Help"));
    m_help->setObjectName(QStringLiteral("mnuHelp"));
    // The page is captured by value, since the connection outlives this call. The item is returned
    // so that a caller can add a shortcut, as for F1.
    const auto addPage = [this](const QString &text, const char *name, int page) {
        QAction *item = m_help->addAction(text);
        item->setObjectName(QLatin1String(name));
        connect(item, &QAction::triggered, this, [this, page] { Q_EMIT helpWanted(page); });
        return item;
    };
    addPage(tr("&Help"), "mnuHelpHelp", frmHelp1::Viewing)->setShortcut(QKeySequence(Qt::Key_F1));
    addPage(tr("Help with &Quillmere"), "mnuHelpQuillmere", frmHelp1::Bookmarks);
    m_help->addSeparator()->setObjectName(QStringLiteral("mnuSep3"));
    addPage(tr("&About Quillmere..."), "mnuHelpAbout", frmHelp1::About);
}

// The member pointer names the bool that the item controls, so one function serves different
// options: with &Options::ShowBM, a click that checks the item sets m_options.ShowBM to true.
QAction *MainMenus::addCheckItem(QMenu *menu, const QString &text, const char *name, bool Options::*option)
{
    QAction *item = menu->addAction(text);
    item->setObjectName(QLatin1String(name));
    item->setCheckable(true);
    // Before the item's other connections, so that they see the new value.
    connect(item, &QAction::triggered, this, [this, option](bool checked) { m_options.*option = checked; });
    return item;
}

// Copies the options into the items. setChecked() does not emit triggered, so nothing is written
// back and no signal of this class goes out.
void MainMenus::showOptions()
{
    m_mnuHistorySave->setChecked(m_options.SaveHistory);
    m_mnuShowXRef->setChecked(m_options.ShowXRef);
    m_mnuShowBM->setChecked(m_options.ShowBM);
    m_mnuHideEnglish->setChecked(m_options.HideEnglish);
    // Set here as well, because the handler that otherwise keeps it in step runs only on a click.
    m_mnuShowAll->setEnabled(m_options.HideEnglish);
}

// For a bookmarks window that has closed by itself: option and check mark are cleared together,
// without toolWindowsChanged, as the window is already gone.
void MainMenus::bookmarksClosed()
{
    m_options.ShowBM = false;
    m_mnuShowBM->setChecked(false);
}

void MainMenus::crossReferencesClosed()
{
    m_options.ShowXRef = false;
    m_mnuShowXRef->setChecked(false);
}
