#pragma once

// The main window's designed geometry and its resize rule, in twips, relative
// to the client area. The outer size is the client area plus the designed
// frame (borders, title and menu bar), so the rule reads the same on every
// platform whatever its real decorations.
namespace MainLayout {

constexpr double kMinOuterWidth = 9570;
constexpr double kMinOuterHeight = 7290;
constexpr double kFrameWidth = 90; // 9570 - 9480
constexpr double kFrameHeight = 780; // 7290 - 6510
// The strip under the panes that previews the selected search result.
constexpr double kPreviewHeight = 600;

struct Rect
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

struct Rects
{
    Rect lblTitle, smtNotes, txtLatin, txtEnglish, lstHistory, lstResults, fraSearch, cmdBack, cmdForward, cmdGo,
        cmbBook, cmbChapter, cmbVerse, txtPreview;
};

// The places for an outer size of W x H twips, which must already be at
// least the minimum.
Rects forOuterSize(double W, double H);

} // namespace MainLayout
