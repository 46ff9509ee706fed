#pragma once

#include "search/SearchLanguage.h"

#include <QByteArray>
#include <QList>
#include <QString>

class Catalogue;
class FormsTable;
class LatinVerseForms;
class LemmaTokens;
class clsChapter;

// The name of a verse's index document, "book-chapter.verse" with three
// digits each: 001-003.015 is Genesis 3:15. The search reads the reference
// back out of this name.
QString documentName(int book, int chapter, int verse);

// One verse as the indexer reads it: the verse text and CR LF in
// Windows-1252, the Latin with the Latin normalization, the English as
// stored.
struct IndexDocument
{
    QString name;
    QByteArray bytes;
};

// The lemmas of the Latin documents of a build: the verses, each split into
// forms once, and their lemma tokens, each form looked up once.
struct DocumentLemmas
{
    LatinVerseForms &forms;
    LemmaTokens &tokens;
};

// The documents of one chapter, in verse order. With a forms table, a Latin
// document ends with a line of its words' lemma tokens (lemmaToken()).
QList<IndexDocument> chapterDocuments(
    int book, int chapter, const clsChapter &text, SearchLanguage language, const FormsTable *forms = nullptr);
QList<IndexDocument> chapterDocuments(
    int book, int chapter, const clsChapter &text, SearchLanguage language, DocumentLemmas &lemmas);

// Writes the document as a file of that name in the directory, replacing
// one of the same name; false with the file and the reason.
bool writeDocumentFile(const QString &directory, const IndexDocument &document, QString *error);

// The documents of every chapter of a book (read from the catalogue when
// needed) in the form swish-e's prog method reads from its standard input:
// for each, "Path-Name: text/NAME", "Content-Length: N", an empty line, the
// bytes. The same documents as the files below, so both build the same index.
QByteArray bookDocumentStream(Catalogue &catalogue, int book, SearchLanguage language, int *documents = nullptr,
    const FormsTable *forms = nullptr);
QByteArray bookDocumentStream(
    Catalogue &catalogue, int book, SearchLanguage language, int *documents, DocumentLemmas &lemmas);

// Writes the documents of every chapter of a book (read from the catalogue
// when needed) as files into an existing directory, counting each in
// *count; false with the reason at the first that cannot be written.
bool writeBookDocuments(Catalogue &catalogue, int book, SearchLanguage language, const QString &directory, int *count,
    QString *error, const FormsTable *forms = nullptr);
bool writeBookDocuments(Catalogue &catalogue, int book, SearchLanguage language, const QString &directory, int *count,
    QString *error, DocumentLemmas &lemmas);

// Writes one document per verse of all books into a directory (created when
// needed), replacing documents of the same name. Books are read from the
// catalogue as needed.
class IndexDocumentWriter
{
public:
    IndexDocumentWriter(Catalogue &catalogue, SearchLanguage language);

    // False with the reason at the first document that cannot be written.
    bool write(const QString &directory, QString *error);
    int documentCount() const { return m_count; }

private:
    Catalogue &m_catalogue;
    SearchLanguage m_language;
    int m_count = 0;
};
