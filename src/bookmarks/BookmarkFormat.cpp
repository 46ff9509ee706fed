#include "bookmarks/BookmarkFormat.h"

#include "store/BookFiles.h"

#include <QHash>
#include <QList>

#include <algorithm>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kBlockStart = QStringLiteral("CHILDREN ");
const QString kBlockEnd = QStringLiteral("END CHILDREN ");

bool isDigits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

bool isNodeLine(const QString &line)
{
    return line.contains(kTextEnd);
}

// "CHILDREN " and decimal digits; the digits are the block's number as written.
bool isBlockStart(const QString &line, QStringView *number)
{
    if (!line.startsWith(kBlockStart) || !isDigits(QStringView(line).mid(kBlockStart.size())))
        return false;
    *number = QStringView(line).mid(kBlockStart.size());
    return true;
}

bool isBlockEnd(const QString &line)
{
    return line.startsWith(kBlockEnd) && isDigits(QStringView(line).mid(kBlockEnd.size()));
}

QString lineBreaksRestored(QStringView part)
{
    QString text = part.toString();
    text.replace(kLineBreak, kCrLf);
    return text;
}

// Splits at CR LF only: a lone CR or LF is written as it is and so belongs to
// the line it stands in.
QStringList fileLines(const QString &text)
{
    return text.split(kCrLf);
}

// Walks one block's lines without recursing, so nesting depth costs heap, not
// stack. The end of each nested block is looked up in an index of the block
// end lines, so a file of many unmatched blocks still reads in n log n.
class BlockReader
{
public:
    explicit BlockReader(const QStringList &lines)
        : m_lines(lines)
    {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (isBlockEnd(lines[i]))
                m_ends[lines[i]].append(i);
        }
    }

    void read(qsizetype begin, qsizetype end, BookmarkNode *parent);
    bool damaged() const { return m_damaged; }

private:
    struct Frame
    {
        qsizetype pos;
        qsizetype end;
        BookmarkNode *parent;
        // The block's nodes in file order; they join the parent, reversed,
        // when the block is done, each new sibling going in front of the one
        // read before it.
        std::vector<std::unique_ptr<BookmarkNode>> added;
    };

    // The first "END CHILDREN number" in [from, to), or -1.
    qsizetype findEnd(QStringView number, qsizetype from, qsizetype to) const;
    void addNode(Frame &frame, const QString &text, const QString &data);

    const QStringList &m_lines;
    QHash<QString, QList<qsizetype>> m_ends;
    bool m_damaged = false;
};

qsizetype BlockReader::findEnd(QStringView number, qsizetype from, qsizetype to) const
{
    const auto it = m_ends.constFind(kBlockEnd + number.toString());
    if (it == m_ends.constEnd())
        return -1;
    const auto at = std::lower_bound(it->begin(), it->end(), from);
    return at != it->end() && *at < to ? *at : -1;
}

void BlockReader::addNode(Frame &frame, const QString &text, const QString &data)
{
    frame.added.push_back(std::make_unique<BookmarkNode>(text, data));
}

void BlockReader::read(qsizetype begin, qsizetype end, BookmarkNode *parent)
{
    std::vector<Frame> stack;
    stack.push_back({begin, end, parent, {}});
    while (!stack.empty()) {
        Frame &frame = stack.back();
        if (frame.pos >= frame.end) {
            std::reverse(frame.added.begin(), frame.added.end());
            frame.parent->appendAll(std::move(frame.added));
            stack.pop_back();
            continue;
        }
        const QString &line = m_lines[frame.pos++];
        QStringView number;
        if (isNodeLine(line)) {
            addNode(frame, DecodeBookmarkText(line), DecodeBookmarkData(line));
        } else if (isBlockStart(line, &number)) {
            qsizetype blockEnd = findEnd(number, frame.pos, frame.end);
            const qsizetype first = frame.pos;
            if (blockEnd < 0) {
                m_damaged = true;
                blockEnd = frame.end;
            }
            frame.pos = std::min(blockEnd + 1, frame.end);
            BookmarkNode *owner = frame.added.empty() ? nullptr : frame.added.back().get();
            if (!owner) {
                m_damaged = true;
                owner = frame.parent;
            }
            stack.push_back({first, blockEnd, owner, {}}); // frame is not used after this
        } else if (line.isEmpty()) {
            // Carries nothing; the writer writes none inside a block.
        } else if (isBlockEnd(line)) {
            m_damaged = true; // an end without its start
        } else {
            m_damaged = true;
            addNode(frame, lineBreaksRestored(line), QString());
        }
    }
}

// The stored root line is never used, whatever its text and data; only a
// first line that is no node line, or that holds a line end of its own (a
// file whose lines end in LF alone), may carry something reading would lose.
bool isPlainRootLine(const QString &line)
{
    return line.contains(kTextEnd) && !line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n'));
}

bool hasContent(const QStringList &lines, qsizetype begin, qsizetype end)
{
    for (qsizetype i = begin; i < end; ++i) {
        if (!lines[i].isEmpty())
            return true;
    }
    return false;
}

} // namespace

QString EncodeBookmarkLine(const QString &text, const QString &data)
{
    QString t = text;
    QString d = data;
    t.replace(kCrLf, QString(kLineBreak));
    d.replace(kCrLf, QString(kLineBreak));
    return t + kTextEnd + d;
}

QString DecodeBookmarkText(const QString &line)
{
    const qsizetype end = line.indexOf(kTextEnd);
    return lineBreaksRestored(end < 0 ? QStringView(line) : QStringView(line).left(end));
}

QString DecodeBookmarkData(const QString &line)
{
    const qsizetype end = line.indexOf(kTextEnd);
    return end < 0 ? QString() : lineBreaksRestored(QStringView(line).mid(end + 1));
}

void ReadBookmarkBlock(const QStringList &lines, BookmarkNode *parent, bool *damaged)
{
    BlockReader reader(lines);
    reader.read(0, lines.size(), parent);
    if (damaged && reader.damaged())
        *damaged = true;
}

BookmarkTree ReadBookmarks(const QByteArray &bytes)
{
    BookmarkTree tree;
    tree.root = std::make_unique<BookmarkNode>(bookmarkRootText(), QString());
    const QStringList lines = fileLines(decodeWindows1252(bytes));
    const QString rootStart = kBlockStart + QLatin1Char('1');
    const QString rootEnd = kBlockEnd + QLatin1Char('1');

    // Line 1 is the stored root line, which is never used.
    const qsizetype start = lines.indexOf(rootStart);
    if (start != 0 && !lines.first().isEmpty() && !isPlainRootLine(lines.first()))
        tree.damaged = true;
    if (start < 0) {
        tree.damaged = tree.damaged || hasContent(lines, 1, lines.size());
        return tree;
    }
    qsizetype end = lines.indexOf(rootEnd, start + 1);
    if (end < 0) {
        tree.damaged = true;
        end = lines.size();
    }
    if (hasContent(lines, std::min<qsizetype>(1, start), start) || hasContent(lines, end + 1, lines.size()))
        tree.damaged = true;

    ReadBookmarkBlock(lines.mid(start + 1, end - start - 1), tree.root.get(), &tree.damaged);
    return tree;
}

void WriteBookmarkGroup(const BookmarkNode *member, int enclosing, QString &text)
{
    // One frame per open group: its members are written last first, and the
    // block numbers of the group count on from the enclosing number.
    struct Frame
    {
        const BookmarkNode *parent; // nullptr for the root's group of one
        const BookmarkNode *lone;
        int next;
        int enclosing;
        int k;
    };
    const auto memberAt = [](const Frame &f, int i) { return f.parent ? f.parent->child(i) : f.lone; };

    const BookmarkNode *parent = member->parent();
    std::vector<Frame> stack;
    stack.push_back({parent, member, (parent ? parent->childCount() : 1) - 1, enclosing, enclosing});
    while (!stack.empty()) {
        Frame &frame = stack.back();
        if (frame.next < 0) {
            const int number = frame.enclosing;
            stack.pop_back();
            if (!stack.empty())
                text += kBlockEnd + QString::number(number) + kCrLf;
            continue;
        }
        const BookmarkNode *node = memberAt(frame, frame.next--);
        text += EncodeBookmarkLine(node->text, node->data) + kCrLf;
        if (node->childCount() > 0) {
            const int k = ++frame.k;
            text += kBlockStart + QString::number(k) + kCrLf;
            stack.push_back({node, nullptr, node->childCount() - 1, k, k}); // frame is not used after this
        }
    }
}

QByteArray WriteBookmarks(const BookmarkNode &root)
{
    QString text;
    WriteBookmarkGroup(&root, 0, text);
    text += kCrLf;
    return encodeWindows1252(text);
}
