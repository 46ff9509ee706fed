/*
 * Draws a picture button whose look follows the pointer and the button. The enter and leave events
 * keep the hover flag, the base class keeps the pressed state, and paintEvent() takes its
 * background from both through currentBackground(). The setters ask for a repaint, so a change
 * shows without further calls.
 */
#include "ui/SmartNetButton.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

// The three backgrounds start as one palette colour but are stored apart: after setBackcolor()
// alone, hovering and pressing still show the first colour.
SmartNetButton::SmartNetButton(int index, QWidget *parent)
    : QAbstractButton(parent)
    , m_index(index)
    , m_backcolor(palette().color(QPalette::Button))
    , m_backcolorpush(m_backcolor)
    , m_backcolorpop(m_backcolor)
    , m_shadowcolor(palette().color(QPalette::Shadow))
{
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, this, [this] { Q_EMIT Click(m_index); });
}

void SmartNetButton::setBackcolor(const QColor &color)
{
    m_backcolor = color;
    update();
}

void SmartNetButton::setBackcolorpush(const QColor &color)
{
    m_backcolorpush = color;
    update();
}

void SmartNetButton::setBackcolorpop(const QColor &color)
{
    m_backcolorpop = color;
    update();
}

void SmartNetButton::setShadowcolor(const QColor &color)
{
    m_shadowcolor = color;
    update();
}

void SmartNetButton::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

QColor SmartNetButton::currentBackground() const
{
    // Pressed wins over hovered.
    if (isDown())
        return m_backcolorpush;
    return m_hovered ? m_backcolorpop : m_backcolor;
}

QSize SmartNetButton::sizeHint() const
{
    // Logical pixels: a 64 by 64 picture with a device pixel ratio of 2 counts as 32 by 32 and
    // gives a hint of 40 by 40.
    const QSize picture = m_picture.isNull() ? QSize(16, 16) : m_picture.deviceIndependentSize().toSize();
    return picture + QSize(8, 8);
}

void SmartNetButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, currentBackground());

    // A raised edge: shadow below and to the right; pressed, above and to the left.
    painter.setPen(m_shadowcolor);
    if (isDown()) {
        painter.drawLine(area.topLeft(), area.topRight());
        painter.drawLine(area.topLeft(), area.bottomLeft());
    } else {
        painter.drawLine(area.bottomLeft(), area.bottomRight());
        painter.drawLine(area.topRight(), area.bottomRight());
    }

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = area.adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }

    if (m_picture.isNull())
        return;
    // Shown at its own size, smaller only when the button is.
    QSize size = m_picture.deviceIndependentSize().toSize();
    // Two pixels stay free on each side. On a 24 by 24 button the room is 20 by 20, so a 40 by 20
    // picture shrinks to 20 by 10.
    const QSize room = area.size() - QSize(4, 4);
    if (size.width() > room.width() || size.height() > room.height())
        size.scale(room, Qt::KeepAspectRatio);
    QRect target(QPoint(), size);
    target.moveCenter(area.center());
    if (isDown())
        target.translate(1, 1);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, m_picture);
}

void SmartNetButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SmartNetButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
