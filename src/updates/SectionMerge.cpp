/*
 * Merges update lines into an old file in one forward pass. A call of merge() first copies the old
 * lines with smaller keys, then replaces, drops or inserts at its own key; finish() copies the
 * rest and gives up the buffer. The keys must therefore come in ascending order, and the old
 * file's bytes must outlive the merge, which reads them through a view.
 */
#include "updates/SectionMerge.h"

SectionMerge::SectionMerge(QByteArrayView oldFile)
    : m_old(oldFile)
{
    m_out.reserve(oldFile.size() + 1024);
    readPending(0);
}

// The text runs from start to end, and next lies past the line ending: for "ab", CR, LF, "c" the
// first line has end 2 and next 4.
void SectionMerge::readPending(qsizetype from)
{
    m_pending = OldLine();
    m_pending.start = from;
    if (from >= m_old.size())
        return;
    const qsizetype newline = m_old.indexOf('\n', from);
    m_pending.next = newline < 0 ? m_old.size() : newline + 1;
    m_pending.end = newline < 0 ? m_old.size() : newline;
    if (m_pending.end > from && m_old[m_pending.end - 1] == '\r')
        --m_pending.end;
    m_pending.key = verseKeyOf(m_old.sliced(from, m_pending.end - from));
}

bool SectionMerge::pendingBefore(VerseKey key) const
{
    return hasPending() && m_pending.key && *m_pending.key < key;
}

void SectionMerge::writePending()
{
    // Neighbouring lines that end in CR LF are gathered into one run and copied in a single
    // append. A bare LF (difference 1) or a last line without an ending (0) goes through
    // writeLine(), which gives it CR LF.
    const bool endedByCrLf = m_pending.next - m_pending.end == 2;
    if (endedByCrLf && m_runEnd == m_pending.start) {
        m_runEnd = m_pending.next;
    } else if (endedByCrLf) {
        flushRun();
        m_runStart = m_pending.start;
        m_runEnd = m_pending.next;
    } else {
        writeLine(m_old.sliced(m_pending.start, m_pending.end - m_pending.start));
    }
    readPending(m_pending.next);
}

void SectionMerge::writeLine(QByteArrayView line)
{
    // The gathered run comes before this line in the file, so it must go out first.
    flushRun();
    m_out.append(line.data(), line.size());
    m_out.append("\r\n", 2);
}

void SectionMerge::flushRun()
{
    if (m_runEnd > m_runStart)
        m_out.append(m_old.data() + m_runStart, m_runEnd - m_runStart);
    m_runStart = m_runEnd = 0;
}

void SectionMerge::merge(QByteArrayView dataLine, VerseKey key)
{
    while (pendingBefore(key))
        writePending();
    const bool deletion = isDeletionLine(dataLine);
    if (hasPending() && m_pending.key && *m_pending.key == key) {
        const QByteArrayView old = m_old.sliced(m_pending.start, m_pending.end - m_pending.start);
        if (deletion)
            m_deleted.append(key);
        else if (old != dataLine)
            m_replaced.append(key);
        readPending(m_pending.next);
    } else if (!deletion) {
        m_inserted.append(key);
    }
    if (!deletion)
        writeLine(dataLine);
}

QByteArray SectionMerge::finish()
{
    while (hasPending())
        writePending();
    flushRun();
    return std::move(m_out);
}
