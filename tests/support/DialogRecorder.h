/*
 * Installs itself as the Dialogs responder when constructed, logs each call in shown in call
 * order, and replies from one queue of yes/no answers and one of file names. Replies must be
 * queued before the code that asks for them runs.
 */
#pragma once

#include "ui/Dialogs.h"

#include <QList>
#include <QQueue>
#include <QStringList>

// Stands in for every dialog while it lives: records what would have been
// shown and answers from queues (No and an empty file name when they run dry).
class DialogRecorder : public Dialogs::Responder
{
public:
    struct Shown
    {
        QString title;
        QString text;
        Dialogs::Icon icon = Dialogs::Icon::None;
        bool yesNo = false;
        // Means something only when yesNo is true; messages and file dialogs store false in both.
        bool yesIsDefault = false;
    };

    DialogRecorder() { Dialogs::setResponder(this); }
    // Clears the responder instead of restoring an earlier one, so two recorders must not overlap.
    ~DialogRecorder() override { Dialogs::setResponder(nullptr); }

    void queueAnswer(bool yes) { m_answers.enqueue(yes); }
    void queueFileName(const QString &name) { m_fileNames.enqueue(name); }

    QList<Shown> shown;

    void message(const QString &title, const QString &text, Dialogs::Icon icon) override
    {
        shown.append({title, text, icon, false, false});
    }
    bool askYesNo(const QString &title, const QString &text, bool yesIsDefault, Dialogs::Icon icon) override
    {
        shown.append({title, text, icon, true, yesIsDefault});
        // The fallback is No even when yesIsDefault is true; that flag is only recorded.
        return m_answers.isEmpty() ? false : m_answers.dequeue();
    }
    QString openFileName(const QString &caption, const QString &, const QString &) override
    {
        shown.append({caption, QString(), Dialogs::Icon::None, false, false});
        return m_fileNames.isEmpty() ? QString() : m_fileNames.dequeue();
    }

    QString saveFileName(const QString &caption, const QString &, const QString &) override
    {
        shown.append({caption, QString(), Dialogs::Icon::None, false, false});
        // Shares its queue with openFileName(), so names must be queued in the order the dialogs
        // will open.
        return m_fileNames.isEmpty() ? QString() : m_fileNames.dequeue();
    }

private:
    QQueue<bool> m_answers;
    QQueue<QString> m_fileNames;
};
