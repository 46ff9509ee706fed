#include "search/IndexState.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

IndexState indexState(const QString &dataDir, SearchLanguage language)
{
    const QDir dir(dataDir);
    const QFileInfo index(dir.filePath(indexFileName(language)));
    if (!index.isFile() || !QFileInfo(dir.filePath(indexFileName(language) + QStringLiteral(".prop"))).isFile())
        return IndexState::Missing;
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
