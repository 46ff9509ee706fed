/*
 * Builds the texts shown for a Latin word: the full study with forms, meanings and counts in the
 * Bible, and the short form of a line or so for each entry. Both go through WordStudy::answer(),
 * which checks the word, asks the engine and parses what it prints, or leaves a message that is
 * shown in place of the result. The study also needs the form table and the counts per book, which
 * are loaded at the first word that is found and then kept.
 */
#include "words/WordStudy.h"

#include "store/Book.h"
#include "store/Catalogue.h"
#include "words/WordAnswer.h"

QString wordProblem(const QString &word)
{
    if (word.isEmpty())
        return QStringLiteral("give a Latin word");
    if (word.size() > kMaxWordLetters)
        return QStringLiteral("a word has at most %1 letters").arg(kMaxWordLetters);
    for (const QChar c : word) {
        if (!c.isLetter())
            return QStringLiteral("a word has letters only");
    }
    // The test runs on the folded word, so "æ", "œ" and "ë" pass because they become plain
    // letters, while "é" is refused.
    for (const QChar c : foldLatinWord(word)) {
        if (c < QLatin1Char('a') || c > QLatin1Char('z'))
            return QStringLiteral("a Latin word has the letters a to z only");
    }
    return {};
}

// Unlike foldLatinWord(), this keeps j and v: "Prælium" becomes "praelium" and "Juvenis" stays
// "juvenis". After wordProblem() has passed the word, only a to z remain, which is what
// WordEngine::answer() demands.
QString engineWord(const QString &word)
{
    // As typed (the engine prints its forms with the reader's j and v), in ASCII.
    QString asked = word.toLower();
    asked.replace(QChar(0x00e6), QStringLiteral("ae")).replace(QChar(0x0153), QStringLiteral("oe"));
    asked.replace(QChar(0x00eb), QLatin1Char('e'));
    return asked;
}

QString wordAt(const QString &text, int position)
{
    // The position lies between characters, so the length of the text itself is valid: it is the
    // caret at the very end.
    if (position < 0 || position > text.size())
        return {};
    // The word grows in both directions from the position. In "in principio", position 2 gives
    // "in" and position 3 gives "principio"; between two characters that are not letters the
    // result is empty.
    int begin = position;
    while (begin > 0 && text.at(begin - 1).isLetter())
        --begin;
    int end = position;
    while (end < text.size() && text.at(end).isLetter())
        ++end;
    return text.mid(begin, end - begin);
}

void FormCounts::count(Catalogue &catalogue)
{
    m_counts.clear();
    for (int b = 1; b <= kBookCount; ++b) {
        clsBook &book = catalogue.book(b);
        book.ReadChapters();
        for (int c = 1; c <= book.chapters().Count(); ++c) {
            for (const QString &form : latinFormsOf(book.chapters().Item(c).Latin())) {
                QVector<int> &counts = m_counts[form];
                // A form met for the first time has an empty list, which gets one zero for each
                // book before the count goes up.
                if (counts.isEmpty())
                    counts.resize(kBookCount);
                // Books are numbered from 1, the counts from 0.
                ++counts[b - 1];
            }
        }
    }
    m_counted = true;
}

QVector<int> FormCounts::perBook(const QStringList &forms) const
{
    QVector<int> total(kBookCount);
    for (const QString &form : forms) {
        // A form that is not in the texts gives an empty list and adds nothing.
        const QVector<int> counts = m_counts.value(form);
        for (qsizetype b = 0; b < counts.size(); ++b)
            total[b] += counts[b];
    }
    return total;
}

WordStudy::WordStudy(const QString &dataDir)
    : m_dataDir(dataDir)
{
}

void WordStudy::loadTables()
{
    if (m_loaded)
        return;
    // Set before the work, so a load that fails is not tried again with each word; countLines()
    // notices the empty table instead.
    m_loaded = true;
    QString error;
    m_forms.load(FormsTable::pathIn(m_dataDir), &error);
    Catalogue catalogue(m_dataDir);
    m_counts.count(catalogue);
}

bool WordStudy::answer(const QString &word, WordAnswer *answer, QString *message)
{
    const QString problem = wordProblem(word);
    // wordProblem() gives a bare phrase; here "give a Latin word" becomes "Give a Latin word."
    if (!problem.isEmpty()) {
        *message = problem.left(1).toUpper() + problem.mid(1) + QLatin1Char('.');
        return false;
    }
    QString text;
    QString error;
    if (!m_engine.answer(engineWord(word), &text, &error)) {
        *message = error;
        return false;
    }
    *answer = parseWordAnswer(text);
    switch (answer->kind) {
    case WordAnswer::Kind::Unreadable:
        *message = QStringLiteral("The Latin dictionary gave an answer that cannot be read (%1); is whitakers-words "
                                  "installed whole?")
                       .arg(answer->error);
        return false;
    case WordAnswer::Kind::Unknown:
    case WordAnswer::Kind::Empty:
        *message = QStringLiteral("%1 is not in the Latin dictionary.").arg(word);
        return false;
    case WordAnswer::Kind::Known:
        return true;
    }
    return true;
}

const QStringList &WordStudy::countLines(const QString &lemma)
{
    // The texts do not change during a run: each lemma is counted once.
    const auto known = m_countLines.constFind(lemma);
    if (known != m_countLines.cend())
        return *known;
    QStringList lines;
    // Without the form table a count of 0 would be misleading, so the line says what is needed. It
    // is stored like a real count and stays for the life of this object.
    if (m_forms.size() == 0) {
        lines << QStringLiteral("%1: the counts in the Bible need a rebuild of the search indexes.").arg(lemma);
        return *m_countLines.insert(lemma, lines);
    }
    const QVector<int> counts = m_counts.perBook(m_forms.formsOf(lemma));
    int total = 0;
    QStringList books;
    // Books without a hit are left out of the list, so a lemma that is found nowhere gets the
    // total line alone.
    for (int b = 0; b < counts.size(); ++b) {
        total += counts[b];
        if (counts[b] > 0)
            books << bookAbbrev(b + 1) + QLatin1Char(' ') + QString::number(counts[b]);
    }
    lines << QStringLiteral("%1 in the Bible: %2 times").arg(lemma).arg(total);
    if (!books.isEmpty())
        lines << books.join(QStringLiteral(", "));
    return *m_countLines.insert(lemma, lines);
}

QString WordStudy::study(const QString &word)
{
    WordAnswer answer;
    QString message;
    if (!this->answer(word, &answer, &message))
        return message;
    // Comes after the answer, so a word that is refused or unknown does not set off the count
    // through all the books.
    loadTables();
    QStringList lines {word};
    for (const QString &note : std::as_const(answer.notes))
        lines << note;
    for (const WordEntry &entry : std::as_const(answer.entries)) {
        lines << QString();
        for (const WordForm &form : entry.forms) {
            const QString printed = form.ending.isEmpty() ? form.stem : form.stem + QLatin1Char('.') + form.ending;
            lines << printed + QStringLiteral("  ") + form.described();
        }
        if (!entry.headword.isEmpty())
            lines << entry.headword;
        for (const QString &meaning : entry.meanings)
            lines << QStringLiteral("  ") + meaning;
    }
    // An answer read as two words has no lemmas, so it ends without counts.
    for (const QString &lemma : answer.lemmas()) {
        lines << QString();
        lines << countLines(lemma);
    }
    return lines.join(QLatin1Char('\n'));
}

// Leaves the tables alone, so a tool tip never waits for the texts to be counted. Entries without
// a headword, such as affixes, are passed over and equal lines appear once; if nothing remains,
// the word itself is returned.
QString WordStudy::shortForm(const QString &word)
{
    WordAnswer answer;
    QString message;
    if (!this->answer(word, &answer, &message))
        return message;
    QStringList lines;
    for (const WordEntry &entry : std::as_const(answer.entries)) {
        if (entry.headword.isEmpty())
            continue;
        const QString line = entry.shortForm();
        if (!lines.contains(line))
            lines << line;
    }
    return lines.isEmpty() ? word : lines.join(QLatin1Char('\n'));
}
