#pragma once

#include <QObject>
#include <QPoint>
#include <functional>

class QMenu;
class QPlainTextEdit;

// Looking up the words of a text pane: Ctrl+click on a word, "Look up WORD"
// in the pane's popup menu and Ctrl+D for the word at the caret ask for it;
// a tool tip with Ctrl held shows its short form.
class PaneWordLookup : public QObject
{
    Q_OBJECT

public:
    using ShortForm = std::function<QString(const QString &word)>;

    PaneWordLookup(QPlainTextEdit *pane, ShortForm shortForm, QObject *parent = nullptr);

    // The word at a point of the pane's viewport, or at the caret.
    QString wordAtPoint(const QPoint &point) const;
    QString wordAtCaret() const;

    // The pane's popup menu for a point of its viewport, with the look-up item first.
    QMenu *popupMenu(const QPoint &point);

Q_SIGNALS:
    void lookUpRequested(const QString &word);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPlainTextEdit *m_pane;
    // Its viewport, compared without asking the pane: its events still come
    // while the pane is being destroyed.
    QObject *m_viewport;
    ShortForm m_shortForm;
};
