#pragma once

#include "search/SearchRun.h"

#include <QGroupBox>

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// The search frame of the main window (fraSearch): the query box, the
// choice of Latin or English and the Search button. A search runs the
// engine without blocking the window and fills the results list it is given
// (owned by the main window) with the verses found, in the engine's order.
//
// Enter is the main window's business: while one of the frame's controls
// has the focus the frame asks for cmdSearch to be the default button
// (defaultButtonWanted(true)), and for cmdGo once the focus has left it.
class SearchFrame : public QGroupBox
{
    Q_OBJECT

public:
    // The largest number of hits listed without asking first.
    static constexpr int kListWithoutAsking = 500;

    SearchFrame(const QString &dataDir, QListWidget *results, QWidget *parent = nullptr);
    ~SearchFrame() override;

    QLineEdit *txtSearch() const { return m_txtSearch; }
    QRadioButton *optLatin() const { return m_optLatin; }
    QRadioButton *optEnglish() const { return m_optEnglish; }
    QPushButton *cmdSearch() const { return m_cmdSearch; }

    bool isSearching() const { return m_run.isRunning(); }

    // The query and language of the search whose verses are listed.
    const QString &listedQuery() const { return m_listedQuery; }
    SearchLanguage listedLanguage() const { return m_listedLanguage; }

    // The engine program, "swish-e" unless set (tests use a missing one).
    void setEngineProgram(const QString &program) { m_run.setProgram(program); }

Q_SIGNALS:
    void defaultButtonWanted(bool searchFrameHasFocus);
    // A search has ended, whatever its outcome; cmdSearch is enabled again.
    void searchFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void txtSearch_Change();
    void cmdSearch_Click();
    void showOutcome(const SearchOutcome &outcome);
    void list(const QStringList &items);
    bool listingWanted(int hitCount);

    QListWidget *m_lstResults;
    QLineEdit *m_txtSearch = nullptr;
    QRadioButton *m_optLatin = nullptr;
    QRadioButton *m_optEnglish = nullptr;
    QPushButton *m_cmdSearch = nullptr;
    SearchRun m_run;
    QString m_runQuery;
    SearchLanguage m_runLanguage = SearchLanguage::Latin;
    QString m_listedQuery;
    SearchLanguage m_listedLanguage = SearchLanguage::Latin;
};
