/*
 * Shows the study text of a word in a read-only tool window. lookUp() replaces the text and shows
 * the window, so one panel serves word after word.
 */
#include "words/FrmWord.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

frmWord::frmWord(const QString &dataDir, QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_study(dataDir)
{
    setObjectName(QStringLiteral("frmWord"));
    setWindowTitle(tr("Word"));
    // The panel is the parent and deletes its children, so no destructor is needed.
    m_txtWord = new QPlainTextEdit(this);
    m_txtWord->setObjectName(QStringLiteral("txtWord"));
    m_txtWord->setReadOnly(true);
    m_txtWord->setAccessibleName(tr("Word study"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_txtWord);
    resize(420, 320);
}

void frmWord::lookUp(const QString &word)
{
    m_word = word;
    setWindowTitle(tr("Word: %1").arg(word));
    m_txtWord->setPlainText(m_study.study(word));
    show();
}

QString frmWord::text() const
{
    return m_txtWord->toPlainText();
}

void frmWord::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Sent for close events only; a plain hide() from code emits nothing.
    Q_EMIT hiddenByReader();
}
