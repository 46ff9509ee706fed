#pragma once

#include "export/PassageFormats.h"

#include <QObject>

#include <functional>

class BookmarkNode;
class Catalogue;
class QAction;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QWidget;
class ReadingPlace;
struct Options;

// Taking the text out of the reading window: the verses a pane's selection
// touches copied with their reference, the chapter (or the selected
// verses) printed, written as a PDF or exported, and a bookmark with
// everything under it exported.
class PassageActions : public QObject
{
    Q_OBJECT

public:
    struct Sources
    {
        QWidget *window = nullptr;
        QPlainTextEdit *latin = nullptr;
        QPlainTextEdit *english = nullptr;
        ReadingPlace *place = nullptr;
        Options *options = nullptr;
        std::function<Catalogue *()> catalogue; // null before the window's load
    };

    explicit PassageActions(const Sources &sources, QObject *parent = nullptr);

    // The window's "Edit" menu, after the menu bar's existing menu `before`
    // (at the end when null); the file menu's print and export items before
    // its `before` action.
    void addEditMenu(QMenuBar *bar, QAction *before);
    void addFileItems(QMenu *file, QAction *before);

    // The pane's popup menu: its own items and the two copies.
    QMenu *paneMenu(QPlainTextEdit *pane, QWidget *parent);

    // The verses of the pane's selection (the verse of the caret without
    // one) onto the clipboard, as plain text and HTML. False when the pane
    // shows no verse.
    bool copyVerses(QPlainTextEdit *pane, bool bothLanguages);

    // The chapter being read, or the verses the selection touches, titled
    // for print. False when no chapter is shown.
    bool currentDocument(ExportDocument *document, bool forPrint);

    // Each writes the file and reports a failure with the path and the
    // reason; false when nothing was written.
    bool exportPdfTo(const QString &path);
    bool exportTo(const QString &path);
    bool exportBookmarkTo(const BookmarkNode &node, const QString &path);

    // The menu actions: a file dialog, then the above.
    void print();
    void exportPdf();
    void exportPassage();
    void exportBookmark(const BookmarkNode *node);

private:
    // The pane the reader works in: the focused one, else one with a
    // selection, else the Latin pane.
    QPlainTextEdit *activePane() const;
    bool selectedBlock(QPlainTextEdit *pane, bool wholeChapterWithoutSelection, bool keepLayout, PassageBlock *block);
    QFont paneFont() const;
    void reportFailure(const QString &error);

    Sources m_sources;
};
