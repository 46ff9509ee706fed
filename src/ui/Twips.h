#pragma once

#include <QRect>
#include <QWidget>

#include <cmath>

// Geometry is designed in twips (1/1440 inch); the screen's logical DPI turns
// it into pixels.
namespace Twips {

constexpr double kPerInch = 1440.0;

inline int toPixelsX(const QWidget *w, double twips)
{
    return static_cast<int>(std::lround(twips * w->logicalDpiX() / kPerInch));
}

inline int toPixelsY(const QWidget *w, double twips)
{
    return static_cast<int>(std::lround(twips * w->logicalDpiY() / kPerInch));
}

inline int fromPixelsX(const QWidget *w, int pixels)
{
    return static_cast<int>(std::lround(pixels * kPerInch / w->logicalDpiX()));
}

inline int fromPixelsY(const QWidget *w, int pixels)
{
    return static_cast<int>(std::lround(pixels * kPerInch / w->logicalDpiY()));
}

// Places a child by its designed twips rectangle.
inline void place(QWidget *child, double left, double top, double width, double height)
{
    child->setGeometry(
        toPixelsX(child, left), toPixelsY(child, top), toPixelsX(child, width), toPixelsY(child, height));
}

} // namespace Twips
