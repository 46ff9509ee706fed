#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

// The note window: the note of the chapter being read, edited in one box.
// It has no buttons; closing it is how the reader finishes, and it is only
// hidden then, so it keeps its place for the next note.
class frmNote : public QDialog
{
    Q_OBJECT

public:
    explicit frmNote(QWidget *owner);

    // Shows `note` (line breaks CR LF) under "Annotating " and the book's
    // Latin name, modally, and gives back what the box holds once the reader
    // has closed the window, line breaks CR LF.
    QString edit(const QString &bookName, const QString &note);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void reportRefused(const QStringList &refused);

    QLabel *m_lblTitle;
    QPlainTextEdit *m_txtNote;
};
