#pragma once

#include <QCoreApplication>
#include <QList>
#include <QMetaObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class BookSaves;
class Catalogue;
class QWidget;
class ReadingPlace;
class XRefUndo;
class frmXRef;
struct VerseXRefMarks;
struct XRefRow;

// Keeps the cross-reference window and the chapter being read in step: the
// window's rows are the chapter's value, a new reference gets its reciprocal
// entry, a change can be taken back, and every change is saved.
class XRefController
{
    Q_DECLARE_TR_FUNCTIONS(XRefController)

public:
    // Each unreadable file once; `told`, when given, is one the reader has
    // just been told of otherwise.
    using ReportUnreadable = std::function<void(const QString &told)>;
    // Shows the current passage again.
    using ShowAgain = std::function<void()>;
    // Shows which verses of the current chapter have cross references.
    using ShowMarks = std::function<void(const VerseXRefMarks &)>;

    // Messages are shown over `messageParent`.
    XRefController(frmXRef *window, ReadingPlace *place, QWidget *messageParent, ReportUnreadable reportUnreadable,
        ShowAgain showAgain);
    ~XRefController();

    // The books and their saves, from the start to the exit (null outside it).
    void setBooks(Catalogue *catalogue, BookSaves *saves);
    // Called with the marks of the chapter whenever its list is shown or
    // changes, before the chapter's text is shown.
    void setShowMarks(ShowMarks showMarks) { m_showMarks = std::move(showMarks); }

    // Replaces the rows of the list by the entries of the current chapter's
    // cross references.
    void ShowRefs();
    // Writes the rows of the list back as the current chapter's cross references.
    void UpdateRefs();
    // A cross reference was made from the current chapter to chapter xCh of
    // book xBk: makes or refreshes the reciprocal entry there, then UpdateRefs.
    void CreateXRef(int xBk, int xCh, const QString &xComment);
    // Takes back the newest change to cross references, in every chapter it
    // touched, and shows the chapter where it was made.
    void undoXRef();
    // Whether a reference from the current chapter to chapter xCh of book xBk
    // can be saved at both its ends; says why not.
    bool linkAllowed(int xBk, int xCh);
    // Deletes every cross reference of every book, in memory and on disk,
    // then shows the current passage again.
    void DeleteRefs();

private:
    void showMarks();
    // A new row was made from the verse the reader has selected; an edited
    // one keeps the verse it was made from.
    void rowAdded(const XRefRow &row);
    void rowEdited(const XRefRow &before, const XRefRow &after);
    // The value of a chapter changed: the entries it lost lose their verses.
    void valueChanged(int book, int chapter, const QString &before, const QString &after);

    frmXRef *m_window;
    ReadingPlace *m_place;
    QWidget *m_messageParent;
    ReportUnreadable m_reportUnreadable;
    ShowAgain m_showAgain;
    ShowMarks m_showMarks;
    std::unique_ptr<XRefUndo> m_undo;
    Catalogue *m_catalogue = nullptr;
    BookSaves *m_saves = nullptr;
    QList<QMetaObject::Connection> m_connections;
    // The chapter and value the list was last filled from, so that showing
    // the same chapter again leaves its rows; cleared when the rows change.
    struct ShownRows
    {
        int book = 0;
        int chapter = 0;
        QString value;
    };
    std::optional<ShownRows> m_shown;
};
