#include "reader/PaneMarks.h"

#include "reader/PaneVerses.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

constexpr double kVerseTint = 0.16;
constexpr double kFoundTint = 0.45;

QColor blend(const QColor &base, const QColor &tint, double amount)
{
    return QColor::fromRgbF(static_cast<float>(base.redF() + (tint.redF() - base.redF()) * amount),
        static_cast<float>(base.greenF() + (tint.greenF() - base.greenF()) * amount),
        static_cast<float>(base.blueF() + (tint.blueF() - base.blueF()) * amount));
}

QTextEdit::ExtraSelection selection(QPlainTextEdit *pane, int start, int end, const QColor &background, int kind)
{
    QTextEdit::ExtraSelection s;
    s.cursor = QTextCursor(pane->document());
    s.cursor.setPosition(start);
    s.cursor.setPosition(end, QTextCursor::KeepAnchor);
    s.format.setBackground(background);
    s.format.setProperty(PaneMarks::kKindProperty, kind);
    return s;
}

} // namespace

PaneMarks::PaneMarks(PaneVerses &verses)
    : QObject(&verses)
    , m_verses(verses)
{
    verses.pane()->installEventFilter(this);
}

void PaneMarks::markVerse(int verse)
{
    m_verse = verse;
    m_found.clear();
    apply();
}

void PaneMarks::markFound(const QList<TextSpan> &spans)
{
    const VerseMap &verses = m_verses.map();
    m_found.clear();
    for (const TextSpan &span : spans) {
        if (verses.startOf(verses.verseAt(span.start)) != span.start)
            m_found.append(span);
    }
    apply();
}

bool PaneMarks::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        apply();
    return QObject::eventFilter(watched, event);
}

void PaneMarks::apply()
{
    QPlainTextEdit *pane = m_verses.pane();
    const QPalette &palette = pane->palette();
    const QColor base = palette.color(QPalette::Base);
    const QColor tint = palette.color(QPalette::Highlight);
    QList<QTextEdit::ExtraSelection> selections;

    const VerseMap &verses = m_verses.map();
    if (const int start = verses.startOf(m_verse); start >= 0) {
        // The verse without the blanks before the next one, but with its own
        // line end, so that its last line is marked to the right edge.
        const QTextDocument *doc = pane->document();
        int end = verses.endOf(m_verse);
        while (end > start && doc->characterAt(end - 1).isSpace())
            --end;
        if (end < doc->characterCount() - 1 && doc->characterAt(end) == QChar::ParagraphSeparator)
            ++end;
        QTextEdit::ExtraSelection verse = selection(pane, start, end, blend(base, tint, kVerseTint), VerseMark);
        verse.format.setProperty(QTextFormat::FullWidthSelection, true);
        selections.append(verse);
    }
    for (const TextSpan &span : m_found)
        selections.append(
            selection(pane, span.start, span.start + span.length, blend(base, tint, kFoundTint), FoundWord));
    pane->setExtraSelections(selections);
}
