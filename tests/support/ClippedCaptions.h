#pragma once

// For GUI tests only (needs QtWidgets): the captions of a window that do not
// fit the room their control gives them, so a designed layout drawn in
// another font shows up as clipped captions.

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>

namespace captions {

inline int textWidth(const QWidget *widget, const QString &text, bool mnemonic)
{
    return widget->fontMetrics().size(mnemonic ? Qt::TextShowMnemonic : 0, text).width();
}

// Width the style leaves for the caption, and the caption's own width.
struct Fit
{
    QString caption;
    int room = 0;
    int needed = 0;
};

inline bool buttonFit(QAbstractButton *button, Fit *fit)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents;
    if (qobject_cast<QPushButton *>(button))
        contents = QStyle::SE_PushButtonContents;
    else if (qobject_cast<QRadioButton *>(button))
        contents = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<QCheckBox *>(button))
        contents = QStyle::SE_CheckBoxContents;
    else
        return false;
    *fit = {button->text(), button->style()->subElementRect(contents, &option, button).width(),
        textWidth(button, button->text(), true)};
    return true;
}

inline bool labelFit(QLabel *label, Fit *fit)
{
    if (label->wordWrap() || label->textFormat() == Qt::RichText || label->text().isEmpty())
        return false;
    const int room = label->contentsRect().width() - 2 * label->margin() - std::max(label->indent(), 0);
    *fit = {label->text(), room, textWidth(label, label->text(), label->buddy() != nullptr)};
    return true;
}

inline bool groupBoxFit(QGroupBox *box, Fit *fit)
{
    if (box->title().isEmpty())
        return false;
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // The style sizes the label to its text; it is clipped where it passes the frame.
    *fit = {box->title(), box->width() - label.left(), label.width()};
    return true;
}

// "objectName: caption (needs N px, has M)" for every visible caption that
// does not fit.
inline QStringList clippedCaptions(QWidget *window)
{
    QStringList clipped;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (!widget->isVisibleTo(window))
            continue;
        Fit fit;
        bool known = false;
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            known = buttonFit(button, &fit);
        else if (auto *label = qobject_cast<QLabel *>(widget))
            known = labelFit(label, &fit);
        else if (auto *box = qobject_cast<QGroupBox *>(widget))
            known = groupBoxFit(box, &fit);
        if (known && fit.needed > fit.room) {
            clipped << QStringLiteral("%1: %2 (needs %3 px, has %4)")
                           .arg(widget->objectName(), fit.caption)
                           .arg(fit.needed)
                           .arg(fit.room);
        }
    }
    return clipped;
}

} // namespace captions
