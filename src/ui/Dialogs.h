#pragma once

#include <QString>

class QWidget;

// Every message box and file dialog of the program goes through here, so a
// test can answer them without a human (see Dialogs::setResponder). Texts are
// always shown as plain text: they may hold what the reader typed.
namespace Dialogs {

// The title of the program's own message boxes.
inline const QString kTitle = QStringLiteral("Quillmere");

enum class Icon
{
    None,
    Information,
    Warning,
    Question
};

// A box with an OK button.
void message(QWidget *parent, const QString &title, const QString &text, Icon icon = Icon::None);

// A box with Yes and No; true for Yes.
bool askYesNo(QWidget *parent, const QString &title, const QString &text, bool yesIsDefault, Icon icon = Icon::None);

// The standard file-open dialog; empty when cancelled.
QString openFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter);

// The standard file-save dialog, which asks before replacing a file; empty
// when cancelled.
QString saveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter);

// Answers the dialogs instead of showing them.
class Responder
{
public:
    virtual ~Responder() = default;
    virtual void message(const QString &title, const QString &text, Icon icon) = 0;
    virtual bool askYesNo(const QString &title, const QString &text, bool yesIsDefault, Icon icon) = 0;
    virtual QString openFileName(const QString &caption, const QString &dir, const QString &filter) = 0;
    // A responder that answers no save dialog cancels it.
    virtual QString saveFileName(const QString &, const QString &, const QString &) { return {}; }
};

// nullptr restores the real dialogs. The responder is not owned.
void setResponder(Responder *responder);

} // namespace Dialogs
