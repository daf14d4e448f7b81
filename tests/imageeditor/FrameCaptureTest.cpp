// Taking what the crop frame shows: which pixels come from the controls and
// which take the canvas's colour, and the capture run on a bare canvas.
#include "imageeditor/EditorGeometry.h"
#include "imageeditor/FrameCapture.h"
#include "imaging/CanvasPicture.h"
#include "imaging/SystemColor.h"
#include "platform/forms/Twips.h"

#include <gtest/gtest.h>

#include <QPalette>
#include <QWidget>

namespace {

// Each row gives its rectangles in canvas coordinates, and the bare region stays in them too, not
// relative to the frame. In the half-covered row the frame spans x 100 to 600 and the picture ends
// at 350, so 250 columns from 350 are bare.
TEST(FramePlan, ThePartOnTheCanvasIsPaintedAndTheRestTakesTheCanvasColour)
{
    const QRect canvas(0, 0, 700, 1300);
    const struct {
        const char* what;
        QRect frame, opaquePicture;
        QRect part;
        QRegion bare;
    } cases[] = {
        {"on the canvas, no picture", {100, 100, 500, 500}, {}, {100, 100, 500, 500}, QRegion(100, 100, 500, 500)},
        {"on the canvas, covered", {100, 100, 500, 500}, {0, 0, 700, 700}, {100, 100, 500, 500}, QRegion()},
        {"half covered", {100, 100, 500, 500}, {100, 100, 250, 500}, {100, 100, 500, 500}, QRegion(350, 100, 250, 500)},
        // A picture reaching past the canvas covers nothing there.
        {"past the right edge", {400, 100, 500, 500}, {0, 0, 2000, 2000}, {400, 100, 300, 500},
         QRegion(700, 100, 200, 500)},
        {"off the canvas", {800, 100, 500, 500}, {0, 0, 2000, 2000}, {}, QRegion(800, 100, 500, 500)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FramePlan plan = PlanFrame(c.frame, canvas, c.opaquePicture);
        // QRect equality compares the coordinates, so for the frame off the canvas the part must
        // be a default QRect, not just some empty rectangle.
        EXPECT_EQ(plan.part, c.part);
        EXPECT_EQ(plan.bare, c.bare);
    }
}

class FrameCaptureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // At 15 twips a pixel the two sizes come to 1032 by 743 pixels.
        geo.Load(15, 15360 + 120, 10680 + 465);
        const TwipsRect c = geo.captureCanvas();
        canvas.resize(Twips::toPixels(c.width), Twips::toPixels(c.height));
        picture = new CanvasPicture(&canvas, "imgPic");
        picture->hide();
        // A control over the frame's left half, and the dotted outline over
        // the whole frame, which a capture leaves out.
        auto* red = new QWidget(&canvas);
        red->setAutoFillBackground(true);
        red->setPalette(QPalette(Qt::red));
        red->setGeometry(geo.frameLeftPx(), geo.frameTopPx(), geo.frameWidthPx() / 2, geo.frameHeightPx());
        // Made after the red control, so it is stacked above it: if a capture left it in, every
        // pixel read would be blue.
        outline = new QWidget(&canvas);
        outline->setAutoFillBackground(true);
        outline->setPalette(QPalette(Qt::blue));
        outline->setGeometry(geo.frameLeftPx(), geo.frameTopPx(), geo.frameWidthPx(), geo.frameHeightPx());
        for (QWidget* p : {&sizePanel, &textPanel})
            p->show();
    }

    // The flag's answer is fixed for the life of the returned object, while the geometry, the
    // widgets and the relaid count are the fixture's own, so the tests can read a capture's
    // effects there.
    FrameCapture capture(bool flagged)
    {
        return FrameCapture(geo,
                            {&canvas, picture, outline, {&sizePanel}, &textPanel, [flagged] { return flagged; },
                             [this] { ++relaid; }},
                            &canvas);
    }

    EditorGeometry geo;
    QWidget canvas;
    CanvasPicture* picture = nullptr;
    QWidget* outline = nullptr;
    QWidget sizePanel, textPanel;
    int relaid = 0;
};

TEST_F(FrameCaptureTest, TheFramesPixelsComeFromTheControlsWithoutTheOutline)
{
    const QImage shot = capture(false).capture();
    ASSERT_EQ(shot.size(), QSize(500, 500));
    EXPECT_EQ(shot.pixel(10, 250), QColor(Qt::red).rgb());
    // The control is 500 / 2 = 250 pixels wide, so column 249 is its last and column 251 lies on
    // the bare canvas.
    EXPECT_EQ(shot.pixel(249, 10), QColor(Qt::red).rgb());
    // QImage::pixel gives an opaque alpha for this shot, so the colour gets one before the two are
    // compared.
    EXPECT_EQ(shot.pixel(251, 490), SystemColor(12) | 0xFF000000);
}

TEST_F(FrameCaptureTest, ACaptureInPlacePutsThePanelsAwayAndTheFrameBack)
{
    FrameCapture c = capture(true);
    ASSERT_TRUE(c.begin(true));
    EXPECT_TRUE(sizePanel.isHidden());
    EXPECT_FALSE(textPanel.isHidden());  // shown again by its flag: it stays
    EXPECT_FALSE(geo.frameVisible());
    // Each end takes what its begin returned.
    c.end(true);
    EXPECT_TRUE(geo.frameVisible());
    EXPECT_EQ(relaid, 1);

    textPanel.show();
    // The flag still answers true, but with false passed here it no longer keeps the text panel
    // shown.
    ASSERT_TRUE(c.begin(false));
    EXPECT_TRUE(textPanel.isHidden());
    c.end(true);

    c.enterLayout();
    EXPECT_TRUE(geo.inCaptureLayout());
    EXPECT_FALSE(c.begin(true));  // the layout itself is the capture's
    c.end(false);
    c.restoreLayout();
    EXPECT_FALSE(geo.inCaptureLayout());
}

}  // namespace
