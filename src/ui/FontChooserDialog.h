#pragma once

#include "ui/FontChooser.h"

#include <QDialog>

class QComboBox;
class QFontComboBox;
class QLabel;
class QPushButton;

// The font dialog: a scalable font with Latin letters and a size within the
// given range, listed or typed (10.5 is taken as it is). A size outside the
// range cannot be confirmed, so what the reader confirms is what is kept.
class FontChooserDialog : public QDialog
{
    Q_OBJECT

public:
    FontChooserDialog(
        QWidget *parent, const QString &title, const FontChooser::Font &preset, const FontChooser::SizeRange &sizes);

    FontChooser::Font chosen() const;
    // The size typed or chosen, when it is a number within the range.
    std::optional<double> size() const;

private:
    void update();

    FontChooser::SizeRange m_sizes;
    QFontComboBox *m_cmbFont;
    QComboBox *m_cmbSize;
    QLabel *m_lblSample;
    QPushButton *m_ok = nullptr;
};
