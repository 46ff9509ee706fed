#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

class Catalogue;
class LatinVerseForms;
struct WordBatchWatch;

// The lemmas of every distinct Latin form of the texts, as the Latin engine
// gives them, kept in the data directory as "lemmas.tsv": UTF-8, one form a
// line, the form, a tab and its lemmas separated by spaces (none for a form
// the engine does not know, so it is not asked again).
class FormsTable
{
public:
    static QString fileName() { return QStringLiteral("lemmas.tsv"); }
    static QString pathIn(const QString &dataDir);
    // Whether the Latin index at indexPath was built with the table of
    // dataDir: both there, the index not older than the table.
    static bool indexHasLemmas(const QString &dataDir, const QString &indexPath);

    // How a table read is looked up in: its lines put in order at once
    // (Checked), or, for a few lookups, searched in place in the order the
    // program writes them (AsWritten: a table put out of order by hand then
    // misses some of its forms, which the caller asks the engine for).
    enum class Order
    {
        Checked,
        AsWritten
    };

    // False with the path and the reason; a missing file is an empty table.
    bool load(const QString &path, QString *error, Order order = Order::Checked);
    // Atomically; false with the path and the reason.
    bool save(const QString &path, QString *error) const;

    bool holds(const QString &form) const;
    QStringList lemmas(const QString &form) const;
    void insert(const QString &form, const QStringList &lemmas);
    qsizetype size() const;

    // The forms of the table that have the lemma, sorted.
    QStringList formsOf(const QString &lemma) const;

private:
    // The file is kept as read and searched in place: a search needs a few
    // of its 46,000 lines, and reading them all into a hash would cost it
    // more than the engine's run.
    struct Line
    {
        qsizetype start; // of the form
        qsizetype tab; // after the form
    };
    // Indexes the lines of the file, unless done.
    void index() const;
    QByteArrayView formAt(size_t line) const;
    QByteArrayView lemmasAfter(qsizetype tab) const;
    // The line of the form in the file.
    bool find(const QByteArray &form, Line *line) const;
    bool findInPlace(QByteArrayView form, Line *line) const;

    QByteArray m_file;
    mutable std::vector<Line> m_lines; // of m_file, in the order of their forms
    mutable bool m_indexed = true;
    QHash<QString, QString> m_added; // forms inserted since the load, with their space-separated lemmas
    mutable QHash<QString, QStringList> m_forms; // formsOf() of the lemmas asked for
    mutable QHash<QString, QStringList> m_lemmas; // lemmas() of the forms asked for
};

// The distinct folded forms of the Latin texts: words of letters a to z
// after the Latin normalization and foldLatinWord.
QStringList latinFormsOf(const QString &text);
QStringList distinctLatinForms(Catalogue &catalogue);

// Analyses the forms the table does not hold yet with `processes` engines
// side by side and adds them; *analysed counts them. Answers that could not
// be read are left out of the table (asked again next time), counted in
// *unreadable with the first reason in *warning. False with the reason when
// the engine fails.
bool addMissingForms(FormsTable &table, const QStringList &forms, int processes, int *analysed, int *unreadable,
    QString *warning, QString *error, const QString &program = QStringLiteral("whitakers-words"),
    WordBatchWatch *watch = nullptr);

// Completes the forms table of the catalogue's data directory with the
// forms of its Latin texts the table lacks, one engine per core, and saves
// it when it grew. Empty, or the one-line problem (the table then stays as
// it was, but for what could be analysed when only some answers were
// unreadable); *analysed counts the forms given to the engine. Given
// `split`, the texts are split into it, for the lemma tokens to use again.
QString completeFormsTable(Catalogue &catalogue, int *analysed,
    const QString &program = QStringLiteral("whitakers-words"), WordBatchWatch *watch = nullptr,
    LatinVerseForms *split = nullptr);

// The token a verse's document holds for each lemma of its words.
QString lemmaToken(const QString &lemma);
// The lemma tokens of a verse, one for each distinct lemma, space-separated.
QString lemmaTokensOf(const FormsTable &table, const QString &verse);
