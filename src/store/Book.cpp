#include "store/Book.h"

#include "store/BookFiles.h"

#include <QFile>

namespace {

QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

clsChapter &Chapters::Add(const QString &latin, const QString &english, int numVerses)
{
    clsChapter &chapter = m_chapters.emplace_back();
    chapter.setLatin(latin);
    chapter.setEnglish(english);
    chapter.setNumVerses(numVerses);
    return chapter;
}

clsChapter &Chapters::Item(int position)
{
    Q_ASSERT(contains(position));
    return m_chapters[static_cast<size_t>(position - 1)];
}

const clsChapter &Chapters::Item(int position) const
{
    Q_ASSERT(contains(position));
    return m_chapters[static_cast<size_t>(position - 1)];
}

clsBook::clsBook(const QString &dataDir)
    : m_dataDir(dataDir)
{
}

QString clsBook::latinPath() const
{
    return m_dataDir + QStringLiteral("/text/") + m_abbrev + QStringLiteral(".lat");
}

QString clsBook::englishPath() const
{
    return m_dataDir + QStringLiteral("/text/") + m_abbrev + QStringLiteral(".eng");
}

QString clsBook::notePath() const
{
    return m_dataDir + QLatin1Char('/') + m_abbrev + QStringLiteral(".not");
}

QString clsBook::refPath() const
{
    return m_dataDir + QLatin1Char('/') + m_abbrev + QStringLiteral(".ref");
}

void clsBook::ReadChapters()
{
    if (m_allRead)
        return;
    // Set first: a read that fails is not retried in this run.
    m_allRead = true;

    Chapters chapters = parseVerseFiles(readWholeFile(latinPath()), readWholeFile(englishPath()));
    applyNoteFile(chapters, readWholeFile(notePath()));
    applyRefFile(chapters, readWholeFile(refPath()));
    m_chapters = std::move(chapters);
}

bool clsBook::writeNoteFile(QString *error) const
{
    return writeFileAtomically(notePath(), noteFileBytes(m_chapters), error);
}

bool clsBook::writeRefFile(QString *error) const
{
    const QByteArray bytes = refFileBytes(m_chapters);
    if (!bytes.isEmpty())
        return writeFileAtomically(refPath(), bytes, error);
    if (QFile::exists(refPath()) && !QFile::remove(refPath())) {
        if (error)
            *error = QStringLiteral("%1: could not be removed").arg(refPath());
        return false;
    }
    return true;
}
