#pragma once

#include "search/SearchLanguage.h"

#include <QString>

#include <functional>

class Catalogue;

// The name of a verse's index document, "book-chapter.verse" with three
// digits each: 001-003.015 is Genesis 3:15. The search reads the reference
// back out of this name.
QString documentName(int book, int chapter, int verse);

// Writes one document per verse of all books into a directory (created when
// needed), replacing documents of the same name: the verse text and CR LF in
// Windows-1252, the Latin with the Latin normalization, the English as
// stored. Books are read from the catalogue as needed.
class IndexDocumentWriter
{
public:
    // Called after each chapter, e.g. to let pending window events run.
    using Progress = std::function<void(int book, int chapter)>;

    IndexDocumentWriter(Catalogue &catalogue, SearchLanguage language);

    void setProgress(Progress progress) { m_progress = std::move(progress); }

    // False with the reason at the first document that cannot be written.
    bool write(const QString &directory, QString *error);
    int documentCount() const { return m_count; }

private:
    bool writeChapter(const QString &directory, int book, int chapter, const QString &text, QString *error);

    Catalogue &m_catalogue;
    SearchLanguage m_language;
    Progress m_progress;
    int m_count = 0;
};
