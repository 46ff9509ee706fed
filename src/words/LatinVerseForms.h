#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <string>
#include <vector>

class Catalogue;

// The lines of a text split at each CR LF, as QStringView::split() gives
// them (the last one after the last CR LF), found without a string search.
QList<QStringView> crLfLines(QStringView text);

// The folded forms of the Latin texts (as latinFormsOf() gives them), each
// distinct form numbered once, and each chapter split once: the forms table
// is completed from the distinct forms and the lemma tokens of every verse
// are made from the same split.
class LatinVerseForms
{
public:
    // A chapter's normalized Latin split at CR LF, as its index documents
    // are: the numbers of each line's forms after its first space (the
    // verse text), line i from lineStarts[i] to lineStarts[i + 1].
    struct Chapter
    {
        QString latin; // the stored text it was split from
        QString normalized; // normalizeLatin(latin), the documents' text
        std::vector<int> forms;
        std::vector<qsizetype> lineStarts;
    };

    // The split of a chapter of the book, made now unless made before
    // from the same stored text.
    const Chapter &chapter(int book, int chapter, const QString &latin);
    // Splits every chapter of the catalogue (reading the books).
    void splitAll(Catalogue &catalogue);

    const QString &form(int number) const { return m_forms.at(number); }
    qsizetype formCount() const { return m_forms.size(); }
    // The distinct forms of the chapters split so far, sorted.
    QStringList distinctForms() const;

private:
    // Appends the numbers of the forms of a normalized text; those starting
    // before `from` are numbered but not kept.
    void split(QStringView text, qsizetype from, std::vector<int> *numbers);
    int numberOf(const std::string &word);

    QHash<quint32, Chapter> m_chapters; // by book << 16 | chapter
    QHash<QByteArray, int> m_numberOfWord; // a word as met, lower case, to its form's number
    QHash<QString, int> m_numberOfForm;
    QStringList m_forms;
    std::string m_word; // the word being read, lower case
};
