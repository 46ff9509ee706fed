#pragma once

#include "ui/TypingGuard.h"

#include <QPersistentModelIndex>
#include <QTreeView>

#include <functional>

class DragStart;
class QMimeData;
class QTimer;

// The bookmark tree control tvBM. A press selects the node under the pointer
// (none below the last node); holding the left button, or moving away with
// it held, asks for a drag (DragStart); the right button released over a selected
// node asks for the popup, F2 for a rename. During a drag from an accepted
// source the node under the pointer is the drop highlight, and one that
// stays highlighted for a second is opened. What a drop means is the
// window's business: the view only says where it landed.
class BookmarkTreeView : public QTreeView
{
    Q_OBJECT

public:
    static constexpr int kDragOverMs = 1000;

    explicit BookmarkTreeView(QWidget *parent = nullptr);

    QTimer *dragNodeTimer() const;
    QTimer *dragOverTimer() const { return m_tmrDragOver; }

    QModelIndex dropHighlight() const { return m_dropHighlight; }
    void setDropHighlight(const QModelIndex &index);

    // Which drag sources the tree takes drops from.
    void setAcceptedSources(std::function<bool(const QObject *source)> accepts) { m_accepts = std::move(accepts); }

    // Checks what is typed into a label being edited in place.
    void setLabelGuard(TypingGuard::Check check, TypingGuard::Report report);

    // A label is being edited in place.
    bool isEditingLabel() const { return state() == EditingState; }

    // tmrDragOver's work: opens the highlighted node, showing its first child.
    void expandDropHighlight();

Q_SIGNALS:
    void dragWanted();
    void popupWanted(const QPoint &globalPos);
    void renameWanted();
    void dropWanted(const QModelIndex &target, const QMimeData *data, const QObject *source);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool accepts(const QObject *source) const { return m_accepts && m_accepts(source); }
    bool onExpandArrow(const QModelIndex &index, const QPoint &pos) const;
    void endDragOver();

    DragStart *m_dragStart;
    QTimer *m_tmrDragOver;
    QPersistentModelIndex m_dropHighlight;
    std::function<bool(const QObject *)> m_accepts;
};
