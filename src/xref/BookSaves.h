#pragma once

#include "store/Catalogue.h"
#include "xref/XRefVerses.h"

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <memory>

class DelayedSave;

// When the books' cross-reference and note files reach the disk: a book's
// cross references shortly after they change and at exit, its notes as soon
// as a note is stored; the verses the cross references were made from
// (XRefVerses) as the cross references. A book's files are written only when what they should
// hold differs from what they hold, never over a file that could not be read,
// and a damaged one is copied aside first (see clsBook). A write that fails
// keeps the data in memory and is tried again with the next change and at
// exit; it is announced once per file, until a write of that file succeeds.
class BookSaves : public QObject
{
    Q_OBJECT

public:
    explicit BookSaves(Catalogue &catalogue, QObject *parent = nullptr);
    ~BookSaves() override;

    void setRefsDelayMs(int ms);
    int refsDelayMs() const { return m_refsDelayMs; }

    // The cross references of a book (1..73) changed: its .ref file is written
    // once the delay has passed without another change.
    void refsChanged(int book);

    // The verses the cross references were made from, and that they changed:
    // the file is written once the delay has passed without another change.
    XRefVerses &verses() { return m_verses; }
    void versesChanged();

    // A note of the book may have changed: its note file is written now when
    // it differs from what the book's notes should be. False when it could
    // not be.
    bool notesChanged(int book);

    // Writes everything pending now. False when something could not be written.
    bool flush();
    bool isPending() const;

    // The exit's save: the cross references of every book read in this run,
    // and their verses, where they differ from the file, and every note file
    // still unwritten.
    bool SaveRefs();

    // What could not be written, each as "path: reason" and what it holds.
    struct Unsaved
    {
        QString error;
        QString what;
    };
    QList<Unsaved> unsaved() const;

Q_SIGNALS:
    // "path: reason" of a file that could not be written; which file it is
    // shows in the path (the verses' file is told as cross references).
    void refsFailed(const QString &error);
    void notesFailed(const QString &error);
    // A damaged file was copied there before it was rewritten.
    void backedUp(const QString &copy);
    // Another program's version of the file was kept as copy; path holds
    // this run's.
    void conflictKept(const QString &path, const QString &copy);
    // The book took notes or cross references another program saved.
    void merged(int book);

private:
    using Saves = std::array<std::unique_ptr<DelayedSave>, kBookCount>;
    DelayedSave &saveOf(int book, bool notes);
    DelayedSave &versesSave();

    Catalogue &m_catalogue;
    int m_refsDelayMs;
    Saves m_refs;
    Saves m_notes;
    XRefVerses m_verses;
    std::unique_ptr<DelayedSave> m_versesSave;
};
