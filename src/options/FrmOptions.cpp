/*
 * Builds the options dialog and moves values between its controls and the owner's options.
 * showModal fills the controls from the options; from then on edits live only in the widgets, and
 * they reach the owner when OK or Apply collects them with controls(), writes them to the options
 * and calls UpdateOpts. Cancel simply closes, and the next showModal overwrites what was left in
 * the widgets. The Apply button doubles as the "something was touched" flag. An owner must be set
 * before showing, since without one showModal and the commands that act on the owner do nothing.
 */
#include "options/FrmOptions.h"

#include "options/LayoutPage.h"
#include "ui/DesignFont.h"
#include "ui/Dialogs.h"
#include "ui/FontChooser.h"
#include "ui/ScreenPlacement.h"
#include "ui/Twips.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The designed frame of a fixed dialog: borders across, borders and title
// bar down, so the client area is the designed outer size less these.
constexpr double kFrameWidth = 90;
// In twips, 1440 to the inch: at 96 dots per inch 15 twips make a pixel, so 480 is 32 pixels and
// the 90 above is 6.
constexpr double kFrameHeight = 480;

// Margins inside the dialog, its pages and frames: narrow, so the long
// captions fit the fixed width also in fonts wider than the designed one.
constexpr double kMargin = 90;

// Indent of the boxes that belong to the option button above them.
constexpr double kIndent = 240;

// Follows the order of the addTab calls in createControls: Formatting is 0, Latin style 1. Moving
// a page means changing this number too.
constexpr int kLatinStyleTab = 1;

QPushButton *newButton(const char *name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QRadioButton *newOption(const char *name, const QString &caption, QWidget *parent)
{
    auto *option = new QRadioButton(caption, parent);
    option->setObjectName(QLatin1String(name));
    return option;
}

// The layout is returned without a parent and the caller nests it in another layout. Being nested
// is what saves its indent from narrowMargins.
QVBoxLayout *indented(QWidget *reference)
{
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(Twips::toPixelsX(reference, kIndent), 0, 0, 0);
    return layout;
}

} // namespace

frmOptions::frmOptions(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(tr("Options"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint);
    setModal(true);
    setFont(DesignFont::font(8.25));
    setFixedSize(
        Twips::toPixelsX(this, kOuterWidth - kFrameWidth), Twips::toPixelsY(this, kOuterHeight - kFrameHeight));
    // The controls must exist before the next two lines: narrowMargins searches the finished child
    // tree, and the tab to select has to have been added.
    createControls();
    narrowMargins();
    m_tabOpts->setCurrentIndex(kLatinStyleTab);
    // QDialog emits finished for OK, for Cancel and for the title bar's close button alike, so
    // dialogLeft runs however the dialog is left.
    connect(this, &QDialog::finished, this, &frmOptions::dialogLeft);
    centreOnScreen();
}

void frmOptions::setOwner(OptionsOwner *owner)
{
    // Only a pointer is kept, so the owner has to outlive its use here. It must not be null,
    // because its window is asked for straight away.
    m_owner = owner;
    // Owned as a window, not as a child: whoever made the dialog destroys it.
    ScreenPlacement::standOver(this, owner->ownerWindow());
}

void frmOptions::centreOnScreen()
{
    // Uses the work area without the task bar, and the outer size because move() places the frame,
    // not the client area. With a work area 1920 wide starting at 0 and an outer width of 600, the
    // left edge lands at (1920 - 600) / 2 = 660.
    const QRect available = screen()->availableGeometry();
    const QSize outer(Twips::toPixelsX(this, kOuterWidth), Twips::toPixelsY(this, kOuterHeight));
    move(available.left() + (available.width() - outer.width()) / 2,
        available.top() + (available.height() - outer.height()) / 2);
}

// ---- controls -----------------------------------------------------------------

void frmOptions::createControls()
{
    m_tabOpts = new QTabWidget(this);
    m_tabOpts->setObjectName(QStringLiteral("tabOpts"));
    m_tabOpts->setAccessibleName(tr("Option pages"));
    m_tabOpts->addTab(createFormattingPage(), tr("Formatting"));
    m_tabOpts->addTab(createLatinStylePage(), tr("Latin style"));
    m_tabOpts->addTab(createMiscellaneousPage(), tr("Miscellaneous"));
    m_layoutPage = new LayoutPage;
    connect(m_layoutPage, &LayoutPage::touched, this, &frmOptions::touched);
    m_tabOpts->addTab(m_layoutPage, tr("Layout"));

    QPushButton *cmdOK = newButton("cmdOK", tr("OK"), this);
    cmdOK->setDefault(true);
    QPushButton *cmdCancel = newButton("cmdCancel", tr("Cancel"), this);
    m_cmdApply = newButton("cmdApply", tr("Apply"), this);
    connect(cmdOK, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cmdApply, &QPushButton::clicked, this, &frmOptions::cmdApply_Click);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(m_cmdApply);

    auto *layout = new QVBoxLayout(this);
    // Keeps the layout from imposing size limits of its own on the dialog, whose size is fixed in
    // the constructor.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(m_tabOpts);
    layout->addLayout(buttons);
}

void frmOptions::narrowMargins()
{
    const int margin = Twips::toPixelsX(this, kMargin);
    // The search is recursive, so it also reaches the layouts of the pages and of the frames
    // inside them.
    const QList<QLayout *> layouts = findChildren<QLayout *>();
    for (QLayout *layout : layouts) {
        // Only a widget's own layout; nested ones keep their indents.
        if (qobject_cast<QWidget *>(layout->parent()))
            layout->setContentsMargins(margin, margin, margin, margin);
    }
}

// The frames made here share one object name and are told apart by their "index" property, 0 to 5
// across the pages. They are created without a parent and get one when a page's layout takes them
// in.
QGroupBox *frmOptions::newFrame(int index, const QString &caption)
{
    auto *frame = new QGroupBox(caption);
    frame->setObjectName(QStringLiteral("fraBlah"));
    frame->setProperty("index", index);
    return frame;
}

QCheckBox *frmOptions::newCheckBox(const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption);
    box->setObjectName(QLatin1String(name));
    // Uses clicked, not toggled: setChecked from code does not emit clicked, so filling the dialog
    // does not count as an edit and leaves Apply alone.
    connect(box, &QCheckBox::clicked, this, &frmOptions::touched);
    return box;
}

QWidget *frmOptions::createFormattingPage()
{
    auto *page = new QWidget;

    QGroupBox *font = newFrame(0, tr("Font"));
    // This label and the font name label are also the storage for the chosen font: controls()
    // reads their text back. That is why the unit has a label of its own, and why plain text is
    // forced, so that a name is never taken for markup.
    m_lblFontSize = new QLabel(font);
    m_lblFontSize->setObjectName(QStringLiteral("lblFontSize"));
    m_lblFontSize->setTextFormat(Qt::PlainText);
    m_lblFontSize->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblFontSize->setMinimumWidth(Twips::toPixelsX(this, 375));
    auto *lblBlah = new QLabel(tr("pt"), font);
    lblBlah->setObjectName(QStringLiteral("lblBlah"));
    m_lblFontName = new QLabel(font);
    m_lblFontName->setObjectName(QStringLiteral("lblFontName"));
    m_lblFontName->setTextFormat(Qt::PlainText);
    QPushButton *cmdChangeFont = newButton("cmdChangeFont", tr("C&hange..."), font);
    connect(cmdChangeFont, &QPushButton::clicked, this, &frmOptions::cmdChangeFont_Click);
    auto *fontRow = new QHBoxLayout(font);
    fontRow->addWidget(m_lblFontSize);
    fontRow->addWidget(lblBlah);
    fontRow->addWidget(m_lblFontName, 1);
    fontRow->addWidget(cmdChangeFont);

    QGroupBox *paragraphs = newFrame(1, tr("Paragraphs"));
    // The two buttons share the frame as parent, which is enough for Qt to make them exclude each
    // other without a button group.
    m_optVerseNew = newOption("optVerseNew", tr("Display each verse on a &new line"), paragraphs);
    m_optVerseCts
        = newOption("optVerseCts", tr("Display verses as &continuous text broken into paragraphs"), paragraphs);
    m_chkPoetry = newCheckBox("chkPoetry", tr("Break lines of &poetry"));
    connect(m_optVerseNew, &QRadioButton::clicked, this, &frmOptions::optVerse_Click);
    connect(m_optVerseCts, &QRadioButton::clicked, this, &frmOptions::optVerse_Click);
    auto *poetry = indented(this);
    poetry->addWidget(m_chkPoetry);
    auto *paragraphRows = new QVBoxLayout(paragraphs);
    paragraphRows->addWidget(m_optVerseNew);
    paragraphRows->addWidget(m_optVerseCts);
    paragraphRows->addLayout(poetry);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(font);
    layout->addWidget(paragraphs);
    layout->addStretch();
    return page;
}

QWidget *frmOptions::createLatinStylePage()
{
    auto *page = new QWidget;
    QGroupBox *style = newFrame(2, tr("Latin style"));
    // The buttons get the LatinStyles constants as ids, so the checked id is the style value
    // itself and no translation table is needed.
    m_styles = new QButtonGroup(this);
    m_styles->addButton(
        newOption("optMiss", tr("Similar to &Missals and Breviaries up to the mid 20th century"), style),
        LatinStyles::kMissals);
    m_styles->addButton(
        newOption("optVulg", tr("Similar to most &printed Vulgates"), style), LatinStyles::kPrintedVulgates);
    m_styles->addButton(
        newOption("optClass", tr("Similar to modern scholarly &classical texts"), style), LatinStyles::kClassical);
    m_styles->addButton(newOption("optRules", tr("According to the following &rules:"), style), LatinStyles::kOwnRules);
    connect(m_styles, &QButtonGroup::idClicked, this, &frmOptions::optStyle_Click);

    m_chkIJ = newCheckBox("chkIJ", tr("Differentiate between &i and j"));
    m_chkUV = newCheckBox("chkUV", tr("Differentiate between &u and v"));
    m_chkAE = newCheckBox("chkAE", tr("Differentiate between \u00e6 and &a\u00eb, and \u0153 and o\u00eb"));
    m_chkSpell = newCheckBox("chkSpell", tr("Use medi\u00e6val &spellings"));
    // Never shown: spellings change nothing in the text, so only the presets
    // set them.
    m_chkSpell->setVisible(false);

    auto *boxes = indented(this);
    for (QCheckBox *box : {m_chkIJ, m_chkUV, m_chkAE, m_chkSpell})
        boxes->addWidget(box);
    auto *rows = new QVBoxLayout(style);
    // The group returns its buttons in the order they were added, which thus becomes the order on
    // the page.
    for (QAbstractButton *option : m_styles->buttons())
        rows->addWidget(option);
    rows->addLayout(boxes);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(style);
    layout->addStretch();
    return page;
}

QWidget *frmOptions::createMiscellaneousPage()
{
    auto *page = new QWidget;

    QGroupBox *history = newFrame(3, tr("History"));
    m_chkSaveHist = newCheckBox("chkSaveHist", tr("Save &History list when quitting the program"));
    QPushButton *cmdClearHist = newButton("cmdClearHist", tr("Clear History &Now"), history);
    connect(cmdClearHist, &QPushButton::clicked, this, &frmOptions::cmdClearHist_Click);
    m_chkSaveLoc = newCheckBox("chkSaveLoc", tr("Save current &location when quitting the program"));
    auto *historyRows = new QVBoxLayout(history);
    historyRows->addWidget(m_chkSaveHist);
    historyRows->addWidget(cmdClearHist, 0, Qt::AlignLeft);
    historyRows->addWidget(m_chkSaveLoc);

    QGroupBox *tools = newFrame(4, tr("Bookmarks and cross references"));
    m_chkShowBM = newCheckBox("chkShowBM", tr("Show &bookmarks"));
    m_chkShowXRef = newCheckBox("chkShowXRef", tr("Show &cross references"));
    QPushButton *cmdDelXRef = newButton("cmdDelXRef", tr("&Delete all cross references"), tools);
    connect(cmdDelXRef, &QPushButton::clicked, this, &frmOptions::cmdDelXRef_Click);
    auto *toolsGrid = new QGridLayout(tools);
    toolsGrid->addWidget(m_chkShowBM, 0, 0);
    toolsGrid->addWidget(m_chkShowXRef, 0, 1);
    toolsGrid->addWidget(cmdDelXRef, 1, 1, Qt::AlignLeft);

    QGroupBox *psalms = newFrame(5, tr("Psalms"));
    auto *lblPsalms = new QLabel(tr("Psalm numbers I type are:"), psalms);
    lblPsalms->setObjectName(QStringLiteral("lblPsalms"));
    m_optPsalmsVulgate = newOption("optPsalmsVulgate", tr("&Vulgate"), psalms);
    m_optPsalmsHebrew = newOption("optPsalmsHebrew", tr("H&ebrew (modern Bibles)"), psalms);
    // Both buttons only need to enable Apply; no other control depends on the choice.
    for (QRadioButton *option : {m_optPsalmsVulgate, m_optPsalmsHebrew})
        connect(option, &QRadioButton::clicked, this, &frmOptions::touched);
    auto *psalmsRow = new QHBoxLayout(psalms);
    psalmsRow->addWidget(lblPsalms);
    psalmsRow->addWidget(m_optPsalmsVulgate);
    psalmsRow->addWidget(m_optPsalmsHebrew);
    psalmsRow->addStretch();
    auto *copies = new QGroupBox(tr("Copies and exports"));
    copies->setObjectName(QStringLiteral("fraCopies"));
    m_cmbCiteAs = new QComboBox(copies);
    m_cmbCiteAs->setObjectName(QStringLiteral("cmbCiteAs"));
    m_cmbCiteAs->setAccessibleName(tr("Cite passages as"));
    m_cmbCiteAs->setToolTip(tr("How copied, printed and exported verses name their book"));
    // Each item carries its CiteAs value as data. Reading and setting go by that value and not by
    // position, so the items can be reordered or reworded freely.
    m_cmbCiteAs->addItem(tr("Jo 3:16 (the catalogue's abbreviation)"), int(CiteAs::Abbreviation));
    m_cmbCiteAs->addItem(tr("John 3:16 (the Douay-Rheims name)"), int(CiteAs::Douay));
    m_cmbCiteAs->addItem(tr("Joannes 3:16 (the Latin name)"), int(CiteAs::Latin));
    // activated is emitted only when the user picks an item, so setCurrentIndex in setControls
    // does not enable Apply.
    connect(m_cmbCiteAs, &QComboBox::activated, this, &frmOptions::touched);
    auto *citeLabel = new QLabel(tr("Ci&te passages as:"), copies);
    citeLabel->setObjectName(QStringLiteral("lblCiteAs"));
    // Makes the label's mnemonic, Alt+T, move the focus to the box.
    citeLabel->setBuddy(m_cmbCiteAs);
    auto *copiesRow = new QHBoxLayout(copies);
    copiesRow->addWidget(citeLabel);
    copiesRow->addWidget(m_cmbCiteAs, 1);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(history);
    layout->addWidget(tools);
    layout->addWidget(psalms);
    layout->addWidget(copies);
    layout->addStretch();
    return page;
}

// ---- controls and options ---------------------------------------------------------

OptionControls frmOptions::controls() const
{
    OptionControls c;
    c.fontName = m_lblFontName->text();
    c.fontSize = m_lblFontSize->text();
    c.verseCts = m_optVerseCts->isChecked();
    c.poetry = m_chkPoetry->isChecked();
    // checkedId() is -1 when no style button is checked; that becomes 0.
    c.style = std::max(m_styles->checkedId(), 0);
    c.distinctions = {m_chkIJ->isChecked(), m_chkUV->isChecked(), m_chkAE->isChecked(), m_chkSpell->isChecked()};
    c.saveHistory = m_chkSaveHist->isChecked();
    c.saveLoc = m_chkSaveLoc->isChecked();
    c.showBM = m_chkShowBM->isChecked();
    c.showXRef = m_chkShowXRef->isChecked();
    c.hebrewPsalms = m_optPsalmsHebrew->isChecked();
    c.citeAs = static_cast<CiteAs>(m_cmbCiteAs->currentData().toInt());
    c.theme = m_layoutPage->theme();
    c.aligned = m_layoutPage->aligned();
    return c;
}

// The counterpart of controls(): a field added to one needs its line in the other, or it is lost
// between opening and applying. The enabled states come last because they are worked out from the
// values just set.
void frmOptions::setControls(const OptionControls &c)
{
    m_lblFontName->setText(c.fontName);
    m_lblFontSize->setText(c.fontSize);
    // Both buttons have to be set, because Qt refuses to uncheck the checked button of an
    // exclusive pair. Going from continuous text to new lines, this call does nothing and the next
    // one moves the mark.
    m_optVerseCts->setChecked(c.verseCts);
    m_optVerseNew->setChecked(!c.verseCts);
    m_chkPoetry->setChecked(c.poetry);
    setStyleButton(c.style);
    setDistinctions(c.distinctions);
    m_chkSaveHist->setChecked(c.saveHistory);
    m_chkSaveLoc->setChecked(c.saveLoc);
    m_chkShowBM->setChecked(c.showBM);
    m_chkShowXRef->setChecked(c.showXRef);
    m_optPsalmsHebrew->setChecked(c.hebrewPsalms);
    m_optPsalmsVulgate->setChecked(!c.hebrewPsalms);
    // findData gives -1 for a value that no item carries, which leaves the box without a
    // selection. controls() would then read an empty variant, which converts to 0.
    m_cmbCiteAs->setCurrentIndex(m_cmbCiteAs->findData(int(c.citeAs)));
    m_layoutPage->setTheme(c.theme);
    m_layoutPage->setAligned(c.aligned);
    updateEnabledStates();
}

void frmOptions::setDistinctions(const LatinDistinctions &d)
{
    m_chkIJ->setChecked(d.IJ);
    m_chkUV->setChecked(d.UV);
    m_chkAE->setChecked(d.AE);
    m_chkSpell->setChecked(d.Spelling);
}

void frmOptions::setStyleButton(int style)
{
    if (QAbstractButton *button = m_styles->button(style)) {
        button->setChecked(true);
        return;
    }
    // A style that names no button selects none; an exclusive group would
    // keep the old one checked.
    m_styles->setExclusive(false);
    // Works only while the group is not exclusive. Afterwards checkedId() is -1, which controls()
    // reports as style 0.
    for (QAbstractButton *button : m_styles->buttons())
        button->setChecked(false);
    m_styles->setExclusive(true);
}

// Depends on the current controls alone, so it can be called after any change and as often as
// needed. The rules themselves belong to OptionControls. Disabling a box keeps its tick, so the
// value returns unchanged when the box is enabled again.
void frmOptions::updateEnabledStates()
{
    const OptionControls c = controls();
    m_chkPoetry->setEnabled(c.poetryEnabled());
    for (QCheckBox *box : {m_chkIJ, m_chkUV, m_chkAE, m_chkSpell})
        box->setEnabled(c.distinctionsEnabled());
}

// ---- opening and leaving ----------------------------------------------------------

void frmOptions::showModal()
{
    if (!m_owner)
        return;
    // Refilled at every opening, so edits abandoned with Cancel do not come back.
    setControls(OptionValues::fill(m_owner->options()));
    m_cmdApply->setEnabled(false);
    // The dialog is modal but show() returns at once, so a caller cannot expect the choice to be
    // made when showModal returns. The outcome arrives through the button handlers and dialogLeft.
    show();
    activateWindow();
}

void frmOptions::dialogLeft()
{
    if (m_owner)
        m_owner->showToolWindows();
}

// ---- events -----------------------------------------------------------------------

void frmOptions::touched()
{
    m_cmdApply->setEnabled(true);
}

void frmOptions::optVerse_Click()
{
    touched();
    updateEnabledStates();
}

void frmOptions::optStyle_Click(int style)
{
    touched();
    // A style without a preset leaves the boxes as they are, so the reader can start from the last
    // preset's ticks. Setting the boxes emits no clicked signal and so does not lead back here.
    if (const std::optional<LatinDistinctions> preset = LatinStyles::preset(style))
        setDistinctions(*preset);
    updateEnabledStates();
}

void frmOptions::cmdChangeFont_Click()
{
    touched();
    // The chooser starts from what the labels show, which may be a font picked earlier but not yet
    // applied.
    const FontChooser::Font preset {m_lblFontName->text(), OptionValues::fontSizeValue(m_lblFontSize->text())};
    const std::optional<FontChooser::Font> chosen = FontChooser::choose(
        this, tr("Change Font..."), preset, {OptionValues::kMinFontSize, OptionValues::kMaxFontSize});
    if (!chosen)
        return;
    m_lblFontName->setText(chosen->family);
    // The size is limited again after the chooser returns, so the label holds a value within the
    // permitted range, written in the form that fontSizeValue reads back.
    m_lblFontSize->setText(OptionValues::fontSizeText(OptionValues::limitFontSize(chosen->pointSize)));
}

void frmOptions::cmdClearHist_Click()
{
    if (!m_owner)
        return;
    // Takes effect as soon as the question is answered with yes. It does not wait for Apply, and
    // Cancel does not bring the history back.
    if (Dialogs::askYesNo(this, Dialogs::kTitle, tr("Are you sure you want to clear the history list?"), false))
        m_owner->clearHistory();
}

void frmOptions::cmdDelXRef_Click()
{
    if (!m_owner)
        return;
    // Like clearing the history, this acts on the owner at once and is independent of Apply and
    // Cancel.
    if (Dialogs::askYesNo(this, Dialogs::kTitle, tr("Are you sure you want to delete all cross references?"), false))
        m_owner->DeleteRefs();
}

void frmOptions::cmdApply_Click()
{
    apply();
}

void frmOptions::cmdOK_Click()
{
    // Comes before accept(), which emits finished: by the time dialogLeft has the tool windows
    // shown, the owner already has the new options.
    apply();
    accept();
}

void frmOptions::apply()
{
    if (!m_owner)
        return;
    // The options are written first and UpdateOpts called second, so that the owner refreshes from
    // the new values. Apply is disabled last, as the widgets and the options now agree.
    OptionValues::apply(controls(), m_owner->options());
    m_owner->UpdateOpts();
    m_cmdApply->setEnabled(false);
}
