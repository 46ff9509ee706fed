#include "store/BookFiles.h"

#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr auto kCodec = "windows-1252";
const QString kCrLf = QStringLiteral("\r\n");

// Walks the lines of a text, accepting CR LF or a lone LF as the line end.
class LineReader
{
public:
    explicit LineReader(const QString &text)
        : m_text(text)
    {
    }

    bool atEnd() const { return m_pos >= m_text.size(); }

    QStringView next()
    {
        const qsizetype end = m_text.indexOf(QLatin1Char('\n'), m_pos);
        const qsizetype stop = end < 0 ? m_text.size() : end;
        QStringView line = QStringView(m_text).mid(m_pos, stop - m_pos);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        m_pos = stop + 1;
        return line;
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

// The first column after "chapter:" for a chapter number, counted from 1.
int startColumnFor(int chapter)
{
    if (chapter >= 100)
        return 5;
    if (chapter >= 10)
        return 4;
    return 3;
}

// One chapter's text in one language, gathered as views into the decoded
// file and joined once the chapter is complete: one allocation per chapter
// instead of a buffer that grows line by line.
class ChapterText
{
public:
    // The line from the start column on (counted from 1); nothing when the
    // line is shorter.
    void add(QStringView line, int column)
    {
        const QStringView verse = line.size() >= column ? line.mid(column - 1) : QStringView();
        m_size += verse.size();
        m_verses.push_back(verse);
    }

    // The verses joined by CR LF, none after the last; starts over empty.
    QString take()
    {
        const qsizetype breaks = m_verses.empty() ? 0 : qsizetype(m_verses.size()) - 1;
        QString text(m_size + 2 * breaks, Qt::Uninitialized);
        QChar *out = text.data();
        for (size_t i = 0; i < m_verses.size(); ++i) {
            if (i > 0) {
                *out++ = QLatin1Char('\r');
                *out++ = QLatin1Char('\n');
            }
            std::copy(m_verses[i].begin(), m_verses[i].end(), out);
            out += m_verses[i].size();
        }
        m_verses.clear();
        m_size = 0;
        return text;
    }

private:
    std::vector<QStringView> m_verses;
    qsizetype m_size = 0;
};

template<typename Setter> bool applyPairFile(Chapters &chapters, const QByteArray &bytes, Setter set)
{
    const QString text = decodeWindows1252(bytes);
    LineReader lines(text);
    std::vector<bool> seen(static_cast<size_t>(chapters.Count()) + 1, false);
    bool whole = true;
    while (!lines.atEnd()) {
        const int chapter = leadingNumber(lines.next());
        if (lines.atEnd() || !chapters.contains(chapter))
            return false;
        // The later pair wins, as it always has; the earlier one is lost on a rewrite.
        if (seen[static_cast<size_t>(chapter)])
            whole = false;
        seen[static_cast<size_t>(chapter)] = true;
        set(chapters.Item(chapter), lines.next().toString());
    }
    return whole;
}

// A stored note with each separator turned back into CR LF, in one pass.
QString noteFromStored(const QString &stored)
{
    const qsizetype breaks = stored.count(kSeparator);
    if (breaks == 0)
        return stored;
    QString note(stored.size() + breaks, Qt::Uninitialized);
    QChar *out = note.data();
    for (const QChar c : stored) {
        if (c == kSeparator) {
            *out++ = QLatin1Char('\r');
            *out++ = QLatin1Char('\n');
        } else {
            *out++ = c;
        }
    }
    return note;
}

// A note as stored: every line break (CR LF, or a lone CR or LF, which would
// split the pair as well) one separator, in one pass.
QString noteToStored(const QString &note)
{
    QString stored(note.size(), Qt::Uninitialized);
    QChar *out = stored.data();
    const QChar *in = note.constData();
    const QChar *const end = in + note.size();
    while (in != end) {
        const QChar c = *in++;
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && in != end && *in == QLatin1Char('\n'))
                ++in;
            *out++ = kSeparator;
        } else {
            *out++ = c;
        }
    }
    stored.truncate(out - stored.constData());
    return stored;
}

QByteArray chapterNumberLine(int chapter)
{
    return ' ' + QByteArray::number(chapter) + " \r\n";
}

template<typename Value> QByteArray pairFileBytes(const Chapters &chapters, Value value)
{
    QByteArray out;
    for (int c = 1; c <= chapters.Count(); ++c) {
        const QString v = value(chapters.Item(c));
        if (v.isEmpty())
            continue;
        out += chapterNumberLine(c);
        out += encodeWindows1252(v);
        out += "\r\n";
    }
    return out;
}

} // namespace

// Windows-1252 agrees with Latin-1 everywhere but 0x80-0x9F; text without
// those is converted directly, without opening the codec.
QString decodeWindows1252(const QByteArray &bytes)
{
    const bool latin1 = std::none_of(bytes.cbegin(), bytes.cend(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x80 && b <= 0x9F;
    });
    if (latin1)
        return QString::fromLatin1(bytes);
    QStringDecoder decoder(kCodec);
    return decoder(bytes);
}

QByteArray encodeWindows1252(const QString &text)
{
    const bool latin1 = std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return u >= 0x80 && (u <= 0x9F || u > 0xFF);
    });
    if (latin1)
        return text.toLatin1();
    QStringEncoder encoder(kCodec);
    return encoder(text);
}

bool fitsWindows1252(QChar c)
{
    static const std::vector<bool> fits = [] {
        QByteArray bytes(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b)
            bytes[b] = static_cast<char>(b);
        std::vector<bool> table(0x10000, false);
        for (const QChar decoded : decodeWindows1252(bytes))
            table[decoded.unicode()] = true;
        return table;
    }();
    return fits[c.unicode()];
}

int leadingNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    qint64 value = 0;
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i) {
        value = value * 10 + (text[i].unicode() - '0');
        if (value > std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

Chapters parseVerseFiles(const QByteArray &latinBytes, const QByteArray &englishBytes)
{
    const QString latinText = decodeWindows1252(latinBytes);
    const QString englishText = decodeWindows1252(englishBytes);
    LineReader latinLines(latinText);
    LineReader englishLines(englishText);

    Chapters chapters;
    int current = 1;
    int column = startColumnFor(current);
    int verses = 0;
    ChapterText latin;
    ChapterText english;
    const auto closeChapter = [&] {
        chapters.Add(latin.take(), english.take(), verses);
        verses = 0;
    };
    while (!latinLines.atEnd() && !englishLines.atEnd()) {
        const QStringView latinLine = latinLines.next();
        const QStringView englishLine = englishLines.next();
        const int chapter = leadingNumber(latinLine);
        if (current < std::numeric_limits<int>::max() && chapter == current + 1) {
            closeChapter();
            current = chapter;
            column = startColumnFor(current);
        }
        ++verses;
        latin.add(latinLine, column);
        english.add(englishLine, column);
    }
    // An empty file holds no chapter at all rather than one empty chapter.
    if (verses > 0)
        closeChapter();
    return chapters;
}

bool applyNoteFile(Chapters &chapters, const QByteArray &bytes)
{
    return applyPairFile(
        chapters, bytes, [](clsChapter &chapter, const QString &value) { chapter.setNote(noteFromStored(value)); });
}

bool applyRefFile(Chapters &chapters, const QByteArray &bytes)
{
    return applyPairFile(chapters, bytes, [](clsChapter &chapter, const QString &value) { chapter.setXRef(value); });
}

QByteArray noteFileBytes(const Chapters &chapters)
{
    return pairFileBytes(chapters, [](const clsChapter &chapter) { return noteToStored(chapter.Note()); });
}

QByteArray refFileBytes(const Chapters &chapters)
{
    return pairFileBytes(chapters, [](const clsChapter &chapter) { return chapter.XRef(); });
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    // Unbuffered, so that a short write (a full disk) shows in write()'s
    // result: a buffered QSaveFile flushes at commit, ignores a short write
    // there and would rename a cut-off file over the old one.
    QSaveFile file(path);
    QString why;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        why = file.errorString();
    else if (file.write(bytes) != bytes.size())
        why = QStringLiteral("could not write all %1 bytes (is the disk full?)").arg(bytes.size());
    else if (!file.commit())
        why = file.errorString();
    if (why.isEmpty())
        return true;
    file.cancelWriting();
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, why);
    return false;
}
