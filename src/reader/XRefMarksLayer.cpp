/*
 * Paints a sign over a text view's viewport for the marked verses and turns pointer events on it
 * into tool tips, a menu or followRequested. It all runs from an event filter on the viewport,
 * which lets the view draw first and takes only the events that concern a mark. No rectangle is
 * stored: painting and hit testing ask m_locate afresh, so the marks follow scrolling and new
 * layouts. A click is a press remembered in m_pressed and a release on the same mark.
 */
#include "reader/XRefMarksLayer.h"

#include "ui/PlainText.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

namespace {

constexpr double kMarkScale = 0.8;

} // namespace

XRefMarksLayer::XRefMarksLayer(QAbstractScrollArea *view, Locate locate)
    : QObject(view)
    , m_view(view)
    , m_viewport(view->viewport())
    , m_locate(std::move(locate))
    , m_menu(new QMenu(view))
{
    setObjectName(view->objectName() + QStringLiteral("XRefMarks"));
    m_menu->setObjectName(QStringLiteral("mnuXRefMarks"));
    // Without tracking, moves arrive only while a button is held, and hovering would not change
    // the pointer.
    view->viewport()->setMouseTracking(true);
    view->viewport()->installEventFilter(this);
}

void XRefMarksLayer::setMarks(const QMap<int, QList<VerseXRef>> &marks)
{
    if (marks == m_marks)
        return;
    m_marks = marks;
    // The mark under the pointer may have gone.
    m_pressed = 0;
    // The shape is restored here because an emptied map makes eventFilter return before it reaches
    // hover().
    if (m_pointing) {
        m_viewport->setCursor(m_shape);
        m_pointing = false;
    }
    m_viewport->update();
}

QRect XRefMarksLayer::markRect(int verse) const
{
    return m_marks.contains(verse) ? m_locate(verse) : QRect();
}

int XRefMarksLayer::markAt(const QPoint &point) const
{
    // Zero means no mark, so a verse number used as a key must not be 0. Where two rectangles
    // overlap, the lower verse wins, as the map is walked in key order.
    for (auto it = m_marks.cbegin(); it != m_marks.cend(); ++it) {
        if (m_locate(it.key()).contains(point))
            return it.key();
    }
    return 0;
}

QString XRefMarksLayer::toolTipOf(int verse) const
{
    return VerseXRefs::textOf(m_marks.value(verse));
}

bool XRefMarksLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_viewport || m_marks.isEmpty())
        return QObject::eventFilter(watched, event);
    // Once the map is empty, the check above hands later events straight on without calling
    // m_locate.
    if (event->type() == QEvent::Destroy) {
        // The view goes first: nothing of it may be asked from here on.
        m_marks.clear();
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::Paint:
        // This is the event paint() sends again; it must go through to the view, or the two would
        // call each other without end.
        if (m_painting)
            break;
        paint(event);
        // The view has already painted inside paint(); passing the event on would draw the page
        // over the marks.
        return true;
    case QEvent::ToolTip: {
        const auto *help = static_cast<QHelpEvent *>(event);
        if (const int verse = markAt(help->pos())) {
            // Given the mark's rectangle, Qt hides the tip when the pointer leaves it.
            QToolTip::showText(help->globalPos(), plainToolTip(toolTipOf(verse)), m_viewport, markRect(verse));
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        // The view still gets the move, so dragging a selection goes on working.
        hover(static_cast<QMouseEvent *>(event)->position().toPoint());
        break;
    case QEvent::MouseButtonPress:
    // The second press of a quick pair arrives as a double click and has to count as a press too.
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        if (const int verse = markAt(mouse->position().toPoint())) {
            m_pressed = verse;
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || m_pressed == 0)
            break;
        const int pressed = std::exchange(m_pressed, 0);
        // Leaving the mark before letting go cancels the click. The release is kept from the view
        // either way, since it never saw the press.
        if (markAt(mouse->position().toPoint()) == pressed)
            activate(pressed, mouse->globalPosition().toPoint());
        return true;
    }
    case QEvent::Leave:
        // The point lies outside the viewport's rectangle, so hover() gives the old pointer shape
        // back.
        hover(QPoint(-1, -1));
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void XRefMarksLayer::paint(QEvent *event)
{
    // The view draws its page first; the marks go on top of it.
    m_painting = true;
    QCoreApplication::sendEvent(m_viewport, event);
    m_painting = false;
    QPainter painter(m_viewport);
    drawMarks(painter);
}

void XRefMarksLayer::drawMarks(QPainter &painter) const
{
    QFont font = m_view->font();
    font.setPointSizeF(font.pointSizeF() * kMarkScale);
    painter.setFont(font);
    painter.setPen(m_view->palette().color(QPalette::Text));
    const QRect page = m_viewport->rect();
    for (auto it = m_marks.cbegin(); it != m_marks.cend(); ++it) {
        const QRect at = m_locate(it.key());
        // Verses scrolled out of the page, or not shown at all, are skipped.
        if (at.isEmpty() || !at.intersects(page))
            continue;
        painter.drawText(at, Qt::AlignHCenter | Qt::AlignTop, QString::fromUtf16(kMark));
    }
}

void XRefMarksLayer::hover(const QPoint &point)
{
    const bool over = m_viewport->rect().contains(point) && markAt(point) != 0;
    // The shape is saved on entering a mark only; saving it at each move would store the hand
    // itself.
    if (over && !m_pointing) {
        m_shape = m_viewport->cursor().shape();
        m_viewport->setCursor(Qt::PointingHandCursor);
        m_pointing = true;
    } else if (!over && m_pointing) {
        m_viewport->setCursor(m_shape);
        m_pointing = false;
    }
}

void XRefMarksLayer::activate(int verse, const QPoint &global)
{
    const QList<VerseXRef> refs = m_marks.value(verse);
    if (refs.isEmpty())
        return;
    if (refs.size() == 1) {
        Q_EMIT followRequested(refs.first().book, refs.first().chapter, refs.first().verse);
        return;
    }
    // The one menu is reused, so the entries of the mark opened before must go first.
    m_menu->clear();
    for (const VerseXRef &ref : refs) {
        QString text = VerseXRefs::lineOf(ref);
        // A single "&" would be taken for a shortcut marker and not shown.
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *action = m_menu->addAction(text);
        // The reference is captured by copy, because popup() returns at once and the choice comes
        // after this method has ended.
        connect(action, &QAction::triggered, this,
            [this, ref] { Q_EMIT followRequested(ref.book, ref.chapter, ref.verse); });
    }
    m_menu->popup(global);
}
