/*
 * Fills a temporary data directory with test files and finds the real texts when they are present.
 * Generated books pass through writeBook() and crlfFile() to writeFile(), which puts the bytes on
 * disk.
 */
#include "Fixture.h"

#include "TestPaths.h"
#include "store/BookFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

DataDirFixture::DataDirFixture()
{
    QVERIFY(m_dir.isValid());
    QDir(m_dir.path()).mkpath(QStringLiteral("text"));
}

void DataDirFixture::writeFile(const QString &relative, const QByteArray &bytes) const
{
    const QString full = m_dir.filePath(relative);
    // Opening a file for writing does not create its parent directories.
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(full));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray DataDirFixture::readFile(const QString &relative) const
{
    QFile file(m_dir.filePath(relative));
    // A file that cannot be opened reads as empty, just like one with no bytes.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void DataDirFixture::writeBook(
    const QString &abbrev, const QStringList &latinLines, const QStringList &englishLines) const
{
    writeFile(QStringLiteral("text/%1.lat").arg(abbrev), crlfFile(latinLines));
    writeFile(QStringLiteral("text/%1.eng").arg(abbrev), crlfFile(englishLines));
}

void DataDirFixture::writeGeneratedBook(const QString &abbrev, const QList<int> &versesPerChapter) const
{
    QStringList latin;
    QStringList english;
    for (int c = 1; c <= versesPerChapter.size(); ++c) {
        for (int v = 1; v <= versesPerChapter[c - 1]; ++v) {
            // Each arg() call replaces both places of its marker, so {2, 1} yields "1:1 Latin 1:1
            // verbum", then 1:2, then 2:1.
            latin << QStringLiteral("%1:%2 Latin %1:%2 verbum").arg(c).arg(v);
            english << QStringLiteral("%1:%2 English %1:%2 word").arg(c).arg(v);
        }
    }
    writeBook(abbrev, latin, english);
}

// Every line gets a CRLF, the last one too; an empty list gives no bytes.
QByteArray crlfFile(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += encodeWindows1252(line) + "\r\n";
    return bytes;
}

QString shippedTextsDir()
{
    QString dir = qEnvironmentVariable("QUILLMERE_SHIPPED_TEXTS");
    if (dir.isEmpty())
        dir = QStringLiteral(QUILLMERE_SHIPPED_TEXTS);
    // The environment variable wins over the built-in path. Gn.lat is the probe: without it the
    // result is an empty string.
    return QFileInfo::exists(dir + QStringLiteral("/Gn.lat")) ? QDir(dir).absolutePath() : QString();
}
