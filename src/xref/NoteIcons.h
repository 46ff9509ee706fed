#pragma once

#include <QPixmap>

class SmartNetButton;
class QWidget;

// The two note icons of the reading window, smtNotes(0) for a chapter
// without a note and smtNotes(1) for an annotated one: the same pinned note
// on their own colours, both hidden until a passage is shown.
namespace NoteIcons {

SmartNetButton *create(int index, QWidget *parent);

// A note sheet with a pin through it, `side` pixels square at the given
// device pixel ratio.
QPixmap pinnedNote(int side, qreal devicePixelRatio = 1.0);

} // namespace NoteIcons
