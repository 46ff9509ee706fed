/*
 * Builds the page's theme list and side-by-side check box and passes their values in and out
 * through plain getters and setters. The page stores nothing itself: what the widgets show is the
 * value, and the touched signal tells a listener that the user changed it.
 */
#include "options/LayoutPage.h"

#include "settings/Themes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

#include <algorithm>

LayoutPage::LayoutPage(QWidget *parent)
    : QWidget(parent)
    , m_cmbTheme(new QComboBox(this))
    , m_chkAligned(new QCheckBox(tr("&Verses side by side"), this))
{
    m_chkAligned->setObjectName(QStringLiteral("chkAligned"));
    m_chkAligned->setToolTip(tr("One view in which each verse's Latin and English start on the same line"));
    // clicked comes from the user only, not from setChecked, so filling the page through
    // setAligned does not count as a change.
    connect(m_chkAligned, &QCheckBox::clicked, this, &LayoutPage::touched);
    m_cmbTheme->setObjectName(QStringLiteral("cmbTheme"));
    // The names are the stored values too, so they are kept as they are.
    m_cmbTheme->addItems(Themes::names());
    auto *label = new QLabel(tr("&Colours"), this);
    label->setBuddy(m_cmbTheme);
    m_cmbTheme->setAccessibleName(tr("Colours"));
    m_cmbTheme->setToolTip(tr("The colours of the reading panes: the desktop's own, dark text on a warm light page, or "
                              "light text on a dark page"));
    // activated likewise stays silent when setTheme selects an entry from code.
    connect(m_cmbTheme, &QComboBox::activated, this, &LayoutPage::touched);

    auto *form = new QFormLayout(this);
    form->addRow(label, m_cmbTheme);
    form->addRow(m_chkAligned);
}

QString LayoutPage::theme() const
{
    return m_cmbTheme->currentText();
}

bool LayoutPage::aligned() const
{
    return m_chkAligned->isChecked();
}

void LayoutPage::setAligned(bool aligned)
{
    m_chkAligned->setChecked(aligned);
}

void LayoutPage::setTheme(const QString &theme)
{
    // indexOf gives -1 for an unknown name, which would leave the box with no selection and
    // theme() with empty text; max raises it to 0.
    m_cmbTheme->setCurrentIndex(std::max(static_cast<int>(Themes::names().indexOf(theme)), 0));
}
