#pragma once

#include "store/PsalmNumbering.h"

#include <QDialog>
#include <QSet>

class QCompleter;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

// The passage jump: one line for a reference as the reader types it
// ("John 3:16", "jo 3:16", "Ioannes 3,16", "Jn 3,16", "Gn 1-3"), with the
// book names offered as the reader types. OK shows the first verse of the
// passage through passageChosen. A book name not understood is answered in
// the status line with the closest names in a list to pick from; any other
// reference not understood with a message; either way the dialog stays open.
class frmGoTo : public QDialog
{
    Q_OBJECT

public:
    explicit frmGoTo(QWidget *parent = nullptr);

    QLineEdit *txtPassage() const { return m_txtPassage; }
    QCompleter *completer() const { return m_completer; }
    QLabel *lblStatus() const { return m_lblStatus; }
    QListWidget *lstSuggestions() const { return m_lstSuggestions; }

    // The numbering psalm numbers are typed in.
    void setPsalmNumbering(PsalmNumbering::Numbering numbering) { m_psalms = numbering; }

    // Opens window-modal with the last reference selected, ready to overwrite.
    void open() override;

Q_SIGNALS:
    void passageChosen(int book, int chapter, int verse);

public Q_SLOTS:
    void accept() override;

private:
    void passageEdited(const QString &text);
    void showStatus(const QString &text);
    void offerSuggestions(const QString &notUnderstood, const QStringList &names);
    void suggestionPicked(QListWidgetItem *item);

    QLineEdit *m_txtPassage = nullptr;
    QCompleter *m_completer = nullptr;
    QLabel *m_lblStatus = nullptr;
    QListWidget *m_lstSuggestions = nullptr;
    PsalmNumbering::Numbering m_psalms = PsalmNumbering::Numbering::Vulgate;
    QString m_notUnderstood; // the book name the suggestions replace
    QSet<int> m_notedBooks; // books gone to by a name the status pointed out
};
