#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;
class QPlainTextEdit;

// Keeps characters a field cannot store out of a text box: whatever is
// typed, pasted or dropped into it is checked, the refused characters are
// left out (the caret stays where it was) and the reader is told which.
namespace TypingGuard {

// The characters of the text that are refused, each once.
using Check = std::function<QStringList(const QString &text)>;
// Called once per refusal with the characters left out. It is called after
// the edit has finished, from the event loop, so it may show a modal box;
// it is not called if the box's window has gone by then.
using Report = std::function<void(const QStringList &refused)>;

// Only what the reader changes is checked in a line box; the program's own
// setText is not.
void guard(QLineEdit *edit, Check check, Report report);
void guard(QPlainTextEdit *edit, Check check, Report report);

QString without(QString text, const QStringList &refused);

} // namespace TypingGuard
