#pragma once

#include <QString>
#include <QWidget>

// What a screen reader announces for a control and what its tool tip says.
// Both are the program's own short texts, never what the reader typed.
inline void describe(QWidget *control, const QString &accessibleName, const QString &toolTip)
{
    control->setAccessibleName(accessibleName);
    control->setToolTip(toolTip);
}
