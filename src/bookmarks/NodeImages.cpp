/*
 * Paints the tree's three node pictures in code, each 16 pixels square on a transparent ground.
 * NodeImageList paints them once when it is made and then hands them out as icons in a fixed
 * order.
 */
#include "bookmarks/NodeImages.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kSize = 16;
const QColor kOutline(64, 48, 32);
const QColor kPage(255, 255, 250);
const QColor kLines(150, 150, 150);

void drawOpenBook(QPainter &p)
{
    // The cover shows below the two pages, which rise from the spine.
    p.setPen(kOutline);
    p.setBrush(QColor(139, 69, 19));
    p.drawPolygon(QPolygon({{0, 4}, {8, 6}, {15, 4}, {15, 14}, {8, 15}, {0, 14}}));
    p.setBrush(kPage);
    p.drawPolygon(QPolygon({{1, 2}, {7, 4}, {7, 13}, {1, 12}}));
    p.drawPolygon(QPolygon({{9, 4}, {14, 2}, {14, 12}, {9, 13}}));
    p.setPen(kLines);
    // Three lines of text a page, at y = 6, 8 and 10, each dropping one pixel towards the spine to
    // follow the slant of the pages.
    for (int y = 6; y <= 10; y += 2) {
        p.drawLine(2, y, 6, y + 1);
        p.drawLine(10, y + 1, 13, y);
    }
}

void drawNoteSheet(QPainter &p)
{
    // A yellow sheet with its top right corner turned down.
    p.setPen(kOutline);
    p.setBrush(QColor(255, 226, 72));
    p.drawPolygon(QPolygon({{2, 1}, {10, 1}, {13, 4}, {13, 14}, {2, 14}}));
    p.setBrush(QColor(230, 190, 40));
    p.drawPolygon(QPolygon({{10, 1}, {10, 4}, {13, 4}}));
    p.setPen(QColor(160, 120, 20));
    for (int y = 6; y <= 12; y += 2)
        p.drawLine(4, y, 11, y);
}

void drawBookStack(QPainter &p)
{
    // Three closed books lying on one another, their pages to the right.
    const struct
    {
        QRect cover;
        QColor colour;
    } books[] = {
        {{1, 10, 14, 4}, QColor(170, 30, 30)},
        {{2, 6, 12, 4}, QColor(30, 60, 160)},
        {{1, 2, 13, 4}, QColor(30, 120, 50)},
    };
    // Painted from the bottom book up. Neighbours share an outline row: the middle book's lower
    // edge falls on 6 + 4 = 10, the top row of the book below.
    for (const auto &book : books) {
        p.setPen(kOutline);
        p.setBrush(book.colour);
        p.drawRect(book.cover);
        p.setPen(Qt::NoPen);
        p.setBrush(kPage);
        // For the bottom book right() is 1 + 14 - 1 = 14, so the pages fill columns 12 and 13 and
        // rows 11 to 13, inside the outline. A pen would widen them by a pixel.
        p.drawRect(book.cover.right() - 2, book.cover.top() + 1, 2, book.cover.height() - 1);
    }
}

} // namespace

QPixmap drawNodeImage(NodeImage image)
{
    QPixmap picture(kSize, kSize);
    // A new pixmap's contents are undefined until it is filled.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    switch (image) {
    case NodeImage::OpenBook:
        drawOpenBook(p);
        break;
    case NodeImage::NoteSheet:
        drawNoteSheet(p);
        break;
    case NodeImage::BookStack:
        drawBookStack(p);
        break;
    }
    return picture;
}

NodeImageList::NodeImageList(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("imgTV"));
    // A picture's slot is its enum value less one, so the value 1 goes to slot 0; decorations()
    // keeps that order.
    for (NodeImage image : {NodeImage::OpenBook, NodeImage::NoteSheet, NodeImage::BookStack})
        m_pictures[static_cast<size_t>(image) - 1] = drawNodeImage(image);
}

QVariantList NodeImageList::decorations() const
{
    QVariantList icons;
    for (const QPixmap &picture : m_pictures)
        icons << QIcon(picture);
    return icons;
}
