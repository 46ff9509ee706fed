#pragma once

#include <QWidget>

class QComboBox;

// The options' Layout page: the colours of the reading panes.
class LayoutPage : public QWidget
{
    Q_OBJECT

public:
    explicit LayoutPage(QWidget *parent = nullptr);

    QString theme() const;
    // A name of no theme selects the first, "Desktop".
    void setTheme(const QString &theme);

Q_SIGNALS:
    void touched();

private:
    QComboBox *m_cmbTheme;
};
