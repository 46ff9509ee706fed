#pragma once

#include <QObject>

class ChapterView;
class QWidget;
class ReadingPlace;
class frmGoTo;
struct Options;

// The dialog for a typed passage, made when first opened, as a child of the
// reading window. The passage chosen is shown; the one already selected is
// brought back into view.
class GoToOnFirstUse : public QObject
{
    Q_OBJECT

public:
    GoToOnFirstUse(ReadingPlace &place, ChapterView *view, const Options &options, QWidget *window);

    void open();

private:
    void show(int book, int chapter, int verse);

    ReadingPlace &m_place;
    ChapterView *m_view;
    const Options &m_options;
    QWidget *m_window;
    frmGoTo *m_dialog = nullptr;
};
