#pragma once

#include <QObject>
#include <QString>

class QLineEdit;
class QPlainTextEdit;

// Keeps characters that a file format cannot hold out of a text box: what
// the reader types or pastes loses them at once, and a short message says
// which character was left out and why. In a line box only the reader's
// edits are checked; a multi-line box checks every insertion.
class CharacterGuard : public QObject
{
    Q_OBJECT

public:
    // `refused` holds the characters; `message` is shown when one was typed.
    static CharacterGuard *protect(QLineEdit *box, const QString &refused, const QString &message);
    static CharacterGuard *protect(QPlainTextEdit *box, const QString &refused, const QString &message);

    // The text without the refused characters.
    static QString without(const QString &text, const QString &refused);

private:
    CharacterGuard(QObject *box, const QString &refused, const QString &message);
    bool holdsRefused(const QString &text) const;
    void tell();

    QString m_refused;
    QString m_message;
    bool m_telling = false;
};
