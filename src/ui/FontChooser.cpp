#include "ui/FontChooser.h"

#include <QFontDialog>

namespace FontChooser {
namespace {

Responder *g_responder = nullptr;

} // namespace

std::optional<Font> choose(QWidget *parent, const QString &title, const Font &preset)
{
    if (g_responder)
        return g_responder->choose(title, preset);
    QFont initial(preset.family);
    if (preset.pointSize > 0)
        initial.setPointSizeF(preset.pointSize);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, parent, title, QFontDialog::ScalableFonts);
    if (!ok)
        return std::nullopt;
    return Font {chosen.family(), chosen.pointSizeF()};
}

void setResponder(Responder *responder)
{
    g_responder = responder;
}

} // namespace FontChooser
