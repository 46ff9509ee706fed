#pragma once

#include "search/SearchLanguage.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class QLockFile;

// Whether a language's index still matches the texts of the data directory.
enum class IndexState
{
    Current,
    Stale, // older than a verse file of its language
    Missing // the index or its property file is not there
};

// The state of both indexes, from one listing of the verse files.
struct IndexStates
{
    IndexState latin = IndexState::Missing;
    IndexState english = IndexState::Missing;

    IndexState of(SearchLanguage language) const { return language == SearchLanguage::Latin ? latin : english; }
};

// An index marked stale is Stale whatever its time.
IndexStates indexStates(const QString &dataDir);
IndexState indexState(const QString &dataDir, SearchLanguage language);

// The languages whose index is stale or missing, Latin first.
QList<SearchLanguage> indexesToBuild(const QString &dataDir);

// A change of the verse files of a data directory (a text update). It holds
// the index lock ("~index.lock") while it lives, so no build starts
// meanwhile. When a build is already running, it has read texts that may be
// about to change and its index would look newer than them: changed() then
// marks that language's index stale ("l.idx.stale"), and only a build that
// starts after the mark removes it.
class TextsChange
{
public:
    explicit TextsChange(const QString &dataDir);
    ~TextsChange();
    TextsChange(const TextsChange &) = delete;
    TextsChange &operator=(const TextsChange &) = delete;

    // After a verse file of the language was rewritten.
    void changed(SearchLanguage language);
    bool holdsLock() const { return m_locked; }

private:
    QString m_dataDir;
    std::unique_ptr<QLockFile> m_lock;
    bool m_locked = false;
    bool m_marked[2] = {false, false};
};

QString staleMarkName(SearchLanguage language);
// The mark's content (unique to each marking); empty when there is none.
QByteArray staleMark(const QString &dataDir, SearchLanguage language);
// Removes the mark when it is still the one read before the build began.
void clearStaleMark(const QString &dataDir, SearchLanguage language, const QByteArray &seenBeforeBuild);
