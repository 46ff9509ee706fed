#pragma once

#include "reader/MainLayout.h"

#include <QObject>

class frmNote;
class QLabel;
class QWidget;
class SmartNetButton;

// Above the chapter: its title, and the note icons, the plain one for a
// chapter without a note and the annotated one, whose tool tip is the note.
// Either opens the note window.
class ChapterHeading : public QObject
{
    Q_OBJECT

public:
    ChapterHeading(QWidget *client, QWidget *window);

    QLabel *title() const { return m_title; }
    SmartNetButton *noteIcon(int index) const { return m_noteIcons[index]; }

    // `name` is the book's, for a book other than the psalms.
    void showTitle(int book, const QString &name, int chapter);
    // The plain or the annotated icon.
    void showNote(const QString &note);

    // The note window on the chapter's note; the note as the reader left it.
    QString editNote(const QString &bookName, const QString &note);
    void closeNoteWindow();

    void place(const MainLayout::Rect &title, const MainLayout::Rect &noteIcon);

Q_SIGNALS:
    void noteClicked();

private:
    QWidget *m_window;
    QLabel *m_title;
    SmartNetButton *m_noteIcons[2] = {nullptr, nullptr};
    frmNote *m_noteWindow = nullptr; // made on first use
};
