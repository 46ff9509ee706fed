#include "store/DataDirectory.h"

#include "store/BookFiles.h"
#include "store/Catalogue.h"
#include "store/UserFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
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

bool isVerseLine(const QByteArray &line)
{
    qsizetype i = 0;
    while (i < line.size() && line[i] == ' ')
        ++i;
    const qsizetype digits = i;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9')
        ++i;
    return i > digits && i < line.size() && line[i] == ':';
}

// Bytes as they can be shown: those that are no printable ASCII as \xNN.
QString shownBytes(const QByteArray &raw)
{
    QString out;
    for (const char c : raw) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7f)
            out += QLatin1Char(c);
        else
            out += QStringLiteral("\\x%1").arg(b, 2, 16, QLatin1Char('0'));
    }
    return out;
}

// A regular file that can be read and holds no verse.
bool isEmptiedVerseFile(const QString &path)
{
    QFile file(path);
    return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly) && !holdsVerses(path);
}

// Why the book's verse file is no text; empty when it is one.
QString verseFileProblem(const QString &path, const QString &name)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("%1 is missing").arg(name);
    if (!info.isFile() || !info.isReadable())
        return QStringLiteral("%1 cannot be read").arg(name);
    if (info.size() == 0)
        return QStringLiteral("%1 is empty").arg(name);
    if (!holdsVerses(path))
        return QStringLiteral("%1 holds no verse").arg(name);
    return {};
}

} // namespace

QString unconvertiblePathProblem(const QByteArray &raw, const QString &whereGiven)
{
    if (QFile::encodeName(QFile::decodeName(raw)) == raw)
        return {};
    return QStringLiteral("%1: the path \"%2\" is not valid in the system's file-name encoding, so it would name "
                          "another directory; rename it, or give another one.")
        .arg(whereGiven, shownBytes(raw));
}

QString dataDirectoryEnvironmentProblem()
{
    const QByteArray raw = qgetenv("QUILLMERE_DATA_DIR");
    return raw.isEmpty() ? QString() : unconvertiblePathProblem(raw, QStringLiteral("QUILLMERE_DATA_DIR"));
}

bool holdsVerses(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    // A verse file begins with its first verse: only a file that is no text is read to its end.
    while (!file.atEnd()) {
        if (isVerseLine(file.readLine(4096)))
            return true;
    }
    return false;
}

QList<BookWithoutText> booksWithoutText(const QString &dataDir)
{
    QList<BookWithoutText> books;
    const QString textDir = dataDir + QStringLiteral("/text/");
    for (int index = 1; index <= kBookCount; ++index) {
        const QString abbrev = bookAbbrev(index);
        QStringList problems;
        for (const QString &extension : {QStringLiteral(".lat"), QStringLiteral(".eng")}) {
            const QString problem = verseFileProblem(textDir + abbrev + extension, abbrev + extension);
            if (!problem.isEmpty())
                problems << problem;
        }
        if (!problems.isEmpty())
            books.append({abbrev, problems.join(QStringLiteral(", "))});
    }
    return books;
}

QString booksWithoutTextList(const QList<BookWithoutText> &books)
{
    QStringList parts;
    for (const BookWithoutText &book : books)
        parts << QStringLiteral("%1 (%2)").arg(book.abbrev, book.reason);
    return parts.join(QStringLiteral(", "));
}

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

bool seedVerseTexts(const QString &dataDir, const QString &sourceDir, QString *error, int *copied)
{
    if (copied)
        *copied = 0;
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
        // An emptied book is replaced: it is no text, and nothing repairs it
        // otherwise. What cannot be read is left alone.
        if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) {
            if (!isEmptiedVerseFile(to) || !holdsVerses(source.filePath(name)))
                continue;
        }
        QString why;
        if (!copyWhole(source.filePath(name), to, &why)) {
            setError(
                error, QStringLiteral("Cannot copy %1 to %2: %3").arg(name, QDir::toNativeSeparators(target), why));
            return false;
        }
        // Shipped texts may be read-only; the text update rewrites them.
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        if (copied)
            ++*copied;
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
    const bool hadTexts = hasVerseTexts(dataDir);
    int copied = 0;
    if (!textsDir.isEmpty()) {
        // A copy cut short (a full disk, a kill) is completed by the next one:
        // every missing file is copied, whatever is there already.
        if (!seedVerseTexts(dataDir, textsDir, error, &copied))
            how = VerseTexts::CopyFailed;
    } else {
        // The texts installed with the program: all of them into a directory
        // that has none, else those it still lacks.
        const QString installed = installedVerseTexts();
        const bool ownTexts = !installed.isEmpty()
            && QFileInfo(installed).canonicalFilePath()
                == QFileInfo(dataDir + QStringLiteral("/text")).canonicalFilePath();
        if (installed.isEmpty() || ownTexts) {
            if (!hadTexts) {
                setError(error, missingTextsMessage(dataDir));
                how = VerseTexts::NoneToCopy;
            }
        } else {
            QString why;
            if (!seedVerseTexts(dataDir, installed, &why, &copied)) {
                // Texts that are there are still read; the next start tries again.
                if (!hadTexts)
                    how = VerseTexts::CopyFailed;
                setError(error, why);
            }
        }
    }
    if (how == VerseTexts::AlreadyThere && copied > 0)
        how = hadTexts ? VerseTexts::CompletedNow : VerseTexts::CopiedNow;
    if (found)
        *found = how;
    return how == VerseTexts::AlreadyThere || how == VerseTexts::CompletedNow || how == VerseTexts::CopiedNow;
}
