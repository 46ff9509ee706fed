/*
 * Runs one swish-e build as a child process and reduces its outcome to a single finished() signal.
 * startStream() and startDirectory() both go through start(), which writes the configuration file
 * and launches the engine; in the stream form, feed() and endOfDocuments() then pass the documents
 * to its standard input. When the process ends, onEnded() first judges its output and then renames
 * the new files into place. Either step can divert to fail(), which cleans up and words the
 * message. m_running is set from start() until that report, and the destructor relies on it to
 * know whether there is anything to clear away.
 */
#include "search/IndexBuilder.h"

#include "search/IndexState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// An unopened resource gives an empty array, which start() treats as a missing configuration.
QByteArray resource(const QString &name)
{
    QFile file(QStringLiteral(":/search/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Looks for the system's wording in the current locale and for the fixed English one, so a
// translated message and an untranslated one both match.
bool mentionsSystemError(const QString &text, int error, const char *english)
{
    return text.contains(QString::fromLocal8Bit(std::strerror(error)), Qt::CaseInsensitive)
        || text.contains(QLatin1String(english), Qt::CaseInsensitive);
}

// What swish-e said: its "err:" lines (it writes them to standard output)
// and its standard error, on one line.
QString engineText(const EngineProcess::Result &result)
{
    QStringList parts;
    for (const QByteArray &line : result.standardOutput.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        // The four characters of the prefix are cut off: "err: no index" is kept as "no index".
        if (trimmed.startsWith("err:"))
            parts << QString::fromLocal8Bit(trimmed.mid(4).trimmed());
    }
    const QString errors = QString::fromLocal8Bit(result.standardError).simplified();
    if (!errors.isEmpty())
        parts << errors;
    return parts.join(QStringLiteral("; "));
}

} // namespace

// The directory is made absolute because the engine runs with it as its working directory; a
// relative path in the arguments would be resolved a second time from there.
IndexBuilder::IndexBuilder(const QString &dataDir, SearchLanguage language, QObject *parent)
    : QObject(parent)
    , m_dataDir(QDir(dataDir).absolutePath())
    , m_language(language)
    // Made before the texts are read: a mark seen now is answered by this build.
    , m_staleMarkAtStart(staleMark(dataDir, language))
{
}

IndexBuilder::~IndexBuilder()
{
    // A build that has ended has already renamed or removed its files, so there is nothing left to
    // clear.
    if (!m_running)
        return;
    // The indexer first, so it cannot write again what is removed.
    m_engine.reset();
    removeTemporaries(m_dataDir, m_language);
}

QByteArray IndexBuilder::configuration(SearchLanguage language, bool fromFiles)
{
    QByteArray text = resource(
        language == SearchLanguage::Latin ? QStringLiteral("swish-latin.conf") : QStringLiteral("swish-english.conf"));
    // The line break keeps the last line of the first part from running into the second. An empty
    // first part stays empty, so that start() reports it instead of indexing with half a
    // configuration.
    if (fromFiles && !text.isEmpty())
        text += '\n' + resource(QStringLiteral("swish-files.conf"));
    return text;
}

void IndexBuilder::removeTemporaries(const QString &dataDir, SearchLanguage language)
{
    const QDir dir(dataDir);
    const QString index = indexFileName(language);
    // For Latin the pattern covers "l.idx.new", "l.idx.new.prop" and "l.idx.new.conf". The ".temp"
    // names do not contain ".new", so they are added by hand; removing a name that does not exist
    // does nothing.
    QStringList names = dir.entryList({index + QStringLiteral(".new*")}, QDir::Files | QDir::Hidden | QDir::System);
    names << index + QStringLiteral(".temp") << index + QStringLiteral(".prop.temp");
    for (const QString &name : names)
        QFile::remove(dir.filePath(name));
}

QString IndexBuilder::writeFailureAdvice(const QString &systemText)
{
    if (mentionsSystemError(systemText, ENOSPC, "No space left on device")
        || mentionsSystemError(systemText, EDQUOT, "Disk quota exceeded"))
        return QStringLiteral("The disk is full: free some space, then build the indexes again.");
    if (mentionsSystemError(systemText, EROFS, "Read-only file system")
        || mentionsSystemError(systemText, EACCES, "Permission denied"))
        return QStringLiteral("The data directory cannot be written: make it writable, or use another one "
                              "(--data-dir).");
    return {};
}

QString IndexBuilder::path(const QString &name) const
{
    return m_dataDir + QLatin1Char('/') + name;
}

QString IndexBuilder::newIndexName() const
{
    return indexFileName(m_language) + QStringLiteral(".new");
}

void IndexBuilder::startStream()
{
    // False selects the configuration without the file part and makes start() open the engine's
    // standard input for feed().
    start({QStringLiteral("-S"), QStringLiteral("prog"), QStringLiteral("-i"), QStringLiteral("stdin")}, false);
}

void IndexBuilder::startDirectory(const QString &documentsDir)
{
    start({QStringLiteral("-i"), QDir(documentsDir).absolutePath()}, true);
}

void IndexBuilder::feed(const QByteArray &documents)
{
    // There is no engine before start(), nor after the configuration could not be written;
    // documents given then are dropped.
    if (m_engine)
        m_engine->write(documents);
}

void IndexBuilder::endOfDocuments()
{
    if (m_engine)
        m_engine->closeInput();
}

void IndexBuilder::start(const QStringList &source, bool fromFiles)
{
    if (m_running)
        return;
    m_running = true;

    // swish-e reads its configuration from a file only. It lives in the data
    // directory under the build's temporary name, so a killed build leaves
    // nothing elsewhere and the next build finds it.
    const QByteArray config = configuration(m_language, fromFiles);
    QFile file(path(newIndexName() + QStringLiteral(".conf")));
    // The flush brings a full disk to light here, while the system's reason is still at hand, and
    // not after the engine has read a truncated configuration.
    if (config.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(config) != config.size() || !file.flush()) {
        const QString cause = config.isEmpty()
            ? QStringLiteral("the indexing configuration is missing from the program")
            : QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
        // Deferred to the event loop, so finished() never comes before start() has returned to its
        // caller. With this object as the context, the call is dropped if the builder is destroyed
        // first.
        QTimer::singleShot(0, this, [this, cause] { fail(cause); });
        return;
    }
    file.close();

    m_engine = std::make_unique<EngineProcess>();
    connect(m_engine.get(), &EngineProcess::inputTaken, this, &IndexBuilder::taken);
    connect(m_engine.get(), &EngineProcess::ended, this, &IndexBuilder::onEnded);
    EngineProcess::Request request;
    request.program = m_program;
    // For a Latin stream the arguments are: -c l.idx.new.conf -S prog -i stdin -f l.idx.new -v 0,
    // with both file names as full paths.
    request.arguments = QStringList {QStringLiteral("-c"), file.fileName()} + source
        + QStringList {QStringLiteral("-f"), path(newIndexName()), QStringLiteral("-v"), QStringLiteral("0")};
    request.workingDirectory = m_dataDir;
    request.feedsInput = !fromFiles;
    request.timeoutMs = kTimeoutMs;
    // The result needs no check: start() refuses only while a run is going, and this engine object
    // is new.
    m_engine->start(request);
}

void IndexBuilder::onEnded(const EngineProcess::Result &result)
{
    const QString failure = failureOf(result);
    if (!failure.isEmpty()) {
        fail(failure);
        return;
    }
    // Only a run without any reported failure gets this far, so the old index is not touched
    // before then.
    const QString installFailure = installNewIndex();
    if (!installFailure.isEmpty()) {
        fail(installFailure);
        return;
    }
    // The renames have used up the other temporary files; the configuration is the last one.
    QFile::remove(path(newIndexName() + QStringLiteral(".conf")));
    clearStaleMark(m_dataDir, m_language, m_staleMarkAtStart);
    // Cleared before the signal, so a slot that asks isRunning() sees an idle builder and its
    // destruction removes nothing.
    m_running = false;
    Q_EMIT finished(true, QString());
}

QString IndexBuilder::failureOf(const EngineProcess::Result &result) const
{
    // Asked first, since a run that hit the limit may also have crashed or returned an error code,
    // and those messages would hide the cause. The shift turns bytes into MiB: 1 GiB is shown as
    // 1024.
    if (result.memoryLimitHit()) {
        return QStringLiteral("the indexer needed more memory than the %1 MiB it may use")
            .arg(result.memoryLimitBytes >> 20);
    }
    if (!result.exited())
        return result.failure;
    const QString said = engineText(result);
    // The engine's text is filled in last, so a percent sign in it is not taken for a placeholder.
    if (result.exitCode != 0)
        return QStringLiteral("swish-e failed (exit code %1): %2").arg(result.exitCode).arg(said);
    // An "err:" line with exit code 0 is a failure all the same.
    if (!said.isEmpty() && result.standardOutput.contains("err:"))
        return QStringLiteral("swish-e: %1").arg(said);
    return {};
}

QString IndexBuilder::installNewIndex()
{
    const QString built = path(newIndexName());
    const QString target = path(indexFileName(m_language));
    const QString suffix = QStringLiteral(".prop");
    // Both files must exist before the first rename; otherwise a missing property file would be
    // noticed with half of the pair replaced.
    if (!QFileInfo(built).isFile() || !QFileInfo(built + suffix).isFile())
        return QStringLiteral("swish-e finished without writing %1").arg(QDir::toNativeSeparators(built));
    // rename() replaces the old file in one step; the property file first,
    // as the index is what a search looks for.
    for (const QString &name : {suffix, QString()}) {
        if (std::rename(QFile::encodeName(built + name).constData(), QFile::encodeName(target + name).constData())
            != 0) {
            return QStringLiteral("cannot rename %1 to %2: %3")
                .arg(QDir::toNativeSeparators(built + name), QDir::toNativeSeparators(target + name),
                    QString::fromLocal8Bit(std::strerror(errno)));
        }
    }
    return {};
}

void IndexBuilder::fail(const QString &cause)
{
    // The indexer has ended (or never started); its object stays until this
    // one goes, as this may run inside its signal.
    removeTemporaries(m_dataDir, m_language);
    m_running = false;
    QString reason = cause.trimmed();
    // The message sets its own full stop after the reason, so one already there is dropped to
    // avoid two.
    if (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    QString message = QStringLiteral("The %1 index could not be built in %2: %3.")
                          .arg(languageName(m_language), QDir::toNativeSeparators(m_dataDir), reason);
    // Judged from the whole cause, which carries the system's error text when a write or rename
    // failed.
    const QString advice = writeFailureAdvice(cause);
    if (!advice.isEmpty())
        message += QLatin1Char(' ') + advice;
    message += QStringLiteral(" Any earlier index is left as it was.");
    Q_EMIT finished(false, message);
}
