#pragma once

#include "reader/MainLayout.h"
#include "search/SearchLanguage.h"

#include <QObject>

#include <functional>

class AlignedView;
class clsChapter;
class QPlainTextEdit;
class QWidget;
class ReadingPanes;
struct LatinStyle;
struct Options;

// The chapter being read on screen: in the Latin and English panes, or its
// verses side by side in one view, as the options say. Going from one to the
// other keeps the verse at the top and what the learner has revealed.
class ChapterView : public QObject
{
    Q_OBJECT

public:
    // fontSize is the FontSize option the zoom changes; the zoom's shortcuts
    // go to the window.
    ChapterView(QWidget *client, int &fontSize, QWidget *window);

    QPlainTextEdit *latin() const { return m_latin; }
    QPlainTextEdit *english() const { return m_english; }
    AlignedView *aligned() const { return m_aligned; }
    ReadingPanes &panes() const { return *m_panes; }

    // The font, the colours, the learner's mode and the layout; `display`
    // shows the passage again in them while the panes keep their place.
    void applyOptions(const Options &options, const std::function<void()> &display);

    // The chapter's text with the verse marked; `bringToTop` scrolls the
    // verse to the top.
    void showChapter(
        int book, int chapter, const clsChapter &text, const LatinStyle &style, int verse, bool bringToTop);

    // The found words of a search in the text of their language.
    void markFound(const QString &marks, SearchLanguage language);

    void setHideEnglish(bool hide);
    void revealAll();

    // The panes where the layout puts them, the side-by-side view over both.
    void place(const MainLayout::Rect &latin, const MainLayout::Rect &english);

private:
    void applyLook(const Options &options);

    QPlainTextEdit *m_latin;
    QPlainTextEdit *m_english;
    ReadingPanes *m_panes;
    AlignedView *m_aligned;
    bool m_alignedShown = false;
};
