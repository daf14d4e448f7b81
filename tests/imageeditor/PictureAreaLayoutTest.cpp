// Where the picture area puts its controls, from the geometry alone: no
// window is made here.
#include "imageeditor/PictureAreaLayout.h"

#include <gtest/gtest.h>

namespace {

// Checks the places computed for the picture area as plain numbers. A test loads an EditorGeometry
// at the design size, may resize it or switch it to the capture layout, and passes it to Lay,
// whose rectangles and positions are compared with the geometry's own. Resize differs in that it
// changes the geometry it is given and returns how far the frame moved, so the old position has to
// be read first.
constexpr double kOuterW = 15360 + 120;
constexpr double kOuterH = 10680 + 465;
const QSize kHolder(1024, 712);

EditorGeometry loaded(double outerW = kOuterW, double outerH = kOuterH)
{
    EditorGeometry g;
    // Loads the design size in either case; another size then arrives as a resize.
    g.Load(15, kOuterW, kOuterH);
    if (outerW != kOuterW || outerH != kOuterH)
        g.WindowResized(outerW, outerH);
    return g;
}

TEST(PictureAreaLayout, TheCanvasEndsAtTheScrollBarExceptInTheCaptureLayout)
{
    EditorGeometry g = loaded();
    PictureAreaLayout::Places p = PictureAreaLayout::Lay(g, 0, kHolder);
    EXPECT_EQ(p.area, PictureAreaLayout::Pixels(g.area()));
    EXPECT_EQ(p.viewport, PictureAreaLayout::Pixels(g.viewport()));
    // QRect::right() is the last pixel inside, so one more is where the bar must begin, with
    // neither gap nor overlap.
    EXPECT_EQ(p.canvas.right() + 1, p.scrollBar.left());
    EXPECT_LT(p.canvas.width(), PictureAreaLayout::Pixels(g.canvas()).width());
    EXPECT_EQ(p.canvas.height(), PictureAreaLayout::Pixels(g.canvas()).height());
    EXPECT_LE(p.scrollMin, 0);
    EXPECT_GE(p.scrollMax, 0);
    EXPECT_TRUE(p.toolsShown);
    EXPECT_EQ(p.frame, QRect(g.frameLeftPx(), g.frameTopPx(), 500, 500));

    g.EnterCaptureLayout();
    p = PictureAreaLayout::Lay(g, 0, kHolder);
    EXPECT_EQ(p.canvas, PictureAreaLayout::Pixels(g.canvas()));
    EXPECT_FALSE(p.toolsShown);
    g.RestoreLayout();
    EXPECT_TRUE(PictureAreaLayout::Lay(g, 0, kHolder).toolsShown);
}

TEST(PictureAreaLayout, ANarrowWindowKeepsTheCloseButtonAndTheCaptionPanelInSight)
{
    const PictureAreaLayout::Places wide = PictureAreaLayout::Lay(loaded(), 0, kHolder);
    EXPECT_EQ(wide.back.left, PictureAreaLayout::kBackLeft);
    EXPECT_EQ(wide.captionPanel.x(), PictureAreaLayout::kCaptionLeft);

    // 960 x 600 pixels inside, plus the same 120 and 465 twips of border.
    const EditorGeometry narrow = loaded(960 * 15 + 120, 600 * 15 + 465);
    const PictureAreaLayout::Places p = PictureAreaLayout::Lay(narrow, 0, kHolder);
    EXPECT_LT(p.back.left, PictureAreaLayout::kBackLeft);
    // The close picture ends inside the toolbar's part of the area.
    EXPECT_LE(p.back.left + p.back.width, narrow.area().width - narrow.viewport().left - 45);
    // The caption panel ends before the top strip's arrows.
    EXPECT_LE(p.captionPanel.x() + 10755, EditorGeometry::kAreaLeft + narrow.adStripWidth() - 405);
    EXPECT_EQ(p.captionPanel.y(), EditorGeometry::kAreaTop - PictureAreaLayout::kCaptionHeight);
    EXPECT_EQ(p.stripSize.width(), int(narrow.adStripWidth()));
    EXPECT_EQ(p.stripBar.x() + 405, p.stripSize.width());
    EXPECT_EQ(p.columnBar.y() + 405, p.columnSize.height());
}

TEST(PictureAreaLayout, HelpButtonAndStatusBarFollowWhatTheWindowMeasures)
{
    const EditorGeometry g = loaded();
    // 975 twips at 15 a pixel are 65, the floor that applies for a measure of 20; 100 is past it
    // and gives 105.
    EXPECT_EQ(PictureAreaLayout::Lay(g, 20, kHolder).helpLeft, 65);  // never left of 975 twips
    EXPECT_EQ(PictureAreaLayout::Lay(g, 100, kHolder).helpLeft, 105);
    // 500 - 27 = 473: the bar is 27 high and sits on the bottom edge.
    EXPECT_EQ(PictureAreaLayout::Lay(g, 0, QSize(800, 500)).statusBar, QRect(0, 473, 800, 27));
}

TEST(PictureAreaLayout, OverlaysFollowTheFrameOnAResizeButNotInTheCaptureLayout)
{
    EditorGeometry g = loaded();
    const int before = g.frameLeftPx();
    const int shift = PictureAreaLayout::Resize(g, kOuterW + 3000, kOuterH);
    EXPECT_NE(shift, 0);
    EXPECT_EQ(shift, g.frameLeftPx() - before);

    g.EnterCaptureLayout();
    // The window grows, yet the overlays must stay put while capturing, so the shift is 0.
    EXPECT_EQ(PictureAreaLayout::Resize(g, kOuterW + 6000, kOuterH), 0);
}

}  // namespace
