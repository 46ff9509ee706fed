#pragma once

#include <QObject>

class QPlainTextEdit;
class frmWord;
struct Options;

// The word panel of the reading window: a word looked up in the Latin pane
// shows there, and "ShowWord" follows whether the reader has it open.
class ReadingWordPanel : public QObject
{
    Q_OBJECT

public:
    // The panel is the window's own tool window.
    ReadingWordPanel(const QString &dataDir, QPlainTextEdit *latin, Options &options, QWidget *window);

    frmWord *panel() const { return m_panel; }

private:
    void lookUp(const QString &word);

    Options &m_options;
    frmWord *m_panel;
};
