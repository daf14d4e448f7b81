// The crop dialog's geometry without a window: loading, moving, dragging,
// zooming, the slider, the fit toggle, the scroll bars and quarter turns.
#include "imaging/CropGeometry.h"
#include "imaging/RotationCanvas.h"
#include "platform/forms/Twips.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "PixelAccess.h"

namespace {

// Each call builds a fresh geometry, so no case inherits scrolling, zoom or drag state from the
// one before. An empty QSize serves the tests that look only at canvas, frame and scroll bars.
CropGeometry loaded(int fw, int fh, QSize picture)
{
    CropGeometry g;
    g.Load(fw, fh, picture);
    return g;
}

}  // namespace

// Ties go to the even neighbour: 499.5 and 500.5 both give 500, while 501.5 gives 502. The upper
// limit applies after rounding, so 4096.5 becomes 4096 and passes but 4097 does not. Text that
// yields no usable side gives 0.
TEST(CropGeometry, FrameSidesAreRoundedHalfToEven)
{
    const struct {
        const char* text;
        int pixels;
    } cases[] = {{"500", 500}, {" 500 ", 500}, {"499.5", 500}, {"500.5", 500}, {"501.5", 502},
                 {"x", 0},     {"", 0},        {"-5", 0},      {"0", 0},
                 {"4096", 4096}, {"4096.5", 4096}, {"4097", 0}, {"1e12", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CropGeometry::FramePixels(QString::fromUtf8(c.text)), c.pixels) << c.text;
}

// At 15 twips to the pixel, a side grows the canvas once the frame plus 60 twips no longer fits.
// 852 * 15 + 60 = 12840 just fits; 853 * 15 + 60 = 12855 needs a scroll range of 12855 - 12840 =
// 15. Width and height are decided separately, so one bar can be enabled without the other.
TEST(CropGeometry, CanvasGrowsOnlyForFramesLargerThanTheWorkArea)
{
    const struct {
        int fw, fh;
        double canvasW, canvasH;
        bool wOn, hOn;
        int wMax, hMax;
    } cases[] = {
        {852, 659, 12840, 9945, false, false, 0, 0},   // the largest frame that fits
        {853, 100, 12855, 9945, true, false, 15, 0},   // one pixel wider
        {950, 150, 14310, 9945, true, false, 1470, 0}, // the shop sign
        {100, 700, 12840, 10560, false, true, 0, 615},
        {3000, 3000, 45060, 45060, true, true, 32220, 35115},  // beyond 16 bits, exact
    };
    for (const auto& c : cases) {
        const CropGeometry g = loaded(c.fw, c.fh, {});
        SCOPED_TRACE(testing::Message() << c.fw << "x" << c.fh);
        EXPECT_EQ(g.canvas(), (TwipsRect{0, 0, c.canvasW, c.canvasH}));
        EXPECT_EQ(g.scrWEnabled(), c.wOn);
        EXPECT_EQ(g.scrHEnabled(), c.hOn);
        EXPECT_EQ(g.scrWMax(), c.wMax);
        EXPECT_EQ(g.scrHMax(), c.hMax);
        // The frame is centred in the canvas, which leaves 30 twips on either side along a
        // direction that has grown.
        EXPECT_EQ(g.frame(), (TwipsRect{(c.canvasW - c.fw * 15.0) / 2, (c.canvasH - c.fh * 15.0) / 2,
                                        c.fw * 15.0, c.fh * 15.0}));
    }
}

// A larger picture shrinks by the side that reaches the frame first, and the other side overhangs.
// 1200x800 in a 500x500 frame becomes 750x500 pixels, or 11250x7500 twips. For 1000x333 in 300x100
// the width is 4504.5 twips and a little more, stored as 4505. Smaller pictures are not enlarged,
// even though they leave part of the frame uncovered.
TEST(CropGeometry, LoadingShrinksToCoverTheFrameAndCentres)
{
    const struct {
        QSize picture;
        int fw, fh;
        double w, h;
    } cases[] = {
        {{1200, 800}, 500, 500, 11250, 7500},  // rh < rw: the height meets the frame
        {{800, 1200}, 500, 500, 7500, 11250},  // rh > rw: the width meets it
        {{400, 300}, 500, 500, 6000, 4500},    // smaller: natural size
        {{500, 500}, 500, 500, 7500, 7500},    // as large as the frame
        {{1000, 333}, 300, 100, 4505, 1500},   // a fraction of a twip rounds
        {{950, 150}, 950, 150, 14250, 2250},
    };
    for (const auto& c : cases) {
        const CropGeometry g = loaded(c.fw, c.fh, c.picture);
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height());
        const TwipsRect& p = g.picture();
        EXPECT_DOUBLE_EQ(p.width, c.w);
        EXPECT_DOUBLE_EQ(p.height, c.h);
        // Only sizes are rounded on loading; positions may keep half twips, as (12840 - 4505) / 2
        // = 4167.5 shows.
        EXPECT_DOUBLE_EQ(p.left, (g.canvas().width - c.w) / 2);
        EXPECT_DOUBLE_EQ(p.top, (g.canvas().height - c.h) / 2);
        EXPECT_DOUBLE_EQ(g.baseWidth(), c.w);
        EXPECT_DOUBLE_EQ(g.baseHeight(), c.h);
        EXPECT_EQ(g.turnCount(), 0);
        EXPECT_FALSE(g.dragging());
    }
    // A picture as large as the frame lies exactly on it.
    const CropGeometry same = loaded(500, 500, {500, 500});
    EXPECT_EQ(same.picture(), same.frame());
}

// The steps are fixed values, not the result of a formula: 1 mm is 56 here, although 1440 / 25.4 =
// 56.69 would round to 57. Blanks around the text are ignored.
TEST(CropGeometry, MoveStepsFollowTheMillimetreTable)
{
    const struct {
        const char* text;
        double twips;
    } steps[] = {{"0.5", 28}, {"1", 56},    {"2", 113},    {"5", 283},  {"10", 567},
                 {"15", 850}, {"30", 1701}, {"50", 2835}, {" 2 ", 113}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.text);
        EXPECT_EQ(CropGeometry::MoveStepTwips(QString::fromUtf8(s.text)), s.twips);
        CropGeometry g = loaded(500, 500, {1200, 800});
        const TwipsRect before = g.picture();
        // One left, two up, one down and two right leave a net step right and a net step up, so
        // swapped or dead directions would show in the final position.
        ASSERT_TRUE(g.Move(CropGeometry::Direction::Left, QString::fromUtf8(s.text)));
        ASSERT_TRUE(g.Move(CropGeometry::Direction::Up, QString::fromUtf8(s.text)));
        ASSERT_TRUE(g.Move(CropGeometry::Direction::Up, QString::fromUtf8(s.text)));
        ASSERT_TRUE(g.Move(CropGeometry::Direction::Down, QString::fromUtf8(s.text)));
        ASSERT_TRUE(g.Move(CropGeometry::Direction::Right, QString::fromUtf8(s.text)));
        ASSERT_TRUE(g.Move(CropGeometry::Direction::Right, QString::fromUtf8(s.text)));
        EXPECT_EQ(g.picture(), (TwipsRect{before.left + s.twips, before.top - s.twips, before.width, before.height}));
    }
}

// A refused move and a refused zoom both return false but still have side effects: the move shows
// the frame again, and the zoom recentres the picture and shows it. The text 1e40 fits a double
// but is too large for a float.
TEST(CropGeometry, BadFactorsAndStepsChangeNoSize)
{
    for (const char* text : {"0", "-1", "x", "", "1e40", "nan"}) {
        SCOPED_TRACE(text);
        CropGeometry g = loaded(500, 500, {1200, 800});
        // Moving off centre first makes the recentring by the failed zoom visible, and starting
        // the preview hides frame and picture so that their return can be checked.
        ASSERT_TRUE(g.Move(CropGeometry::Direction::Right, QStringLiteral("2")));
        g.StartPreview();
        const TwipsRect moved = g.picture();
        EXPECT_FALSE(g.Move(CropGeometry::Direction::Right, QString::fromUtf8(text)));
        EXPECT_EQ(g.picture(), moved);
        EXPECT_TRUE(g.frameVisible());
        for (bool in : {true, false}) {
            EXPECT_FALSE(g.Zoom(in, QString::fromUtf8(text)));
            // The size is kept and the picture still centred.
            EXPECT_EQ(g.picture(), (TwipsRect{(12840 - 11250) / 2.0, (9945 - 7500) / 2.0, 11250, 7500}));
            EXPECT_TRUE(g.pictureVisible());
        }
    }
}

TEST(CropGeometry, ZoomScalesAndCentresAndStopsAtTheLargestWidget)
{
    CropGeometry g = loaded(500, 500, {500, 500});
    ASSERT_TRUE(g.Move(CropGeometry::Direction::Down, QStringLiteral("50")));
    ASSERT_TRUE(g.Zoom(true, QStringLiteral("1.1")));
    // The factor is held as a float, so 1.1 is slightly more than 1.1 and the width is not exactly
    // 8250. Zooming out divides by the same float, which brings back 7500.
    EXPECT_DOUBLE_EQ(g.picture().width, 7500 * double(1.1f));
    EXPECT_NEAR(g.picture().width, 8250, 0.001);
    EXPECT_DOUBLE_EQ(g.picture().left, (12840 - g.picture().width) / 2);
    EXPECT_DOUBLE_EQ(g.picture().top, (9945 - g.picture().height) / 2);
    ASSERT_TRUE(g.Zoom(false, QStringLiteral("1.1")));
    EXPECT_DOUBLE_EQ(g.picture().width, 7500);
    // Zooming leaves the base size alone; the slider depends on that.
    EXPECT_DOUBLE_EQ(g.baseWidth(), 7500);
    // A factor below 1 makes zoom in shrink.
    ASSERT_TRUE(g.Zoom(true, QStringLiteral("0.5")));
    EXPECT_DOUBLE_EQ(g.picture().width, 3750);

    // Zooming again and again stops short of what a widget can measure.
    int zooms = 0;
    // Zoom returns false once the next size would pass the limit, which ends the loop. The count
    // of 100 only stops the test from hanging if that refusal is lost.
    while (g.Zoom(true, QStringLiteral("2.5")) && zooms < 100)
        ++zooms;
    EXPECT_LT(zooms, 100);
    EXPECT_LE(g.picture().width, CropGeometry::kLargestTwips);
    // The refused zoom kept the last accepted size, so one more step of 2.5 must exceed the limit.
    EXPECT_GT(g.picture().width * 2.5, CropGeometry::kLargestTwips);
}

// The size is base * (100 + value) / 100: at 37, 11250 * 1.37 = 15412.5. At -100 the picture
// shrinks to nothing but still sits at the canvas centre.
TEST(CropGeometry, SliderScalesTheBaseSize)
{
    const struct {
        int value;
        double w, h;
    } cases[] = {{-100, 0, 0}, {0, 11250, 7500}, {100, 22500, 15000}, {37, 15412.5, 10275}};
    for (const auto& c : cases) {
        CropGeometry g = loaded(500, 500, {1200, 800});
        ASSERT_TRUE(g.Zoom(true, QStringLiteral("2")));  // replaced by the slider
        g.Slide(c.value);
        EXPECT_EQ(g.picture(), (TwipsRect{(12840 - c.w) / 2, (9945 - c.h) / 2, c.w, c.h})) << c.value;
    }
}

TEST(CropGeometry, FitAndUndoKeepSizesBeyondSixteenBits)
{
    CropGeometry g = loaded(500, 500, {1200, 800});
    // Four doublings take the width from 11250 to 180000, past even an unsigned 16-bit value.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(g.Zoom(true, QStringLiteral("2")));
    ASSERT_TRUE(g.Move(CropGeometry::Direction::Left, QStringLiteral("0.5")));
    const TwipsRect before = g.picture();
    ASSERT_EQ(before.width, 180000);
    g.Fit();
    EXPECT_TRUE(g.fitted());
    EXPECT_EQ(g.picture(), g.frame());
    EXPECT_EQ(g.savedFit(), before);
    // Lying on the frame, a press starts no drag.
    EXPECT_FALSE(g.MouseDown());
    // Leaving the frame is enough to allow a drag again, without undoing the fit first. The later
    // undo discards this move and returns to the saved rectangle.
    ASSERT_TRUE(g.Move(CropGeometry::Direction::Up, QStringLiteral("1")));
    EXPECT_TRUE(g.MouseDown());
    g.MouseUp();
    g.UndoFit();
    EXPECT_FALSE(g.fitted());
    // The saved rectangle keeps its fraction, and rounding happens only on restoring: the top of
    // -55027.5 comes back as -55028, since std::round takes halves away from zero.
    EXPECT_EQ(g.picture(), (TwipsRect{std::round(before.left), std::round(before.top), 180000, 120000}));
}

TEST(CropGeometry, DragPutsTheCentreUnderThePointer)
{
    CropGeometry g = loaded(500, 500, {1200, 800});
    const TwipsRect p = g.picture();
    EXPECT_FALSE(g.MouseMove(100, 100));  // no drag yet
    EXPECT_EQ(g.picture(), p);
    ASSERT_TRUE(g.MouseDown());
    // Grabbed at the bottom-right corner: the centre jumps there.
    ASSERT_TRUE(g.MouseMove(p.width, p.height));
    EXPECT_EQ(g.picture(), (TwipsRect{p.left + p.width / 2, p.top + p.height / 2, p.width, p.height}));
    g.MouseUp();
    EXPECT_FALSE(g.dragging());
    EXPECT_FALSE(g.MouseMove(0, 0));
}

TEST(CropGeometry, ScrollBarsMoveTheCanvas)
{
    CropGeometry g = loaded(950, 150, {});
    // Scrolling sets the canvas offset to minus the bar value. At the maximum of 1470 the 14310
    // wide canvas ends exactly at the right edge of the work area, 12840.
    g.ScrollW(g.scrWMax());
    EXPECT_EQ(g.canvas().left + g.canvas().width, CropGeometry::kWorkWidth);
    g.ScrollH(7);
    EXPECT_EQ(g.canvas().top, -7);
}

TEST(CropGeometry, TurnCountsStayWithinThreeQuarters)
{
    // The count carries over from step to step and keeps its sign, so it runs from -3 to 3; a
    // fourth turn either way returns to 0. The second loop relies on the first ending there.
    int count = 0;
    for (int expected : {1, 2, 3, 0})
        EXPECT_EQ(count = CropGeometry::NextTurnCount(count, 1), expected);
    for (int expected : {-1, -2, -3, 0})
        EXPECT_EQ(count = CropGeometry::NextTurnCount(count, -1), expected);
}

// Only one side is limited: the height for a frame taller than wide, otherwise the width. In a
// 150x300 frame the limit is 2 * 300 * 15 = 9000 high, so 400x800 shrinks from 6000x12000 to
// 4500x9000, while 400x600 stays 6000 wide although that is more than twice the frame's width.
TEST(CropGeometry, TurnedPicturesAreLimitedToTwiceTheFrame)
{
    const struct {
        int fw, fh;
        QSize turned;
        double w, h;
    } cases[] = {
        {500, 500, {800, 1200}, 12000, 18000},  // only the width counts for a square frame
        {100, 100, {800, 1200}, 3000, 4500},
        {150, 300, {400, 600}, 6000, 9000},     // taller frame: up to 9000 high kept
        {150, 300, {400, 800}, 4500, 9000},     // higher: scaled by height
        {300, 150, {1200, 800}, 9000, 6000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fw << "x" << c.fh << " " << c.turned.width());
        CropGeometry g = loaded(c.fw, c.fh, {c.turned.height(), c.turned.width()});
        // The slider changes the current size first, to prove that the result comes from the
        // turned picture's pixels and not from the earlier scale.
        g.Slide(50);
        g.ShowTurned(c.turned);
        EXPECT_EQ(g.picture(), (TwipsRect{(g.canvas().width - c.w) / 2, (g.canvas().height - c.h) / 2, c.w, c.h}));
        // The turned size becomes the new base, so later slider values scale from it.
        EXPECT_EQ(g.baseWidth(), c.w);
        EXPECT_EQ(g.baseHeight(), c.h);
    }
}

TEST(CropGeometry, PreviewHidesFrameAndPictureUntilEnded)
{
    CropGeometry g = loaded(500, 500, {1200, 800});
    const TwipsRect p = g.picture();
    g.StartPreview();
    EXPECT_FALSE(g.frameVisible());
    EXPECT_FALSE(g.pictureVisible());
    EXPECT_TRUE(g.previewVisible());
    // A move shows the frame and moves the hidden picture; a zoom shows the picture.
    ASSERT_TRUE(g.Move(CropGeometry::Direction::Left, QStringLiteral("1")));
    EXPECT_TRUE(g.frameVisible());
    EXPECT_FALSE(g.pictureVisible());
    // Slider value 0 restores the base size and recentres, which cancels the move to the left; the
    // final comparison with the loaded position depends on it.
    g.Slide(0);
    EXPECT_TRUE(g.pictureVisible());
    EXPECT_TRUE(g.previewVisible());
    EXPECT_TRUE(g.previewing());
    g.EndPreview();
    EXPECT_FALSE(g.previewing());
    EXPECT_FALSE(g.previewVisible());
    EXPECT_TRUE(g.frameVisible() && g.pictureVisible());
    EXPECT_EQ(g.picture(), p);
}

// Angles are measured from the loaded source, not from the picture shown last, so RotatePic(0, 0)
// restores the original and repeated turns do not add up.
TEST(RotationCanvas, TurnsAroundItsCentreAndKeepsTheSourceUnturned)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("four.bmp"));
    ASSERT_TRUE(fourColours(60, 40).save(file, "BMP"));
    RotationCanvas canvas;
    EXPECT_FALSE(canvas.LoadSource(dir.filePath(QStringLiteral("missing.bmp"))));
    ASSERT_TRUE(canvas.LoadSource(file));
    ASSERT_TRUE(canvas.ShowSourcePic());
    EXPECT_EQ(canvas.Image().size(), QSize(60, 40));
    // 60x40 pixels are 900x600 twips, centred in a square of 4500 twips whose corner is at 8430,
    // 1530.
    EXPECT_EQ(canvas.place(), (TwipsRect{8430 + (4500 - 900) / 2, 1530 + (4500 - 600) / 2, 900, 600}));
    const double cx = canvas.place().left + canvas.place().width / 2;

    ASSERT_TRUE(canvas.RotatePic(90, 0));
    const QImage& turned = canvas.Image();
    ASSERT_EQ(turned.size(), QSize(40, 60));
    EXPECT_EQ(canvas.place().left + canvas.place().width / 2, cx);
    // Clockwise: the top-left red quarter is now top-right, the lower-left blue one top-left.
    EXPECT_EQ(turned.pixel(35, 5) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(turned.pixel(5, 5) & 0xFFFFFF, qRgb(0, 0, 255) & 0xFFFFFF);
    // The shown picture still reports the unturned width of 60 while the image is 40 wide.
    EXPECT_EQ(canvas.ShownPicture->Width(), 60);

    ASSERT_TRUE(canvas.RotatePic(0, 0));
    EXPECT_EQ(canvas.Image().size(), QSize(60, 40));
    EXPECT_EQ(canvas.Image().pixel(5, 5) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
}
