#include "reader/FrmGoTo.h"

#include "store/BookNames.h"
#include "store/TypedReference.h"
#include "ui/Described.h"
#include "ui/Dialogs.h"

#include <QCompleter>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmGoTo::frmGoTo(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGoTo"));
    setWindowTitle(tr("Go to Passage"));

    auto *label = new QLabel(tr("&Passage (a book, then chapter and verse):"), this);
    label->setObjectName(QStringLiteral("lblPassage"));
    m_txtPassage = new QLineEdit(this);
    m_txtPassage->setObjectName(QStringLiteral("txtPassage"));
    m_txtPassage->setPlaceholderText(tr("John 3:16, Jo 3:16, Ioannes 3,16"));
    label->setBuddy(m_txtPassage);
    describe(m_txtPassage, tr("Passage"), tr("A book's name or abbreviation, then chapter and verse"));

    m_completer = new QCompleter(typableBookNames(), this);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_txtPassage->setCompleter(m_completer);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &frmGoTo::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &frmGoTo::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_txtPassage);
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
    const TypedReference ref = parseTypedReference(m_txtPassage->text());
    if (!ref.ok()) {
        Dialogs::message(this, Dialogs::kTitle, ref.message(), Dialogs::Icon::Warning);
        m_txtPassage->selectAll();
        m_txtPassage->setFocus();
        return;
    }
    QDialog::accept();
    Q_EMIT passageChosen(ref.book, ref.chapter, ref.verse);
}
