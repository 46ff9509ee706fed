/*
 * Turns chapter texts into swish-e documents, one for each verse number, and delivers them as a
 * byte stream or as files. documentsOf() does the conversion for both ways: it splits the chapter
 * into lines, names each document by its reference, encodes the text and, when lemmas are given,
 * adds a line of tokens. The public functions come in pairs that differ in where the lemmas live:
 * those taking a forms table build them for the one call, those taking DocumentLemmas share the
 * caller's from book to book.
 */
#include "search/IndexDocuments.h"

#include "store/Book.h"
#include "store/BookFiles.h"
#include "store/Catalogue.h"
#include "store/LatinNormalization.h"
#include "words/FormsTable.h"
#include "words/LatinVerseForms.h"
#include "words/LemmaTokens.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace {

// Pads and cuts by text: 7 gives "007" and 1234 gives "234". documentName() needs it only for
// negative numbers.
QString threeDigits(int number)
{
    return (QStringLiteral("00") + QString::number(number)).right(3);
}

// The last three digits of a number of zero or more.
void putThreeDigits(QChar *at, int number)
{
    // For 150 the three steps give 1, 5 and 0. The remainder in the first drops any thousands, as
    // threeDigits() does.
    at[0] = QChar(u'0' + number / 100 % 10);
    at[1] = QChar(u'0' + number / 10 % 10);
    at[2] = QChar(u'0' + number % 10);
}

// The lemmas may be null, and they are ignored for English. The result has no two documents of the
// same name.
QList<IndexDocument> documentsOf(
    int book, int chapter, const clsChapter &text, SearchLanguage language, DocumentLemmas *lemmas)
{
    const bool latin = language == SearchLanguage::Latin;
    // The verses' forms, split from the same text the lines below are.
    const LatinVerseForms::Chapter *split
        = latin && lemmas ? &lemmas->forms.chapter(book, chapter, text.Latin()) : nullptr;
    // With lemmas, the normalized text comes from the split itself, so that the line numbers
    // counted below agree with its lineStarts.
    const QString verses = split ? split->normalized : latin ? normalizeLatin(text.Latin()) : text.English();
    QList<IndexDocument> documents;
    if (verses.isEmpty())
        return documents;
    QHash<QString, qsizetype> positions;
    size_t lineNumber = 0;
    for (const QStringView line : crLfLines(verses)) {
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        // "15 In principio" gives verse 15 and the text after the first space. A line without a
        // space still makes a document, holding just the line end.
        const QStringView verseText = space < 0 ? QStringView() : line.mid(space + 1);
        IndexDocument document {documentName(book, chapter, leadingNumber(line)),
            encodeWindows1252(verseText.toString()) + QByteArrayLiteral("\r\n")};
        if (split) {
            const qsizetype from = split->lineStarts[lineNumber];
            const qsizetype to = split->lineStarts[lineNumber + 1];
            if (lemmas->tokens.append(split->forms.data() + from, size_t(to - from), &document.bytes))
                document.bytes += QByteArrayLiteral("\r\n");
        }
        // Counted before the check for a repeated verse, because a repeated line has forms of its
        // own; skipping it would give the following verses the wrong tokens.
        ++lineNumber;
        // A verse number given twice names one document, as one file
        // written twice holds the second text.
        const auto known = positions.constFind(document.name);
        if (known != positions.cend()) {
            // The later text takes the place of the earlier one: lines numbered 1, 2, 2, 3 give
            // three documents, the second with the text of the third line.
            documents[*known] = std::move(document);
            continue;
        }
        // The size before the append is the position the document is about to get.
        positions.insert(document.name, documents.size());
        documents.append(std::move(document));
    }
    return documents;
}

// The lemmas of one call made with a forms table alone.
struct OwnLemmas
{
    explicit OwnLemmas(const FormsTable &table)
        : tokens(table, forms)
    {
    }

    // The order of these members matters: tokens is constructed from forms, and lemmas refers to
    // both. An object must also stay where it was made, as the references in a copy would still
    // lead to the original.
    LatinVerseForms forms;
    LemmaTokens tokens;
    DocumentLemmas lemmas {forms, tokens};
};

} // namespace

QString documentName(int book, int chapter, int verse)
{
    // Negative numbers take the slower way, since their remainders are negative and would give
    // characters below '0'.
    if (book < 0 || chapter < 0 || verse < 0)
        return threeDigits(book) + QLatin1Char('-') + threeDigits(chapter) + QLatin1Char('.') + threeDigits(verse);
    // Made in place: one name per verse of a build.
    QString name(11, Qt::Uninitialized);
    // The name starts uninitialized, so all eleven places must be written: digits at 0 to 2, 4 to
    // 6 and 8 to 10, with the separators at 3 and 7.
    QChar *at = name.data();
    putThreeDigits(at, book);
    at[3] = QLatin1Char('-');
    putThreeDigits(at + 4, chapter);
    at[7] = QLatin1Char('.');
    putThreeDigits(at + 8, verse);
    return name;
}

QList<IndexDocument> chapterDocuments(
    int book, int chapter, const clsChapter &text, SearchLanguage language, const FormsTable *forms)
{
    // Lemmas exist for Latin only, so other calls are spared setting up a lookup that would go
    // unused.
    if (!forms || language != SearchLanguage::Latin)
        return documentsOf(book, chapter, text, language, nullptr);
    OwnLemmas own(*forms);
    return documentsOf(book, chapter, text, language, &own.lemmas);
}

QList<IndexDocument> chapterDocuments(
    int book, int chapter, const clsChapter &text, SearchLanguage language, DocumentLemmas &lemmas)
{
    return documentsOf(book, chapter, text, language, &lemmas);
}

bool writeDocumentFile(const QString &directory, const IndexDocument &document, QString *error)
{
    // Unbuffered, so a full disk shows in the result of write(); with a buffer the error could
    // come as late as the close in the destructor, where nobody would see it.
    QFile file(directory + QLatin1Char('/') + document.name);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)
        && file.write(document.bytes) == document.bytes.size())
        return true;
    *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
    return false;
}

namespace {

QByteArray streamOf(Catalogue &catalogue, int book, SearchLanguage language, int *documents, DocumentLemmas *lemmas)
{
    clsBook &b = catalogue.book(book);
    b.ReadChapters();
    QByteArray stream;
    int count = 0;
    for (int c = 1; c <= b.chapters().Count(); ++c) {
        for (const IndexDocument &document : documentsOf(book, c, b.chapters().Item(c), language, lemmas)) {
            // The length counts encoded bytes, including the line end and any lemma line, because
            // the next header follows without a separator. "In principio" alone has 12 bytes and
            // is announced as 14.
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

bool writeDocumentsOf(Catalogue &catalogue, int book, SearchLanguage language, const QString &directory, int *count,
    QString *error, DocumentLemmas *lemmas)
{
    clsBook &b = catalogue.book(book);
    b.ReadChapters();
    for (int c = 1; c <= b.chapters().Count(); ++c) {
        for (const IndexDocument &document : documentsOf(book, c, b.chapters().Item(c), language, lemmas)) {
            // The files written before a failure stay, and *count includes them.
            if (!writeDocumentFile(directory, document, error))
                return false;
            // Added to and never reset here, so a caller can total several books in one counter.
            ++*count;
        }
    }
    return true;
}

} // namespace

QByteArray bookDocumentStream(
    Catalogue &catalogue, int book, SearchLanguage language, int *documents, const FormsTable *forms)
{
    if (!forms || language != SearchLanguage::Latin)
        return streamOf(catalogue, book, language, documents, nullptr);
    OwnLemmas own(*forms);
    return streamOf(catalogue, book, language, documents, &own.lemmas);
}

QByteArray bookDocumentStream(
    Catalogue &catalogue, int book, SearchLanguage language, int *documents, DocumentLemmas &lemmas)
{
    // Lemmas may be passed for English as well; documentsOf() leaves them aside, so callers need
    // not tell the languages apart.
    return streamOf(catalogue, book, language, documents, &lemmas);
}

bool writeBookDocuments(Catalogue &catalogue, int book, SearchLanguage language, const QString &directory, int *count,
    QString *error, const FormsTable *forms)
{
    if (!forms || language != SearchLanguage::Latin)
        return writeDocumentsOf(catalogue, book, language, directory, count, error, nullptr);
    OwnLemmas own(*forms);
    return writeDocumentsOf(catalogue, book, language, directory, count, error, &own.lemmas);
}

bool writeBookDocuments(Catalogue &catalogue, int book, SearchLanguage language, const QString &directory, int *count,
    QString *error, DocumentLemmas &lemmas)
{
    return writeDocumentsOf(catalogue, book, language, directory, count, error, &lemmas);
}

IndexDocumentWriter::IndexDocumentWriter(Catalogue &catalogue, SearchLanguage language)
    : m_catalogue(catalogue)
    , m_language(language)
{
}

bool IndexDocumentWriter::write(const QString &directory, QString *error)
{
    // Each call counts afresh, while the book loop below adds to this total.
    m_count = 0;
    if (!QDir().mkpath(directory)) {
        *error = QStringLiteral("Cannot create %1").arg(QDir::toNativeSeparators(directory));
        return false;
    }
    for (int b = 1; b <= kBookCount; ++b) {
        // No forms table is given, so these documents have no lemma line.
        if (!writeBookDocuments(m_catalogue, b, m_language, directory, &m_count, error))
            return false;
    }
    return true;
}
