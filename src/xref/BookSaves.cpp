#include "xref/BookSaves.h"

#include "store/Book.h"
#include "store/DelayedSave.h"

BookSaves::BookSaves(Catalogue &catalogue, QObject *parent)
    : QObject(parent)
    , m_catalogue(catalogue)
    , m_refsDelayMs(DelayedSave::kDefaultDelayMs)
{
}

BookSaves::~BookSaves() = default;

void BookSaves::setRefsDelayMs(int ms)
{
    m_refsDelayMs = ms;
    for (const auto &save : m_refs) {
        if (save)
            save->setDelayMs(ms);
    }
}

DelayedSave &BookSaves::saveOf(int book, bool notes)
{
    std::unique_ptr<DelayedSave> &save = (notes ? m_notes : m_refs)[static_cast<size_t>(book - 1)];
    if (save)
        return *save;
    clsBook *b = &m_catalogue.book(book);
    // A note file is written whenever the note window closes, changed or not;
    // the cross references with the same writer as the exit's.
    const auto write = notes ? &clsBook::writeNoteFile : &clsBook::saveRefsIfChanged;
    save = std::make_unique<DelayedSave>([this, b, write](QString *error) {
        QString backup;
        const bool written = (b->*write)(error, &backup);
        if (!backup.isEmpty())
            Q_EMIT backedUp(backup);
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

void BookSaves::refsChanged(int book)
{
    saveOf(book, false).changed();
}

bool BookSaves::notesChanged(int book)
{
    DelayedSave &save = saveOf(book, true);
    save.changed();
    return save.flush();
}

bool BookSaves::flush()
{
    bool ok = true;
    for (Saves *saves : {&m_refs, &m_notes}) {
        for (const auto &save : *saves) {
            if (save && !save->flush())
                ok = false;
        }
    }
    return ok;
}

bool BookSaves::SaveRefs()
{
    for (int book = 1; book <= kBookCount; ++book) {
        if (m_catalogue.book(book).chapters().Count() > 0)
            saveOf(book, false).changed();
    }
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
    return false;
}
