#pragma once

class Options;
class QWidget;

// What the options dialog needs of the window whose options it edits: the
// options themselves, a way to apply them, and the two clearing commands.
class OptionsOwner
{
public:
    virtual ~OptionsOwner() = default;

    // The window the dialog stands over and stays above.
    virtual QWidget *ownerWindow() = 0;
    virtual Options &options() = 0;
    // Applies the current options and shows the selected passage again.
    virtual void UpdateOpts() = 0;
    // Shows or hides each tool window as its option says.
    virtual void showToolWindows() = 0;
    // Empties the history list.
    virtual void clearHistory() = 0;
    // Deletes every cross reference of every book.
    virtual void DeleteRefs() = 0;
};
