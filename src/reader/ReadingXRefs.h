#pragma once

#include "xref/XRefController.h"

#include <QObject>

#include <memory>

class ChapterView;
class QWidget;
class ReadingPlace;
class frmXRef;

// The cross references of the chapter being read: the cross-reference
// window, which XRefController keeps in step with the chapter, and the marks
// after the verse numbers. Following a row or a mark shows its passage.
class ReadingXRefs : public QObject
{
    Q_OBJECT

public:
    // `window`, the reading window, owns the cross-reference window; its
    // messages are shown over it.
    ReadingXRefs(ReadingPlace &place, ChapterView *view, XRefController::ReportUnreadable reportUnreadable,
        XRefController::ShowAgain showAgain, QWidget *window);
    ~ReadingXRefs() override;

    frmXRef *window() const { return m_window; }
    XRefController &controller() const { return *m_controller; }

private:
    frmXRef *m_window;
    std::unique_ptr<XRefController> m_controller;
};
