#pragma once

#include "search/SearchHighlight.h"

#include <QPlainTextEdit>

// The verse of the selected result, under the panes: plain text, at most
// three lines, the words the search found marked. Reading it never changes
// the passage shown.
class ResultPreview : public QPlainTextEdit
{
    Q_OBJECT

public:
    static constexpr int kLines = 3;

    explicit ResultPreview(QWidget *parent = nullptr);

    // Shows the entry's verse text with the query's words marked; an empty
    // text clears the preview.
    void showVerse(const QString &entry, const QString &verseText, const QString &query, SearchLanguage language);
    void clearVerse();

    const QString &entry() const { return m_entry; }
    const QList<TextSpan> &marks() const { return m_marks; }

private:
    QString m_entry;
    QList<TextSpan> m_marks;
};
