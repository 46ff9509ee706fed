/*
 * Splits normalized Latin chapters into words and numbers each distinct folded form, so that later
 * steps can work with integers. chapter() cuts the text into lines, split() cuts a line into
 * words, and numberOf() gives each word its number through two hashes. A number is an index into
 * m_forms, which only grows, so numbers stay valid as more chapters are split.
 */
#include "words/LatinVerseForms.h"

#include "store/Book.h"
#include "store/BookFiles.h"
#include "store/Catalogue.h"
#include "store/LatinNormalization.h"
#include "words/WordAnswer.h"

#include <algorithm>

namespace {

// The letter a to z a character is once lower case, or 0.
char latinLetter(QChar c)
{
    // Ligatures need no case here, unlike in latinFormsOf(), because the text passed in has been
    // through normalizeLatin().
    const char16_t u = c.unicode();
    if (u >= u'a' && u <= u'z')
        return char(u);
    if (u >= u'A' && u <= u'Z')
        return char(u - u'A' + u'a');
    if (u < 0x80)
        return 0;
    // A few others are one once lower case (the Kelvin sign is k).
    const char16_t lower = c.toLower().unicode();
    return lower >= u'a' && lower <= u'z' ? char(lower) : 0;
}

} // namespace

QList<QStringView> crLfLines(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    qsizetype at = text.indexOf(QLatin1Char('\r'));
    while (at >= 0) {
        // A CR without LF stays inside its line. Empty text gives one empty line, and so does the
        // end of a text after a final CR LF.
        if (at + 1 < text.size() && text[at + 1] == QLatin1Char('\n')) {
            lines.append(text.sliced(start, at - start));
            start = at + 2;
            at = text.indexOf(QLatin1Char('\r'), start);
        } else {
            at = text.indexOf(QLatin1Char('\r'), at + 1);
        }
    }
    lines.append(text.sliced(start));
    return lines;
}

int LatinVerseForms::numberOf(const std::string &word)
{
    // Looked up without a copy; copied once, when new.
    const auto known = m_numberOfWord.constFind(QByteArray::fromRawData(word.data(), qsizetype(word.size())));
    if (known != m_numberOfWord.cend())
        return *known;
    const QString form = foldLatinWord(QString::fromLatin1(word.data(), qsizetype(word.size())));
    auto number = m_numberOfForm.constFind(form);
    if (number == m_numberOfForm.cend()) {
        // The size before the append is the index the form is about to get. Words that fold to the
        // same form share its number.
        number = m_numberOfForm.insert(form, int(m_forms.size()));
        m_forms.append(form);
    }
    m_numberOfWord.insert(QByteArray(word.data(), qsizetype(word.size())), *number);
    return *number;
}

void LatinVerseForms::split(QStringView text, qsizetype from, std::vector<int> *numbers)
{
    qsizetype start = -1;
    const auto flush = [&] {
        if (start < 0)
            return;
        // Numbered before the test on from, so that words ahead of the verse text still reach
        // distinctForms().
        const int number = numberOf(m_word);
        if (start >= from)
            numbers->push_back(number);
        m_word.clear();
        start = -1;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char letter = latinLetter(text[i]);
        if (letter == 0) {
            flush();
            continue;
        }
        if (start < 0)
            start = i;
        m_word.push_back(letter);
    }
    // Ends a word that runs up to the end of the text.
    flush();
}

const LatinVerseForms::Chapter &LatinVerseForms::chapter(int book, int chapter, const QString &latin)
{
    const quint32 key = quint32(book) << 16 | quint32(chapter);
    auto found = m_chapters.find(key);
    // A chapter whose stored text has changed is split again and replaced; forms of the old text
    // keep their numbers.
    if (found != m_chapters.end() && found->latin == latin)
        return *found;
    Chapter made;
    made.latin = latin;
    made.lineStarts.push_back(0);
    made.normalized = normalizeLatin(latin);
    if (!made.normalized.isEmpty()) {
        for (const QStringView line : crLfLines(made.normalized)) {
            // In "12 In principio" the space is at 2, so words from 3 on are kept. Without a
            // space, from lies past the end and none are.
            const qsizetype space = line.indexOf(QLatin1Char(' '));
            // Words before the space (the verse number) are forms of the text, not of the verse.
            split(line, space < 0 ? line.size() + 1 : space + 1, &made.forms);
            // Added for lines without forms too, so line i can be read from entries i and i + 1.
            made.lineStarts.push_back(qsizetype(made.forms.size()));
        }
    }
    // The reference points into the hash, so it should not be held across the insertion of another
    // chapter.
    return *m_chapters.insert(key, std::move(made));
}

void LatinVerseForms::splitAll(Catalogue &catalogue)
{
    for (int b = 1; b <= kBookCount; ++b) {
        clsBook &book = catalogue.book(b);
        book.ReadChapters();
        for (int c = 1; c <= book.chapters().Count(); ++c)
            chapter(b, c, book.chapters().Item(c).Latin());
    }
}

QStringList LatinVerseForms::distinctForms() const
{
    // Sorts a copy, since reordering m_forms would break the numbers.
    QStringList sorted = m_forms;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}
