#pragma once

#include "ui/TypingGuard.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The create-reference dialog: a book, a chapter and a verse (any text, such
// as a range), and in the comment layout a one-line comment. The caller sets
// every field and the result marker "OK" before showing it; Cancel or Esc
// set the marker to "Cancel". It is hidden, not destroyed, after each use,
// and it shows over the other windows, centred on the screen, blocking them.
class frmLookup : public QDialog
{
    Q_OBJECT

public:
    enum class Layout
    {
        ReferenceOnly, // the bookmarks window's "..."
        WithComment // the cross-reference window
    };

    explicit frmLookup(QWidget *parent = nullptr);

    // The 73 abbreviations in catalogue order and the chapter count of a
    // book (1-based); filled once by the reading window.
    void setBooks(const QStringList &abbreviations, std::function<int(int book)> chapterCount);
    // The verse count of a chapter (book and chapter 1-based; 0 when not
    // known): OK refuses a verse beyond the chapter's last.
    void setVerseCount(std::function<int(int book, int chapter)> verseCount);

    void setDialogLayout(Layout layout);
    Layout dialogLayout() const { return m_layout; }

    // List positions count from 0; setting the book refills the chapters.
    void setBook(int position);
    void setChapter(int position);
    void setVerse(const QString &text);
    void setComment(const QString &text);
    void setResultMarker(const QString &marker) { m_marker = marker; }

    // What the verse and comment boxes refuse while the reader types, for
    // the next showing only; without it they refuse nothing.
    void setTypingRules(TypingGuard::Check check, TypingGuard::Report report);

    // Shows the dialog modally with the focus in the verse box; the owner
    // is the window it stands over.
    void showModal(QWidget *owner);

    QString resultMarker() const { return m_marker; }
    QString bookAbbrev() const;
    int chapterPosition() const;
    QString verse() const;
    QString comment() const;

    // "Abbrev C:V", as both callers build it from a confirmed dialog.
    QString referenceText() const;

    void reject() override; // Cancel, Esc or a close by the window system

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void cmbBook_Click();
    void cmdOK_Click();
    bool verseWithinChapter();

    std::function<int(int)> m_chapterCount;
    std::function<int(int, int)> m_verseCount;
    TypingGuard::Check m_typingCheck;
    TypingGuard::Report m_typingReport;
    TypingGuard::Report m_refusalReport;
    Layout m_layout = Layout::ReferenceOnly;
    QString m_marker;

    QComboBox *m_cmbBook = nullptr;
    QComboBox *m_cmbChapter = nullptr;
    QLineEdit *m_txtVerse = nullptr;
    QLabel *m_lblBlah = nullptr;
    QLineEdit *m_txtCommSL = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdCancel = nullptr;
};
