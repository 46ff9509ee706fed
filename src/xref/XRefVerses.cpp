/*
 * Keeps the verse each cross reference was made from in a sorted map, filled from its own file on
 * first need. Recording, copying and dropping verses change only memory; saveIfChanged compares
 * the map with the file's baseline, merges in what changed on disk and writes. When an entry
 * leaves a chapter's value its verse moves to a second map, from which valueChanged gives it back
 * if the same entry returns.
 */
#include "xref/XRefVerses.h"

#include "store/BookFiles.h"
#include "store/UserFile.h"
#include "xref/XRefValue.h"

#include <QDir>

#include <set>

namespace {

// The entries of a value as keys of one chapter.
std::multiset<XRefVerses::Key> keysOf(const QString &abbrev, int chapter, const QString &value)
{
    std::multiset<XRefVerses::Key> keys;
    for (const XRefEntry &entry : XRefModel::entriesOf(value))
        keys.insert({abbrev, chapter, entry.reference, entry.comment});
    return keys;
}

int valueIn(const XRefVerses::Records &records, const XRefVerses::Key &key)
{
    const auto it = records.find(key);
    return it == records.end() ? 0 : it->second;
}

void setIn(XRefVerses::Records &records, const XRefVerses::Key &key, int verse)
{
    // No record ever holds 0, so a missing record and a verse of 0 mean the same, and mergeRecords
    // can treat a deletion as a change to 0.
    if (verse > 0)
        records[key] = verse;
    else
        records.erase(key);
}

// Ours after taking what theirs changed since base; false when both changed
// one record differently (ours is kept there).
bool mergeRecords(const XRefVerses::Records &base, XRefVerses::Records &ours, const XRefVerses::Records &theirs)
{
    bool clean = true;
    std::set<XRefVerses::Key> keys;
    for (const auto &[key, verse] : base)
        keys.insert(key);
    for (const auto &[key, verse] : theirs)
        keys.insert(key);
    // Keys found only in ours need no visit, since theirs did nothing to them. With 3 in base and
    // 5 in theirs, ours becomes 5 if it still has 3, but a 4 in ours stays and the result is
    // false. If theirs has no such record, a 3 in ours is erased.
    for (const XRefVerses::Key &key : keys) {
        const int was = valueIn(base, key);
        const int their = valueIn(theirs, key);
        if (their == was)
            continue;
        const int our = valueIn(ours, key);
        if (our == was)
            setIn(ours, key, their);
        else if (our != their)
            clean = false;
    }
    return clean;
}

bool positiveNumber(const QString &text, int *number)
{
    bool ok = false;
    *number = text.toInt(&ok);
    // toInt accepts "+5", which would be written back as "5"; refusing it makes parse report the
    // file as not whole.
    return ok && *number > 0 && !text.startsWith(QLatin1Char('+'));
}

} // namespace

XRefVerses::XRefVerses(const QString &dataDir)
    : m_file(QDir(dataDir).filePath(QLatin1String(kFileName)), TrackedFile::WhenEmpty::RemoveFile)
{
}

void XRefVerses::ensureRead()
{
    if (m_read)
        return;
    // Set before the reading, so the file is read here at most once, whatever comes of it.
    m_read = true;
    const UserFileContent content = m_file.read();
    bool whole = true;
    m_records = parse(content.bytes, &whole);
    // The baseline is what the records write out as, not the bytes read, so a different order of
    // lines is no reason to save by itself.
    m_file.setBaseline(bytesOf(m_records), whole);
}

const XRefVerses::Records &XRefVerses::records()
{
    ensureRead();
    return m_records;
}

int XRefVerses::verseOf(const Key &key)
{
    ensureRead();
    return valueIn(m_records, key);
}

void XRefVerses::record(const Key &key, int verse)
{
    ensureRead();
    // Otherwise an entry recorded with verse 0 could later get an older verse back from
    // valueChanged.
    m_dropped.erase(key);
    setIn(m_records, key, verse);
}

void XRefVerses::copyVerse(const Key &from, const Key &to)
{
    ensureRead();
    if (from == to)
        return;
    // Looks only among the current records, so for an edited entry this must run before
    // valueChanged, which moves the verse of the old entry to m_dropped. If `from` has no verse,
    // `to` keeps what it has.
    const int verse = valueIn(m_records, from);
    if (verse > 0)
        record(to, verse);
}

bool XRefVerses::valueChanged(const QString &abbrev, int chapter, const QString &before, const QString &after)
{
    ensureRead();
    const std::multiset<Key> was = keysOf(abbrev, chapter, before);
    const std::multiset<Key> now = keysOf(abbrev, chapter, after);
    bool changed = false;
    for (const Key &key : was) {
        // Equal entries share one record, so the verse stays until the last of them has left the
        // value.
        if (now.count(key) > 0)
            continue;
        if (const auto it = m_records.find(key); it != m_records.end()) {
            m_dropped[key] = it->second;
            m_records.erase(it);
            changed = true;
        }
    }
    for (const Key &key : now) {
        // A record made meanwhile for the new entry is not overwritten by the dropped one.
        if (was.count(key) > 0 || m_records.count(key) > 0)
            continue;
        if (const auto it = m_dropped.find(key); it != m_dropped.end()) {
            m_records[key] = it->second;
            m_dropped.erase(it);
            changed = true;
        }
    }
    return changed;
}

void XRefVerses::clear()
{
    ensureRead();
    m_records.clear();
    // Cleared as well, so that a like entry made later does not inherit a verse from before the
    // deletion.
    m_dropped.clear();
}

XRefVerses::Records XRefVerses::parse(const QByteArray &bytes, bool *whole)
{
    Records records;
    bool all = true;
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        // What follows the last line end.
        if (i == lines.size() - 1 && line.isEmpty())
            break;
        const QStringList fields = decodeWindows1252(line).split(QChar(kSeparator));
        Key key;
        int verse = 0;
        // The order is abbreviation, chapter, verse, reference, comment. The last two may be
        // empty; a blank line in the middle has one field and so makes the file not whole.
        if (fields.size() != 5 || fields[0].isEmpty() || !positiveNumber(fields[1], &key.chapter)
            || !positiveNumber(fields[2], &verse)) {
            all = false;
            continue;
        }
        key.abbrev = fields[0];
        key.reference = fields[3];
        key.comment = fields[4];
        // The map can hold only one of the two lines, so writing it back would lose the other.
        if (records.count(key) > 0)
            all = false;
        records[key] = verse;
    }
    if (whole)
        *whole = all;
    return records;
}

QByteArray XRefVerses::bytesOf(const Records &records)
{
    QString text;
    // The map's order makes equal records give equal bytes, which the comparisons in saveIfChanged
    // rely on.
    for (const auto &[key, verse] : records) {
        const QChar separator(kSeparator);
        text += key.abbrev + separator + QString::number(key.chapter) + separator + QString::number(verse) + separator
            + key.reference + separator + key.comment + QStringLiteral("\r\n");
    }
    return encodeWindows1252(text);
}

bool XRefVerses::saveIfChanged(QString *error, SaveNotice *notice)
{
    // Each call that changes the records reads the file first, so without a read there is nothing
    // to save.
    if (!m_read)
        return true;
    QByteArray bytes = bytesOf(m_records);
    if (!m_file.differs(bytes))
        return true;
    SaveNotice found;
    const std::optional<UserFileContent> disk = m_file.isUnreadable() ? std::nullopt : m_file.changedOnDisk();
    if (disk) {
        if (disk->state == UserFileContent::State::Unreadable) {
            if (error)
                *error = QStringLiteral("%1 (it was changed since it was read; it is left as it was)").arg(disk->error);
            return false;
        }
        bool theirsWhole = true;
        const Records theirs = parse(disk->bytes, &theirsWhole);
        // The records in memory take the merge at once and keep it even if the write below fails.
        const bool clean = mergeRecords(parse(m_file.lastSeen()), m_records, theirs);
        if (!clean || !theirsWhole) {
            // The other version is copied aside before the write replaces it; if that copy cannot
            // be made, the file is left alone.
            found.conflict = keepConflictCopy(m_file.path(), disk->bytes, error);
            if (found.conflict.isEmpty())
                return false;
        }
        const QByteArray merged = bytesOf(m_records);
        found.merged = merged != bytes;
        bytes = merged;
    }
    const bool written = m_file.write(bytes, error, &found.backup);
    if (notice)
        *notice = found;
    return written;
}
