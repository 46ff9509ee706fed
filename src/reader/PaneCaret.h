#pragma once

#include <QObject>

class QPlainTextEdit;

// Keys that move a pane's caret go on from the lines the reader sees: a
// caret left behind when the wheel or the scroll bar moved the text is
// first put on the top line, so Page Down pages on from there instead of
// jumping back to where the caret was.
class PaneCaret : public QObject
{
    Q_OBJECT

public:
    explicit PaneCaret(QPlainTextEdit *pane);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPlainTextEdit *m_pane;
};
