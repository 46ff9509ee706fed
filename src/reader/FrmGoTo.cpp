/*
 * Turns a typed reference into a book, chapter and verse and hands them on through a signal. Each
 * edit is parsed quietly, only to show a note on the book's name; OK parses the whole line and
 * either closes the dialog or keeps it open with an answer. When that answer is a list of books,
 * picking one rewrites the line and runs accept again, so picked and typed references take the
 * same path.
 */
#include "reader/FrmGoTo.h"

#include "store/BookNames.h"
#include "store/TypedReference.h"
#include "ui/Described.h"
#include "ui/Dialogs.h"

#include <QCompleter>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

frmGoTo::frmGoTo(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGoTo"));
    setWindowTitle(tr("Go to Passage"));

    auto *label = new QLabel(tr("&Passage (a book, then chapter and verse):"), this);
    label->setObjectName(QStringLiteral("lblPassage"));
    m_txtPassage = new QLineEdit(this);
    m_txtPassage->setObjectName(QStringLiteral("txtPassage"));
    m_txtPassage->setPlaceholderText(tr("John 3:16, Jn 3:16, Ioannes 3,16, Gn 1-3"));
    label->setBuddy(m_txtPassage);
    describe(m_txtPassage, tr("Passage"), tr("A book's name or abbreviation, then chapter and verse"));

    m_completer = new QCompleter(typableBookNames(), this);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_txtPassage->setCompleter(m_completer);

    m_lblStatus = new QLabel(this);
    m_lblStatus->setObjectName(QStringLiteral("lblStatus"));
    m_lblStatus->setTextFormat(Qt::PlainText);
    m_lblStatus->setWordWrap(true);
    m_lblStatus->hide();

    m_lstSuggestions = new QListWidget(this);
    m_lstSuggestions->setObjectName(QStringLiteral("lstSuggestions"));
    describe(m_lstSuggestions, tr("Books"), tr("Pick the book you meant"));
    m_lstSuggestions->hide();
    connect(m_lstSuggestions, &QListWidget::itemActivated, this, &frmGoTo::suggestionPicked);
    // textEdited is sent for the reader's typing only, so the setText in suggestionPicked does not
    // come back here.
    connect(m_txtPassage, &QLineEdit::textEdited, this, &frmGoTo::passageEdited);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &frmGoTo::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &frmGoTo::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_txtPassage);
    layout->addWidget(m_lblStatus);
    layout->addWidget(m_lstSuggestions);
    layout->addWidget(buttons);
}

void frmGoTo::open()
{
    m_txtPassage->selectAll();
    m_txtPassage->setFocus();
    QDialog::open();
}

void frmGoTo::accept()
{
    // Each part has to be understood: one that fails stops the jump even when the first part is
    // good.
    const QList<TypedReference> parts = parseTypedPassages(m_txtPassage->text(), m_psalms);
    const auto failed = std::find_if(parts.begin(), parts.end(), [](const TypedReference &r) { return !r.ok(); });
    if (failed != parts.end()) {
        if (!failed->suggestions.isEmpty()) {
            offerSuggestions(failed->notUnderstood, failed->suggestions);
            showStatus(failed->message());
        } else {
            Dialogs::message(this, Dialogs::kTitle, failed->message(), Dialogs::Icon::Warning);
        }
        m_txtPassage->selectAll();
        // After an offer of books as well, the focus goes back to the line, so the reader can type
        // over it instead of picking.
        m_txtPassage->setFocus();
        return;
    }
    m_lstSuggestions->clear();
    m_lstSuggestions->hide();
    const TypedReference &ref = parts.front();
    // Noted only once the reader really goes there; passageEdited then leaves the note out for
    // this book.
    if (!ref.note.isEmpty())
        m_notedBooks.insert(ref.book);
    showStatus(QString());
    QDialog::accept();
    // Sent after the dialog has closed, so a message from the receiver does not meet an open
    // dialog. ref points into parts, which lives until the method returns.
    Q_EMIT passageChosen(ref.book, ref.chapter, ref.verse);
}

// A modern name for a book the Douay calls otherwise is pointed out as it
// is typed, until the reader has gone to that book once. Books offered for
// a name no longer typed are taken away.
void frmGoTo::passageEdited(const QString &text)
{
    // With "Jhon" not understood, "Jhon 3" keeps the list, while "Joh 3" no longer contains the
    // name and hides it.
    if (!text.contains(m_notUnderstood, Qt::CaseInsensitive))
        m_lstSuggestions->hide();
    // Only the first passage counts here: "Jn 3:16; Gn 1" is read as "Jn 3:16".
    const TypedReference ref = parseTypedReference(text.section(QLatin1Char(';'), 0, 0), m_psalms);
    // A half-typed reference clears the status rather than reporting an error; this also removes
    // the message a failed OK left there.
    showStatus(ref.ok() && !m_notedBooks.contains(ref.book) ? ref.note : QString());
}

void frmGoTo::showStatus(const QString &text)
{
    m_lblStatus->setText(text);
    m_lblStatus->setVisible(!text.isEmpty());
}

void frmGoTo::offerSuggestions(const QString &notUnderstood, const QStringList &names)
{
    // Kept for passageEdited, which hides the list by it, and for suggestionPicked, which replaces
    // it.
    m_notUnderstood = notUnderstood;
    m_lstSuggestions->clear();
    m_lstSuggestions->addItems(names);
    m_lstSuggestions->setCurrentRow(0);
    m_lstSuggestions->show();
}

// The picked name takes the place of the one not understood; the chapter
// and verse stay as typed.
void frmGoTo::suggestionPicked(QListWidgetItem *item)
{
    if (!item)
        return;
    QString text = m_txtPassage->text();
    const qsizetype at = text.indexOf(m_notUnderstood, 0, Qt::CaseInsensitive);
    // With "Jhon 3:16" typed and "Jhon" not understood, picking "John" replaces 4 characters at 0
    // and gives "John 3:16". An empty name would be found at 0 too and put the book in front of
    // the text, hence the second test. Without a match the book alone becomes the line.
    if (at >= 0 && !m_notUnderstood.isEmpty())
        text.replace(at, m_notUnderstood.size(), item->text());
    else
        text = item->text();
    m_txtPassage->setText(text);
    accept();
}
