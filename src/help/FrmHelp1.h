#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

// The help window: an about page and four pages of questions and answers.
// It opens on the tab it is given; OK closes it, and the one who opened it
// destroys it, so every opening chooses its tab anew.
class frmHelp1 : public QDialog
{
    Q_OBJECT

public:
    enum Page
    {
        About = 0,
        Viewing = 1,
        Searching = 2,
        Bookmarks = 3,
        RefsAndNotes = 4
    };

    // dataDir is shown on the window, with the program's version and its README.
    frmHelp1(int pageToOpen, const QString &dataDir, QWidget *parent = nullptr);

    QTabWidget *tabTabs() const { return m_tabTabs; }
    QPushButton *cmdOK() const { return m_cmdOK; }

    // README.md beside the program (the build tree, a portable copy), else
    // where `install` puts it relative to the installed program; empty when
    // neither is there.
    static QString readmePath();
    static QString readmePath(const QString &programDir);

private:
    QWidget *createAboutPage();
    QWidget *createQuestionPage(int tab);
    QLabel *addLabel(QVBoxLayout *layout, const QString &text, bool bold = false);
    void addLink(QWidget *parent, QLayout *layout, const QString &caption, const QUrl &target);

    QString m_dataDir;
    QTabWidget *m_tabTabs = nullptr;
    QPushButton *m_cmdOK = nullptr;
    int m_links = 0;
};
