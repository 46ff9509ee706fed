#include "search/IndexDocuments.h"

#include "search/LatinNormalization.h"
#include "store/Book.h"
#include "store/BookFiles.h"
#include "store/Catalogue.h"

#include <QDir>
#include <QFile>

namespace {

QString threeDigits(int number)
{
    return (QStringLiteral("00") + QString::number(number)).right(3);
}

} // namespace

QString documentName(int book, int chapter, int verse)
{
    return threeDigits(book) + QLatin1Char('-') + threeDigits(chapter) + QLatin1Char('.') + threeDigits(verse);
}

IndexDocumentWriter::IndexDocumentWriter(Catalogue &catalogue, SearchLanguage language)
    : m_catalogue(catalogue)
    , m_language(language)
{
}

bool IndexDocumentWriter::write(const QString &directory, QString *error)
{
    m_count = 0;
    if (!QDir().mkpath(directory)) {
        *error = QStringLiteral("Cannot create %1").arg(QDir::toNativeSeparators(directory));
        return false;
    }
    for (int b = 1; b <= kBookCount; ++b) {
        clsBook &book = m_catalogue.book(b);
        book.ReadChapters();
        for (int c = 1; c <= book.chapters().Count(); ++c) {
            const clsChapter &chapter = book.chapters().Item(c);
            const QString text
                = m_language == SearchLanguage::Latin ? normalizeLatin(chapter.Latin()) : chapter.English();
            if (!writeChapter(directory, b, c, text, error))
                return false;
            if (m_progress)
                m_progress(b, c);
        }
    }
    return true;
}

bool IndexDocumentWriter::writeChapter(
    const QString &directory, int book, int chapter, const QString &text, QString *error)
{
    if (text.isEmpty())
        return true;
    const QString prefix = directory + QLatin1Char('/');
    for (const QStringView line : QStringView(text).split(QStringLiteral("\r\n"))) {
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        const QStringView verseText = space < 0 ? QStringView() : line.mid(space + 1);
        const QString path = prefix + documentName(book, chapter, leadingNumber(line));
        QFile file(path);
        const QByteArray bytes = encodeWindows1252(verseText.toString()) + "\r\n";
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)
            || file.write(bytes) != bytes.size()) {
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
            return false;
        }
        ++m_count;
    }
    return true;
}
