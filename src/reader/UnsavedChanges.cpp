/*
 * Gathers each failed save as a two-line entry and shows the entries in one warning box, with a
 * blank line between them.
 */
#include "reader/UnsavedChanges.h"

#include "ui/Dialogs.h"

void UnsavedChanges::add(const QString &error, const QString &what)
{
    m_lines << tr("%1\nLost: %2.").arg(error, what);
}

void UnsavedChanges::tell(QWidget *window) const
{
    if (!any())
        return;
    Dialogs::message(window, Dialogs::kTitle,
        tr("Some changes of this run could not be saved:\n\n%1").arg(m_lines.join(QStringLiteral("\n\n"))),
        Dialogs::Icon::Warning);
}
