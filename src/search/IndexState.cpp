#include "search/IndexState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QUuid>

#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

#include "search/IndexPreparation.h"
#include "store/BookFiles.h"

namespace {

// The last change of a file in milliseconds, as QFileInfo gives it, with its
// kind; false when it cannot be read.
bool statusOf(const QByteArray &path, qint64 *modifiedMs, bool *regular = nullptr)
{
    struct stat status;
    if (::stat(path.constData(), &status) != 0)
        return false;
    *modifiedMs = qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
    if (regular)
        *regular = S_ISREG(status.st_mode);
    return true;
}

// Missing or Stale when the index's own files say so; otherwise Current
// until a verse file turns out newer. builtMs: the index's time.
IndexState stateOfIndexFiles(const QDir &dir, SearchLanguage language, qint64 *builtMs)
{
    const QString index = dir.filePath(indexFileName(language));
    if (!QFileInfo(index).isFile() || !QFileInfo(index + QStringLiteral(".prop")).isFile())
        return IndexState::Missing;
    if (QFileInfo::exists(dir.filePath(staleMarkName(language))))
        return IndexState::Stale;
    if (!statusOf(QFile::encodeName(index), builtMs))
        return IndexState::Missing;
    return IndexState::Current;
}

bool hasSuffix(const char *name, size_t length, const char *suffix)
{
    return length >= 4 && qstrnicmp(name + length - 4, suffix, 4) == 0;
}

} // namespace

IndexStates indexStates(const QString &dataDir)
{
    const QDir dir(dataDir);
    qint64 latinBuilt = 0;
    qint64 englishBuilt = 0;
    IndexStates states {stateOfIndexFiles(dir, SearchLanguage::Latin, &latinBuilt),
        stateOfIndexFiles(dir, SearchLanguage::English, &englishBuilt)};
    if (states.latin != IndexState::Current && states.english != IndexState::Current)
        return states;
    // One listing for both languages, read directly: the verse files are the
    // visible regular files named *.lat and *.eng (in any case), each looked
    // at only while its language's index may still be current.
    const QByteArray texts = QFile::encodeName(dir.filePath(QStringLiteral("text"))) + '/';
    DIR *listing = ::opendir(texts.constData());
    if (!listing)
        return states;
    while (const dirent *entry = ::readdir(listing)) {
        const size_t length = std::strlen(entry->d_name);
        if (entry->d_name[0] == '.')
            continue;
        const bool latin = hasSuffix(entry->d_name, length, ".lat");
        if (!latin && !hasSuffix(entry->d_name, length, ".eng"))
            continue;
        IndexState &state = latin ? states.latin : states.english;
        qint64 modified = 0;
        bool regular = false;
        if (state != IndexState::Current || !statusOf(texts + entry->d_name, &modified, &regular) || !regular)
            continue;
        if (modified > (latin ? latinBuilt : englishBuilt))
            state = IndexState::Stale;
    }
    ::closedir(listing);
    return states;
}

IndexState indexState(const QString &dataDir, SearchLanguage language)
{
    return indexStates(dataDir).of(language);
}

QList<SearchLanguage> indexesToBuild(const QString &dataDir)
{
    const IndexStates states = indexStates(dataDir);
    QList<SearchLanguage> languages;
    for (const SearchLanguage language : {SearchLanguage::Latin, SearchLanguage::English}) {
        if (states.of(language) != IndexState::Current)
            languages << language;
    }
    return languages;
}

QString staleMarkName(SearchLanguage language)
{
    return indexFileName(language) + QStringLiteral(".stale");
}

QByteArray staleMark(const QString &dataDir, SearchLanguage language)
{
    QFile file(QDir(dataDir).filePath(staleMarkName(language)));
    return file.open(QIODevice::ReadOnly) ? file.read(256) : QByteArray();
}

void clearStaleMark(const QString &dataDir, SearchLanguage language, const QByteArray &seenBeforeBuild)
{
    if (staleMark(dataDir, language) == seenBeforeBuild)
        QFile::remove(QDir(dataDir).filePath(staleMarkName(language)));
}

TextsChange::TextsChange(const QString &dataDir)
    : m_dataDir(dataDir)
    , m_lock(std::make_unique<QLockFile>(QDir(dataDir).filePath(IndexPreparation::lockFileName())))
{
    // Held by a build for minutes at a time: only a lock whose process is gone is stale.
    m_lock->setStaleLockTime(0);
    m_locked = m_lock->tryLock(0);
}

TextsChange::~TextsChange() = default;

void TextsChange::changed(SearchLanguage language)
{
    const int i = language == SearchLanguage::Latin ? 0 : 1;
    if (m_locked || m_marked[i])
        return;
    m_marked[i] = true;
    // Written after the texts, so a build that removes it has read them.
    writeFileAtomically(QDir(m_dataDir).filePath(staleMarkName(language)), QUuid::createUuid().toByteArray());
}
