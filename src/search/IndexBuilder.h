#pragma once

#include "search/EngineProcess.h"
#include "search/SearchLanguage.h"

#include <QObject>
#include <QString>

#include <memory>

class QTemporaryFile;

// The indexing step: swish-e's indexer, run with the committed configuration
// of the language (built into the program) over a directory of verse
// documents, writing "l.idx" or "e.idx" (and its ".prop" companion) into the
// data directory. swish-e builds the new index beside the old one and
// renames it at the end, so a failed run leaves the old index in place.
class IndexBuilder : public QObject
{
    Q_OBJECT

public:
    static constexpr int kTimeoutMs = 10 * 60 * 1000;

    explicit IndexBuilder(const QString &dataDir, QObject *parent = nullptr);
    ~IndexBuilder() override;

    void setProgram(const QString &program) { m_program = program; }

    // Starts indexing; finished() follows, also when the indexer cannot run.
    // False while a run is still going.
    bool start(SearchLanguage language, const QString &documentsDir);

    // The committed configuration text of the language.
    static QByteArray configuration(SearchLanguage language);

Q_SIGNALS:
    void finished(bool ok, const QString &error);

private:
    void onEnded(const EngineProcess::Result &result);

    QString m_dataDir;
    QString m_program = QStringLiteral("swish-e");
    EngineProcess m_engine;
    std::unique_ptr<QTemporaryFile> m_config;
    QString m_indexPath;
};
