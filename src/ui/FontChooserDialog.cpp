/*
 * Builds a dialog with a font list, an editable size box and a sample line. A change in either box
 * runs update(), which asks size() for a value, enables or disables OK and restyles the sample.
 * The caller reads chosen() after the dialog was accepted, when size() has a value.
 */
#include "ui/FontChooserDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FontChooserDialog::FontChooserDialog(
    QWidget *parent, const QString &title, const FontChooser::Font &preset, const FontChooser::SizeRange &sizes)
    : QDialog(parent)
    , m_sizes(sizes)
    , m_cmbFont(new QFontComboBox(this))
    , m_cmbSize(new QComboBox(this))
    , m_lblSample(new QLabel(tr("AaBbYyZz \u00c6\u00e6 \u0152\u0153"), this))
{
    setObjectName(QStringLiteral("cdlgFont"));
    setWindowTitle(title);

    m_cmbFont->setObjectName(QStringLiteral("cmbFont"));
    m_cmbFont->setWritingSystem(QFontDatabase::Latin);
    m_cmbFont->setFontFilters(QFontComboBox::ScalableFonts);
    m_cmbFont->setEditable(false);
    if (!preset.family.isEmpty())
        m_cmbFont->setCurrentFont(QFont(preset.family));

    m_cmbSize->setObjectName(QStringLiteral("cmbSize"));
    m_cmbSize->setEditable(true);
    // A typed size stays in the edit field and does not join the list.
    m_cmbSize->setInsertPolicy(QComboBox::NoInsert);
    for (int size : QFontDatabase::standardSizes()) {
        // A range of 8 to 12 keeps the standard size 12 and drops 14.
        if (size >= sizes.minimum && size <= sizes.maximum)
            m_cmbSize->addItem(QString::number(size));
    }
    // Set after the items, since adding the first one to an empty box selects it. A preset size of
    // 0 leaves the field empty, so OK starts disabled.
    m_cmbSize->setEditText(preset.pointSize > 0 ? QString::number(preset.pointSize) : QString());

    m_lblSample->setObjectName(QStringLiteral("lblSample"));
    m_lblSample->setTextFormat(Qt::PlainText);
    m_lblSample->setAlignment(Qt::AlignCenter);
    m_lblSample->setMinimumHeight(fontMetrics().height() * 3);

    auto *fontLabel = new QLabel(tr("&Font:"), this);
    fontLabel->setBuddy(m_cmbFont);
    auto *sizeLabel = new QLabel(tr("&Size:"), this);
    sizeLabel->setBuddy(m_cmbSize);
    auto *fields = new QFormLayout;
    fields->addRow(fontLabel, m_cmbFont);
    fields->addRow(sizeLabel, m_cmbSize);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    // Tests that a size is present, not that it is nonzero, and checks again at the moment of
    // confirming.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (size())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_lblSample);
    layout->addWidget(buttons);

    connect(m_cmbFont, &QFontComboBox::currentFontChanged, this, &FontChooserDialog::update);
    connect(m_cmbSize, &QComboBox::editTextChanged, this, &FontChooserDialog::update);
    // The presets were set before the signals were connected, so this call brings OK and the
    // sample into their first state. It needs m_ok to be set.
    update();
}

std::optional<double> FontChooserDialog::size() const
{
    bool ok = false;
    // The size is shown and stored with a point, whatever the desktop's locale.
    const double value = QLocale::c().toDouble(m_cmbSize->currentText().trimmed(), &ok);
    // Both ends of the range are accepted; empty text fails the conversion.
    if (!ok || value < m_sizes.minimum || value > m_sizes.maximum)
        return std::nullopt;
    return value;
}

FontChooser::Font FontChooserDialog::chosen() const
{
    return {m_cmbFont->currentFont().family(), size().value_or(0)};
}

// Hides QWidget::update(), so this name on the dialog does not request a repaint.
void FontChooserDialog::update()
{
    const std::optional<double> points = size();
    m_ok->setEnabled(points.has_value());
    QFont sample = m_cmbFont->currentFont();
    // Without a valid size the sample keeps the size the font came with.
    if (points)
        sample.setPointSizeF(*points);
    m_lblSample->setFont(sample);
}
