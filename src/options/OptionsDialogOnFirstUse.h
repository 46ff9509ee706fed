#pragma once

#include <memory>

class OptionsOwner;
class frmOptions;

// The options dialog, made the first time it is wanted: its four pages cost
// more to build than any other window of the start, and a run may never open
// it. Once made it lives until exit and is only hidden between uses, so it
// keeps its place and the tab in front.
class OptionsDialogOnFirstUse
{
public:
    OptionsDialogOnFirstUse();
    ~OptionsDialogOnFirstUse();
    OptionsDialogOnFirstUse(const OptionsDialogOnFirstUse &) = delete;
    OptionsDialogOnFirstUse &operator=(const OptionsDialogOnFirstUse &) = delete;

    // The window whose options the dialog edits, given to it when it is made.
    void setOwner(OptionsOwner *owner);

    // Makes the dialog on the first call.
    frmOptions &dialog();
    bool isMade() const { return m_dialog != nullptr; }

    // The opening of the dialog (see frmOptions::showModal).
    void showModal();
    // Closes the dialog for good if it was ever made.
    void close();

private:
    OptionsOwner *m_owner = nullptr;
    std::unique_ptr<frmOptions> m_dialog;
};
