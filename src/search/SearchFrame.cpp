#include "search/SearchFrame.h"

#include "search/QueryRules.h"
#include "search/ResultEntries.h"
#include "ui/Dialogs.h"
#include "ui/Twips.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

SearchFrame::SearchFrame(const QString &dataDir, QListWidget *results, QWidget *parent)
    : QGroupBox(QStringLiteral("Search"), parent)
    , m_lstResults(results)
    , m_run(dataDir)
{
    setObjectName(QStringLiteral("fraSearch"));
    createControls();
    connect(m_txtSearch, &QLineEdit::textChanged, this, &SearchFrame::txtSearch_Change);
    connect(m_cmdSearch, &QPushButton::clicked, this, &SearchFrame::cmdSearch_Click);
    connect(&m_run, &SearchRun::finished, this, &SearchFrame::showOutcome);
}

SearchFrame::~SearchFrame()
{
    // Closed in the middle of a search: the busy pointer must not outlive it.
    if (m_run.isRunning())
        QGuiApplication::restoreOverrideCursor();
}

void SearchFrame::createControls()
{
    resize(Twips::toPixelsX(this, 2895), Twips::toPixelsY(this, 1215));

    m_txtSearch = new QLineEdit(this);
    m_txtSearch->setObjectName(QStringLiteral("txtSearch"));
    Twips::place(m_txtSearch, 120, 360, 2655, 285);

    m_optLatin = new QRadioButton(QStringLiteral("&Latin"), this);
    m_optLatin->setObjectName(QStringLiteral("optLatin"));
    m_optLatin->setChecked(true);
    Twips::place(m_optLatin, 120, 840, 735, 255);

    m_optEnglish = new QRadioButton(QStringLiteral("&English"), this);
    m_optEnglish->setObjectName(QStringLiteral("optEnglish"));
    Twips::place(m_optEnglish, 960, 840, 855, 255);

    m_cmdSearch = new QPushButton(QStringLiteral("&Search"), this);
    m_cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    m_cmdSearch->setEnabled(false);
    Twips::place(m_cmdSearch, 1920, 720, 855, 375);

    for (QWidget *control : {static_cast<QWidget *>(m_txtSearch), static_cast<QWidget *>(m_optLatin),
             static_cast<QWidget *>(m_optEnglish), static_cast<QWidget *>(m_cmdSearch)})
        control->installEventFilter(this);
}

bool SearchFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        Q_EMIT defaultButtonWanted(true);
    else if (event->type() == QEvent::FocusOut)
        Q_EMIT defaultButtonWanted(false);
    return QGroupBox::eventFilter(watched, event);
}

void SearchFrame::txtSearch_Change()
{
    // One search at a time: the button stays off until the running one ends.
    if (!m_run.isRunning())
        m_cmdSearch->setEnabled(queryAllowed(m_txtSearch->text()));
}

void SearchFrame::cmdSearch_Click()
{
    if (m_run.isRunning() || !queryAllowed(m_txtSearch->text()))
        return;
    m_cmdSearch->setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const SearchLanguage language = m_optLatin->isChecked() ? SearchLanguage::Latin : SearchLanguage::English;
    m_runQuery = m_txtSearch->text();
    m_runLanguage = language;
    m_run.start(m_runQuery, language);
}

void SearchFrame::showOutcome(const SearchOutcome &outcome)
{
    // The pointer is the normal one again before any question or message.
    QGuiApplication::restoreOverrideCursor();
    switch (outcome.status) {
    case SearchOutcome::Status::Hits:
        if (listingWanted(outcome.hitCount))
            list(outcome.items);
        break;
    case SearchOutcome::Status::NoResults:
        list({});
        break;
    case SearchOutcome::Status::EngineError:
        Dialogs::message(window(), QStringLiteral("Search error"),
            QStringLiteral("There was a problem with your search.") + kCrLf + outcome.message, Dialogs::Icon::Warning);
        break;
    case SearchOutcome::Status::Failed:
        Dialogs::message(window(), QStringLiteral("Search error"),
            QStringLiteral("The search could not be run.") + kCrLf + outcome.message, Dialogs::Icon::Warning);
        break;
    }
    txtSearch_Change();
    Q_EMIT searchFinished();
}

bool SearchFrame::listingWanted(int hitCount)
{
    if (hitCount <= kListWithoutAsking)
        return true;
    return Dialogs::askYesNo(window(), QStringLiteral("Search results"),
        QStringLiteral("Your search found %1 verses.").arg(hitCount) + kCrLf
            + QStringLiteral("Do you want to list all these results?"),
        false, Dialogs::Icon::None);
}

void SearchFrame::list(const QStringList &items)
{
    m_lstResults->setVisible(true);
    m_lstResults->clear();
    m_lstResults->addItems(items);
    setTitle(QStringLiteral("Search (%1)").arg(m_lstResults->count()));
    m_listedQuery = m_runQuery;
    m_listedLanguage = m_runLanguage;
    // The caption keeps its designed form; the split is the frame's tool tip.
    const TestamentCounts counts = countByTestament(items);
    setToolTip(tr("Old Testament: %1\nNew Testament: %2").arg(counts.oldTestament).arg(counts.newTestament));
}
