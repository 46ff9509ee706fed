#include "words/FormsTable.h"

#include "store/Book.h"
#include "store/BookFiles.h"
#include "store/Catalogue.h"
#include "store/LatinNormalization.h"
#include "words/WordAnswer.h"
#include "words/WordEngine.h"

#include <QByteArrayMatcher>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QThread>

#include <algorithm>

QString FormsTable::pathIn(const QString &dataDir)
{
    return QDir(dataDir).filePath(fileName());
}

bool FormsTable::indexHasLemmas(const QString &dataDir, const QString &indexPath)
{
    const QFileInfo table(pathIn(dataDir));
    const QFileInfo index(indexPath);
    return table.exists() && index.exists() && index.lastModified() >= table.lastModified();
}

namespace {

bool holdsLemma(QByteArrayView lemmas, QByteArrayView lemma)
{
    qsizetype start = 0;
    while (start <= lemmas.size()) {
        qsizetype end = lemmas.indexOf(' ', start);
        if (end < 0)
            end = lemmas.size();
        if (lemmas.sliced(start, end - start) == lemma)
            return true;
        start = end + 1;
    }
    return false;
}

QStringList splitLemmas(const QString &lemmas)
{
    return lemmas.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

QByteArrayView FormsTable::formAt(size_t line) const
{
    const Line &at = m_lines[line];
    return QByteArrayView(m_file).sliced(at.start, at.tab - at.start);
}

QByteArrayView FormsTable::lemmasAt(size_t line) const
{
    const qsizetype start = m_lines[line].tab + 1;
    qsizetype end = m_file.indexOf('\n', start);
    if (end < 0)
        end = m_file.size();
    return QByteArrayView(m_file).sliced(start, end - start).trimmed();
}

qsizetype FormsTable::lineOf(const QByteArray &form) const
{
    const QByteArrayView file(m_file);
    const auto found
        = std::lower_bound(m_lines.cbegin(), m_lines.cend(), form, [file](const Line &line, const QByteArray &wanted) {
              return file.sliced(line.start, line.tab - line.start) < QByteArrayView(wanted);
          });
    if (found == m_lines.cend() || formAt(size_t(found - m_lines.cbegin())) != QByteArrayView(form))
        return -1;
    return found - m_lines.cbegin();
}

bool FormsTable::load(const QString &path, QString *error)
{
    m_file.clear();
    m_lines.clear();
    m_added.clear();
    m_forms.clear();
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    m_file = file.readAll();
    const QByteArrayView bytes(m_file);
    m_lines.reserve(size_t(std::count(bytes.cbegin(), bytes.cend(), '\n')) + 1);
    bool sorted = true;
    for (qsizetype start = 0; start < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        const qsizetype tab = bytes.sliced(start, end - start).indexOf('\t');
        if (tab > 0) {
            const Line line {start, start + tab};
            if (sorted && !m_lines.empty()) {
                const Line &last = m_lines.back();
                sorted = !(bytes.sliced(line.start, tab) < bytes.sliced(last.start, last.tab - last.start));
            }
            m_lines.push_back(line);
        }
        start = end + 1;
    }
    // The program writes it sorted; a table edited by hand is sorted here.
    if (!sorted) {
        std::stable_sort(m_lines.begin(), m_lines.end(), [bytes](const Line &a, const Line &b) {
            return bytes.sliced(a.start, a.tab - a.start) < bytes.sliced(b.start, b.tab - b.start);
        });
    }
    return true;
}

bool FormsTable::save(const QString &path, QString *error) const
{
    QHash<QString, QString> all = m_added;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const QString form = QString::fromUtf8(formAt(i));
        if (!all.contains(form))
            all.insert(form, QString::fromUtf8(lemmasAt(i)));
    }
    QStringList forms = all.keys();
    std::sort(forms.begin(), forms.end());
    QByteArray bytes;
    for (const QString &form : std::as_const(forms))
        bytes += form.toUtf8() + '\t' + all.value(form).toUtf8() + '\n';
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    return false;
}

bool FormsTable::holds(const QString &form) const
{
    return m_added.contains(form) || lineOf(form.toUtf8()) >= 0;
}

QStringList FormsTable::lemmas(const QString &form) const
{
    const auto added = m_added.constFind(form);
    if (added != m_added.cend())
        return splitLemmas(*added);
    const qsizetype line = lineOf(form.toUtf8());
    return line < 0 ? QStringList() : splitLemmas(QString::fromUtf8(lemmasAt(size_t(line))));
}

void FormsTable::insert(const QString &form, const QStringList &lemmas)
{
    m_added.insert(form, lemmas.join(QLatin1Char(' ')));
    m_forms.clear();
}

qsizetype FormsTable::size() const
{
    qsizetype size = qsizetype(m_lines.size());
    for (auto it = m_added.cbegin(); it != m_added.cend(); ++it) {
        if (lineOf(it.key().toUtf8()) < 0)
            ++size;
    }
    return size;
}

QStringList FormsTable::formsOf(const QString &lemma) const
{
    // One lemma at a time: a search asks for a few of them, not for all.
    const auto known = m_forms.constFind(lemma);
    if (known != m_forms.cend())
        return *known;
    const QByteArray wanted = lemma.toUtf8();
    QStringList forms;
    // The lemma's places in the file, each a whole word after a line's tab,
    // rather than every line taken apart.
    const QByteArrayMatcher matcher(wanted);
    const QByteArrayView file(m_file);
    const auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    qsizetype lastLine = -1;
    for (qsizetype at = wanted.isEmpty() ? -1 : matcher.indexIn(m_file); at >= 0;
         at = matcher.indexIn(m_file, at + 1)) {
        const qsizetype after = at + wanted.size();
        if (at == 0 || (file[at - 1] != ' ' && file[at - 1] != '\t') || (after < file.size() && !isSpace(file[after])))
            continue;
        const qsizetype start = m_file.lastIndexOf('\n', at) + 1;
        const qsizetype tab = m_file.indexOf('\t', start);
        if (tab <= start || tab >= at || start == lastLine)
            continue;
        lastLine = start;
        const QString form = QString::fromUtf8(file.sliced(start, tab - start));
        if (!m_added.contains(form))
            forms.append(form);
    }
    for (auto it = m_added.cbegin(); it != m_added.cend(); ++it) {
        if (holdsLemma(it.value().toUtf8(), wanted))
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
    QString *warning, QString *error, const QString &program, WordBatchWatch *watch)
{
    QStringList missing;
    for (const QString &form : forms) {
        if (!table.holds(form))
            missing << form;
    }
    *analysed = int(missing.size());
    *unreadable = 0;
    if (missing.isEmpty()) {
        if (watch)
            watch->words = 0;
        return true;
    }
    QStringList answers;
    if (!answerWords(missing, processes, &answers, error, program, watch))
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

QString completeFormsTable(Catalogue &catalogue, int *analysed, const QString &program, WordBatchWatch *watch)
{
    *analysed = 0;
    FormsTable table;
    const QString path = FormsTable::pathIn(catalogue.dataDir());
    QString error;
    if (!table.load(path, &error))
        return error;
    int unreadable = 0;
    QString warning;
    const int processes = qMax(1, QThread::idealThreadCount());
    if (!addMissingForms(
            table, distinctLatinForms(catalogue), processes, analysed, &unreadable, &warning, &error, program, watch))
        return error + QStringLiteral(" The search of all forms needs it.");
    if (*analysed > unreadable && !table.save(path, &error))
        return error;
    if (unreadable > 0) {
        return QStringLiteral("%1 forms had answers of the Latin dictionary that cannot be read, first %2")
            .arg(unreadable)
            .arg(warning);
    }
    return {};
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
