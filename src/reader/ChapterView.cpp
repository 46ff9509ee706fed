/*
 * Shows one chapter either as a Latin and an English pane or as a single side-by-side view, and
 * keeps both layouts ready to change places. showChapter fills the panes whichever layout is
 * shown, but the side-by-side view only while it is visible. applyOptions therefore sets the look
 * and the layout flag first, then has the caller display the passage again, and last carries the
 * top verse and the revealed verses across. The learner's mode goes to both layouts at once.
 */
#include "reader/ChapterView.h"

#include "reader/AlignedVerses.h"
#include "reader/AlignedView.h"
#include "reader/LongLines.h"
#include "reader/PaneTheme.h"
#include "reader/PaneVerses.h"
#include "reader/PaneZoom.h"
#include "reader/PlaceKeeper.h"
#include "reader/ReadingPanes.h"
#include "settings/Options.h"
#include "store/Book.h"
#include "store/LatinFormatter.h"
#include "ui/Described.h"
#include "ui/Twips.h"

#include <QPlainTextEdit>

namespace {

QPlainTextEdit *newPane(const QString &name, QWidget *parent)
{
    auto *pane = new QPlainTextEdit(parent);
    pane->setObjectName(name);
    pane->setReadOnly(true);
    // With the bar there from the start, a longer text does not narrow the pane and rewrap its
    // lines.
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // setReadOnly replaces the interaction flags, so these have to come after it or selecting by
    // keyboard is lost.
    pane->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return pane;
}

void place(QWidget *widget, const MainLayout::Rect &r)
{
    Twips::place(widget, r.left, r.top, r.width, r.height);
}

} // namespace

ChapterView::ChapterView(QWidget *client, int &fontSize, QWidget *window)
    : QObject(window)
    , m_latin(newPane(QStringLiteral("txtLatin"), client))
    , m_english(newPane(QStringLiteral("txtEnglish"), client))
    , m_panes(new ReadingPanes(m_latin, m_english, fontSize, window))
    , m_aligned(new AlignedView(client))
{
    m_aligned->setObjectName(QStringLiteral("txtAligned"));
    m_aligned->hide();
    // applyLook gives a font to the two panes only; the side-by-side view gets its own through
    // this.
    m_aligned->followFontOf(m_latin);
    connect(m_aligned, &AlignedView::zoomWanted, this, [this](int steps) { m_panes->zoom().zoomBy(steps); });
    describe(m_latin, tr("Latin text"), tr("The chapter in the Latin of the Vulgate"));
    describe(m_english, tr("English text"), tr("The chapter in the English of the Douay translation"));
    describe(m_aligned, tr("Latin and English text"),
        tr("The chapter verse by verse, the Latin of the Vulgate beside the English of the Douay translation"));
}

void ChapterView::applyOptions(const Options &options, const std::function<void()> &display)
{
    // All three are read before applyLook and display change the layout and refill the text.
    const bool wasAligned = m_alignedShown;
    const int alignedTop = wasAligned ? m_aligned->topVerse() : 0;
    const int panesTop = m_panes->sync().topVerse();
    {
        // A new font or layout rewraps the panes; the reader stays where he was.
        const KeptPlace kept(m_panes->sync());
        // Has to run before display: showChapter looks at m_alignedShown, which applyLook sets, to
        // decide whether to fill the side-by-side view.
        applyLook(options);
        display();
    }
    // From one layout to the other, the verse at the top stays at the top,
    // and what the learner has revealed stays revealed.
    if (m_alignedShown && !wasAligned)
        m_aligned->setRevealed(m_panes->revealedVerses(), m_panes->allRevealed());
    else if (wasAligned && !m_alignedShown)
        m_panes->setRevealed(m_aligned->revealedVerses(), m_aligned->allRevealed());
    if (m_alignedShown) {
        // A view that was already shown goes back to its own top verse, a newly shown one to the
        // panes'. 0 means there was no such verse, and nothing is scrolled.
        if (const int top = wasAligned ? alignedTop : panesTop; top > 0)
            m_aligned->bringToTop(top);
    } else if (wasAligned && alignedTop > 0) {
        m_panes->sync().bringBothToTop(alignedTop);
    }
}

void ChapterView::applyLook(const Options &options)
{
    const QFont paneFont(options.FontName, options.FontSize);
    m_latin->setFont(paneFont);
    m_english->setFont(paneFont);
    PaneTheme::apply(m_latin, options.Theme);
    PaneTheme::apply(m_english, options.Theme);
    m_panes->setStoredFontSize(options.FontSize);
    setHideEnglish(options.HideEnglish);
    PaneTheme::apply(m_aligned, options.Theme);
    m_alignedShown = options.Aligned;
    m_latin->setVisible(!m_alignedShown);
    m_english->setVisible(!m_alignedShown);
    m_aligned->setVisible(m_alignedShown);
}

void ChapterView::showChapter(
    int book, int chapter, const clsChapter &text, const LatinStyle &style, int verse, bool bringToTop)
{
    {
        // The hold spans the change of chapter, both texts and the scrolling, and ends with this
        // block, before the verse is marked.
        const ReadingPanes::DisplayHold hold(m_panes->sync());
        m_panes->showChapter(book, chapter);
        m_panes->setTexts(latinPaneText(text.Latin(), style), englishPaneText(text.English()));
        if (bringToTop)
            m_panes->scrollToVerse(verse);
    }
    if (m_alignedShown) {
        m_aligned->setRows(alignVerses(text.Latin(), text.English(), style));
        if (bringToTop)
            m_aligned->bringToTop(verse);
        // Marking drops the found words, so markFound has to be called after showChapter, not
        // before.
        m_aligned->markVerse(verse);
    }
    m_panes->markVerse(verse);
}

void ChapterView::markFound(const QString &marks, SearchLanguage language)
{
    // The side-by-side view is skipped while hidden, since its rows may still be those of an
    // earlier chapter.
    m_panes->markFoundWords(marks, language);
    if (m_alignedShown)
        m_aligned->markFound(marks, language);
}

void ChapterView::setHideEnglish(bool hide)
{
    m_panes->setHideEnglish(hide);
    m_aligned->setHideEnglish(hide);
}

void ChapterView::revealAll()
{
    m_panes->revealAll();
    m_aligned->revealAll();
}

// The side-by-side view runs from the Latin's left edge to the English's right edge, gap included:
// with Latin at 100 and English at 600, 400 wide, it is 600 + 400 - 100 = 900 wide.
void ChapterView::place(const MainLayout::Rect &latin, const MainLayout::Rect &english)
{
    ::place(m_latin, latin);
    ::place(m_english, english);
    ::place(m_aligned, {latin.left, latin.top, english.left + english.width - latin.left, latin.height});
}
