/*
 * Shows one verse behind its entry and marks the query's words in it. The marks are found in the
 * bare verse text, then shifted to their places in the shown text and laid over it as extra
 * selections. The shifted spans are kept in m_marks for callers.
 */
#include "search/ResultPreview.h"

#include "search/PhraseQuotes.h"

#include <QTextBlock>

ResultPreview::ResultPreview(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("txtPreview"));
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::ClickFocus);
    setAccessibleName(tr("Preview of the selected result"));
    QPalette p = palette();
    // The base takes the window's colour, so the preview blends with its surroundings.
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    setPalette(p);
}

void ResultPreview::showVerse(
    const QString &entry, const QString &verseText, const QString &query, SearchLanguage language)
{
    m_entry = entry;
    const QString shown = verseText.isEmpty() ? QString() : entry + QStringLiteral("  ") + verseText;
    setPlainText(shown);
    // The entry and two spaces stand before the verse: with an entry of 6 characters the offset is
    // 8, and a span starting at 3 is marked from 11.
    const int offset = int(entry.size()) + 2;
    m_marks.clear();
    QList<QTextEdit::ExtraSelection> selections;
    if (!verseText.isEmpty()) {
        const QColor background = palette().color(QPalette::Highlight);
        const QColor foreground = palette().color(QPalette::HighlightedText);
        for (const TextSpan &span :
            findTerms(verseText, highlightTerms(withApostrophePhrases(query), language), language)) {
            const TextSpan mark {span.start + offset, span.length};
            m_marks.append(mark);
            QTextEdit::ExtraSelection selection;
            selection.cursor = QTextCursor(document());
            selection.cursor.setPosition(mark.start);
            selection.cursor.setPosition(mark.start + mark.length, QTextCursor::KeepAnchor);
            selection.format.setBackground(background);
            selection.format.setForeground(foreground);
            selections.append(selection);
        }
    }
    // Set even when empty, which removes the marks of the verse before.
    setExtraSelections(selections);
    setToolTip(shown.isEmpty() ? QString() : tr("Double-click the result to read it in its chapter"));
}

void ResultPreview::clearVerse()
{
    showVerse(QString(), QString(), QString(), SearchLanguage::Latin);
}
