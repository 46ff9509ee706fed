/*
 * Delays building the options dialog until dialog() or showModal() needs it, remembering the owner
 * until then; setting an owner or closing never builds it.
 */
#include "options/OptionsDialogOnFirstUse.h"

#include "options/FrmOptions.h"

OptionsDialogOnFirstUse::OptionsDialogOnFirstUse() = default;

// Defined here, where frmOptions is complete, because unique_ptr needs the full type to delete it.
OptionsDialogOnFirstUse::~OptionsDialogOnFirstUse() = default;

void OptionsDialogOnFirstUse::setOwner(OptionsOwner *owner)
{
    m_owner = owner;
    if (m_dialog && owner)
        m_dialog->setOwner(owner);
}

frmOptions &OptionsDialogOnFirstUse::dialog()
{
    if (!m_dialog) {
        // Made as the start made it: centred on the screen, then owned.
        m_dialog = std::make_unique<frmOptions>();
        if (m_owner)
            m_dialog->setOwner(m_owner);
    }
    return *m_dialog;
}

void OptionsDialogOnFirstUse::showModal()
{
    dialog().showModal();
}

void OptionsDialogOnFirstUse::close()
{
    if (m_dialog)
        m_dialog->close();
}
