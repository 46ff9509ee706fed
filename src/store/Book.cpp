/*
 * Loads one book on first need and merges its notes and cross references with another program's
 * changes when saving. ReadChapters builds the chapters from the two verse files, lays the note
 * and reference pairs over them and gives each tracked file a baseline. The write and save methods
 * all go through save(), which merges a file changed on disk into the book before writing. The
 * abbreviation has to be set before ReadChapters, since every path is built from it.
 */
#include "store/Book.h"

#include "store/BookFiles.h"
#include "store/UserFile.h"

#include <QFileInfo>

#include <utility>

clsChapter &Chapters::Add(const QString &latin, const QString &english, int numVerses)
{
    clsChapter &chapter = m_chapters.emplace_back();
    chapter.setLatin(latin);
    chapter.setEnglish(english);
    chapter.setNumVerses(numVerses);
    return chapter;
}

clsChapter &Chapters::Item(int position)
{
    // Position 1 is index 0. Q_ASSERT checks the range in debug builds only, so the caller must
    // pass a position that contains() accepts.
    Q_ASSERT(contains(position));
    return m_chapters[static_cast<size_t>(position - 1)];
}

const clsChapter &Chapters::Item(int position) const
{
    Q_ASSERT(contains(position));
    return m_chapters[static_cast<size_t>(position - 1)];
}

clsBook::clsBook(const QString &dataDir)
    : m_dataDir(dataDir)
{
}

QString clsBook::latinPath() const
{
    return m_dataDir + QStringLiteral("/text/") + m_abbrev + QStringLiteral(".lat");
}

QString clsBook::englishPath() const
{
    return m_dataDir + QStringLiteral("/text/") + m_abbrev + QStringLiteral(".eng");
}

QString clsBook::notePath() const
{
    return m_dataDir + QLatin1Char('/') + m_abbrev + QStringLiteral(".not");
}

QString clsBook::refPath() const
{
    return m_dataDir + QLatin1Char('/') + m_abbrev + QStringLiteral(".ref");
}

void clsBook::ReadChapters()
{
    if (m_allRead)
        return;
    // Set first: a read that fails is not retried in this run.
    m_allRead = true;

    // Stamped before reading: a file replaced between the two steps then shows up in
    // textsChangedOnDisk() instead of going unnoticed.
    m_latinStamp = stampOf(latinPath());
    m_englishStamp = stampOf(englishPath());
    const UserFileContent latin = readUserFile(latinPath());
    const UserFileContent english = readUserFile(englishPath());
    m_textError = !latin.error.isEmpty() ? latin.error : english.error;
    Chapters chapters = parseVerseFiles(latin.bytes, english.bytes);

    m_noteFile = TrackedFile(notePath(), TrackedFile::WhenEmpty::KeepFile);
    // The chapters must exist by now, because a pair for a chapter the book lacks ends the parse:
    // a note for chapter 12 in a 10-chapter book gives false.
    const bool notesWhole = applyNoteFile(chapters, m_noteFile.read().bytes);
    // The baseline is the notes written out again, not the raw bytes, so a file with lone LF line
    // ends does not count as edited.
    m_noteFile.setBaseline(noteFileBytes(chapters), notesWhole);
    if (m_noteFile.isUnreadable() || m_noteFile.isDamaged())
        m_unreadable.append(
            {UnreadableFile::Kind::Notes, m_name, notePath(), m_noteFile.readError(), m_noteFile.isDamaged()});

    m_refFile = TrackedFile(refPath(), TrackedFile::WhenEmpty::RemoveFile);
    const bool refsWhole = applyRefFile(chapters, m_refFile.read().bytes);
    m_refFile.setBaseline(refFileBytes(chapters), refsWhole);
    if (m_refFile.isUnreadable() || m_refFile.isDamaged())
        m_unreadable.append(
            {UnreadableFile::Kind::CrossReferences, m_name, refPath(), m_refFile.readError(), m_refFile.isDamaged()});

    m_chapters = std::move(chapters);
}

clsBook::FileStamp clsBook::stampOf(const QString &path)
{
    const QFileInfo info(path);
    // A missing file gets size -1, which differs from an empty file's 0, so a file that appears or
    // vanishes counts as changed.
    if (!info.exists())
        return {};
    return {info.size(), info.lastModified()};
}

bool clsBook::textsChangedOnDisk() const
{
    return m_allRead && (!(stampOf(latinPath()) == m_latinStamp) || !(stampOf(englishPath()) == m_englishStamp));
}

bool clsBook::reloadTexts()
{
    if (!m_allRead)
        return false;
    // The stamps move on even if the read below fails, so textsChangedOnDisk() stays false until a
    // file changes again.
    m_latinStamp = stampOf(latinPath());
    m_englishStamp = stampOf(englishPath());
    const UserFileContent latin = readUserFile(latinPath());
    const UserFileContent english = readUserFile(englishPath());
    // A file that cannot be read now leaves the text shown as it was.
    if (latin.state != UserFileContent::State::Read || english.state != UserFileContent::State::Read)
        return false;
    Chapters fresh = parseVerseFiles(latin.bytes, english.bytes);
    for (int c = 1; c <= fresh.Count(); ++c) {
        const clsChapter &read = fresh.Item(c);
        if (m_chapters.contains(c)) {
            clsChapter &chapter = m_chapters.Item(c);
            chapter.setLatin(read.Latin());
            chapter.setEnglish(read.English());
            chapter.setNumVerses(read.NumVerses());
        } else {
            m_chapters.Add(read.Latin(), read.English(), read.NumVerses());
        }
    }
    return true;
}

QList<UnreadableFile> clsBook::takeUnreadableFiles()
{
    return std::exchange(m_unreadable, {});
}

QByteArray clsBook::bytesOf(PairFile kind) const
{
    return kind == PairFile::Notes ? noteFileBytes(m_chapters) : refFileBytes(m_chapters);
}

void clsBook::takeValues(PairFile kind, const PairValues &values)
{
    // Cleared first, because applying the pairs touches only chapters that have one; a value the
    // merge removed would otherwise survive.
    for (int c = 1; c <= m_chapters.Count(); ++c) {
        if (kind == PairFile::Notes)
            m_chapters.Item(c).setNote(QString());
        else
            m_chapters.Item(c).setXRef(QString());
    }
    const QByteArray bytes = pairValuesBytes(values);
    if (kind == PairFile::Notes)
        applyNoteFile(m_chapters, bytes);
    else
        applyRefFile(m_chapters, bytes);
}

bool clsBook::save(PairFile kind, bool onlyIfChanged, QString *error, SaveNotice *notice)
{
    // A book never read has no chapters in memory, and writing those out would empty the file.
    if (!m_allRead)
        return true;
    TrackedFile &file = kind == PairFile::Notes ? m_noteFile : m_refFile;
    QByteArray bytes = bytesOf(kind);
    if (onlyIfChanged && !file.differs(bytes))
        return true;
    SaveNotice found;
    const std::optional<UserFileContent> disk = file.isUnreadable() ? std::nullopt : file.changedOnDisk();
    if (disk) {
        if (disk->state == UserFileContent::State::Unreadable) {
            if (error)
                *error = QStringLiteral("%1 (it was changed since it was read; it is left as it was)").arg(disk->error);
            return false;
        }
        const int count = m_chapters.Count();
        bool theirsWhole = true;
        // A three-way merge: the contents last seen are the base, against this run's values and
        // those now on disk. Notes get no merge function, so a note changed differently on both
        // sides is a conflict.
        const PairMerge merge = mergePairValues(pairValuesOf(file.lastSeen(), count), pairValuesOf(bytes, count),
            pairValuesOf(disk->bytes, count, &theirsWhole), kind == PairFile::CrossReferences ? m_refMerge : nullptr);
        if (!merge.conflicts.isEmpty() || !theirsWhole) {
            // The copy is made before the book or the file is touched; if it fails, the save stops
            // with both unchanged. A file only partly parsed is copied too, as the merge holds
            // just the part that was understood.
            found.conflict = keepConflictCopy(file.path(), disk->bytes, error);
            if (found.conflict.isEmpty())
                return false;
        }
        // The merged values go into the book before the write, so they stay in memory even if the
        // write then fails.
        takeValues(kind, merge.values);
        const QByteArray merged = bytesOf(kind);
        found.merged = merged != bytes;
        bytes = merged;
    }
    const bool written = file.write(bytes, error, &found.backup);
    // Filled in even when the write fails, but left untouched by the earlier returns.
    if (notice)
        *notice = found;
    return written;
}

QString clsBook::refSaveProblem() const
{
    if (m_refFile.isUnreadable())
        return QStringLiteral("%1: %2").arg(refPath(), m_refFile.readError());
    // The file is read afresh because it may have become unreadable since the book was loaded; a
    // missing file is no problem.
    const UserFileContent now = readUserFile(refPath());
    return now.state == UserFileContent::State::Unreadable ? now.error : QString();
}

bool clsBook::writeNoteFile(QString *error, SaveNotice *notice)
{
    return save(PairFile::Notes, false, error, notice);
}

bool clsBook::writeRefFile(QString *error, SaveNotice *notice)
{
    return save(PairFile::CrossReferences, false, error, notice);
}

bool clsBook::saveNotesIfChanged(QString *error, SaveNotice *notice)
{
    return save(PairFile::Notes, true, error, notice);
}

bool clsBook::saveRefsIfChanged(QString *error, SaveNotice *notice)
{
    return save(PairFile::CrossReferences, true, error, notice);
}
