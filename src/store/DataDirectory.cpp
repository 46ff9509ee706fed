#include "store/DataDirectory.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

const QStringList kVerseFilePatterns = {QStringLiteral("*.lat"), QStringLiteral("*.eng")};

// Books are opened by their exact names, so "GN.LAT" is no verse file.
QStringList verseFilesIn(const QString &dir)
{
    QDir d(dir);
    d.setNameFilters(kVerseFilePatterns);
    d.setFilter(QDir::Files | QDir::CaseSensitive);
    return d.entryList();
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

QString resolveDataDirectory(const QString &explicitDir, const QString &executableDir)
{
    if (!explicitDir.isEmpty())
        return QDir(explicitDir).absolutePath();
    const QString fromEnvironment = qEnvironmentVariable("QUILLMERE_DATA_DIR");
    if (!fromEnvironment.isEmpty())
        return QDir(fromEnvironment).absolutePath();
    if (!executableDir.isEmpty() && QDir(executableDir).exists(QStringLiteral("text")))
        return QDir(executableDir).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Quillmere");
}

bool hasVerseTexts(const QString &dataDir)
{
    return !verseFilesIn(dataDir + QStringLiteral("/text")).isEmpty();
}

QString missingTextsMessage(const QString &dataDir)
{
    return QStringLiteral("No verse texts in %1/text: copy the .lat and .eng files there, or start once with "
                          "--texts DIR to copy them from DIR.")
        .arg(QDir::toNativeSeparators(dataDir));
}

bool seedVerseTexts(const QString &dataDir, const QString &sourceDir, QString *error)
{
    const QDir source(sourceDir);
    const QStringList files = verseFilesIn(sourceDir);
    if (files.isEmpty()) {
        setError(error, QStringLiteral("No .lat or .eng files in %1").arg(QDir::toNativeSeparators(sourceDir)));
        return false;
    }
    const QString target = dataDir + QStringLiteral("/text");
    if (!QDir().mkpath(target)) {
        setError(error, QStringLiteral("Cannot create %1").arg(QDir::toNativeSeparators(target)));
        return false;
    }
    for (const QString &name : files) {
        const QString to = target + QLatin1Char('/') + name;
        if (QFile::exists(to))
            continue;
        if (!QFile::copy(source.filePath(name), to)) {
            setError(error, QStringLiteral("Cannot copy %1 to %2").arg(name, QDir::toNativeSeparators(target)));
            return false;
        }
        // Shipped texts may be read-only; the text update rewrites them.
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return true;
}

QString installedVerseTexts()
{
    const QStringList candidates = QStandardPaths::locateAll(
        QStandardPaths::GenericDataLocation, QStringLiteral("quillmere/text"), QStandardPaths::LocateDirectory);
    for (const QString &dir : candidates) {
        if (!verseFilesIn(dir).isEmpty())
            return dir;
    }
    return {};
}

bool ensureVerseTexts(const QString &dataDir, const QString &textsDir, QString *error)
{
    if (hasVerseTexts(dataDir))
        return true;
    const QString source = textsDir.isEmpty() ? installedVerseTexts() : textsDir;
    if (!source.isEmpty() && !seedVerseTexts(dataDir, source, error))
        return false;
    if (hasVerseTexts(dataDir))
        return true;
    setError(error, missingTextsMessage(dataDir));
    return false;
}
