#pragma once

#include <QDialog>

class QCompleter;
class QLineEdit;

// The passage jump: one line for a reference as the reader types it
// ("John 3:16", "jo 3:16", "Ioannes 3,16"), with the book names offered as
// the reader types. OK shows the passage through passageChosen; a reference
// not understood is answered with a message and the dialog stays open.
class frmGoTo : public QDialog
{
    Q_OBJECT

public:
    explicit frmGoTo(QWidget *parent = nullptr);

    QLineEdit *txtPassage() const { return m_txtPassage; }
    QCompleter *completer() const { return m_completer; }

    // Opens window-modal with the last reference selected, ready to overwrite.
    void open() override;

Q_SIGNALS:
    void passageChosen(int book, int chapter, int verse);

public Q_SLOTS:
    void accept() override;

private:
    QLineEdit *m_txtPassage = nullptr;
    QCompleter *m_completer = nullptr;
};
