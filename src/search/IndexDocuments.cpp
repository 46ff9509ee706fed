#include "search/IndexDocuments.h"

#include "store/Book.h"
#include "store/BookFiles.h"
#include "store/Catalogue.h"
#include "store/LatinNormalization.h"
#include "words/FormsTable.h"

#include <QDir>
#include <QFile>
#include <QHash>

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

QList<IndexDocument> chapterDocuments(
    int book, int chapter, const clsChapter &text, SearchLanguage language, const FormsTable *forms)
{
    const QString verses = language == SearchLanguage::Latin ? normalizeLatin(text.Latin()) : text.English();
    QList<IndexDocument> documents;
    if (verses.isEmpty())
        return documents;
    QHash<QString, qsizetype> positions;
    for (const QStringView line : QStringView(verses).split(QStringLiteral("\r\n"))) {
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        const QStringView verseText = space < 0 ? QStringView() : line.mid(space + 1);
        IndexDocument document {documentName(book, chapter, leadingNumber(line)),
            encodeWindows1252(verseText.toString()) + QByteArrayLiteral("\r\n")};
        if (forms && language == SearchLanguage::Latin) {
            const QString tokens = lemmaTokensOf(*forms, verseText.toString());
            if (!tokens.isEmpty())
                document.bytes += tokens.toLatin1() + QByteArrayLiteral("\r\n");
        }
        // A verse number given twice names one document, as one file
        // written twice holds the second text.
        const auto known = positions.constFind(document.name);
        if (known != positions.cend()) {
            documents[*known] = std::move(document);
            continue;
        }
        positions.insert(document.name, documents.size());
        documents.append(std::move(document));
    }
    return documents;
}

bool writeDocumentFile(const QString &directory, const IndexDocument &document, QString *error)
{
    QFile file(directory + QLatin1Char('/') + document.name);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)
        && file.write(document.bytes) == document.bytes.size())
        return true;
    *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
    return false;
}

QByteArray bookDocumentStream(
    Catalogue &catalogue, int book, SearchLanguage language, int *documents, const FormsTable *forms)
{
    clsBook &b = catalogue.book(book);
    b.ReadChapters();
    QByteArray stream;
    int count = 0;
    for (int c = 1; c <= b.chapters().Count(); ++c) {
        for (const IndexDocument &document : chapterDocuments(book, c, b.chapters().Item(c), language, forms)) {
            stream += QByteArrayLiteral("Path-Name: text/") + document.name.toLatin1()
                + QByteArrayLiteral("\nContent-Length: ") + QByteArray::number(document.bytes.size())
                + QByteArrayLiteral("\n\n") + document.bytes;
            ++count;
        }
    }
    if (documents)
        *documents = count;
    return stream;
}

bool writeBookDocuments(Catalogue &catalogue, int book, SearchLanguage language, const QString &directory, int *count,
    QString *error, const FormsTable *forms)
{
    clsBook &b = catalogue.book(book);
    b.ReadChapters();
    for (int c = 1; c <= b.chapters().Count(); ++c) {
        for (const IndexDocument &document : chapterDocuments(book, c, b.chapters().Item(c), language, forms)) {
            if (!writeDocumentFile(directory, document, error))
                return false;
            ++*count;
        }
    }
    return true;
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
        if (!writeBookDocuments(m_catalogue, b, m_language, directory, &m_count, error))
            return false;
    }
    return true;
}
