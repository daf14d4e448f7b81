// Drawing 32-bit pictures into surfaces: the four painting modes, halftone
// stretching and copies from bitmaps.
#include "PixelAccess.h"

#include <gtest/gtest.h>

namespace {

// A picture whose pixels are all different: blue = x, green = y, red = 7.
cDIBSection1 numberedPicture(int w, int h)
{
    cDIBSection1 p;
    p.Create(w, h);
    // Pixel (2, 1) becomes 0x00070102. x and y have one byte each, so pixels stay distinct only
    // while both are below 256. The fourth byte stays 0.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            setPixel32(p, x, y, uint32_t(x) | uint32_t(y) << 8 | 7u << 16);
    return p;
}

TEST(Painting, WholePictureCopiesInModesOneToFour)
{
    const cDIBSection1 source = numberedPicture(5, 3);
    for (int mode = 1; mode <= 4; ++mode) {
        SCOPED_TRACE(mode);
        cDIBSection1 target;
        ASSERT_TRUE(target.Create(5, 3));
        // A size of -1 stands for the whole extent, for the target as well as the source. The
        // comparison below covers all four bytes, so the zero fourth byte must arrive unchanged
        // too.
        EXPECT_TRUE(source.PaintPicture(target.hDC(), mode, 0, 0, -1, -1, 0, 0,
                                                                   -1, -1, SRCCOPY));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(pixel32(target, x, y), pixel32(source, x, y)) << x << "," << y;
    }
}

// The refusals are told by the return value and by the target. Create leaves it black, and source
// pixel (1, 1) is 0x00070101, so a stray drawing in mode 5 or 0 would show there.
TEST(Painting, UnknownModeOrMissingTargetDrawsNothing)
{
    cDIBSection1 source = numberedPicture(2, 2);
    cDIBSection1 target;
    ASSERT_TRUE(target.Create(2, 2));
    EXPECT_FALSE(source.PaintPicture(target.hDC(), 5));
    EXPECT_FALSE(source.PaintPicture(target.hDC(), 0));
    EXPECT_EQ(pixel32(target, 1, 1), 0u);
    EXPECT_FALSE(source.PaintPicture(nullptr, 1));
    // A picture that was never created has no pixels to give, so a valid target and mode do not
    // help.
    cDIBSection1 empty;
    EXPECT_FALSE(empty.PaintPicture(target.hDC(), 1));
}

TEST(Painting, RowModesCountTheSourceFromTheBottomLeftCorner)
{
    // One column of three rows; a one-pixel copy from source row 0.
    const cDIBSection1 source = numberedPicture(1, 3);
    struct Case {
        int mode;
        int sourceRowShown;
    };
    // The three rows differ in green: 0, 1 and 2 from the top. Modes 1 and 3 take source row 0 as
    // the top one; modes 2 and 4 count from the bottom, so the same call shows row 2 of the
    // picture.
    for (const Case& c : {Case{1, 0}, Case{2, 2}, Case{3, 0}, Case{4, 2}}) {
        SCOPED_TRACE(c.mode);
        cDIBSection1 target;
        ASSERT_TRUE(target.Create(1, 1));
        EXPECT_TRUE(source.PaintPicture(target.hDC(), c.mode, 0, 0, 1, 1, 0, 0, 1, 1));
        EXPECT_EQ(pixel32(target, 0, 0), pixel32(source, 0, c.sourceRowShown));
    }
}

TEST(Painting, HalftoneAveragesWhatEachTargetPixelCoversAndKeepsTheStretchMode)
{
    // 4 x 2 grey levels shrunk to 2 x 1: each target pixel is the mean of a 2 x 2 block.
    cDIBSection1 source;
    ASSERT_TRUE(source.Create(4, 2));
    // The left block gives (0 + 100 + 200 + 100) / 4 = 100 and the right one (10 + 10 + 250 + 30)
    // / 4 = 75. Picking single pixels instead of averaging would miss at least the 75, which is no
    // level of the source.
    const int levels[2][4] = {{0, 100, 10, 10}, {200, 100, 250, 30}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            const auto v = uint32_t(levels[y][x]);
            setPixel32(source, x, y, v | v << 8 | v << 16);
        }
    cDIBSection1 target;
    ASSERT_TRUE(target.Create(2, 1));
    // Set to something other than halftone beforehand, so that the check after the drawing shows
    // that mode 3 puts the caller's stretch mode back.
    SetStretchBltMode(target.hDC(), COLORONCOLOR);
    EXPECT_TRUE(source.PaintPicture(target.hDC(), 3, 0, 0, 2, 1, 0, 0, -1, -1));
    EXPECT_EQ(colorAt(target, 0, 0), qRgb(100, 100, 100));
    EXPECT_EQ(colorAt(target, 1, 0), qRgb(75, 75, 75));
    EXPECT_EQ(GetStretchBltMode(target.hDC()), COLORONCOLOR);

    // Enlarged, one pixel fills the whole target.
    cDIBSection1 dot = numberedPicture(1, 1);
    cDIBSection1 big;
    ASSERT_TRUE(big.Create(3, 3));
    EXPECT_TRUE(dot.PaintPicture(big.hDC(), 3, 0, 0, 3, 3, 0, 0, -1, -1));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(colorAt(big, i % 3, i / 3), colorAt(dot, 0, 0));
}

TEST(Painting, DrawingIsClippedToBothPictures)
{
    cDIBSection1 source = numberedPicture(4, 4);
    cDIBSection1 target;
    ASSERT_TRUE(target.Create(3, 3));
    // Two pixels over the right and bottom edges, from one pixel inside the source.
    EXPECT_TRUE(source.PaintPicture(target.hDC(), 1, 1, 1, 4, 4, 2, 2));
    EXPECT_EQ(pixel32(target, 0, 0), 0u);
    EXPECT_EQ(pixel32(target, 1, 1), pixel32(source, 2, 2));
    EXPECT_EQ(pixel32(target, 2, 2), pixel32(source, 3, 3));
    EXPECT_EQ(pixel32(target, 2, 1), pixel32(source, 3, 2));
}

TEST(Painting, IntoAQtImageEveryPixelIsOpaque)
{
    cDIBSection1 source = numberedPicture(3, 2);
    QImage box(3, 2, QImage::Format_RGB32);
    box.fill(Qt::white);
    // The surface draws into the image's own pixels, so the result is read from box.
    PixelDC surface = PixelDC::forImage(box);
    EXPECT_TRUE(source.PaintPicture(&surface, 1));
    // The source's fourth byte is 0, yet the image must report alpha 255. Red 7, green 1 and blue
    // 2 are the numbered pixel (2, 1).
    EXPECT_EQ(box.pixel(2, 1), qRgba(7, 1, 2, 255));
    QImage mono(2, 2, QImage::Format_Mono);
    EXPECT_TRUE(PixelDC::forImage(mono).isNull());
}

TEST(Painting, CreateFromHandleCopiesTheRectangleOrTheWholeBitmap)
{
    QImage bitmap(4, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            bitmap.setPixel(x, y, qRgb(x * 10, y * 10, 99));
    cDIBSection1 part;
    // The rectangle starts at column 1, row 2, so its first pixel is (10, 20, 99) and its last
    // comes from (2, 3), which is (20, 30, 99).
    ASSERT_TRUE(part.CreateFromHandle(bitmap, 1, 2, 2, 2));
    EXPECT_EQ(part.Width(), 2);
    EXPECT_EQ(part.Height(), 2);
    EXPECT_EQ(colorAt(part, 0, 0), qRgb(10, 20, 99));
    EXPECT_EQ(colorAt(part, 1, 1), qRgb(20, 30, 99));

    cDIBSection1 whole;
    ASSERT_TRUE(whole.CreateFromHandle(bitmap, 0, 0, -1, -1));
    EXPECT_EQ(whole.Width(), 4);
    EXPECT_EQ(colorAt(whole, 3, 3), qRgb(30, 30, 99));
    // A null bitmap is refused even by an object that already holds a picture.
    EXPECT_FALSE(whole.CreateFromHandle(QImage(), 0, 0, -1, -1));
}

}  // namespace
