#pragma once

#include <QString>

#include <optional>

class QWidget;

// The font dialog behind a seam, as Dialogs does for message boxes, so a
// test can answer it without a human.
namespace FontChooser {

struct Font
{
    QString family;
    double pointSize = 0;
};

// The sizes the dialog offers and takes, in points.
struct SizeRange
{
    double minimum = 0;
    double maximum = 0;
};

// Runs the font dialog, preset to the given font: scalable fonts with Latin
// letters, and only sizes within `sizes`. Empty when the reader cancels.
std::optional<Font> choose(QWidget *parent, const QString &title, const Font &preset, const SizeRange &sizes);

// Answers the font dialog instead of showing it.
class Responder
{
public:
    virtual ~Responder() = default;
    virtual std::optional<Font> choose(const QString &title, const Font &preset, const SizeRange &sizes) = 0;
};

// nullptr restores the real dialog. The responder is not owned.
void setResponder(Responder *responder);

} // namespace FontChooser
