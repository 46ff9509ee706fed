#pragma once

#include "options/OptionControls.h"
#include "options/OptionsOwner.h"

#include <QDialog>

class LayoutPage;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The options dialog: the panes' font, the verse layout, the Latin style and
// its distinctions, history and location saving, and the tool windows, with
// OK, Cancel and Apply. It is created once, when it is first opened, and
// only hidden between uses; nothing reaches the options before Apply or OK.
class frmOptions : public QDialog
{
    Q_OBJECT

public:
    // The designed outer size, in twips.
    static constexpr double kOuterWidth = 6225;
    static constexpr double kOuterHeight = 4920;

    // Centres itself on the screen, as its load does.
    explicit frmOptions(QWidget *parent = nullptr);

    // The window whose options the dialog edits. It becomes the dialog's
    // owner, so the dialog stays above it.
    void setOwner(OptionsOwner *owner);

    // The opening: fills the controls from the options, disables Apply and
    // shows the dialog modally with the tab that was in front when it was
    // last hidden. However it is left, the tool windows then follow the
    // options.
    void showModal();

private:
    void createControls();
    QWidget *createFormattingPage();
    QWidget *createLatinStylePage();
    QWidget *createMiscellaneousPage();
    QGroupBox *newFrame(int index, const QString &caption);
    QCheckBox *newCheckBox(const char *name, const QString &caption);
    void narrowMargins();
    void centreOnScreen();

    OptionControls controls() const;
    void setControls(const OptionControls &c);
    void setStyleButton(int style);
    void setDistinctions(const LatinDistinctions &d);
    void updateEnabledStates();

    void touched();
    void optVerse_Click();
    void optStyle_Click(int style);
    void cmdChangeFont_Click();
    void cmdClearHist_Click();
    void cmdDelXRef_Click();
    void cmdApply_Click();
    void cmdOK_Click();
    void apply();
    void dialogLeft();

    OptionsOwner *m_owner = nullptr;

    QTabWidget *m_tabOpts = nullptr;
    QLabel *m_lblFontSize = nullptr;
    QLabel *m_lblFontName = nullptr;
    QRadioButton *m_optVerseNew = nullptr;
    QRadioButton *m_optVerseCts = nullptr;
    QCheckBox *m_chkPoetry = nullptr;
    QButtonGroup *m_styles = nullptr; // optMiss, optVulg, optClass, optRules by style number
    QCheckBox *m_chkIJ = nullptr;
    QCheckBox *m_chkUV = nullptr;
    QCheckBox *m_chkAE = nullptr;
    QCheckBox *m_chkSpell = nullptr;
    QCheckBox *m_chkSaveHist = nullptr;
    QCheckBox *m_chkSaveLoc = nullptr;
    QCheckBox *m_chkShowBM = nullptr;
    QCheckBox *m_chkShowXRef = nullptr;
    QRadioButton *m_optPsalmsVulgate = nullptr;
    QRadioButton *m_optPsalmsHebrew = nullptr;
    QComboBox *m_cmbCiteAs = nullptr;
    QPushButton *m_cmdApply = nullptr;
    LayoutPage *m_layoutPage = nullptr;
};
