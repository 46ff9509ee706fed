/*
 * Filters a text box after a change: the check names the refused characters, they are removed in
 * place, and the report is queued for the event loop. A line edit is given its text anew; a plain
 * text edit is changed through its document, which keeps the undo history.
 */
#include "ui/TypingGuard.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <memory>

namespace TypingGuard {
namespace {

// The edit may be an in-place editor that is gone by the time the reader
// reads the message; its window stays.
void reportLater(QWidget *edit, const Report &report, const QStringList &refused)
{
    QTimer::singleShot(0, edit->window(), [report, refused] { report(refused); });
}

} // namespace

QString without(QString text, const QStringList &refused)
{
    for (const QString &character : refused)
        text.remove(character);
    return text;
}

void guard(QLineEdit *edit, Check check, Report report)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, check, report](const QString &text) {
        const QStringList refused = check(text);
        if (refused.isEmpty())
            return;
        // The caret moves back by what was removed before it: with # refused, caret 4 in "a#b#c"
        // has "a#b#" on its left, which leaves "ab" and caret 2.
        const int caret = static_cast<int>(without(text.left(edit->cursorPosition()), refused).size());
        edit->setText(without(text, refused));
        edit->setCursorPosition(caret);
        reportLater(edit, report, refused);
    });
}

void guard(QPlainTextEdit *edit, Check check, Report report)
{
    auto busy = std::make_shared<bool>(false);
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, check, report, busy] {
        if (*busy)
            return;
        const QStringList refused = check(edit->toPlainText());
        if (refused.isEmpty())
            return;
        *busy = true;
        QTextDocument *document = edit->document();
        QTextCursor editing(document);
        // The block makes the removals one undo step and holds textChanged back until
        // endEditBlock(), so the busy flag must stay set until after that call.
        editing.beginEditBlock();
        for (const QString &character : refused) {
            // Without this flag find() ignores case and would also take the other case of a
            // refused letter.
            const auto exactly = QTextDocument::FindCaseSensitively;
            for (QTextCursor found = document->find(character, 0, exactly); !found.isNull();
                 found = document->find(character, found, exactly)) {
                found.removeSelectedText();
            }
        }
        editing.endEditBlock();
        *busy = false;
        reportLater(edit, report, refused);
    });
}

} // namespace TypingGuard
