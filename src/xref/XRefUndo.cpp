/*
 * Keeps a bounded stack of the reader's actions, each with the earlier values of the chapters it
 * changed. A step is opened by begin and filled by changed until takeNewest or clear closes it;
 * restore then writes a taken step back into the catalogue. Steps that changed nothing are dropped
 * only at the next begin or takeNewest, so an empty step can only be the newest one.
 */
#include "xref/XRefUndo.h"

#include "store/Book.h"
#include "store/Catalogue.h"

#include <algorithm>

void XRefUndo::begin(int book, int chapter)
{
    dropEmptyNewest();
    // Nothing is trimmed here: with 100 steps kept this makes 101, and the oldest goes only when
    // changed is called, so an action without effect costs no history.
    m_steps.push_back(Step {book, chapter, {}});
    m_open = true;
}

void XRefUndo::changed(int book, int chapter, const QString &before)
{
    if (!m_open)
        return;
    QList<ChapterValue> &kept = m_steps.back().before;
    const bool known = std::any_of(
        kept.cbegin(), kept.cend(), [&](const ChapterValue &c) { return c.book == book && c.chapter == chapter; });
    if (!known)
        kept.append(ChapterValue {book, chapter, before});
    // The bound counts actions that changed something.
    if (m_steps.size() > static_cast<size_t>(kSteps))
        m_steps.erase(m_steps.begin());
}

bool XRefUndo::canUndo() const
{
    return std::any_of(m_steps.cbegin(), m_steps.cend(), [](const Step &s) { return !s.before.isEmpty(); });
}

std::optional<XRefUndo::Step> XRefUndo::takeNewest()
{
    dropEmptyNewest();
    // Calls of changed are ignored from here to the next begin, so putting the old values back is
    // not recorded as a new action.
    m_open = false;
    if (m_steps.empty())
        return std::nullopt;
    Step step = std::move(m_steps.back());
    m_steps.pop_back();
    return step;
}

void XRefUndo::clear()
{
    m_steps.clear();
    m_open = false;
}

void XRefUndo::dropEmptyNewest()
{
    while (!m_steps.empty() && m_steps.back().before.isEmpty())
        m_steps.pop_back();
}

QList<int> XRefUndo::restore(Catalogue &catalogue, const Step &step)
{
    QList<int> books;
    for (const ChapterValue &kept : step.before) {
        if (kept.book < 1 || kept.book > kBookCount)
            continue;
        clsBook &book = catalogue.book(kept.book);
        book.ReadChapters();
        if (!book.chapters().contains(kept.chapter))
            continue;
        clsChapter &chapter = book.chapters().Item(kept.chapter);
        // A chapter that already has its old value does not put its book on the list of changed
        // ones.
        if (chapter.XRef() == kept.value)
            continue;
        chapter.setXRef(kept.value);
        if (!books.contains(kept.book))
            books << kept.book;
    }
    return books;
}
