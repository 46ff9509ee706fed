/*
 * Builds the note buttons and paints their picture at run time. create() picks a colour set by
 * index, gives the button those colours and the picture from pinnedNote(), and returns it hidden.
 * The painting uses fixed coordinates in a 32-unit square that is scaled to the size asked for.
 */
#include "xref/NoteIcons.h"

#include "ui/SmartNetButton.h"

#include <QPainter>
#include <QPainterPath>

namespace NoteIcons {
namespace {

struct Colours
{
    QColor back, push, pop, shadow;
};

// An index other than 1 gets the plain colours. The sets are static, so the returned reference
// stays valid after the call.
const Colours &coloursOf(int index)
{
    static const Colours plain {
        QColor(243, 243, 218), QColor(230, 237, 143), QColor(243, 243, 218), QColor(192, 139, 73)};
    static const Colours annotated {
        QColor(230, 235, 1), QColor(230, 237, 143), QColor(230, 237, 143), QColor(192, 139, 73)};
    return index == 1 ? annotated : plain;
}

} // namespace

SmartNetButton *create(int index, QWidget *parent)
{
    auto *button = new SmartNetButton(index, parent);
    button->setObjectName(QStringLiteral("smtNotes"));
    const Colours &c = coloursOf(index);
    button->setBackcolor(c.back);
    button->setBackcolorpush(c.push);
    button->setBackcolorpop(c.pop);
    button->setShadowcolor(c.shadow);
    button->setPicture(pinnedNote(26, button->devicePixelRatioF()));
    button->hide();
    return button;
}

QPixmap pinnedNote(int side, qreal devicePixelRatio)
{
    // The pixmap is sized in device pixels: side 26 at ratio 2 gives 52 by 52. Setting the ratio
    // lets the painter go on working in 26 logical units.
    QPixmap picture(QSize(side, side) * devicePixelRatio);
    picture.setDevicePixelRatio(devicePixelRatio);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 32-unit square, whatever the size.
    p.scale(side / 32.0, side / 32.0);

    // The sheet, slightly turned, with its lower right corner folded.
    p.translate(16, 17);
    p.rotate(-6);
    p.translate(-16, -17);
    QPainterPath sheet;
    sheet.moveTo(6, 5);
    sheet.lineTo(26, 5);
    sheet.lineTo(26, 23);
    sheet.lineTo(21, 29);
    sheet.lineTo(6, 29);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(120, 110, 80), 1));
    p.setBrush(QColor(255, 252, 232));
    p.drawPath(sheet);
    QPainterPath fold;
    fold.moveTo(26, 23);
    fold.lineTo(21, 23);
    fold.lineTo(21, 29);
    fold.closeSubpath();
    p.setBrush(QColor(222, 214, 178));
    p.drawPath(fold);
    p.setPen(QPen(QColor(150, 160, 190), 1.2));
    // Lines at y 13, 17, 21 and 25. The last one stops at x 18, clear of the fold that begins at
    // 21.
    for (int y = 13; y <= 25; y += 4)
        p.drawLine(QPointF(9, y), QPointF(y < 23 ? 23 : 18, y));
    // The pin is drawn without the sheet's turn. The reset drops the scale as well, so it is set
    // again.
    p.resetTransform();
    p.scale(side / 32.0, side / 32.0);

    // The pin: a needle through the top of the sheet and a red head.
    p.setPen(QPen(QColor(90, 90, 90), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 9), QPointF(19, 14));
    p.setPen(QPen(QColor(120, 20, 20), 0.8));
    QRadialGradient head(QPointF(14, 5), 5);
    head.setColorAt(0, QColor(255, 120, 110));
    head.setColorAt(1, QColor(190, 25, 25));
    p.setBrush(head);
    p.drawEllipse(QPointF(15, 7), 4, 4);
    return picture;
}

} // namespace NoteIcons
