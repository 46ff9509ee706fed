/*
 * Builds the modal help window: an About tab, one tab for each group of questions, and a bottom
 * row with the data directory and the OK button. The constructor does all the work, calling a page
 * builder for each tab; the builders put their content together with addLabel and addLink. Texts
 * from the help tables are translated as they are placed. The links share one running number, so
 * the order in which the pages are built decides their index.
 */
#include "help/FrmHelp1.h"

#include "help/HelpTexts.h"
#include "ui/DesignFont.h"
#include "ui/HyperlinkLabel.h"
#include "ui/Twips.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The tables hold source strings, looked up here under the "HelpTexts" context. Qt returns the
// source string itself when there is no translation.
QString helpText(const char *text)
{
    return QCoreApplication::translate("HelpTexts", text);
}

// The texts' source, as the texts' maintainers name it.
const QUrl kTextSource(QStringLiteral("https://github.com/scrollmapper/bible_databases"));
// The address swish-e's own documentation gives for its home page.
const QUrl kSearchEngineSite(QStringLiteral("http://swish-e.org/"));

// Starts from the widget's own font, so that family and size stay as they are.
QFont boldFont(const QWidget *widget)
{
    QFont font = widget->font();
    font.setBold(true);
    return font;
}

} // namespace

frmHelp1::frmHelp1(int pageToOpen, const QString &dataDir, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_dataDir(dataDir)
{
    setObjectName(QStringLiteral("frmHelp1"));
    setWindowTitle(tr("Quillmere %1 Help").arg(QStringLiteral(QUILLMERE_SHORT_VERSION)));
    setModal(true);
    setFont(DesignFont::font(8.25));
    setFixedSize(Twips::toPixelsX(this, 6705), Twips::toPixelsY(this, 6915));

    m_tabTabs = new QTabWidget(this);
    m_tabTabs->setObjectName(QStringLiteral("tabTabs"));
    Twips::place(m_tabTabs, 120, 120, 6495, 6255);
    m_tabTabs->setAccessibleName(tr("Help topics"));
    m_tabTabs->addTab(createAboutPage(), tr("About"));
    // The About page is already in place at index 0, so question tab i sits at index i + 1;
    // pageToOpen counts the same way.
    const QList<HelpQuestionTab> &tabs = helpQuestionTabs();
    for (int i = 0; i < tabs.size(); ++i)
        m_tabTabs->addTab(createQuestionPage(i), helpText(tabs[i].title));
    // Any index without a tab, such as -1, opens the About page.
    m_tabTabs->setCurrentIndex(pageToOpen >= 0 && pageToOpen < m_tabTabs->count() ? pageToOpen : About);

    // No project mail address exists; the place shows where this copy keeps its data.
    auto *bottom = new QWidget(this);
    Twips::place(bottom, 120, 6480, 5160, 375);
    auto *bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(0, 0, 0, 0);
    auto *dataLabel = new QLabel(tr("Data directory:"), bottom);
    dataLabel->setTextFormat(Qt::PlainText);
    dataLabel->setFont(boldFont(dataLabel));
    bottomRow->addWidget(dataLabel);
    // The caption shows the path with the platform's separators, while the URL is made from the
    // path as it was given.
    addLink(bottom, bottomRow, QDir::toNativeSeparators(m_dataDir), QUrl::fromLocalFile(m_dataDir));
    bottomRow->addStretch();

    m_cmdOK = new QPushButton(tr("OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // As the default button it also answers the Enter key.
    m_cmdOK->setDefault(true);
    Twips::place(m_cmdOK, 5400, 6480, 975, 375);
    connect(m_cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

QString frmHelp1::readmePath()
{
    return readmePath(QCoreApplication::applicationDirPath());
}

// The first candidate that is a file wins, so a README.md beside the program goes before the
// installed one. The canonical path resolves links and ".." parts, which gives the reader a plain
// path. An empty string means neither was found.
QString frmHelp1::readmePath(const QString &programDir)
{
    const QDir dir(programDir);
    for (const QString &candidate :
        {dir.filePath(QStringLiteral("README.md")), dir.filePath(QStringLiteral(QUILLMERE_INSTALLED_README))}) {
        if (QFileInfo(candidate).isFile())
            return QFileInfo(candidate).canonicalFilePath();
    }
    return {};
}

// The layout must already belong to a widget, as that widget becomes the label's parent. Plain
// text format shows characters such as "<" as they are instead of reading them as markup.
QLabel *frmHelp1::addLabel(QVBoxLayout *layout, const QString &text, bool bold)
{
    auto *label = new QLabel(text, layout->parentWidget());
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (bold)
        label->setFont(boldFont(label));
    layout->addWidget(label);
    return label;
}

// The parent is passed separately because a layout may not be on a widget yet: the search row on
// the About page is filled before it joins the page. The "index" property tells apart links that
// share one object name. The About page is built first, so its links have the lowest numbers and
// the data directory's link the highest.
void frmHelp1::addLink(QWidget *parent, QLayout *layout, const QString &caption, const QUrl &target)
{
    auto *link = new HyperlinkLabel(caption, target, parent);
    link->setObjectName(QStringLiteral("lnkLink"));
    link->setProperty("index", m_links++);
    layout->addWidget(link);
}

QWidget *frmHelp1::createAboutPage()
{
    // Made without a parent; addTab takes the page over.
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);

    QLabel *banner = addLabel(layout, tr("Quillmere %1").arg(QStringLiteral(QUILLMERE_SHORT_VERSION)));
    QFont bannerFont(QStringLiteral("Tahoma"));
    bannerFont.setPointSizeF(15.75);
    bannerFont.setBold(true);
    banner->setFont(bannerFont);

    auto *legal = new QFrame(page);
    // The style sheet selects the frame by this name. QLabel is a QFrame too, so a rule for the
    // bare class would draw the border around each label inside the box as well.
    legal->setObjectName(QStringLiteral("fraLegal"));
    legal->setStyleSheet(
        QStringLiteral("QFrame#fraLegal { border: 1px solid palette(mid); border-radius: 10px; padding: 4px; }"));
    auto *legalLayout = new QVBoxLayout(legal);
    addLabel(legalLayout, helpText(kHelpLegalNotice));
    // There is no project web site: the box points to what this copy has on disk.
    addLabel(legalLayout,
        tr("Version %1. How to run, test and use it from the command line:").arg(QStringLiteral(QUILLMERE_VERSION)));
    const QString readme = readmePath();
    // Without the file there is nothing to open, so a plain label takes the link's place.
    if (readme.isEmpty())
        addLabel(legalLayout, tr("README.md (not found beside this copy of the program)"));
    else
        addLink(legal, legalLayout, QDir::toNativeSeparators(readme), QUrl::fromLocalFile(readme));
    layout->addWidget(legal);

    addLabel(layout, helpText(kHelpAboutUpdates));

    addLabel(layout, tr("Information on the text:"), true);
    addLabel(layout, helpText(kHelpTextInformation));
    addLink(page, layout, kTextSource.toDisplayString(), kTextSource);

    // The row has no parent until addLayout puts it on the page, so its label is given the page
    // directly.
    auto *searchRow = new QHBoxLayout;
    auto *searchLabel = new QLabel(tr("Search powered by Swish-E:"), page);
    searchLabel->setTextFormat(Qt::PlainText);
    searchRow->addWidget(searchLabel);
    addLink(page, searchRow, kSearchEngineSite.toDisplayString(), kSearchEngineSite);
    searchRow->addStretch();
    layout->addLayout(searchRow);

    // Takes up the spare height, which keeps the content together at the top.
    layout->addStretch();
    return page;
}

// The tab number must be a valid index into helpQuestionTabs(), as it is used unchecked. Tab
// titles write an ampersand as "&&", because a tab bar takes a single one as the mark of a
// shortcut key; the accessible name needs it single again.
QWidget *frmHelp1::createQuestionPage(int tab)
{
    // The longer pages scroll rather than cut their last answers off.
    auto *scroll = new QScrollArea;
    // It takes the focus to scroll by keys: a screen reader names it after its tab.
    scroll->setAccessibleName(
        QString(helpText(helpQuestionTabs()[tab].title)).replace(QStringLiteral("&&"), QStringLiteral("&")));
    scroll->setFrameShape(QFrame::NoFrame);
    // The page follows the width of the view, so the labels wrap to fit instead of running off
    // sideways.
    scroll->setWidgetResizable(true);
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    for (const HelpQuestion &pair : helpQuestionTabs()[tab].questions) {
        addLabel(layout, helpText(pair.question), true)->setObjectName(QStringLiteral("lblQuestion"));
        addLabel(layout, helpText(pair.answer))->setObjectName(QStringLiteral("lblAnswer"));
        layout->addSpacing(Twips::toPixelsY(page, 120));
    }
    layout->addStretch();
    // The scroll area becomes the page's owner. The page must have its layout by now, or it would
    // not be sized to its content.
    scroll->setWidget(page);
    return scroll;
}
