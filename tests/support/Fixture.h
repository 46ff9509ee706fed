#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A throw-away data directory with a text/ subdirectory for verse files.
class DataDirFixture
{
public:
    DataDirFixture();

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &relative) const { return m_dir.filePath(relative); }

    void writeFile(const QString &relative, const QByteArray &bytes) const;
    QByteArray readFile(const QString &relative) const;

    // Writes text/<abbrev>.lat and .eng from whole lines ("1:1 In principio").
    void writeBook(const QString &abbrev, const QStringList &latinLines, const QStringList &englishLines) const;

    // Writes a book whose chapter c has versesPerChapter[c-1] verses, each
    // "Latin c:v word" / "English c:v word", so tests can tell verses apart.
    void writeGeneratedBook(const QString &abbrev, const QList<int> &versesPerChapter) const;

private:
    QTemporaryDir m_dir;
};

// Lines joined by CR LF, each ended by CR LF, in Windows-1252.
QByteArray crlfFile(const QStringList &lines);

// The shipped verse texts (QUILLMERE_SHIPPED_TEXTS or ../shared/texts/text
// beside the checkout); empty when they are not there.
QString shippedTextsDir();
