// The 24-bit and 32-bit pictures: row layout, life cycle and refusals.
#include "PixelAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

struct StrideCase {
    int width;
    int stride24;
    int stride32;
};

TEST(PictureClasses, RowStridePadsTo4BytesForEachWidth)
{
    // At 24 bits a row takes width * 3 bytes, rounded up to a multiple of 4: width 5 needs 15 and
    // gets 16, width 3 needs 9 and gets 12. At 32 bits width * 4 is already a multiple, so nothing
    // is added.
    const StrideCase cases[] = {{1, 4, 4}, {3, 12, 12}, {4, 12, 16}, {5, 16, 20}};
    for (const StrideCase& c : cases) {
        SCOPED_TRACE(c.width);
        cDIBSection rgb;
        ASSERT_TRUE(rgb.Create(c.width, 3));
        EXPECT_EQ(rgb.BytesPerScanLine(), c.stride24);
        EXPECT_EQ(rgb.header().biSizeImage, uint32_t(c.stride24 * 3));
        EXPECT_EQ(rgb.header().biBitCount, 24);
        EXPECT_EQ(rgb.header().biHeight, 3);  // positive: bottom-up

        cDIBSection1 rgbx;
        ASSERT_TRUE(rgbx.Create(c.width, 3));
        EXPECT_EQ(rgbx.BytesPerScanLine(), c.stride32);
        EXPECT_EQ(rgbx.header().biSizeImage, uint32_t(c.stride32 * 3));
    }
}

TEST(PictureClasses, NewAndReleasedPicturesHoldNoPixels)
{
    cDIBSection fresh;
    EXPECT_EQ(fresh.Width(), 0);
    EXPECT_EQ(fresh.Height(), 0);
    EXPECT_EQ(fresh.DIBSectionBitsPtr(), nullptr);
    EXPECT_EQ(fresh.hDC(), nullptr);
    // Clearing an object that never held a picture is allowed and changes nothing.
    fresh.ClearUp();
    EXPECT_EQ(fresh.Width(), 0);
    EXPECT_EQ(cDIBSection1().BytesPerScanLine(), 0);

    cDIBSection1 used;
    ASSERT_TRUE(used.Create(30, 20));
    used.ClearUp();
    // A nonzero width is therefore no sign that there are pixels; the bits pointer or hDC tells.
    EXPECT_EQ(used.Width(), 30);  // the size of the last picture stays readable
    EXPECT_EQ(used.Height(), 20);
    EXPECT_EQ(used.DIBSectionBitsPtr(), nullptr);
    EXPECT_EQ(used.hDC(), nullptr);
}

TEST(PictureClasses, TopLeftPixelIsInTheLastRowInMemory)
{
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    picture.setPixel(0, 0, qRgb(200, 100, 50));      // top-left as shown
    picture.setPixel(0, 199, qRgb(1, 2, 3));         // bottom-left
    picture.setPixel(299, 199, qRgb(7, 8, 9));       // bottom-right

    cDIBSection dib;
    dib.CreateFromPicture(picture);
    ASSERT_EQ(dib.Width(), 300);
    ASSERT_EQ(dib.Height(), 200);
    ASSERT_EQ(dib.BytesPerScanLine(), 900);
    const uint8_t* bits = dib.DIBSectionBitsPtr();
    // Rows are stored from the bottom up, so shown row 0 of 200 starts at 199 * 900. The 900 is
    // 300 * 3, a multiple of 4, which means this width has no padding.
    const uint8_t* lastRow = bits + 199 * 900;
    EXPECT_EQ(lastRow[0], 50);  // blue, green, red
    EXPECT_EQ(lastRow[1], 100);
    EXPECT_EQ(lastRow[2], 200);
    EXPECT_EQ(bits[0], 3);
    EXPECT_EQ(bits[2], 1);
    // Pixel 299 of the first stored row, which is the bottom row as shown; + 2 reaches its red
    // byte.
    EXPECT_EQ(bits[299 * 3 + 2], 7);
}

TEST(PictureClasses, ImpossibleSizesAreRefusedAndLeaveTheObjectEmpty)
{
    // 30000 x 30000 takes 2.7 billion bytes at 24 bits and 3.6 billion at 32, both past the
    // largest signed 32-bit number. The last size passes it with a single row.
    const QSize sizes[] = {{0, 5}, {5, 0}, {-1, 3}, {30000, 30000}, {0x7fffffff, 1}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        cDIBSection rgb;
        // A valid picture comes first, so the refused Create must also drop the pixels that were
        // there.
        ASSERT_TRUE(rgb.Create(4, 4));
        EXPECT_FALSE(rgb.Create(size.width(), size.height()));
        EXPECT_EQ(rgb.DIBSectionBitsPtr(), nullptr);
        cDIBSection1 rgbx;
        EXPECT_FALSE(rgbx.Create(size.width(), size.height()));
        EXPECT_EQ(rgbx.DIBSectionBitsPtr(), nullptr);
    }

    cDIBSection none;
    none.CreateFromPicture(QImage());
    EXPECT_EQ(none.DIBSectionBitsPtr(), nullptr);
}

TEST(PictureClasses, CreatingAgainReplacesThePictureWithABlackOne)
{
    cDIBSection1 p;
    ASSERT_TRUE(p.Create(3, 3));
    // One white pixel makes the old content visible, should the second Create keep any of it.
    setPixel32(p, 1, 1, 0xFFFFFFFF);
    ASSERT_TRUE(p.Create(2, 5));
    EXPECT_EQ(p.Width(), 2);
    EXPECT_EQ(p.Height(), 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(pixel32(p, x, y), 0u);
    EXPECT_EQ(p.hDC()->width(), 2);
}

// Large pictures made one after another for overwriting share their memory;
// a picture made black never gets the pixels of one before it.
TEST(PictureClasses, ALargePictureLetGoServesTheNextOneButNeverABlackOne)
{
    constexpr int kWidth = 1200, kHeight = 1000;  // 4.8 MB: past the huge-page size
    uint8_t* first = nullptr;
    {
        // The inner scope matters: the picture has to be destroyed, and its memory given back,
        // before the next one asks.
        cDIBSection1 turned;
        ASSERT_TRUE(turned.CreateForOverwrite(kWidth, kHeight));
        first = turned.DIBSectionBitsPtr();
        // Filling the block with 0xAB leaves it dirty for whichever picture gets it next.
        std::memset(first, 0xAB, size_t(turned.BytesPerScanLine()) * kHeight);
    }
    {
        cDIBSection1 next;
        ASSERT_TRUE(next.CreateForOverwrite(kWidth, kHeight));
        // Only the addresses are compared; first must not be read or written once its picture is
        // gone.
        EXPECT_EQ(next.DIBSectionBitsPtr(), first);
    }
    // By now the dirty block has been let go again. Create must deliver zeros all the same,
    // whether it reuses that memory or not, and every byte is counted, not just a sample.
    cDIBSection1 black;
    ASSERT_TRUE(black.Create(kWidth, kHeight));
    const uint8_t* bits = black.DIBSectionBitsPtr();
    const size_t bytes = size_t(black.BytesPerScanLine()) * kHeight;
    EXPECT_EQ(std::count(bits, bits + bytes, uint8_t(0)), qsizetype(bytes));
}

}  // namespace
