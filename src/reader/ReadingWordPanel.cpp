/*
 * Opens the word panel for words picked in the Latin pane and keeps ShowWord in step: lookUp()
 * sets it, and the panel's hiddenByReader signal clears it. The options are held by reference, so
 * they must outlive this object.
 */
#include "reader/ReadingWordPanel.h"

#include "settings/Options.h"
#include "words/FrmWord.h"
#include "words/PaneWordLookup.h"

ReadingWordPanel::ReadingWordPanel(const QString &dataDir, QPlainTextEdit *latin, Options &options, QWidget *window)
    : QObject(window)
    , m_options(options)
    , m_panel(new frmWord(dataDir, window))
{
    connect(m_panel, &frmWord::hiddenByReader, this, [this] { m_options.ShowWord = false; });
    auto *latinWords = new PaneWordLookup(
        latin, [this](const QString &word) { return m_panel->shortForm(word); }, this);
    connect(latinWords, &PaneWordLookup::lookUpRequested, this, &ReadingWordPanel::lookUp);
}

void ReadingWordPanel::lookUp(const QString &word)
{
    m_options.ShowWord = true;
    m_panel->lookUp(word);
}
