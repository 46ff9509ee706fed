#pragma once

#include "xref/VerseXRefMarks.h"

#include <QObject>
#include <QRect>

#include <functional>

class QAbstractScrollArea;
class QMenu;
class QPainter;
class QWidget;

// The small marks after the numbers of the verses that have cross
// references, drawn over a text view's page, never into its text, so that
// copying, exporting and searching the text never meet them. Hovering a mark
// shows its references with their comments; clicking it follows its one
// reference, or opens a menu of them when it has several.
class XRefMarksLayer : public QObject
{
    Q_OBJECT

public:
    // Where the mark of the verse goes, in the view's viewport: the room
    // after its number; empty when the view does not show the verse.
    using Locate = std::function<QRect(int verse)>;

    XRefMarksLayer(QAbstractScrollArea *view, Locate locate);

    void setMarks(const QMap<int, QList<VerseXRef>> &marks);
    const QMap<int, QList<VerseXRef>> &marks() const { return m_marks; }

    // Where the mark of the verse is drawn now; empty when it has none.
    QRect markRect(int verse) const;
    // The verse whose mark is at the point of the viewport; 0 for none.
    int markAt(const QPoint &point) const;
    // What the mark's tool tip says.
    QString toolTipOf(int verse) const;

    // The menu a mark with several references opens.
    QMenu *menu() const { return m_menu; }

    static constexpr auto kMark = u"\u2020";

Q_SIGNALS:
    void followRequested(int book, int chapter, int verse);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paint(QEvent *event);
    void drawMarks(QPainter &painter) const;
    void hover(const QPoint &point);
    void activate(int verse, const QPoint &global);

    QAbstractScrollArea *m_view;
    // Its viewport, compared without asking the view: its events still come
    // while the view is being destroyed.
    QWidget *m_viewport;
    Locate m_locate;
    QMap<int, QList<VerseXRef>> m_marks;
    QMenu *m_menu;
    bool m_painting = false;
    int m_pressed = 0; // the verse whose mark the button went down on
    bool m_pointing = false; // the pointer shape is the mark's
    Qt::CursorShape m_shape = Qt::IBeamCursor;
};
