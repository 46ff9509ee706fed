/*
 * Strips a given set of characters from a text box once an edit brings them in, then shows a
 * message. A line box is corrected inside its textEdited handler, while a multi-line box only
 * checks the insertion there and cleans the document from a zero timer. The guard is a child of
 * its box and the context of its connections, so both end with the box.
 */
#include "ui/CharacterGuard.h"

#include "ui/Dialogs.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

CharacterGuard::CharacterGuard(QObject *box, const QString &refused, const QString &message)
    : QObject(box)
    , m_refused(refused)
    , m_message(message)
{
}

CharacterGuard *CharacterGuard::protect(QLineEdit *box, const QString &refused, const QString &message)
{
    auto *guard = new CharacterGuard(box, refused, message);
    // textEdited comes only from the reader, never from setText.
    connect(box, &QLineEdit::textEdited, guard, [guard, box](const QString &text) {
        if (!guard->holdsRefused(text))
            return;
        const int cursor = box->cursorPosition();
        // Counts the refused characters before the cursor, read first because setText moves it.
        // With "a*b*", "*" refused and the cursor at 4, two go and the cursor lands at 2.
        const int removedBefore = text.left(cursor).size() - without(text.left(cursor), guard->m_refused).size();
        box->setText(without(text, guard->m_refused));
        box->setCursorPosition(cursor - removedBefore);
        guard->tell();
    });
    return guard;
}

CharacterGuard *CharacterGuard::protect(QPlainTextEdit *box, const QString &refused, const QString &message)
{
    auto *guard = new CharacterGuard(box, refused, message);
    // contentsChange tells what was inserted, by typing, pasting or dropping.
    connect(box->document(), &QTextDocument::contentsChange, guard, [guard, box](int position, int, int added) {
        if (added <= 0 || box->isReadOnly())
            return;
        // The counts may take in the document's final paragraph end.
        const int end = std::min(position + added, box->document()->characterCount() - 1);
        QTextCursor range(box->document());
        // Clamping may put end before position, so the start is clamped as well.
        range.setPosition(std::min(position, end));
        range.setPosition(end, QTextCursor::KeepAnchor);
        if (!guard->holdsRefused(range.selectedText()))
            return;
        // Removed after the edit is over: the document is still inside it.
        QTimer::singleShot(0, guard, [guard, box] {
            QTextCursor find(box->document());
            bool removed = false;
            for (const QChar c : guard->m_refused) {
                find.setPosition(0);
                // Searches the whole document, not just the insertion. Removing a match leaves the
                // cursor at the gap, so a neighbouring match is found next.
                while (!(find = box->document()->find(QString(c), find, QTextDocument::FindCaseSensitively)).isNull()) {
                    find.removeSelectedText();
                    removed = true;
                }
            }
            if (removed)
                guard->tell();
        });
    });
    return guard;
}

// Compares single UTF-16 units, with case, and keeps the rest in order.
QString CharacterGuard::without(const QString &text, const QString &refused)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (!refused.contains(c))
            kept += c;
    }
    return kept;
}

bool CharacterGuard::holdsRefused(const QString &text) const
{
    for (const QChar c : m_refused) {
        if (text.contains(c))
            return true;
    }
    return false;
}

void CharacterGuard::tell()
{
    // One message for one edit, even if the box changes again meanwhile.
    if (m_telling)
        return;
    // The message box runs its own event loop, so another edit can arrive before it closes; its
    // text is still cleaned, but no second message opens.
    m_telling = true;
    auto *box = qobject_cast<QWidget *>(parent());
    Dialogs::message(box ? box->window() : nullptr, QStringLiteral("Quillmere"), m_message, Dialogs::Icon::Information);
    m_telling = false;
}
