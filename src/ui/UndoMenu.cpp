/*
 * Adds an edit menu with a single undo action, disabled at first; the bar owns the menu and the
 * menu the action, so the returned pointer lives no longer than the bar.
 */
#include "ui/UndoMenu.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenuBar>

QAction *addUndoMenu(QMenuBar *bar)
{
    bar->setObjectName(QStringLiteral("mnuBar"));
    QMenu *edit = bar->addMenu(QCoreApplication::translate("UndoMenu", "&Edit"));
    edit->setObjectName(QStringLiteral("mnuEditMenu"));
    QAction *undo = edit->addAction(QCoreApplication::translate("UndoMenu", "&Undo"));
    undo->setObjectName(QStringLiteral("mnuUndo"));
    undo->setShortcut(QKeySequence::Undo);
    undo->setEnabled(false);
    return undo;
}
