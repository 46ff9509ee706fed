#include "search/IndexState.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QUuid>

#include "search/IndexPreparation.h"
#include "store/BookFiles.h"

IndexState indexState(const QString &dataDir, SearchLanguage language)
{
    const QDir dir(dataDir);
    const QFileInfo index(dir.filePath(indexFileName(language)));
    if (!index.isFile() || !QFileInfo(dir.filePath(indexFileName(language) + QStringLiteral(".prop"))).isFile())
        return IndexState::Missing;
    if (QFileInfo::exists(dir.filePath(staleMarkName(language))))
        return IndexState::Stale;
    const QString pattern = language == SearchLanguage::Latin ? QStringLiteral("*.lat") : QStringLiteral("*.eng");
    const QDateTime built = index.lastModified();
    const QFileInfoList texts = QDir(dir.filePath(QStringLiteral("text"))).entryInfoList({pattern}, QDir::Files);
    for (const QFileInfo &text : texts) {
        if (text.lastModified() > built)
            return IndexState::Stale;
    }
    return IndexState::Current;
}

QList<SearchLanguage> indexesToBuild(const QString &dataDir)
{
    QList<SearchLanguage> languages;
    for (const SearchLanguage language : {SearchLanguage::Latin, SearchLanguage::English}) {
        if (indexState(dataDir, language) != IndexState::Current)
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
