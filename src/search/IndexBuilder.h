#pragma once

#include "search/EngineProcess.h"
#include "search/SearchLanguage.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

// The indexing step of one language: swish-e's indexer, run with the
// committed configuration (built into the program), writing "l.idx" or
// "e.idx" and its ".prop" companion in the data directory.
//
// The index is built under a temporary name beside the old one ("l.idx.new",
// with its configuration in "l.idx.new.conf") and renamed over it only once
// swish-e has succeeded, so a failed or killed build leaves the old index as
// it was. A failed or stopped build removes its temporary files; those of a
// build that was killed are removed by the next one (removeTemporaries()).
//
// It is made before the texts are read: an index marked stale (a text update
// during a build, see TextsChange) is unmarked by a build made after the mark.
class IndexBuilder : public QObject
{
    Q_OBJECT

public:
    static constexpr int kTimeoutMs = 10 * 60 * 1000;

    IndexBuilder(const QString &dataDir, SearchLanguage language, QObject *parent = nullptr);
    // A build still running is stopped and its temporary files removed;
    // finished() does not come.
    ~IndexBuilder() override;

    void setProgram(const QString &program) { m_program = program; }

    // Indexes the documents given to feed() until endOfDocuments(), in the
    // stream form of bookDocumentStream(). finished() follows, also when the
    // indexer cannot run.
    void startStream();
    void feed(const QByteArray &documents);
    void endOfDocuments();

    // Indexes the document files of a directory.
    void startDirectory(const QString &documentsDir);

    bool isRunning() const { return m_running; }

    // The committed configuration of the language, for documents read from
    // standard input or from files.
    static QByteArray configuration(SearchLanguage language, bool fromFiles);

    // Removes what a build of the language may leave in the data directory
    // when it is killed: the temporary index and configuration, and
    // swish-e's own ".temp" files. Only while no build of it runs.
    static void removeTemporaries(const QString &dataDir, SearchLanguage language);

    // What the reader can do about a file that could not be written, judged
    // by the system's reason in the text: free space, or make the directory
    // writable. Empty when the reason is neither.
    static QString writeFailureAdvice(const QString &systemText);

Q_SIGNALS:
    // Bytes of the fed documents the indexer has read so far.
    void taken(qint64 bytes);
    void finished(bool ok, const QString &error);

private:
    void start(const QStringList &source, bool fromFiles);
    void onEnded(const EngineProcess::Result &result);
    QString failureOf(const EngineProcess::Result &result) const;
    QString installNewIndex();
    void fail(const QString &cause);
    QString path(const QString &name) const;
    QString newIndexName() const;

    QString m_dataDir;
    SearchLanguage m_language;
    QString m_program = QStringLiteral("swish-e");
    std::unique_ptr<EngineProcess> m_engine;
    QByteArray m_staleMarkAtStart;
    bool m_running = false;
};
