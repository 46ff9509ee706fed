/*
 * Computes the controls' rectangles from the outer size: panes, title and preview absorb growth,
 * the others keep their size and follow the edges.
 */
#include "reader/MainLayout.h"

namespace MainLayout {

Rects forOuterSize(double W, double H)
{
    const double dW = W - kMinOuterWidth;
    // Each pane takes half the extra width, so the gap between them stays 345: at W = 10570 the
    // Latin pane ends at 5075 and the English one starts at 5420.
    const double paneWidth = dW / 2 + 4455;
    const double paneHeight = H - 2865 - kPreviewHeight;
    Rects r;
    r.lblTitle = {240, 120, W - 240 - 315, 255};
    r.smtNotes = {W + 8880 - 9570, 0, 495, 495};
    r.txtLatin = {120, 510, paneWidth, paneHeight};
    r.txtEnglish = {dW / 2 + 4920, 510, paneWidth, paneHeight};
    r.lstHistory = {120, H + 4950 - 7290, 1215, 1425};
    r.lstResults = {W + 8160 - 9570, H + 4950 - 7290, 1215, 1425};
    r.fraSearch = {W + 5040 - 9570, H + 5160 - 7290, 2895, 1215};
    r.cmdBack = {2400, H + 5040 - 7290, 1095, 375};
    r.cmdForward = {3480, H + 5040 - 7290, 1095, 375};
    r.cmdGo = {3720, H + 5640 - 7290, 855, 375};
    r.cmbBook = {1440, H + 6060 - 7290, 1575, 315};
    r.cmbChapter = {3120, H + 6060 - 7290, 735, 315};
    r.cmbVerse = {3960, H + 6060 - 7290, 735, 315};
    r.txtPreview = {120, 510 + paneHeight + 15, W - 315, kPreviewHeight - 30};
    return r;
}

} // namespace MainLayout
