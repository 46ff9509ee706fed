#include "store/DataDirectory.h"

#include "store/BookFiles.h"
#include "store/UserFile.h"

#include <QDir>
#include <QDirIterator>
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

// Stops at the first verse file: start-up and the search of the installed
// texts need no more than that.
bool hasVerseFiles(const QString &dir)
{
    return QDirIterator(dir, kVerseFilePatterns, QDir::Files | QDir::CaseSensitive).hasNext();
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Written whole or not at all, so that an interrupted copy leaves no cut-off
// verse file for a later copy to keep.
bool copyWhole(const QString &from, const QString &to, QString *why)
{
    const UserFileContent content = readUserFile(from);
    if (content.state == UserFileContent::State::Read)
        return writeFileAtomically(to, content.bytes, why);
    *why = content.error.isEmpty() ? QStringLiteral("%1: missing").arg(from) : content.error;
    return false;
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
    return hasVerseFiles(dataDir + QStringLiteral("/text"));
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
        QString why;
        if (!copyWhole(source.filePath(name), to, &why)) {
            setError(
                error, QStringLiteral("Cannot copy %1 to %2: %3").arg(name, QDir::toNativeSeparators(target), why));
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
        if (hasVerseFiles(dir))
            return dir;
    }
    return {};
}

bool ensureVerseTexts(const QString &dataDir, const QString &textsDir, QString *error, VerseTexts *found)
{
    VerseTexts how = VerseTexts::AlreadyThere;
    if (!textsDir.isEmpty()) {
        // A copy cut short (a full disk, a kill) is completed by the next one:
        // every missing file is copied, whatever is there already.
        const bool hadTexts = hasVerseTexts(dataDir);
        if (!seedVerseTexts(dataDir, textsDir, error))
            how = VerseTexts::CopyFailed;
        else if (!hadTexts)
            how = VerseTexts::CopiedNow;
    } else if (!hasVerseTexts(dataDir)) {
        // A first start of an installed program takes the texts installed with it.
        const QString installed = installedVerseTexts();
        if (installed.isEmpty()) {
            setError(error, missingTextsMessage(dataDir));
            how = VerseTexts::NoneToCopy;
        } else {
            how = seedVerseTexts(dataDir, installed, error) ? VerseTexts::CopiedNow : VerseTexts::CopyFailed;
        }
    }
    if (found)
        *found = how;
    return how == VerseTexts::AlreadyThere || how == VerseTexts::CopiedNow;
}
