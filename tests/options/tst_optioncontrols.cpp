/*
 * Compares the options dialog's values with expected ones, without creating a widget. Stored
 * Options go through OptionValues::fill into an OptionControls, and OptionValues::apply writes
 * such a set back into an Options; the last test chains both and expects the stored values to come
 * out unchanged. The size tests cover both directions of the label, text to whole points and
 * chosen size to text. The style tests hold LatinStyles and OptionControls to the same answer on
 * when the distinctions may be edited.
 */
#include "OptionsDescribe.h"
#include "options/OptionControls.h"
#include "settings/LatinStyles.h"
#include "settings/Options.h"

#include <QTest>

#include <limits>

// The options dialog's values without its window: the style presets, the
// font size label, filling the controls and applying them.
class TestOptionControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The four flag columns count only where isPreset is true. For styles 4, 0 and 5 they are
    // fillers, because the test then has no preset to compare. Style 4 differs from 0 and 5 in
    // being editable, though none of the three has a preset.
    void stylePresets_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("isPreset");
        QTest::addColumn<bool>("IJ");
        QTest::addColumn<bool>("UV");
        QTest::addColumn<bool>("AE");
        QTest::addColumn<bool>("Spelling");
        QTest::addColumn<bool>("editable");
        QTest::newRow("1 missals") << 1 << true << true << true << true << true << false;
        QTest::newRow("2 printed Vulgates") << 2 << true << false << true << false << false << false;
        QTest::newRow("3 classical") << 3 << true << false << false << false << false << false;
        QTest::newRow("4 own rules") << 4 << false << false << false << false << false << true;
        QTest::newRow("0 names no style") << 0 << false << false << false << false << false << false;
        QTest::newRow("5 names no style") << 5 << false << false << false << false << false << false;
    }

    void stylePresets()
    {
        QFETCH(int, style);
        QFETCH(bool, isPreset);
        QFETCH(bool, IJ);
        QFETCH(bool, UV);
        QFETCH(bool, AE);
        QFETCH(bool, Spelling);
        QFETCH(bool, editable);
        const std::optional<LatinDistinctions> preset = LatinStyles::preset(style);
        QCOMPARE(preset.has_value(), isPreset);
        // The braces fill LatinDistinctions by position, so the order IJ, UV, AE, Spelling must
        // follow its members. The guard keeps an empty optional from being dereferenced.
        if (preset)
            QVERIFY(*preset == (LatinDistinctions {IJ, UV, AE, Spelling}));
        QCOMPARE(LatinStyles::distinctionsEditable(style), editable);
        // Only the style is set, so the answer has to follow from it alone, whatever the
        // distinctions hold.
        OptionControls controls;
        controls.style = style;
        QCOMPARE(controls.distinctionsEnabled(), editable);
    }

    void fontSizeFromText_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("points");
        QTest::newRow("whole") << "8" << 8;
        // A half goes to the even neighbour: 10.5 gives 10 but 11.5 gives 12. Rounding halves
        // upwards would pass the 11.5 row and fail this one with 11, so both are needed.
        QTest::newRow("10.5 to the even 10") << "10.5" << 10;
        QTest::newRow("11.5 to the even 12") << "11.5" << 12;
        QTest::newRow("12.5 to the even 12") << "12.5" << 12;
        QTest::newRow("0.5 to the even 0") << "0.5" << 0;
        QTest::newRow("below a half") << "10.49" << 10;
        QTest::newRow("above a half") << "10.51" << 11;
        QTest::newRow("leading spaces") << "  9.5" << 10;
        QTest::newRow("text after the number") << "14pt" << 14;
        QTest::newRow("no number") << "pt" << 0;
        QTest::newRow("empty") << "" << 0;
        // The number is larger than an int can hold and must stop at the largest int instead of
        // wrapping round.
        QTest::newRow("beyond an int") << "99999999999" << std::numeric_limits<int>::max();
    }

    void fontSizeFromText()
    {
        QFETCH(QString, label);
        QFETCH(int, points);
        QCOMPARE(OptionValues::fontSizeFromText(label), points);
    }

    // What the size label shows for a size the chooser returned.
    void chosenSizeAsTheLabelShowsIt_data()
    {
        // The column is a double, so whole sizes are written as 12.0: a plain 12 would be an int,
        // and QTest refuses a value whose type differs from its column's.
        QTest::addColumn<double>("chosen");
        QTest::addColumn<QString>("label");
        QTest::newRow("whole") << 12.0 << "12";
        QTest::newRow("fraction kept") << 10.5 << "10.5";
        QTest::newRow("smallest") << 6.0 << "6";
        QTest::newRow("largest") << 24.0 << "24";
        QTest::newRow("below the limit") << 5.5 << "6";
        QTest::newRow("above the limit") << 36.0 << "24";
    }

    void chosenSizeAsTheLabelShowsIt()
    {
        QFETCH(double, chosen);
        QFETCH(QString, label);
        // The limit comes before the text: 36.0 becomes 24 and shows as "24", while 10.5 lies
        // within 6 to 24 and keeps its fraction.
        QCOMPARE(OptionValues::fontSizeText(OptionValues::limitFontSize(chosen)), label);
    }

    void fillShowsTheStoredValuesWithoutPresets()
    {
        Options o;
        o.FontName = QStringLiteral("Gentium");
        o.FontSize = 13;
        o.Paragraphs = false;
        o.Poetry = true;
        o.Style = 2; // hand-edited: printed Vulgates with i and j kept apart
        o.IJ = true;
        o.UV = false;
        o.SaveLoc = false;
        o.ShowXRef = false;
        o.CiteAsForm = CiteAs::Douay;
        const OptionControls c = OptionValues::fill(o);
        QCOMPARE(c.fontName, QStringLiteral("Gentium"));
        QCOMPARE(c.fontSize, QStringLiteral("13"));
        QVERIFY(!c.verseCts);
        QVERIFY(c.poetry);
        // Without paragraphs the poetry control is disabled, yet it still shows the stored true,
        // so the choice is not lost.
        QVERIFY(!c.poetryEnabled());
        QCOMPARE(c.style, 2);
        // The last flag tells stored values from preset ones. The preset of style 2 has Spelling
        // false, but the untouched Options gives true, and that is what must show.
        QVERIFY(c.distinctions == (LatinDistinctions {true, false, true, true}));
        QVERIFY(!c.distinctionsEnabled());
        QVERIFY(c.saveHistory);
        QVERIFY(!c.saveLoc);
        QVERIFY(c.showBM);
        QVERIFY(!c.showXRef);
        QCOMPARE(c.citeAs, CiteAs::Douay);

        // Style 9 has no button, so fill reports 0 for "none selected". With paragraphs on, the
        // same stored poetry value now has an enabled control.
        o.Style = 9;
        o.Paragraphs = true;
        const OptionControls none = OptionValues::fill(o);
        QCOMPARE(none.style, 0);
        QVERIFY(none.poetryEnabled());
    }

    void applyCopiesEveryControl()
    {
        OptionControls c;
        c.fontName = QStringLiteral("Courier");
        c.fontSize = QStringLiteral("11.5");
        c.verseCts = true;
        c.poetry = false;
        c.style = 3;
        // These differ from the preset of style 3, which is true, false, false, false. Apply must
        // therefore copy the controls as they stand and not work the flags out from the style.
        c.distinctions = {false, true, false, true};
        c.saveHistory = false;
        c.saveLoc = false;
        c.showBM = false;
        c.showXRef = false;
        c.hebrewPsalms = true;
        c.citeAs = CiteAs::Latin;
        Options o;
        OptionValues::apply(c, o);
        Options expected;
        expected.FontName = QStringLiteral("Courier");
        // The label "11.5" becomes 12, the even neighbour.
        expected.FontSize = 12;
        expected.Paragraphs = true;
        expected.Poetry = false;
        expected.Style = 3;
        expected.IJ = false;
        expected.UV = true;
        expected.AE = false;
        expected.Spelling = true;
        expected.SaveHistory = false;
        expected.SaveLoc = false;
        expected.ShowBM = false;
        expected.ShowXRef = false;
        expected.PsalmNumbers = QStringLiteral("Hebrew");
        expected.CiteAsForm = CiteAs::Latin;
        // Both sides start from a default Options, so a field that apply changed beyond the ones
        // set above would also show up, as far as describe reports it.
        QCOMPARE(describe(o), describe(expected));
    }

    // Opening and pressing OK without touching anything applies the same
    // values again, also those a hand-edited store gave.
    void applyingTheFilledControlsChangesNothing_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("IJ");
        QTest::addColumn<bool>("paragraphs");
        QTest::newRow("defaults") << 1 << true << false;
        QTest::newRow("style 2 with IJ") << 2 << true << false;
        QTest::newRow("no style selected") << 9 << false << true;
        QTest::newRow("own rules") << 4 << false << true;
    }

    void applyingTheFilledControlsChangesNothing()
    {
        QFETCH(int, style);
        QFETCH(bool, IJ);
        QFETCH(bool, paragraphs);
        Options o;
        o.Style = style;
        o.IJ = IJ;
        o.Paragraphs = paragraphs;
        // Where paragraphs are off, poetry is on, which is the case of a disabled control whose
        // value must survive the round trip.
        o.Poetry = !paragraphs;
        o.FontSize = 17;
        // Every value but the style differs before; the style must be kept
        // when no button stands for it.
        Options applied = o;
        applied.FontName = QStringLiteral("other");
        applied.FontSize = 5;
        // Pointers to members let one loop flip all ten flags. A flag that apply forgot would keep
        // the flipped value and fail the comparison; had it started equal, the gap would go
        // unnoticed.
        for (bool Options::*flag : {&Options::Paragraphs, &Options::Poetry, &Options::IJ, &Options::UV, &Options::AE,
                 &Options::Spelling, &Options::SaveHistory, &Options::SaveLoc, &Options::ShowBM, &Options::ShowXRef})
            applied.*flag = !(o.*flag);
        applied.PsalmNumbers = QStringLiteral("Hebrew");
        applied.CiteAsForm = CiteAs::Latin;
        // For style 9, fill gives 0, and apply must then leave the style alone, so applied keeps
        // the 9 it was copied with. FontName, FontSize and the flags must all return to the values
        // in o.
        OptionValues::apply(OptionValues::fill(o), applied);
        QCOMPARE(describe(applied), describe(o));
    }
};

// The guiless main creates a QCoreApplication, so nothing tested here may build a widget.
QTEST_GUILESS_MAIN(TestOptionControls)
#include "tst_optioncontrols.moc"
