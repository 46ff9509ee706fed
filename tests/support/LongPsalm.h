#pragma once

// For GUI tests only (needs QtWidgets): a long psalm whose verses wrap onto
// different numbers of lines in the two panes, and the verse a pane shows at
// its top.

#include "Fixture.h"

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStringList>
#include <QTextBlock>
#include <QTextLayout>

namespace LongPsalm {

constexpr int kBook = 21;
constexpr int kChapter = 118;
constexpr int kVerses = 176;

// Where each Latin verse's heading stands.
enum class Heading
{
    AfterTheNumber,
    First
};

// The Psalms, each of one verse but Psalm 118: its verses of different
// lengths in the two languages, each with a heading and a line of poetry,
// and a paragraph end every eighth Latin verse.
inline void write(const DataDirFixture &data, Heading heading = Heading::AfterTheNumber)
{
    QStringList latin;
    QStringList english;
    for (int c = 1; c < kChapter; ++c) {
        latin << QStringLiteral("%1:1 Beatus vir.").arg(c);
        english << QStringLiteral("%1:1 Blessed is the man.").arg(c);
    }
    for (int v = 1; v <= kVerses; ++v) {
        const int latinWords = (v * 7) % 25 + 4;
        const int englishWords = (v * 11) % 23 + 3;
        QString verse = heading == Heading::First ? QStringLiteral("118:%1 <Aleph> Latin 118:%1").arg(v)
                                                  : QStringLiteral("118:%1 Latin 118:%1 <Aleph>").arg(v);
        for (int w = 0; w < latinWords; ++w)
            verse += w == latinWords / 2 ? QStringLiteral(" verbum/") : QStringLiteral(" verbum");
        if (v % 8 == 0)
            verse += QLatin1Char('\\');
        latin << verse;
        english << QStringLiteral("118:%1 English 118:%1").arg(v) + QStringLiteral(" word").repeated(englishWords);
    }
    data.writeBook(QStringLiteral("Ps"), latin, english);
}

// The verse of Psalm 118 the pane shows at its top, read off its drawn
// lines: the first verse whose number stands on the top line, else the one
// running through it; on a blank line the next one.
inline int shownVerse(QPlainTextEdit *pane)
{
    const QTextCursor top = pane->cursorForPosition(QPoint(4, 4));
    const QTextLine line = top.block().layout()->lineForTextPosition(top.positionInBlock());
    const int start = top.block().position() + line.textStart();
    const int end = start + line.textLength();
    const QString text = pane->toPlainText();
    const bool blank = text.mid(start, end - start).trimmed().isEmpty();
    static const QRegularExpression number(QStringLiteral("(\\d+) (?:Latin|English) 118:\\1\\b"));
    int above = 0;
    for (QRegularExpressionMatchIterator it = number.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() >= start)
            return blank || m.capturedStart() < end ? m.captured(1).toInt() : above;
        above = m.captured(1).toInt();
    }
    return above;
}

} // namespace LongPsalm
