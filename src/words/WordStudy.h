#pragma once

#include "words/FormsTable.h"
#include "words/WordEngine.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVector>

class Catalogue;

// The word of a text at a position: the letters around it (none when the
// position is not on a letter).
QString wordAt(const QString &text, int position);

// How often each form occurs in each book of the texts.
class FormCounts
{
public:
    void count(Catalogue &catalogue);
    bool isCounted() const { return m_counted; }
    // Per book (index 0 is book 1) the occurrences of the forms.
    QVector<int> perBook(const QStringList &forms) const;

private:
    QHash<QString, QVector<int>> m_counts;
    bool m_counted = false;
};

// What the word panel shows for a word, in plain text: the analyses, the
// dictionary entries and meanings, and for each lemma how often its forms
// occur in the Bible, with a count per book. Keeps one engine process.
class WordStudy
{
public:
    explicit WordStudy(const QString &dataDir);

    void setEngineProgram(const QString &program) { m_engine.setProgram(program); }

    // The panel's text; a short message for a word that cannot be looked up
    // (no engine call then) or when the engine fails.
    QString study(const QString &word);
    // The dictionary entry and first meaning of each lemma, one a line.
    QString shortForm(const QString &word);

private:
    bool answer(const QString &word, struct WordAnswer *answer, QString *message);
    void loadTables();
    // "LEMMA in the Bible: N times" and its count per book.
    const QStringList &countLines(const QString &lemma);

    QString m_dataDir;
    WordEngine m_engine;
    FormsTable m_forms;
    FormCounts m_counts;
    QHash<QString, QStringList> m_countLines;
    bool m_loaded = false;
};

constexpr int kMaxWordLetters = 40;
// Why a word cannot be looked up (empty, too long, not letters a to z);
// empty when it can.
QString wordProblem(const QString &word);
// The word as the engine takes it: lower case, ASCII.
QString engineWord(const QString &word);
