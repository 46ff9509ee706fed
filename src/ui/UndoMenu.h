#pragma once

class QAction;
class QMenuBar;

// The tool windows' "&Edit" menu with its one item, "&Undo" (Ctrl+Z),
// disabled until there is something to undo. Returns the item.
QAction *addUndoMenu(QMenuBar *bar);
