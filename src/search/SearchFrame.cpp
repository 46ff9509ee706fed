#include "search/SearchFrame.h"

#include "search/IndexState.h"
#include "search/QueryRules.h"
#include "search/ResultEntries.h"
#include "ui/Described.h"
#include "ui/Dialogs.h"
#include "ui/PlainText.h"
#include "ui/Twips.h"
#include "words/FormsQuery.h"
#include "words/FormsTable.h"
#include "words/WordAnswer.h"
#include "words/WordEngine.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

SearchFrame::SearchFrame(const QString &dataDir, QListWidget *results, QWidget *parent)
    : QGroupBox(tr("Search"), parent)
    , m_dataDir(dataDir)
    , m_lstResults(results)
    , m_run(dataDir)
    , m_rebuild(dataDir)
{
    setObjectName(QStringLiteral("fraSearch"));
    createControls();
    createIndexControls();
    connect(m_txtSearch, &QLineEdit::textChanged, this, &SearchFrame::txtSearch_Change);
    connect(m_cmdSearch, &QPushButton::clicked, this, &SearchFrame::cmdSearch_Click);
    connect(&m_run, &SearchRun::finished, this, &SearchFrame::showOutcome);
    connect(m_cmdRebuild, &QPushButton::clicked, this, &SearchFrame::rebuildIndexes);
    connect(&m_rebuild, &IndexPreparation::progress, this, &SearchFrame::showRebuildProgress);
    connect(&m_rebuild, &IndexPreparation::finished, this, &SearchFrame::onRebuilt);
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

    m_optLatin = new QRadioButton(tr("&Latin"), this);
    m_optLatin->setObjectName(QStringLiteral("optLatin"));
    m_optLatin->setChecked(true);
    Twips::place(m_optLatin, 120, 840, 735, 255);

    m_optEnglish = new QRadioButton(tr("&English"), this);
    m_optEnglish->setObjectName(QStringLiteral("optEnglish"));
    Twips::place(m_optEnglish, 960, 840, 855, 255);

    m_chkForms = new QCheckBox(tr("All &forms"), this);
    m_chkForms->setObjectName(QStringLiteral("chkForms"));
    m_chkForms->setToolTip(tr("Find every form of the Latin words: caritas finds caritatis, caritatem..."));
    Twips::place(m_chkForms, 120, 630, 1755, 225);
    connect(m_optLatin, &QRadioButton::toggled, m_chkForms, &QCheckBox::setEnabled);

    m_cmdSearch = new QPushButton(tr("&Search"), this);
    m_cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    m_cmdSearch->setEnabled(false);
    Twips::place(m_cmdSearch, 1920, 720, 855, 375);

    // Ctrl+F from anywhere in the window puts the caret here, the words selected.
    auto *actSearch = new QAction(this);
    actSearch->setObjectName(QStringLiteral("actSearch"));
    actSearch->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(actSearch, &QAction::triggered, this, [this] { m_txtSearch->setFocus(Qt::ShortcutFocusReason); });
    addAction(actSearch);

    describe(m_txtSearch, tr("Search words"),
        tr("The words to search for (%1)").arg(actSearch->shortcut().toString(QKeySequence::NativeText)));
    m_optLatin->setToolTip(tr("Search the Latin text"));
    m_optEnglish->setToolTip(tr("Search the English text"));
    m_cmdSearch->setToolTip(tr("Search and list the verses found"));

    for (QWidget *control : {static_cast<QWidget *>(m_txtSearch), static_cast<QWidget *>(m_optLatin),
             static_cast<QWidget *>(m_optEnglish), static_cast<QWidget *>(m_cmdSearch)})
        control->installEventFilter(this);
}

// The frame's top line, right of its caption, is the one free place: the
// notice and the offer stand there, and the progress bar in their place.
void SearchFrame::createIndexControls()
{
    m_lblIndexes = new QLabel(this);
    m_lblIndexes->setObjectName(QStringLiteral("lblIndexes"));
    m_lblIndexes->setTextFormat(Qt::PlainText);
    m_lblIndexes->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblIndexes->setAutoFillBackground(true);
    Twips::place(m_lblIndexes, 720, 0, 1155, 330);

    m_cmdRebuild = new QPushButton(tr("&Rebuild"), this);
    m_cmdRebuild->setObjectName(QStringLiteral("cmdRebuild"));
    Twips::place(m_cmdRebuild, 1935, 0, 840, 330);

    m_prgRebuild = new QProgressBar(this);
    m_prgRebuild->setObjectName(QStringLiteral("prgRebuild"));
    m_prgRebuild->setRange(0, 100);
    m_prgRebuild->setToolTip(plainToolTip(tr("Rebuilding the search indexes from the texts")));
    Twips::place(m_prgRebuild, 720, 60, 2055, 240);

    for (QWidget *control : {static_cast<QWidget *>(m_lblIndexes), static_cast<QWidget *>(m_cmdRebuild),
             static_cast<QWidget *>(m_prgRebuild)})
        control->hide();
}

QString SearchFrame::allFormsQuery(const QString &typed, QString *marks)
{
    const QFileInfo table(FormsTable::pathIn(m_dataDir));
    const QFileInfo index(QDir(m_dataDir).filePath(indexFileName(SearchLanguage::Latin)));
    if (!table.exists() || !index.exists() || index.lastModified() < table.lastModified()) {
        Dialogs::message(window(), tr("Search"),
            tr("\"All forms\" needs a rebuild of the search indexes; this search finds the words as typed."),
            Dialogs::Icon::Information);
        return typed;
    }
    if (!m_forms) {
        m_forms = std::make_unique<FormsTable>();
        QString error;
        m_forms->load(table.filePath(), &error);
    }
    if (!m_words)
        m_words = std::make_unique<WordEngine>();
    const LemmaLookup lookup = [this](const QString &form) {
        QString text;
        QString error;
        return m_words->answer(form, &text, &error) ? parseWordAnswer(text).lemmas() : QStringList();
    };
    const FormsExpansion expansion = expandFormsQuery(typed, *m_forms, lookup);
    if (!expansion.forms.isEmpty())
        *marks = expansion.forms.join(QStringLiteral(" or ")) + QStringLiteral(" or ") + typed;
    return expansion.query;
}

void SearchFrame::setEngineProgram(const QString &program)
{
    m_run.setProgram(program);
    m_rebuild.setEngineProgram(program);
}

void SearchFrame::checkIndexes()
{
    if (m_rebuild.isRunning())
        return; // the rebuild checks again when it ends
    QStringList reasons;
    QString notice;
    for (const SearchLanguage language : {SearchLanguage::Latin, SearchLanguage::English}) {
        const IndexState state = indexState(m_dataDir, language);
        if (state == IndexState::Missing) {
            notice = tr("No index");
            reasons << tr("The %1 search index is missing.").arg(languageName(language));
        } else if (m_unusable.contains(languageName(language))) {
            if (notice.isEmpty())
                notice = tr("Index damaged");
            reasons << tr("The %1 search index is damaged.").arg(languageName(language));
        } else if (state == IndexState::Stale) {
            reasons << tr("The %1 search index is older than the texts: a search finds their earlier wording.")
                           .arg(languageName(language));
        }
    }
    const bool needed = !reasons.isEmpty();
    if (needed) {
        m_lblIndexes->setText(notice.isEmpty() ? tr("Index is old") : notice);
        const QString tip = reasons.join(QLatin1Char('\n')) + QLatin1Char('\n')
            + tr("Rebuild makes it again from the texts, in the background.");
        m_lblIndexes->setToolTip(plainToolTip(tip));
        m_cmdRebuild->setToolTip(plainToolTip(tip));
    }
    m_lblIndexes->setVisible(needed);
    m_cmdRebuild->setVisible(needed);
    m_cmdRebuild->setEnabled(!m_run.isRunning());
}

bool SearchFrame::rebuildIndexes()
{
    if (m_run.isRunning() || m_rebuild.isRunning())
        return false;
    QList<SearchLanguage> languages = indexesToBuild(m_dataDir);
    for (const SearchLanguage language : {SearchLanguage::Latin, SearchLanguage::English}) {
        if (m_unusable.contains(languageName(language)) && !languages.contains(language))
            languages << language;
    }
    if (languages.isEmpty())
        languages = {SearchLanguage::Latin, SearchLanguage::English};
    QList<IndexPreparation::Job> jobs;
    for (const SearchLanguage language : languages)
        jobs.append({language, QString(), 0});

    m_lblIndexes->hide();
    m_cmdRebuild->hide();
    m_prgRebuild->setValue(0);
    m_prgRebuild->show();
    m_cmdSearch->setEnabled(false);
    m_rebuild.start(jobs);
    return true;
}

void SearchFrame::showRebuildProgress(int percent)
{
    m_prgRebuild->setValue(percent);
}

void SearchFrame::onRebuilt(bool ok, const QString &error)
{
    m_forms.reset(); // its lemmas may have grown
    m_prgRebuild->hide();
    if (ok) {
        m_unusable.clear();
    } else {
        Dialogs::message(window(), tr("Search"), tr("The search indexes could not be rebuilt.") + kCrLf + error,
            Dialogs::Icon::Warning);
    }
    checkIndexes();
    txtSearch_Change();
    Q_EMIT indexesRebuilt(ok);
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
    // One search at a time, and none while the indexes are rebuilt: the
    // button stays off until the running one ends.
    if (!m_run.isRunning() && !m_rebuild.isRunning())
        m_cmdSearch->setEnabled(queryFormProblem(m_txtSearch->text()).isEmpty());
}

void SearchFrame::cmdSearch_Click()
{
    if (m_run.isRunning() || m_rebuild.isRunning() || !queryFormProblem(m_txtSearch->text()).isEmpty())
        return;
    // The bound is not shown by the button alone: a query that is too long
    // or holds a NUL is refused with the reason.
    const QString refused = queryBoundProblem(m_txtSearch->text());
    if (!refused.isEmpty()) {
        Dialogs::message(window(), tr("Search error"), tr("This query cannot be searched: %1.").arg(refused),
            Dialogs::Icon::Warning);
        return;
    }
    m_cmdSearch->setEnabled(false);
    m_cmdRebuild->setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_searched = m_optLatin->isChecked() ? SearchLanguage::Latin : SearchLanguage::English;
    m_runQuery = m_txtSearch->text();
    m_runMarks = m_runQuery;
    QString searched = m_runQuery;
    if (m_searched == SearchLanguage::Latin && m_chkForms->isChecked())
        searched = allFormsQuery(m_runQuery, &m_runMarks);
    m_run.start(searched, m_searched);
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
        Dialogs::message(window(), tr("Search error"),
            tr("There was a problem with your search.") + kCrLf + outcome.message, Dialogs::Icon::Warning);
        break;
    case SearchOutcome::Status::Failed:
        Dialogs::message(window(), tr("Search error"), tr("The search could not be run.") + kCrLf + outcome.message,
            Dialogs::Icon::Warning);
        if (outcome.indexUnusable) {
            // Offered at once: the message says to rebuild it.
            m_unusable.insert(languageName(m_searched));
            checkIndexes();
        }
        break;
    }
    m_cmdRebuild->setEnabled(true);
    txtSearch_Change();
    Q_EMIT searchFinished();
}

bool SearchFrame::listingWanted(int hitCount)
{
    if (hitCount <= kListWithoutAsking)
        return true;
    return Dialogs::askYesNo(window(), tr("Search results"),
        tr("Your search found %1 verses.").arg(hitCount) + kCrLf + tr("Do you want to list all these results?"), false,
        Dialogs::Icon::None);
}

void SearchFrame::list(const QStringList &items)
{
    m_lstResults->setVisible(true);
    m_lstResults->clear();
    m_lstResults->addItems(items);
    setTitle(tr("Search (%1)").arg(m_lstResults->count()));
    m_listedQuery = m_runQuery;
    m_listedMarks = m_runMarks;
    m_listedLanguage = m_searched;
    // The caption keeps its designed form; the split is the frame's tool tip.
    const TestamentCounts counts = countByTestament(items);
    setToolTip(tr("Old Testament: %1\nNew Testament: %2").arg(counts.oldTestament).arg(counts.newTestament));
}
