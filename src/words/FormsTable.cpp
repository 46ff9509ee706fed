#include "words/FormsTable.h"

#include "search/LatinNormalization.h"
#include "store/Book.h"
#include "store/BookFiles.h"
#include "store/Catalogue.h"
#include "words/WordAnswer.h"
#include "words/WordEngine.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSet>

#include <algorithm>

QString FormsTable::pathIn(const QString &dataDir)
{
    return QDir(dataDir).filePath(fileName());
}

bool FormsTable::load(const QString &path, QString *error)
{
    m_lemmas.clear();
    m_forms.clear();
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    const QString text = QString::fromUtf8(file.readAll());
    m_lemmas.reserve(text.count(QLatin1Char('\n')));
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab > 0)
            m_lemmas.insert(line.left(tab).toString(), line.mid(tab + 1).trimmed().toString());
    }
    return true;
}

bool FormsTable::save(const QString &path, QString *error) const
{
    QStringList forms = m_lemmas.keys();
    std::sort(forms.begin(), forms.end());
    QByteArray bytes;
    for (const QString &form : std::as_const(forms))
        bytes += form.toUtf8() + '\t' + m_lemmas.value(form).toUtf8() + '\n';
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    return false;
}

namespace {

bool holdsLemma(QStringView lemmas, QStringView lemma)
{
    for (const QStringView one : lemmas.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (one == lemma)
            return true;
    }
    return false;
}

} // namespace

QStringList FormsTable::lemmas(const QString &form) const
{
    return m_lemmas.value(form).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

void FormsTable::insert(const QString &form, const QStringList &lemmas)
{
    m_lemmas.insert(form, lemmas.join(QLatin1Char(' ')));
    m_forms.clear();
}

QStringList FormsTable::formsOf(const QString &lemma) const
{
    // One lemma at a time: a search asks for a few of them, not for all.
    const auto known = m_forms.constFind(lemma);
    if (known != m_forms.cend())
        return *known;
    QStringList forms;
    for (auto it = m_lemmas.cbegin(); it != m_lemmas.cend(); ++it) {
        if (holdsLemma(it.value(), lemma))
            forms.append(it.key());
    }
    std::sort(forms.begin(), forms.end());
    m_forms.insert(lemma, forms);
    return forms;
}

QStringList latinFormsOf(const QString &text)
{
    QStringList forms;
    QString word;
    const QString normalized = normalizeLatin(text);
    const auto flush = [&] {
        if (!word.isEmpty())
            forms << foldLatinWord(word);
        word.clear();
    };
    for (const QChar c : normalized) {
        const QChar lower = c.toLower();
        if (lower >= QLatin1Char('a') && lower <= QLatin1Char('z'))
            word += lower;
        else
            flush();
    }
    flush();
    return forms;
}

QStringList distinctLatinForms(Catalogue &catalogue)
{
    QSet<QString> forms;
    for (int b = 1; b <= kBookCount; ++b) {
        clsBook &book = catalogue.book(b);
        book.ReadChapters();
        for (int c = 1; c <= book.chapters().Count(); ++c) {
            for (const QString &form : latinFormsOf(book.chapters().Item(c).Latin()))
                forms.insert(form);
        }
    }
    QStringList sorted(forms.cbegin(), forms.cend());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

bool addMissingForms(FormsTable &table, const QStringList &forms, int processes, int *analysed, int *unreadable,
    QString *warning, QString *error, const QString &program)
{
    QStringList missing;
    for (const QString &form : forms) {
        if (!table.holds(form))
            missing << form;
    }
    *analysed = int(missing.size());
    *unreadable = 0;
    if (missing.isEmpty())
        return true;
    QStringList answers;
    if (!answerWords(missing, processes, &answers, error, program))
        return false;
    for (qsizetype i = 0; i < missing.size(); ++i) {
        const WordAnswer answer = parseWordAnswer(answers[i]);
        if (answer.kind == WordAnswer::Kind::Unreadable) {
            if (++*unreadable == 1)
                *warning = QStringLiteral("%1: %2").arg(missing[i], answer.error);
            continue;
        }
        table.insert(missing[i], answer.lemmas());
    }
    return true;
}

QString lemmaToken(const QString &lemma)
{
    // Letters no Latin word begins with, so a lemma never matches a form.
    return QStringLiteral("zzl") + lemma;
}

QString lemmaTokensOf(const FormsTable &table, const QString &verse)
{
    QStringList tokens;
    QSet<QString> seen;
    for (const QString &form : latinFormsOf(verse)) {
        for (const QString &lemma : table.lemmas(form)) {
            if (!seen.contains(lemma)) {
                seen.insert(lemma);
                tokens << lemmaToken(lemma);
            }
        }
    }
    return tokens.join(QLatin1Char(' '));
}
