/*
 * Looks up the lemmas of Latin word forms, has the word engine analyse forms that are not known
 * yet, and turns verses into lemma tokens. The loaded file stays in memory as unchanged bytes that
 * are searched by position, while forms inserted later sit in a hash that takes precedence over
 * it; save() merges the two. Query results are cached in mutable members, so const calls also
 * write to the object. load() empties everything, unsaved insertions included, so it has to come
 * before insert(). completeFormsTable() runs the whole path: load, collect the forms, analyse the
 * missing ones, save.
 */
#include "words/FormsTable.h"

#include "store/Book.h"
#include "store/BookFiles.h"
#include "store/Catalogue.h"
#include "words/LatinVerseForms.h"
#include "words/WordAnswer.h"
#include "words/WordEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QThread>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <functional>

QString FormsTable::pathIn(const QString &dataDir)
{
    return QDir(dataDir).filePath(fileName());
}

bool FormsTable::indexHasLemmas(const QString &dataDir, const QString &indexPath)
{
    const QFileInfo table(pathIn(dataDir));
    const QFileInfo index(indexPath);
    // Equal times count as up to date; saving the table again later makes an index built before it
    // fail this test.
    return table.exists() && index.exists() && index.lastModified() >= table.lastModified();
}

namespace {

// Compares whole words between spaces, so "am" is not found in "amo amor".
bool holdsLemma(QByteArrayView lemmas, QByteArrayView lemma)
{
    qsizetype start = 0;
    // With "amo" the first round ends at 3 and moves start to 4, past the size, which ends the
    // loop. An empty list still gets one round, with an empty word.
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
    // Skipping empty parts makes an empty string an empty list, not a list of one empty lemma.
    return lemmas.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

QByteArrayView FormsTable::formAt(size_t line) const
{
    const Line &at = m_lines[line];
    return QByteArrayView(m_file).sliced(at.start, at.tab - at.start);
}

QByteArrayView FormsTable::lemmasAfter(qsizetype tab) const
{
    const qsizetype start = tab + 1;
    qsizetype end = m_file.indexOf('\n', start);
    if (end < 0)
        end = m_file.size();
    // Trimming also drops the carriage return of a file saved with CR LF line ends.
    return QByteArrayView(m_file).sliced(start, end - start).trimmed();
}

// Searches the file's lines only; forms in m_added are the caller's business.
bool FormsTable::find(const QByteArray &form, Line *line) const
{
    if (!m_indexed)
        return findInPlace(form, line);
    const QByteArrayView file(m_file);
    // The search relies on m_lines being in byte order of the UTF-8 forms, the order index()
    // leaves them in. Among equal forms it gives the first.
    const auto found
        = std::lower_bound(m_lines.cbegin(), m_lines.cend(), form, [file](const Line &line, const QByteArray &wanted) {
              return file.sliced(line.start, line.tab - line.start) < QByteArrayView(wanted);
          });
    if (found == m_lines.cend() || formAt(size_t(found - m_lines.cbegin())) != QByteArrayView(form))
        return false;
    *line = *found;
    return true;
}

bool FormsTable::findInPlace(QByteArrayView form, Line *line) const
{
    // A binary search over the bytes: [lo, hi) holds the first line whose
    // form is not before the one wanted; lo and hi are starts of lines.
    const QByteArrayView file(m_file);
    // A line without a tab counts as all form, with *tab at -1: it can steer the search but is
    // refused as a result.
    const auto formOf = [&](qsizetype start, qsizetype *end, qsizetype *tab) {
        *end = m_file.indexOf('\n', start);
        if (*end < 0)
            *end = file.size();
        *tab = file.sliced(start, *end - start).indexOf('\t');
        if (*tab >= 0)
            *tab += start;
        return file.sliced(start, (*tab >= 0 ? *tab : *end) - start);
    };
    qsizetype lo = 0;
    qsizetype hi = file.size();
    qsizetype end = 0;
    qsizetype tab = -1;
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        // Looking back from mid - 1 matters when mid is itself a line end, as it then still finds
        // the line it closes. Zero is set apart because -1 would mean the last byte to
        // lastIndexOf().
        const qsizetype start = mid == 0 ? 0 : m_file.lastIndexOf('\n', mid - 1) + 1;
        // With "ab\tx\ncd\ty\n" and "cd" wanted, mid 5 gives the line at 5, so hi becomes 5; mid 2
        // gives the line at 0, whose "ab" is smaller, so lo becomes 5 and the loop ends on the
        // right line.
        if (formOf(start, &end, &tab) < form)
            lo = end + 1;
        else
            hi = start;
    }
    // end and tab still describe the last line probed, so the line at lo is read again. lo can be
    // one past the size when the last line has no newline.
    if (lo >= file.size() || formOf(lo, &end, &tab) != form || tab < 0)
        return false;
    *line = {lo, tab};
    return true;
}

bool FormsTable::load(const QString &path, QString *error, Order order)
{
    // The old contents go before the file is tried, so a failed load leaves an empty table.
    m_file.clear();
    m_lines.clear();
    // With no bytes there is nothing to index; this stands when the file is missing or cannot be
    // opened.
    m_indexed = true;
    m_added.clear();
    m_forms.clear();
    m_lemmas.clear();
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    m_file = file.readAll();
    m_indexed = false;
    // For AsWritten the index is only put off: size() and save() still build it, and find() uses
    // it from then on.
    if (order == Order::Checked)
        index();
    return true;
}

void FormsTable::index() const
{
    if (m_indexed)
        return;
    m_indexed = true;
    // One pass over the bytes: a search reads the whole table for a few of its lines.
    const char *data = m_file.constData();
    const qsizetype size = m_file.size();
    // Sixteen bytes a line is only a guess for the allocation; the vector grows if lines are
    // shorter.
    m_lines.reserve(size_t(size / 16));
    bool sorted = true;
    const char *lastForm = nullptr;
    size_t lastLength = 0;
    for (qsizetype start = 0; start < size;) {
        const char *line = data + start;
        const auto *newline = static_cast<const char *>(std::memchr(line, '\n', size_t(size - start)));
        const qsizetype end = newline ? newline - data : size;
        const auto *tab = static_cast<const char *>(std::memchr(line, '\t', size_t(end - start)));
        // Lines without a tab or with nothing before it are left out here, and so save() does not
        // write them back.
        if (tab && tab > line) {
            const size_t length = size_t(tab - line);
            if (sorted && lastForm) {
                const int order = std::memcmp(lastForm, line, std::min(lastLength, length));
                // When the common bytes are equal the shorter form goes first, "ab" before "abc",
                // which is the order the views compare in. Equal forms count as sorted.
                sorted = order < 0 || (order == 0 && lastLength <= length);
            }
            m_lines.push_back({start, start + qsizetype(length)});
            lastForm = line;
            lastLength = length;
        }
        // For a last line without a newline this is size + 1, which ends the loop as well.
        start = end + 1;
    }
    const QByteArrayView bytes(m_file);
    // The program writes it sorted; a table edited by hand is sorted here.
    if (!sorted) {
        // Being stable, the sort keeps lines of the same form in file order, so the first of them
        // is the one find() and save() use.
        std::stable_sort(m_lines.begin(), m_lines.end(), [bytes](const Line &a, const Line &b) {
            return bytes.sliced(a.start, a.tab - a.start) < bytes.sliced(b.start, b.tab - b.start);
        });
    }
}

bool FormsTable::save(const QString &path, QString *error) const
{
    // A table loaded AsWritten may have no line index yet, and the merge needs the lines sorted.
    index();
    // The lines read, sorted, merged with the forms added since: after a
    // text update those are a few.
    std::vector<std::pair<QByteArray, QByteArray>> added;
    added.reserve(size_t(m_added.size()));
    for (auto it = m_added.cbegin(); it != m_added.cend(); ++it)
        added.emplace_back(it.key().toUtf8(), it.value().toUtf8());
    // Sorted as UTF-8 bytes, like the lines; a sort by QString could order some forms differently
    // and upset the merge.
    std::sort(added.begin(), added.end());
    QByteArray bytes;
    bytes.reserve(m_file.size() + qsizetype(added.size()) * 32);
    auto next = added.cbegin();
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const QByteArrayView form = formAt(i);
        // The <= writes an added form ahead of the file's line for the same form. If the file has
        // "ab" and "cd" and "cd" was added, the new "cd" is written at the second line, and the
        // old one is then skipped by the test on std::prev(next).
        for (; next != added.cend() && QByteArrayView(next->first) <= form; ++next)
            bytes += next->first + '\t' + next->second + '\n';
        if (i > 0 && formAt(i - 1) == form)
            continue; // a form twice in a table edited by hand
        if (next != added.cbegin() && QByteArrayView(std::prev(next)->first) == form)
            continue; // given again since the load
        bytes += form;
        bytes += '\t';
        bytes += lemmasAfter(m_lines[i].tab);
        bytes += '\n';
    }
    for (; next != added.cend(); ++next)
        bytes += next->first + '\t' + next->second + '\n';
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failure at any
    // step leaves the old table. The object is unchanged too: the added forms stay in m_added.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    return false;
}

// Also true for a form stored with no lemmas, which keeps it from being analysed again.
bool FormsTable::holds(const QString &form) const
{
    Line line;
    return m_added.contains(form) || find(form.toUtf8(), &line);
}

QStringList FormsTable::lemmas(const QString &form) const
{
    // An index build asks for every word of the texts, most of them often.
    const auto known = m_lemmas.constFind(form);
    if (known != m_lemmas.cend())
        return *known;
    QStringList lemmas;
    // Inserted lemmas win over the file's line, as they do in save().
    const auto added = m_added.constFind(form);
    if (added != m_added.cend()) {
        lemmas = splitLemmas(*added);
    } else {
        Line line;
        if (find(form.toUtf8(), &line))
            lemmas = splitLemmas(QString::fromUtf8(lemmasAfter(line.tab)));
    }
    // Forms not found are remembered too, as an empty list, so insert() has to drop the entry of
    // its form.
    m_lemmas.insert(form, lemmas);
    return lemmas;
}

void FormsTable::insert(const QString &form, const QStringList &lemmas)
{
    m_added.insert(form, lemmas.join(QLatin1Char(' ')));
    // The form may leave the lists of its old lemmas and join those of its new ones, so all of
    // them go; in m_lemmas just its own entry is out of date.
    m_forms.clear();
    m_lemmas.remove(form);
}

qsizetype FormsTable::size() const
{
    index();
    qsizetype size = qsizetype(m_lines.size());
    Line line;
    for (auto it = m_added.cbegin(); it != m_added.cend(); ++it) {
        // An added form that the file also has is already counted among the lines.
        if (!find(it.key().toUtf8(), &line))
            ++size;
    }
    return size;
}

// Searches the file's bytes for the lemma, checks that each hit is a whole word in the lemma
// column, then adds the matching forms from m_added.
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
    const QByteArrayView file(m_file);
    const auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    // The searcher keeps iterators into wanted, which must therefore outlive it unchanged.
    const std::boyer_moore_horspool_searcher searcher(wanted.cbegin(), wanted.cend());
    const auto next = [&](qsizetype from) -> qsizetype {
        if (wanted.isEmpty() || from >= file.size())
            return -1;
        const auto found = std::search(file.cbegin() + from, file.cend(), searcher);
        return found == file.cend() ? -1 : found - file.cbegin();
    };
    qsizetype lastLine = -1;
    for (qsizetype at = next(0); at >= 0; at = next(at + 1)) {
        const qsizetype after = at + wanted.size();
        // A hit at 0 is in a form, as a line starts with its form. In "amo\tamo amare" the hit for
        // "amo" at 4 passes, with a tab before it and a space after; in "amor" the r refuses it.
        if (at == 0 || (file[at - 1] != ' ' && file[at - 1] != '\t') || (after < file.size() && !isSpace(file[after])))
            continue;
        const qsizetype start = m_file.lastIndexOf('\n', at) + 1;
        const qsizetype tab = m_file.indexOf('\t', start);
        // Refuses hits in the form itself and lines with an empty form. If the line has no tab,
        // the one found belongs to a later line, past the hit, and is refused too. lastLine keeps
        // a lemma repeated on a line from listing its form twice.
        if (tab <= start || tab >= at || start == lastLine)
            continue;
        lastLine = start;
        const QString form = QString::fromUtf8(file.sliced(start, tab - start));
        // An inserted form has replaced the file's lemmas, so the loop over m_added decides about
        // it.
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
    // The Latin normalization, the lower case and the folding in one pass:
    // an index build takes every word of the texts apart twice. After the
    // normalization a word of the letters a to z holds no j or v, so
    // foldLatinWord leaves it as it is.
    QStringList forms;
    QVarLengthArray<char16_t, 64> word;
    const auto flush = [&] {
        if (!word.isEmpty())
            forms << QString(reinterpret_cast<const QChar *>(word.constData()), word.size());
        word.clear();
    };
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z') {
            // "Jovem" becomes "iouem".
            word.append(u == u'j' ? u'i' : u == u'v' ? u'u' : u);
        } else if (u >= u'A' && u <= u'Z') {
            word.append(u == u'J' ? u'i' : u == u'V' ? u'u' : char16_t(u + 32));
        } else if (u == u'\u00e6' || u == u'\u00c6') {
            // The ligature becomes two letters within the same word: "Cæsar" gives "caesar".
            word.append(u'a');
            word.append(u'e');
        } else if (u == u'\u0153' || u == u'\u0152') {
            word.append(u'o');
            word.append(u'e');
        } else if (u == u'\u00eb') {
            // Without this case the letter would end the word; "Israël" stays one form, "israel".
            word.append(u'e');
        } else if (u < 0x80) {
            flush();
        } else {
            // Some characters beyond ASCII have a plain letter as lower case, such as the Kelvin
            // sign; the others end the word.
            const char16_t lower = c.toLower().unicode();
            if (lower >= u'a' && lower <= u'z')
                word.append(lower);
            else
                flush();
        }
    }
    flush();
    return forms;
}

QStringList distinctLatinForms(Catalogue &catalogue)
{
    QSet<QString> forms;
    for (int b = 1; b <= kBookCount; ++b) {
        clsBook &book = catalogue.book(b);
        // The chapters are read before they are counted and taken by number, from 1.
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
    // Repeated forms are not filtered here and would be analysed and counted twice;
    // completeFormsTable() passes distinct ones.
    QStringList missing;
    for (const QString &form : forms) {
        if (!table.holds(form))
            missing << form;
    }
    *analysed = int(missing.size());
    *unreadable = 0;
    // Nothing to ask, so no engine is started, and the watch is told of zero words.
    if (missing.isEmpty()) {
        if (watch)
            watch->words = 0;
        return true;
    }
    QStringList answers;
    // Nothing is inserted until all answers are in, so a failure here leaves the table as it was.
    if (!answerWords(missing, processes, &answers, error, program, watch))
        return false;
    for (qsizetype i = 0; i < missing.size(); ++i) {
        // Answers are matched to forms by position: answers[i] belongs to missing[i].
        const WordAnswer answer = parseWordAnswer(answers[i]);
        if (answer.kind == WordAnswer::Kind::Unreadable) {
            if (++*unreadable == 1)
                *warning = QStringLiteral("%1: %2").arg(missing[i], answer.error);
            continue;
        }
        // An answer without lemmas is inserted as well, so holds() finds the form next time.
        table.insert(missing[i], answer.lemmas());
    }
    return true;
}

QString completeFormsTable(
    Catalogue &catalogue, int *analysed, const QString &program, WordBatchWatch *watch, LatinVerseForms *split)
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
    QStringList forms;
    if (split) {
        split->splitAll(catalogue);
        forms = split->distinctForms();
    } else {
        forms = distinctLatinForms(catalogue);
    }
    if (!addMissingForms(table, forms, processes, analysed, &unreadable, &warning, &error, program, watch))
        return error + QStringLiteral(" The search of all forms needs it.");
    // Saves only if some answer was readable: 5 asked with 2 unreadable adds 3 forms, 5 with 5
    // adds none. Leaving the file alone also keeps its time, which indexHasLemmas() compares.
    if (*analysed > unreadable && !table.save(path, &error))
        return error;
    if (unreadable > 0) {
        return QStringLiteral("%1 forms had answers of the Latin dictionary that cannot be read, first %2")
            .arg(unreadable)
            .arg(warning);
    }
    return {};
}

namespace {

// Letters no Latin word begins with, so a lemma never matches a form.
constexpr QLatin1String kLemmaTokenPrefix("zzl");

} // namespace

// Must build tokens just as lemmaTokensOf() does, or a search would miss them: "amo" gives
// "zzlamo".
QString lemmaToken(const QString &lemma)
{
    return kLemmaTokenPrefix + lemma;
}

// Lemmas come in the order first met, and a verse with no known lemma gives an empty string.
QString lemmaTokensOf(const FormsTable &table, const QString &verse)
{
    // A verse has a few dozen words: a list is quicker than a set.
    QStringList lemmas;
    lemmas.reserve(64);
    for (const QString &form : latinFormsOf(verse)) {
        for (const QString &lemma : table.lemmas(form)) {
            if (!lemmas.contains(lemma))
                lemmas << lemma;
        }
    }
    QString tokens;
    tokens.reserve(lemmas.size() * 12);
    for (const QString &lemma : std::as_const(lemmas)) {
        if (!tokens.isEmpty())
            tokens += QLatin1Char(' ');
        tokens += kLemmaTokenPrefix;
        tokens += lemma;
    }
    return tokens;
}
