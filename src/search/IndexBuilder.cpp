#include "search/IndexBuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QTimer>

IndexBuilder::IndexBuilder(const QString &dataDir, QObject *parent)
    : QObject(parent)
    , m_dataDir(dataDir)
{
    connect(&m_engine, &EngineProcess::ended, this, &IndexBuilder::onEnded);
}

IndexBuilder::~IndexBuilder() = default;

QByteArray IndexBuilder::configuration(SearchLanguage language)
{
    QFile file(language == SearchLanguage::Latin ? QStringLiteral(":/search/swish-latin.conf")
                                                 : QStringLiteral(":/search/swish-english.conf"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool IndexBuilder::start(SearchLanguage language, const QString &documentsDir)
{
    if (m_engine.isRunning())
        return false;

    // swish-e reads its configuration from a file only.
    m_config = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/quillmere-swish-XXXXXX.conf"));
    const QByteArray config = configuration(language);
    if (config.isEmpty() || !m_config->open() || m_config->write(config) != config.size() || !m_config->flush()) {
        const QString error = config.isEmpty()
            ? QStringLiteral("The indexing configuration is missing from the program.")
            : QStringLiteral("Cannot write the indexing configuration: %1").arg(m_config->errorString());
        QTimer::singleShot(0, this, [this, error] { Q_EMIT finished(false, error); });
        return true;
    }

    m_indexPath = QDir(m_dataDir).absoluteFilePath(indexFileName(language));
    EngineProcess::Request request;
    request.program = m_program;
    request.arguments
        = {QStringLiteral("-c"), m_config->fileName(), QStringLiteral("-i"), QDir(documentsDir).absolutePath(),
            QStringLiteral("-f"), m_indexPath, QStringLiteral("-v"), QStringLiteral("0")};
    request.workingDirectory = m_dataDir;
    request.timeoutMs = kTimeoutMs;
    m_engine.start(request);
    return true;
}

void IndexBuilder::onEnded(const EngineProcess::Result &result)
{
    m_config.reset();
    QString error;
    if (!result.finished) {
        error = result.failure;
    } else if (result.exitCode != 0 || !QFile::exists(m_indexPath)) {
        error = QStringLiteral("swish-e could not build %1 (exit code %2). %3")
                    .arg(QDir::toNativeSeparators(m_indexPath))
                    .arg(result.exitCode)
                    .arg(QString::fromLocal8Bit(result.standardError).trimmed())
                    .trimmed();
    }
    Q_EMIT finished(error.isEmpty(), error);
}
