/*
 * Applies one point size to both panes, whether the step comes from an action or from Ctrl+wheel.
 * Each route ends in apply(), which notes the top verse, writes the size through the m_fontSize
 * reference, sets both fonts under a PaneSync hold and then brings the verse back. The reset size
 * is a separate copy, so zooming leaves it alone.
 */
#include "reader/PaneZoom.h"

#include "options/OptionControls.h"
#include "reader/PaneSync.h"
#include "reader/PaneVerses.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int kWheelStep = 120; // one notch of a common mouse wheel

// The sizes the options dialog offers.
constexpr int kSmallest = static_cast<int>(OptionValues::kMinFontSize);
constexpr int kLargest = static_cast<int>(OptionValues::kMaxFontSize);

QAction *windowAction(QWidget *window, const QString &name, const QString &text, const QList<QKeySequence> &keys)
{
    auto *action = new QAction(text, window);
    action->setObjectName(name);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    return action;
}

} // namespace

PaneZoom::PaneZoom(PaneSync &sync, int &fontSize, QWidget *window)
    : QObject(window)
    , m_sync(sync)
    , m_fontSize(fontSize)
    , m_storedSize(fontSize)
{
    // Ctrl+= is Ctrl+plus without Shift on keyboards that put + above =.
    m_zoomIn = windowAction(window, QStringLiteral("actZoomIn"), tr("Zoom in"),
        {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    m_zoomOut
        = windowAction(window, QStringLiteral("actZoomOut"), tr("Zoom out"), {QKeySequence(QKeySequence::ZoomOut)});
    m_zoomReset
        = windowAction(window, QStringLiteral("actZoomReset"), tr("Normal size"), {QKeySequence(Qt::CTRL | Qt::Key_0)});
    connect(m_zoomIn, &QAction::triggered, this, [this] { zoomBy(1); });
    connect(m_zoomOut, &QAction::triggered, this, [this] { zoomBy(-1); });
    connect(m_zoomReset, &QAction::triggered, this, &PaneZoom::reset);

    // The panes would each zoom on their own on Ctrl+wheel.
    m_sync.latin().pane()->viewport()->installEventFilter(this);
    m_sync.english().pane()->viewport()->installEventFilter(this);
}

void PaneZoom::zoomBy(int steps)
{
    // At kLargest a step of 1 clamps back to kLargest, and apply() then finds nothing to do.
    apply(std::clamp(m_fontSize + steps, kSmallest, kLargest));
}

void PaneZoom::reset()
{
    apply(std::clamp(m_storedSize, kSmallest, kLargest));
}

void PaneZoom::apply(int size)
{
    QPlainTextEdit *panes[] = {m_sync.latin().pane(), m_sync.english().pane()};
    // Comparing the number alone is not enough: the option may already hold this size while a
    // pane's font still differs.
    if (size == m_fontSize && panes[0]->font().pointSize() == size && panes[1]->font().pointSize() == size)
        return;
    // Has to be read before the fonts change, since rewrapping moves other verses to the top.
    const int verse = m_sync.topVerse();
    m_fontSize = size;
    {
        const PaneSync::Hold hold(m_sync);
        for (QPlainTextEdit *pane : panes) {
            QFont font = pane->font();
            font.setPointSize(size);
            pane->setFont(font);
        }
    }
    if (verse > 0)
        m_sync.bringBothToTop(verse);
}

bool PaneZoom::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            m_wheelDelta += wheel->angleDelta().y();
            // Parts of a notch add up: three deltas of 50 make 150, one step with 30 kept.
            // Division truncates toward zero, so -150 gives -1 and keeps -30.
            const int steps = m_wheelDelta / kWheelStep;
            m_wheelDelta %= kWheelStep;
            if (steps != 0)
                zoomBy(steps);
            // Consumed even when no full step was reached, or the pane would act on the event
            // itself.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
