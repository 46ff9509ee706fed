#pragma once

#include "updates/UpdateLines.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// One section of a text update: the old lines of a book file merged, in one
// pass, with the section's data lines, which come in ascending key order.
// A data line replaces the old line with its key, a deletion line removes
// it, and any other data line is inserted before the first old line with a
// greater key (an old line without ":" counts as greater than all). Every
// line is written ended by CR LF.
class SectionMerge
{
public:
    // The old file's bytes must stay alive and unchanged until finish().
    explicit SectionMerge(QByteArrayView oldFile);

    void merge(QByteArrayView dataLine, VerseKey key);

    // The new file: what was merged, then the rest of the old lines.
    QByteArray finish();

    // What the data lines did; a replacement by an identical line counts as none.
    const QList<VerseKey> &replaced() const { return m_replaced; }
    const QList<VerseKey> &inserted() const { return m_inserted; }
    const QList<VerseKey> &deleted() const { return m_deleted; }

private:
    struct OldLine
    {
        qsizetype start = 0;
        qsizetype end = 0; // the end of the text, before CR LF
        qsizetype next = 0; // the start of the line after it
        std::optional<VerseKey> key;
    };

    bool hasPending() const { return m_pending.start < m_old.size(); }
    bool pendingBefore(VerseKey key) const;
    void readPending(qsizetype from);
    void writePending();
    void writeLine(QByteArrayView line);
    void flushRun();

    QByteArrayView m_old;
    OldLine m_pending;
    QByteArray m_out;
    // Old lines already ended by CR LF are copied as one stretch, not line by line.
    qsizetype m_runStart = 0;
    qsizetype m_runEnd = 0;
    QList<VerseKey> m_replaced;
    QList<VerseKey> m_inserted;
    QList<VerseKey> m_deleted;
};
