#include "imaging/Picture.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The memory of a picture that is still held, through any copy, is never
// handed to another picture.
TEST(RecycledPicture, HeldPicturesNeverShareMemory)
{
    QImage first = RecycledPicture(300, 200);
    ASSERT_FALSE(first.isNull());
    first.fill(0xff112233);
    const QImage copy = first;
    first = QImage();
    QImage second = RecycledPicture(300, 200);
    ASSERT_FALSE(second.isNull());
    EXPECT_NE(second.constBits(), copy.constBits());
    second.fill(0xff445566);
    EXPECT_EQ(copy.pixel(0, 0), 0xff112233u);
    EXPECT_EQ(copy.pixel(299, 199), 0xff112233u);
}

// Memory given back serves the next picture, whatever the size asked, with
// the stride and format of a picture of that size.
TEST(RecycledPicture, GivenBackMemoryServesPicturesOfEverySize)
{
    const struct {
        int width, height;
        QImage::Format format;
    } cases[] = {{640, 480, QImage::Format_RGB32},
                 {600, 500, QImage::Format_ARGB32_Premultiplied},
                 {1, 1, QImage::Format_RGB32},
                 {641, 480, QImage::Format_RGB32}};
    for (const auto& c : cases) {
        QImage picture = RecycledPicture(c.width, c.height, c.format);
        ASSERT_FALSE(picture.isNull()) << c.width << " x " << c.height;
        EXPECT_EQ(picture.size(), QSize(c.width, c.height));
        EXPECT_EQ(picture.format(), c.format);
        EXPECT_EQ(picture.bytesPerLine(), c.width * 4);
        picture.fill(0xff808080);
        EXPECT_EQ(picture.pixel(c.width - 1, c.height - 1), 0xff808080u);
    }
}

TEST(RecycledPicture, ImpossibleSizesGiveNoPicture)
{
    const QSize sizes[] = {{0, 10}, {10, 0}, {-1, 5}, {5, -1}, {INT_MAX, 2}, {INT_MAX / 4, INT_MAX / 4}, {40000, 40000}};
    for (const QSize& s : sizes)
        EXPECT_TRUE(RecycledPicture(s.width(), s.height()).isNull()) << s.width() << " x " << s.height();
}

}  // namespace
