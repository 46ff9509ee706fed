/*
 * Passes a font request to the responder if one is set, otherwise runs the modal dialog and
 * returns its choice only when it was accepted.
 */
#include "ui/FontChooser.h"

#include "ui/FontChooserDialog.h"

namespace FontChooser {
namespace {

// Null means the real dialog.
Responder *g_responder = nullptr;

} // namespace

std::optional<Font> choose(QWidget *parent, const QString &title, const Font &preset, const SizeRange &sizes)
{
    if (g_responder)
        return g_responder->choose(title, preset, sizes);
    FontChooserDialog dialog(parent, title, preset, sizes);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosen();
}

void setResponder(Responder *responder)
{
    g_responder = responder;
}

} // namespace FontChooser
