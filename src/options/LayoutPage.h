#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;

// The options' Layout page: the colours of the reading panes and whether the
// verses stand side by side in one view.
class LayoutPage : public QWidget
{
    Q_OBJECT

public:
    explicit LayoutPage(QWidget *parent = nullptr);

    QString theme() const;
    // A name of no theme selects the first, "Desktop".
    void setTheme(const QString &theme);
    bool aligned() const;
    void setAligned(bool aligned);

Q_SIGNALS:
    void touched();

private:
    QComboBox *m_cmbTheme;
    QCheckBox *m_chkAligned;
};
