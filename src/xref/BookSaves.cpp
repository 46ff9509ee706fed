/*
 * Schedules the writing of the books' cross-reference and note files, and of the one verses file,
 * through delayed saves made on first use. A reported change marks its save; the save's callback
 * writes where needed and turns the notice it gets back into signals. Cross references and verses
 * wait for their delay, notes are flushed at once, and the exit marks what was read and flushes
 * everything.
 */
#include "xref/BookSaves.h"

#include "store/Book.h"
#include "store/DelayedSave.h"
#include "xref/XRefValue.h"

#include <algorithm>

namespace {

// Added to the cross references' delay for the verses: with a delay of 500 ms they are due after
// 600 ms.
constexpr int kVersesAfterMs = 100;

} // namespace

BookSaves::BookSaves(Catalogue &catalogue, QObject *parent)
    : QObject(parent)
    , m_catalogue(catalogue)
    , m_refsDelayMs(DelayedSave::startingDelayMs())
    , m_verses(catalogue.dataDir())
{
    for (int book = 1; book <= kBookCount; ++book)
        m_catalogue.book(book).setRefMerge(&XRefModel::mergeValues);
}

BookSaves::~BookSaves() = default;

void BookSaves::setRefsDelayMs(int ms)
{
    // Kept as well as passed on, because a save made later takes its delay from here. Note saves
    // are not touched.
    m_refsDelayMs = ms;
    for (const auto &save : m_refs) {
        if (save)
            save->setDelayMs(ms);
    }
    if (m_versesSave)
        m_versesSave->setDelayMs(ms + kVersesAfterMs);
}

DelayedSave &BookSaves::saveOf(int book, bool notes)
{
    // Books count from 1 and slots from 0, so book 73 uses slot 72; other numbers must not get
    // here. This is a reference to the slot, so the assignment below fills the array.
    std::unique_ptr<DelayedSave> &save = (notes ? m_notes : m_refs)[static_cast<size_t>(book - 1)];
    if (save)
        return *save;
    clsBook *b = &m_catalogue.book(book);
    // Only what changed is written, so that a look at a note rewrites no
    // file another program may have changed; the cross references with the
    // same writer as the exit's.
    const auto write = notes ? &clsBook::saveNotesIfChanged : &clsBook::saveRefsIfChanged;
    const QString path = notes ? b->notePath() : b->refPath();
    // The callback keeps a plain pointer to the book, which must therefore stay at its address in
    // the catalogue as long as the save exists.
    save = std::make_unique<DelayedSave>([this, b, book, write, path](QString *error) {
        SaveNotice notice;
        const bool written = (b->*write)(error, &notice);
        if (!notice.backup.isEmpty())
            Q_EMIT backedUp(notice.backup);
        // Told once this run's version is there; a failed write is told as such.
        if (written && !notice.conflict.isEmpty())
            Q_EMIT conflictKept(path, notice.conflict);
        // Unlike the conflict, this does not depend on the write: the book in memory can have
        // taken the other program's data even when the file could not be written.
        if (notice.merged)
            Q_EMIT merged(book);
        return written;
    });
    if (notes) {
        connect(save.get(), &DelayedSave::failed, this, &BookSaves::notesFailed);
    } else {
        save->setDelayMs(m_refsDelayMs);
        connect(save.get(), &DelayedSave::failed, this, &BookSaves::refsFailed);
    }
    return *save;
}

DelayedSave &BookSaves::versesSave()
{
    if (m_versesSave)
        return *m_versesSave;
    m_versesSave = std::make_unique<DelayedSave>([this](QString *error) {
        SaveNotice notice;
        const bool written = m_verses.saveIfChanged(error, &notice);
        if (!notice.backup.isEmpty())
            Q_EMIT backedUp(notice.backup);
        if (written && !notice.conflict.isEmpty())
            Q_EMIT conflictKept(m_verses.path(), notice.conflict);
        return written;
    });
    // Written just after the cross references they belong to; when those
    // could not be written either, the reader has been told already.
    m_versesSave->setDelayMs(m_refsDelayMs + kVersesAfterMs);
    // The longest delay moves by the same amount, so the verses keep their distance behind the
    // cross references there too.
    m_versesSave->setLongestDelayMs(m_versesSave->longestDelayMs() + kVersesAfterMs);
    connect(m_versesSave.get(), &DelayedSave::failed, this, [this](const QString &error) {
        const bool told
            = std::any_of(m_refs.cbegin(), m_refs.cend(), [](const auto &save) { return save && save->isFailing(); });
        if (!told)
            Q_EMIT refsFailed(error);
    });
    return *m_versesSave;
}

void BookSaves::versesChanged()
{
    versesSave().changed();
}

void BookSaves::refsChanged(int book)
{
    saveOf(book, false).changed();
}

bool BookSaves::notesChanged(int book)
{
    DelayedSave &save = saveOf(book, true);
    // Marking comes first, so that flush() has something to do. An unchanged note costs no write,
    // since the callback compares before writing.
    save.changed();
    return save.flush();
}

bool BookSaves::flush()
{
    // A failure is only noted and the loop goes on, so one unwritable file does not hold back the
    // others. The verses come last, after the cross references they belong to.
    bool ok = true;
    for (Saves *saves : {&m_refs, &m_notes}) {
        for (const auto &save : *saves) {
            if (save && !save->flush())
                ok = false;
        }
    }
    if (m_versesSave && !m_versesSave->flush())
        ok = false;
    return ok;
}

bool BookSaves::SaveRefs()
{
    // A book with no chapters in memory has nothing to save. The others are marked even if no
    // change was reported; the write itself finds out whether the file differs.
    for (int book = 1; book <= kBookCount; ++book) {
        if (m_catalogue.book(book).chapters().Count() > 0)
            saveOf(book, false).changed();
    }
    if (m_verses.isRead())
        versesSave().changed();
    return flush();
}

bool BookSaves::isPending() const
{
    for (const Saves *saves : {&m_refs, &m_notes}) {
        for (const auto &save : *saves) {
            if (save && save->isPending())
                return true;
        }
    }
    return m_versesSave && m_versesSave->isPending();
}

QList<BookSaves::Unsaved> BookSaves::unsaved() const
{
    QList<Unsaved> list;
    for (int book = 1; book <= kBookCount; ++book) {
        const QString name = m_catalogue.book(book).Name();
        const auto &refs = m_refs[static_cast<size_t>(book - 1)];
        // Pending covers a save that failed as well as one not yet tried, so the list tells of
        // failures only after a flush().
        if (refs && refs->isPending())
            list.append({refs->lastError(), tr("the cross references of %1 made or changed in this run").arg(name)});
        const auto &notes = m_notes[static_cast<size_t>(book - 1)];
        if (notes && notes->isPending())
            list.append({notes->lastError(), tr("the notes of %1 written in this run").arg(name)});
    }
    if (m_versesSave && m_versesSave->isPending())
        list.append({m_versesSave->lastError(), tr("the verses the cross references of this run were made from")});
    return list;
}
