#include "search/IndexState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QUuid>

#include <sys/stat.h>

#include "search/IndexPreparation.h"
#include "store/BookFiles.h"

namespace {

// The last change of a file in milliseconds, as QFileInfo gives it; -1 when
// it cannot be read.
qint64 modifiedMs(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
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
    *builtMs = modifiedMs(index);
    return IndexState::Current;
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
    // One listing for both languages; a file is only looked at while its
    // language's index may still be current.
    const QDir texts(dir.filePath(QStringLiteral("text")));
    const QStringList names
        = texts.entryList({QStringLiteral("*.lat"), QStringLiteral("*.eng")}, QDir::Files, QDir::NoSort);
    for (const QString &name : names) {
        const bool latin = name.endsWith(QLatin1String(".lat"), Qt::CaseInsensitive);
        IndexState &state = latin ? states.latin : states.english;
        if (state != IndexState::Current)
            continue;
        if (modifiedMs(texts.filePath(name)) > (latin ? latinBuilt : englishBuilt))
            state = IndexState::Stale;
    }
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
