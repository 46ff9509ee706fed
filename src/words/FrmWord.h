#pragma once

#include "words/WordStudy.h"

#include <QWidget>

class QPlainTextEdit;

// The word panel: a tool window showing, as plain text, what the Latin
// dictionary says of a word and how often its lemma occurs in the Bible. It
// follows the next looked-up word.
class frmWord : public QWidget
{
    Q_OBJECT

public:
    frmWord(const QString &dataDir, QWidget *owner);

    void setEngineProgram(const QString &program) { m_study.setEngineProgram(program); }

    // Fills the panel with the word and shows it.
    void lookUp(const QString &word);
    QString word() const { return m_word; }
    QString text() const;
    // The entries and first meanings, for a tool tip.
    QString shortForm(const QString &word) { return m_study.shortForm(word); }

Q_SIGNALS:
    // The reader closed the panel.
    void hiddenByReader();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    WordStudy m_study;
    QPlainTextEdit *m_txtWord;
    QString m_word;
};
