#include "store/BookFiles.h"

#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr auto kCodec = "windows-1252";
const QString kCrLf = QStringLiteral("\r\n");

// Walks the lines of a text, accepting CR LF or a lone LF as the line end.
// Given the bytes the text was decoded from, one for each of its characters,
// it finds the line ends in them, which is quicker than in the characters.
class LineReader
{
public:
    explicit LineReader(const QString &text, const QByteArray *raw = nullptr)
        : m_text(text)
        , m_raw(raw && raw->size() == text.size() ? raw->constData() : nullptr)
    {
    }

    bool atEnd() const { return m_pos >= m_text.size(); }

    QStringView next()
    {
        const qsizetype stop = lineEnd();
        QStringView line = m_text.mid(m_pos, stop - m_pos);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        m_pos = stop + 1;
        return line;
    }

private:
    qsizetype lineEnd() const
    {
        if (m_pos >= m_text.size())
            return m_text.size();
        if (m_raw) {
            const void *end = std::memchr(m_raw + m_pos, '\n', static_cast<size_t>(m_text.size() - m_pos));
            return end ? static_cast<const char *>(end) - m_raw : m_text.size();
        }
        const qsizetype end = m_text.indexOf(QLatin1Char('\n'), m_pos);
        return end < 0 ? m_text.size() : end;
    }

    QStringView m_text;
    const char *m_raw;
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
    LineReader lines(text, &bytes);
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

// Windows-1252 agrees with Latin-1 everywhere but 0x80-0x9F, where each byte
// still stands for one character: the text is converted as Latin-1 and those
// bytes, found eight at a time, are given the codec's own characters. The
// codec decodes the text whole should it ever answer otherwise.
QString decodeWindows1252(const QByteArray &bytes)
{
    static const std::optional<std::array<char16_t, 32>> table = []() -> std::optional<std::array<char16_t, 32>> {
        QByteArray high(32, Qt::Uninitialized);
        for (int b = 0; b < 32; ++b)
            high[b] = static_cast<char>(0x80 + b);
        QStringDecoder decoder(kCodec);
        const QString decoded = decoder(high);
        if (decoded.size() != 32)
            return std::nullopt;
        std::array<char16_t, 32> chars {};
        for (int b = 0; b < 32; ++b)
            chars[static_cast<size_t>(b)] = decoded[b].unicode();
        return chars;
    }();
    if (!table) {
        QStringDecoder decoder(kCodec);
        return decoder(bytes);
    }
    QString text = QString::fromLatin1(bytes);
    const char *in = bytes.constData();
    const qsizetype n = bytes.size();
    char16_t *out = nullptr;
    const auto fix = [&](qsizetype i) {
        const auto b = static_cast<unsigned char>(in[i]);
        if (b >= 0x80 && b <= 0x9F) {
            if (!out)
                out = reinterpret_cast<char16_t *>(text.data());
            out[i] = (*table)[b - 0x80];
        }
    };
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 word;
        std::memcpy(&word, in + i, 8);
        // A byte 100xxxxx becomes zero; then whether any byte is zero.
        const quint64 x = (word & 0xE0E0E0E0E0E0E0E0ULL) ^ 0x8080808080808080ULL;
        if (((x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL) != 0) {
            for (qsizetype j = i; j < i + 8; ++j)
                fix(j);
        }
    }
    for (; i < n; ++i)
        fix(i);
    return text;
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
    LineReader latinLines(latinText, &latinBytes);
    LineReader englishLines(englishText, &englishBytes);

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
